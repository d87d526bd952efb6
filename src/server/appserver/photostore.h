#pragma once

#include "server/appserver/callcontext.h"
#include "wire/changepacket.h"

#include <QByteArray>
#include <QCborArray>
#include <QList>
#include <QString>

namespace server {

// The photos of the tests (FOTOTESTEPROD). A copied test has none of its own: it shows its
// model's, and takes no photo. Each photo's image is checked by PhotoContent on its way in.
class PhotoStore
{
public:
    explicit PhotoStore(CallContext &context);

    // GetFotosTeste: the photos with their thumbnails (wire::fotosTesteFields), by sequence.
    QByteArray list(const QString &test);
    // GetFotoTeste: the one photo with its image (wire::fotoTesteFields); not-found when absent.
    QByteArray read(const QString &test, qint64 sequence);
    // GravaFotoTeste: inserts (numbered after the test's last photo), caption changes and
    // deletions, in the history; answers the sequences given to the inserts, in their order.
    QCborArray save(const wire::ChangePacket &packet);

private:
    // The test whose photos the test shows: its model when it is a copy. not-found when the test
    // is not there.
    QString owner(const QString &test);
    // The test's row locked for the call's writing; refuses a copied test.
    void lockForWriting(const QString &test);
    qint64 insert(const QCborArray &values);
    void update(const QCborArray &oldValues, const QCborArray &newValues);
    void remove(const QCborArray &oldValues);

    CallContext &m_context;
    QStringList m_locked;
};

} // namespace server
