#pragma once

#include "server/storage/writerqueue.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace server {

// What a call that waits long for the writer tells its caller (wire/callnotice.h), and the
// names of the work of the writers that make others wait long.
class WaitNotice
{
public:
    // The work of an automatic registration, for those waiting behind it.
    static const QString AutoRegistrationWork;

    // "Aguardando outra gravação em andamento", with the holder's work in brackets when named.
    static QString text(const QString &holderWork);
    // A listener that sends the call's notice (a frame body) through send.
    static WriterQueue::Listener to(qint64 callId, std::function<void(QByteArray)> send);
};

} // namespace server
