#pragma once

#include <QByteArrayView>
#include <QCborError>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <optional>

namespace wire {

// The major type of a CBOR item, the top three bits of its head.
enum class CborMajor : quint8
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

inline CborMajor cborMajor(quint8 head)
{
    return CborMajor(head >> 5);
}

// The byte that ends an item of indefinite length.
inline constexpr quint8 CborBreak = 0xff;

// Reads the plain forms of CBOR straight from the bytes, for loops over millions of items: heads
// with a definite argument, definite-length strings (handed out in place, no copy), floats and
// doubles. Anything else is for a CborInput over rest(), which knows every form; the caller then
// moves on with advance(). Failures are WireError(errorCode, context + ": " + reason), as from
// CborInput.
class CborScanner
{
public:
    CborScanner(QByteArrayView bytes, const QString &errorCode, const QString &context);

    qsizetype offset() const { return m_pos - m_begin; }
    QByteArrayView bytes() const { return QByteArrayView(m_begin, m_end - m_begin); }
    // From the current item to the end.
    QByteArrayView rest() const { return QByteArrayView(m_pos, m_end - m_pos); }
    qsizetype left() const { return m_end - m_pos; }
    void advance(qsizetype count) { m_pos += count; }

    // The first byte of the current item; with none left the data are truncated.
    quint8 peek() const
    {
        if (m_pos == m_end)
            truncated();
        return quint8(*m_pos);
    }

    // Reads the head peek() saw, when its additional information is below 31, and gives its
    // argument; 28 to 30 are refused as malformed.
    Q_ALWAYS_INLINE quint64 readArgument()
    {
        const quint8 info = quint8(*m_pos) & 0x1f;
        if (info < 24) {
            ++m_pos;
            return info;
        }
        const qsizetype size = info < 28 ? qsizetype(1) << (info - 24) : 0;
        if (size == 0)
            fail(QCborError{QCborError::IllegalNumber});
        if (m_end - m_pos <= size)
            truncated();
        const char *at = m_pos + 1;
        m_pos += 1 + size;
        switch (size) {
        case 1:
            return quint8(*at);
        case 2:
            return qFromBigEndian<quint16>(at);
        case 4:
            return qFromBigEndian<quint32>(at);
        default:
            return qFromBigEndian<quint64>(at);
        }
    }
    // The next length bytes, in place.
    Q_ALWAYS_INLINE QByteArrayView take(quint64 length)
    {
        if (length > quint64(m_end - m_pos))
            truncated();
        const QByteArrayView view(m_pos, qsizetype(length));
        m_pos += qsizetype(length);
        return view;
    }
    // A definite-length text string (head 0x60 to 0x7b), checked to be UTF-8.
    Q_ALWAYS_INLINE QByteArrayView readText()
    {
        const QByteArrayView text = take(readArgument());
        if (!isAscii(text) && !text.isValidUtf8())
            fail(QStringLiteral("texto com UTF-8 inválido."));
        return text;
    }
    // The value of a float (head 0xfa) or double (head 0xfb).
    double readFloat()
    {
        const quint32 bits = quint32(readArgument());
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double readDouble()
    {
        const quint64 bits = readArgument();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Refuses a declared count of items the bytes left cannot hold: every item takes at least
    // bytesPerItem bytes (one for an item, two for a pair of a map).
    void checkCount(quint64 items, quint64 bytesPerItem = 1) const
    {
        if (items > quint64(left()) / bytesPerItem)
            truncated();
    }
    // Moves past the head of the map peek() saw and gives its count of pairs; nothing for a map of
    // indefinite length, whose pairs run up to CborBreak.
    std::optional<quint64> enterMap();

    // Moves past the current item checking only its form, for an item that is checked in full
    // by whoever reads it: definite-length strings are jumped over once their length fits the
    // bytes left, containers, tags and chunked strings walked head by head (depth counts the
    // containers around the item, up to MaxCborDepth). Text is not checked to be UTF-8.
    void skip(int depth = 0);

    [[noreturn]] void fail(const QString &reason) const;
    [[noreturn]] void fail(QCborError error) const;
    [[noreturn]] void truncated() const;

private:
    void skipItems(quint64 count, int depth);
    void skipIndefinite(CborMajor major, int depth);
    void checkDepth(int depth) const;

    // Most texts of a packet are short and plain ASCII: cheaper to see than full UTF-8 checks.
    // Short ones are read as two overlapping words.
    static bool isAscii(QByteArrayView text)
    {
        const char *p = text.data();
        qsizetype n = text.size();
        if (n >= 8) {
            quint64 bits = load<quint64>(p + n - 8);
            for (; n > 8; p += 8, n -= 8)
                bits |= load<quint64>(p);
            return (bits & 0x8080808080808080u) == 0;
        }
        if (n >= 4)
            return ((load<quint32>(p) | load<quint32>(p + n - 4)) & 0x80808080u) == 0;
        if (n >= 2)
            return ((load<quint16>(p) | load<quint16>(p + n - 2)) & 0x8080u) == 0;
        return n == 0 || (quint8(*p) & 0x80) == 0;
    }
    template <typename T> static T load(const char *p)
    {
        T value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }

    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    QString m_errorCode;
    QString m_context;
};

} // namespace wire
