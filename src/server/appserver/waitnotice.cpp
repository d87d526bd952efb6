/*
 * Words the notice for a call waiting on the writer, and wraps it in a listener that encodes the
 * text under the call's id and hands it to send whenever it is invoked.
 */
#include "server/appserver/waitnotice.h"

#include "wire/callnotice.h"

namespace server {

const QString WaitNotice::AutoRegistrationWork = QStringLiteral("cadastro automático");

QString WaitNotice::text(const QString &holderWork)
{
    const QString waiting = QStringLiteral("Aguardando outra gravação em andamento");
    return holderWork.isEmpty() ? waiting : QStringLiteral("%1 (%2)").arg(waiting, holderWork);
}

WriterQueue::Listener WaitNotice::to(qint64 callId, std::function<void(QByteArray)> send)
{
    return [callId, send = std::move(send)](const QString &holderWork) {
        send(wire::encodeNotice(callId, text(holderWork)));
    };
}

} // namespace server
