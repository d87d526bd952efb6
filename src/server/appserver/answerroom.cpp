#include "server/appserver/answerroom.h"

#include "server/appserver/steadyclock.h"
#include "wire/wireerror.h"

namespace server {

namespace {

// Room is asked for in steps, not at every row.
constexpr qint64 Step = 64 * 1024;

} // namespace

void AnswerRoom::grow(qint64 bytes)
{
    if (m_hold.building(bytes)) {
        m_next = bytes + Step;
        return;
    }
    const qint64 limit = m_hold.budget().limit(AnswerBudget::Kind::Whole);
    if (bytes > limit)
        throw wire::WireError(
            wire::errc::Busy,
            QStringLiteral("A resposta passa de %1 MiB, o máximo que o servidor de aplicação "
                           "monta de uma vez. Restrinja o filtro, ou peça ao administrador mais "
                           "memória para as respostas do servidor.")
                .arg(limit / (1024 * 1024)));
    // The room others hold may be that of a client that reads nothing: it is given up for the
    // next call, as for an answer refused whole.
    m_hold.budget().reclaim(steadyMs());
    throw wire::WireError(wire::errc::Busy, busyText(bytes, true));
}

QString AnswerRoom::busyText(qint64 bytes, bool atLeast)
{
    return QStringLiteral("O servidor de aplicação não tem memória livre agora para esta "
                          "resposta de %1%2 KiB: outras conexões ocupam a memória das respostas. "
                          "Tente de novo em instantes.")
        .arg(atLeast ? QStringLiteral("mais de ") : QString())
        .arg(bytes / 1024);
}

} // namespace server
