/*
 * Walks CBOR by moving one pointer over the bytes, copying nothing. skip() reads a head and acts
 * on its major type; it hands the contents of containers to skipItems() and items of indefinite
 * length to skipIndefinite(), and both come back to skip() for nested items. Each level adds one
 * to depth, which bounds the recursion. Failures go through CborInput::fail, so both readers word
 * them alike.
 */
#include "wire/cborscanner.h"

#include "wire/cbor.h"
#include "wire/cborinput.h"

namespace wire {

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
    const CborMajor major = cborMajor(head);
    // The low five bits at 31 mark an indefinite length or a break: 0x9f is major type 4, an
    // array, without a count. readArgument() does not take such heads.
    if ((head & 0x1f) == 31) {
        skipIndefinite(major, depth);
        return;
    }
    const quint64 argument = readArgument();
    switch (major) {
    case CborMajor::Unsigned:
    case CborMajor::Negative:
        return;
    case CborMajor::Bytes:
    case CborMajor::Text:
        // For a string the argument is its length in bytes: 0x63 gives 3, and the next 3 bytes are
        // passed.
        take(argument);
        return;
    case CborMajor::Array:
        checkDepth(depth);
        checkCount(argument);
        skipItems(argument, depth + 1);
        return;
    case CborMajor::Map:
        checkDepth(depth);
        checkCount(argument, 2);
        // checkCount() has just held argument to half the bytes left, so doubling it cannot
        // overflow.
        skipItems(argument * 2, depth + 1);
        return;
    case CborMajor::Tag:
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
        const CborMajor major = cborMajor(head);
        // Below 24 the argument sits in the head itself, so the item is that one byte and needs no
        // call to skip().
        if ((head & 0x1f) < 24 && (major == CborMajor::Unsigned || major == CborMajor::Negative ||
                                   major == CborMajor::Simple)) {
            advance(1);
            continue;
        }
        skip(depth);
    }
}

// The head has only been peeked at, so the cases that accept it must step over it first.
void CborScanner::skipIndefinite(CborMajor major, int depth)
{
    switch (major) {
    case CborMajor::Bytes:
    case CborMajor::Text:
        advance(1);
        // Chunks are definite strings of the same kind, up to the break.
        while (peek() != CborBreak) {
            const quint8 head = peek();
            // A chunk may not be of indefinite length itself, nor may a byte string hold text
            // chunks or the reverse.
            if (cborMajor(head) != major || (head & 0x1f) == 31)
                fail(QCborError{QCborError::IllegalType});
            take(readArgument());
        }
        advance(1);
        return;
    case CborMajor::Array:
    case CborMajor::Map: {
        checkDepth(depth);
        advance(1);
        quint64 items = 0;
        // If the break is missing, peek() throws at the end of the bytes, so the loop cannot run
        // past them.
        for (; peek() != CborBreak; ++items)
            skip(depth + 1);
        advance(1);
        // An odd count means the break came after a key without its value, as with 3 items.
        if (major == CborMajor::Map && items % 2 != 0)
            fail(QCborError{QCborError::UnexpectedBreak});
        return;
    }
    case CborMajor::Simple:
        // A break where an item was expected. The default below refuses numbers and tags, which
        // have no indefinite form.
        fail(QCborError{QCborError::UnexpectedBreak});
    default:
        fail(QCborError{QCborError::IllegalNumber});
    }
}

// Looks only at the low five bits, so the caller must already know that the head is a map's. 0xa3
// gives 3 pairs, and at least 6 bytes must follow.
std::optional<quint64> CborScanner::enterMap()
{
    if ((peek() & 0x1f) == 31) {
        advance(1);
        return std::nullopt;
    }
    const quint64 pairs = readArgument();
    checkCount(pairs, 2);
    return pairs;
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
