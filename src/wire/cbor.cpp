/*
 * Walks the bytes once with CborInput to check them, and for decodeCbor has Qt build the value
 * tree in a second pass. Failures of either pass carry the caller's error code and context.
 */
#include "wire/cbor.h"

#include "wire/cborinput.h"
#include "wire/wireerror.h"

namespace wire {

void checkCbor(QByteArrayView bytes, const QString &errorCode, const QString &context)
{
    CborInput input(bytes, errorCode, context);
    input.skip();
    input.expectEnd();
}

QCborValue decodeCbor(QByteArrayView bytes, const QString &errorCode, const QString &context)
{
    checkCbor(bytes, errorCode, context);
    QCborParserError error;
    // fromRawData wraps the caller's bytes without copying them, so they must stay alive until the
    // parse is done.
    const QCborValue value =
        QCborValue::fromCbor(QByteArray::fromRawData(bytes.data(), bytes.size()), &error);
    if (error.error.c != QCborError::NoError)
        throw WireError(
            errorCode,
            QStringLiteral("%1: dados CBOR malformados (%2).").arg(context, error.errorString()));
    return value;
}

} // namespace wire
