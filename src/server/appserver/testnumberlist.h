#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>

namespace server {

// The test numbers of a list answer, kept compact: a connection may hold the numbers of a million
// tests for as long as it lives.
class TestNumberList
{
public:
    void append(QStringView number);
    void append(QByteArrayView utf8);
    qsizetype size() const { return m_count; }

    // The numbers in pieces of at most `size`, in order.
    template <typename Visit> void forEachChunk(qsizetype size, Visit visit) const
    {
        QStringList chunk;
        qsizetype start = 0;
        while (start < m_data.size()) {
            const qsizetype end = m_data.indexOf('\n', start);
            chunk.append(QString::fromUtf8(m_data.constData() + start, end - start));
            start = end + 1;
            if (chunk.size() == size) {
                visit(chunk);
                chunk.clear();
            }
        }
        if (!chunk.isEmpty())
            visit(chunk);
    }

private:
    QByteArray m_data; // each number followed by '\n'
    qsizetype m_count = 0;
};

} // namespace server
