#pragma once

#include <QHash>
#include <QString>
#include <initializer_list>
#include <utility>

namespace host {

// How ShowMsg shows a text.
enum class MessageKind
{
    Information,
    Confirmation,
    // A question whose Yes deletes or discards: Enter answers No.
    DestructiveConfirmation,
    Error
};

// A screen's message table: pairs of key and text; code names only keys.
class TMessages
{
public:
    TMessages() = default;
    TMessages(std::initializer_list<std::pair<QString, QString>> entries);

    // Adds or replaces a key's text.
    void add(const QString &key, const QString &text);
    bool contains(const QString &key) const { return m_texts.contains(key); }

    // The key's text; a missing key gives "[key]" (and a warning), so the fault shows on screen.
    QString Msg(const QString &key) const;
    // Shows the key's text in a modal box through the prompter. A confirmation returns mrYes or
    // mrNo, the other kinds mrOk.
    int ShowMsg(const QString &key, MessageKind kind = MessageKind::Information) const;

private:
    QHash<QString, QString> m_texts;
};

// The standard texts of the host's base screens (Canc, Excl, ...).
const TMessages &msgMensagensPadroes();

} // namespace host
