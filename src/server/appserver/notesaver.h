#pragma once

#include "server/appserver/callcontext.h"
#include "wire/changepacket.h"

#include <QString>
#include <optional>

namespace server {

// Stores the change packet of one of a test's two rich-text notes, the observation (OBSTESTPROD)
// and the cost-benefit note (CUSBENTEST): one row per test, the test's number and the text.
// Changes are optimistic, as for the test itself: a note changed or removed by someone else since
// the client read it is a "conflict". When the client says the text is blank the note is removed
// instead of storing an empty text.
class NoteSaver
{
public:
    struct Note
    {
        QString table;  // "OBSTESTPROD"
        QString column; // "DSOBSTEST"
        QString name;   // "A observação", for messages
    };

    NoteSaver(CallContext &context, const Note &note);

    void save(const wire::ChangePacket &packet, bool blank);

private:
    void insert(const QCborArray &values, bool blank);
    void update(const QCborArray &oldValues, const QCborArray &newValues, bool blank);
    void remove(const QString &number);
    // The stored text of the test's note, locked; nothing when the test has none.
    std::optional<QCborValue> current(const QString &number);
    QString number(const QCborArray &values) const;
    QCborValue text(const QCborArray &values) const;
    QString conflictText() const;
    [[noreturn]] void conflict() const;

    CallContext &m_context;
    Note m_note;
};

} // namespace server
