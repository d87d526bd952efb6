/*
 * Holds the outcome of one remote call, either raw CBOR bytes or an error code and message, and
 * decodes the bytes only when a reader asks. The readers go through checkSuccess first, which
 * hands a failed call to raiseServerError. A reply of the wrong kind ends in unexpected, which
 * throws an Error with the address, the method and what was expected.
 */
#include "host/net/callresult.h"

#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/net/checkresultserv.h"
#include "wire/cbor.h"
#include "wire/wireerror.h"

#include <cmath>

namespace host {

namespace {

// CBOR major type 5 (map) with any length form.
bool startsWithMap(const QByteArray &cbor)
{
    // The top three bits hold the major type: 0xa2, a map of two pairs, shifted right by five
    // gives 5.
    return !cbor.isEmpty() && (quint8(cbor.front()) >> 5) == 5;
}

} // namespace

CallResult CallResult::success(const QString &method, const QString &address, QByteArray cbor)
{
    CallResult result;
    result.m_method = method;
    result.m_address = address;
    result.m_cbor = std::move(cbor);
    return result;
}

CallResult CallResult::failure(const QString &method, const QString &address, const QString &code,
                               const QString &message)
{
    CallResult result;
    result.m_isError = true;
    result.m_method = method;
    result.m_address = address;
    result.m_cbor.clear();
    result.m_errorCode = code;
    result.m_errorMessage = message;
    return result;
}

void CallResult::checkSuccess() const
{
    if (m_isError)
        raiseServerError(*this, true, 0);
}

void CallResult::unexpected(const QString &expected) const
{
    throw Error(QStringLiteral("Resposta inesperada do servidor de aplicação em %1 à chamada de "
                               "%2: %3.")
                    .arg(m_address, m_method, expected));
}

QCborValue CallResult::value() const
{
    checkSuccess();
    try {
        return wire::decodeCbor(m_cbor, wire::errc::Protocol, QStringLiteral("Resultado"));
    } catch (const wire::WireError &e) {
        // Bytes that do not decode are reported like a reply of the wrong type, with the decoder's
        // message as the detail.
        unexpected(e.message());
    }
}

bool CallResult::isNull() const
{
    checkSuccess();
    // Null and undefined are one byte each: no need to decode.
    return m_cbor.size() == 1 && (quint8(m_cbor[0]) == 0xf6 || quint8(m_cbor[0]) == 0xf7);
}

QString CallResult::toText() const
{
    if (isNull())
        return {};
    const QCborValue v = value();
    if (v.isString())
        return v.toString();
    if (v.isInteger())
        return QString::number(v.toInteger());
    unexpected(QStringLiteral("esperava um texto"));
}

qint64 CallResult::toInteger() const
{
    if (isNull())
        return 0;
    const QCborValue v = value();
    if (v.isInteger())
        return v.toInteger();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // 42.0 passes and 42.5 does not; the bound lies below 2^53, about 9.007e15, up to which a
        // double holds whole numbers exactly.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return qint64(d);
    }
    if (v.isString()) {
        bool ok = false;
        // " 12 " reads as 12, while an empty text fails the conversion and falls through to the
        // error.
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    unexpected(QStringLiteral("esperava um número inteiro"));
}

QByteArray CallResult::packet() const
{
    // A null reply is refused here, unlike in toText and toInteger, because its byte does not
    // start a map.
    checkSuccess();
    // The packet's own reader checks the rest; decoding it here would cost a copy of it all.
    if (!startsWithMap(m_cbor))
        unexpected(QStringLiteral("esperava um pacote de dados"));
    return m_cbor;
}

} // namespace host
