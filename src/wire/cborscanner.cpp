#include "wire/cborscanner.h"

#include "wire/cbor.h"
#include "wire/cborinput.h"

namespace wire {

namespace {

constexpr quint8 Break = 0xff;

enum Major : quint8
{
    Unsigned,
    Negative,
    Bytes,
    Text,
    Array,
    Map,
    Tag,
    Simple
};

} // namespace

CborScanner::CborScanner(QByteArrayView bytes, const QString &errorCode, const QString &context)
    : m_begin(bytes.data()), m_pos(bytes.data()), m_end(bytes.data() + bytes.size()),
      m_errorCode(errorCode), m_context(context)
{
    if (bytes.isEmpty())
        fail(QStringLiteral("mensagem vazia."));
}

void CborScanner::skip(int depth)
{
    const quint8 head = peek();
    const quint8 major = head >> 5;
    if ((head & 0x1f) == 31) {
        skipIndefinite(major, depth);
        return;
    }
    const quint64 argument = readArgument();
    switch (major) {
    case Unsigned:
    case Negative:
        return;
    case Bytes:
    case Text:
        take(argument);
        return;
    case Array:
        checkDepth(depth);
        // Every item takes at least one byte: a longer declared length cannot be true.
        if (argument > quint64(left()))
            truncated();
        skipItems(argument, depth + 1);
        return;
    case Map:
        checkDepth(depth);
        if (argument > quint64(left()) / 2)
            truncated();
        skipItems(argument * 2, depth + 1);
        return;
    case Tag:
        // A tag wraps the next item: it counts as a level, so tag chains cannot go deep either.
        checkDepth(depth);
        skip(depth + 1);
        return;
    default:
        // One-byte simple values below 32 have a shorter form of their own.
        if (head == 0xf8 && argument < 32)
            fail(QCborError{QCborError::IllegalSimpleType});
        return;
    }
}

void CborScanner::skipItems(quint64 count, int depth)
{
    for (; count > 0; --count) {
        // Small numbers, false, true and null are one byte: the bulk of most containers.
        const quint8 head = peek();
        if ((head & 0x1f) < 24 &&
            (head >> 5 == Unsigned || head >> 5 == Negative || head >> 5 == Simple)) {
            advance(1);
            continue;
        }
        skip(depth);
    }
}

void CborScanner::skipIndefinite(quint8 major, int depth)
{
    switch (major) {
    case Bytes:
    case Text:
        advance(1);
        // Chunks are definite strings of the same kind, up to the break.
        while (peek() != Break) {
            const quint8 head = peek();
            if (head >> 5 != major || (head & 0x1f) == 31)
                fail(QCborError{QCborError::IllegalType});
            take(readArgument());
        }
        advance(1);
        return;
    case Array:
    case Map: {
        checkDepth(depth);
        advance(1);
        quint64 items = 0;
        for (; peek() != Break; ++items)
            skip(depth + 1);
        advance(1);
        if (major == Map && items % 2 != 0)
            fail(QCborError{QCborError::UnexpectedBreak});
        return;
    }
    case Simple:
        fail(QCborError{QCborError::UnexpectedBreak});
    default:
        fail(QCborError{QCborError::IllegalNumber});
    }
}

void CborScanner::checkDepth(int depth) const
{
    if (depth >= MaxCborDepth)
        fail(QCborError{QCborError::NestingTooDeep});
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
