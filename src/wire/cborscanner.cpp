#include "wire/cborscanner.h"

#include "wire/cborinput.h"

namespace wire {

CborScanner::CborScanner(QByteArrayView bytes, const QString &errorCode, const QString &context)
    : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()),
      m_errorCode(errorCode), m_context(context)
{
    if (bytes.isEmpty())
        fail(QStringLiteral("mensagem vazia."));
}

void CborScanner::fail(const QString &reason) const
{
    CborInput::fail(m_errorCode, m_context, reason);
}

void CborScanner::fail(QCborError error) const
{
    fail(cborErrorText(error));
}

void CborScanner::truncated() const
{
    fail(QStringLiteral("dados truncados."));
}

} // namespace wire
