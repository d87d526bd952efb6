#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCborStreamReader>
#include <QString>

namespace wire {

// The Portuguese reason for an error of the reader ("dados truncados.", ...).
QString cborErrorText(QCborError error);

// A QCborStreamReader over bytes from the other side, with the checks every decoder here needs:
// reader errors and limits turned into WireError(errorCode, context + ": " + reason), strings
// read into one reusable buffer after their declared size was checked against the bytes left.
class CborInput
{
public:
    CborInput(QByteArrayView bytes, const QString &errorCode, const QString &context);

    QCborStreamReader &reader() { return m_reader; }
    QByteArrayView bytes() const { return m_bytes; }
    qint64 offset() const { return m_reader.currentOffset(); }

    [[noreturn]] void fail(const QString &reason) const;
    // The same error without an input: WireError(errorCode, context + ": " + reason).
    [[noreturn]] static void fail(const QString &errorCode, const QString &context,
                                  const QString &reason);
    // Throws when the reader met an error.
    void check();
    // For an item the reader could not make out.
    [[noreturn]] void failInvalid();

    // Enters the current container (refusing a declared length beyond the bytes left) and leaves
    // it again once all its items were read.
    void enter();
    void leave();

    // Reads the current text or byte string and moves past it. The view lives until the next
    // read. Text is checked to be UTF-8.
    QByteArrayView readString();
    // Reads the current text string when it is one, or else skips the item and gives nothing.
    bool readKey(QByteArrayView &key);
    // Walks past the current item, checking all of it (depth counts the containers around it).
    void skip(int depth = 0);
    // Nothing may follow the item just read.
    void expectEnd();

private:
    QByteArrayView m_bytes;
    QCborStreamReader m_reader;
    QString m_errorCode;
    QString m_context;
    QByteArray m_buffer;
};

} // namespace wire
