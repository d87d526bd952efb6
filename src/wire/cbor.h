#pragma once

#include <QByteArrayView>
#include <QCborValue>
#include <QString>

namespace wire {

// Deepest nesting of containers accepted in anything read from the other side.
inline constexpr int MaxCborDepth = 64;

// Checks that bytes hold exactly one well-formed CBOR item: no truncation, no trailing bytes, no
// nesting deeper than MaxCborDepth, no declared length beyond the bytes present, valid UTF-8 in
// text. Throws WireError(errorCode, context + ": " + reason).
void checkCbor(QByteArrayView bytes, const QString &errorCode, const QString &context);

// checkCbor, then the item as a value tree. Use this, never QCborValue::fromCbor, on anything
// from the other side: the check makes sure no allocation follows a declared length.
QCborValue decodeCbor(QByteArrayView bytes, const QString &errorCode, const QString &context);

} // namespace wire
