/*
 * Drives Qt's pull reader over a block of bytes and turns its errors into WireError. The reader
 * parses the head of the next item as it moves, so each move is followed by check(). Decoders
 * either read items themselves, with enter(), leave(), readString() and readKey(), or let skip()
 * walk a whole item through the same calls. The bytes are not copied, so they must outlive the
 * object.
 */
#include "wire/cborinput.h"

#include "wire/cbor.h"
#include "wire/wireerror.h"

namespace wire {

QString cborErrorText(QCborError error)
{
    switch (error.c) {
    case QCborError::EndOfFile:
        return QStringLiteral("dados truncados.");
    case QCborError::NestingTooDeep:
        return QStringLiteral("aninhamento profundo demais.");
    case QCborError::InvalidUtf8String:
        return QStringLiteral("texto com UTF-8 inválido.");
    case QCborError::DataTooLarge:
        return QStringLiteral("dado grande demais.");
    default:
        return QStringLiteral("dados CBOR malformados (%1).").arg(error.toString());
    }
}

CborInput::CborInput(QByteArrayView bytes, const QString &errorCode, const QString &context)
    : m_bytes(bytes), m_reader(bytes.data(), bytes.size()), m_errorCode(errorCode),
      m_context(context)
{
    if (bytes.isEmpty())
        fail(QStringLiteral("mensagem vazia."));
    // The reader has already parsed the first head when it was built, so a bad first byte is
    // reported here.
    check();
}

void CborInput::fail(const QString &reason) const
{
    fail(m_errorCode, m_context, reason);
}

void CborInput::fail(const QString &errorCode, const QString &context, const QString &reason)
{
    throw WireError(errorCode, QStringLiteral("%1: %2").arg(context, reason));
}

void CborInput::check()
{
    if (const QCborError error = m_reader.lastError(); error.c != QCborError::NoError)
        fail(cborErrorText(error));
}

void CborInput::failInvalid()
{
    // A specific error of the reader wins; the general text is for an item that left none.
    check();
    fail(QStringLiteral("dados truncados ou malformados."));
}

void CborInput::enter()
{
    if (m_reader.isLengthKnown()) {
        // Every item takes at least one byte: a longer declared length cannot be true.
        const quint64 items = m_reader.length() * (m_reader.isMap() ? 2 : 1);
        if (items > quint64(m_bytes.size() - offset()))
            fail(QStringLiteral("dados truncados."));
    }
    if (!m_reader.enterContainer())
        check();
    check();
}

void CborInput::leave()
{
    // Keeps an error from being taken for the end of the container, which must be reached before
    // leaveContainer().
    check();
    m_reader.leaveContainer();
    check();
}

QByteArrayView CborInput::readString()
{
    // Taken before the loop, which moves the reader past the string.
    const bool text = m_reader.isString();
    qsizetype used = 0;
    QCborStreamReader::StringResult<qsizetype> result;
    do {
        const qsizetype chunk = m_reader.currentStringChunkSize();
        // Checked before the buffer grows, so a string that claims gigabytes in a short message
        // allocates nothing.
        if (chunk < 0 || chunk > m_bytes.size() - offset()) {
            check();
            fail(QStringLiteral("dados truncados."));
        }
        // The buffer only grows and is reused by the next string. Chunks are joined in it: 3 and
        // then 5 bytes land at 0 and 3, and used ends at 8.
        if (used + chunk > m_buffer.size())
            m_buffer.resize(used + chunk);
        result = m_reader.readStringChunk(m_buffer.data() + used, chunk);
        if (result.status == QCborStreamReader::Error) {
            check();
            fail(QStringLiteral("dados truncados."));
        }
        // Each chunk of a text must be whole UTF-8 on its own.
        if (text && !QByteArrayView(m_buffer.constData() + used, result.data).isValidUtf8())
            fail(QStringLiteral("texto com UTF-8 inválido."));
        used += result.data;
    } while (result.status == QCborStreamReader::Ok);
    // The reader has moved on to the next item: an error there (a break inside a definite-length
    // container) would otherwise go unseen, as the reader keeps the string's type.
    check();
    return QByteArrayView(m_buffer.constData(), used);
}

bool CborInput::readKey(QByteArrayView &key)
{
    if (!m_reader.isString()) {
        // The depth of 1 stands for the map around the key. Only the key is skipped, key is left
        // as it was, and the value is still to be read by the caller.
        skip(1);
        return false;
    }
    key = readString();
    return true;
}

void CborInput::skip(int depth)
{
    switch (m_reader.type()) {
    case QCborStreamReader::Array:
    case QCborStreamReader::Map:
        // The outermost item has depth 0, so 64 nested arrays pass (depths 0 to 63) and the 65th
        // is refused.
        if (depth >= MaxCborDepth)
            fail(QStringLiteral("aninhamento profundo demais."));
        enter();
        // The keys and values of a map come up here one after the other, as plain items.
        while (m_reader.hasNext())
            skip(depth + 1);
        leave();
        return;
    case QCborStreamReader::String:
    case QCborStreamReader::ByteArray:
        readString();
        return;
    case QCborStreamReader::Tag:
        // A tag wraps the next item: it counts as a level, so tag chains cannot go deep either.
        if (depth >= MaxCborDepth)
            fail(QStringLiteral("aninhamento profundo demais."));
        m_reader.next();
        check();
        skip(depth + 1);
        return;
    case QCborStreamReader::Invalid:
        // Does not return, so the default case is not reached from here.
        failInvalid();
    default:
        m_reader.next();
        check();
        return;
    }
}

void CborInput::expectEnd()
{
    // With the bytes 01 02, the offset after the first item is 1 and the size is 2, so the second
    // byte is refused.
    if (offset() != m_bytes.size())
        fail(QStringLiteral("bytes a mais após o fim dos dados."));
}

} // namespace wire
