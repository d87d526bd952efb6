// libFuzzer entry for the RTF reader and writer: notes come from the database, written by any
// editor over the years, so the reader must take any bytes. A crash, a sanitizer report, a hang,
// or a round trip that changes the note is a fault:
//  - what the reader made, written and read again, has the same text and formatting;
//  - writing that again gives the very same bytes once the writer has written it.

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The formatting of a document as one text, to compare two documents; fonts and sizes left
// unset read as the document's default, as the editor shows them.
QString picture(const QTextDocument &doc)
{
    const QFont base = doc.defaultFont();
    QString out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        out += QStringLiteral("\n[%1|%2|%3]")
                   .arg(int(bf.alignment()))
                   .arg(block.textList() ? int(block.textList()->format().style()) : 0)
                   .arg(block.textList() ? block.textList()->format().indent() : 0);
        // Runs that look the same are one run: an unset size and the same size given
        // explicitly are two fragments on reading and one after writing.
        QString previous;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString family = f.fontFamilies().toStringList().value(0);
            if (family.isEmpty())
                family = base.family();
            const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
            const QString attributes =
                QStringLiteral("<%1,%2,%3,%4,%5,%6,%7,%8>")
                    .arg(f.fontWeight() >= QFont::DemiBold)
                    .arg(f.fontItalic())
                    .arg(f.fontUnderline())
                    .arg(size)
                    .arg(family)
                    .arg(f.foreground().style() == Qt::NoBrush ? QString()
                                                               : f.foreground().color().name())
                    .arg(f.background().style() == Qt::NoBrush ? QString()
                                                               : f.background().color().name())
                    .arg(int(f.verticalAlignment()));
            if (attributes != previous)
                out += attributes;
            previous = attributes;
            out += it.fragment().text();
        }
    }
    return out;
}

void fail(const char *what, const QString &a, const QString &b)
{
    std::fprintf(stderr, "%s\n--- first\n%s\n--- second\n%s\n", what, qPrintable(a), qPrintable(b));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QTextDocument first;
    rtf::RtfReader::read(input, &first);
    const QByteArray written = rtf::RtfWriter::write(first);

    QTextDocument second;
    rtf::RtfReader::read(written, &second);
    if (second.toPlainText() != first.toPlainText())
        fail("text changed in a round trip", first.toPlainText(), second.toPlainText());
    if (picture(second) != picture(first))
        fail("formatting changed in a round trip", picture(first), picture(second));
    // Writing what the reader made can still change it (a list's other levels, number texts
    // cut to length), so stability is asked of what the writer made.
    const QByteArray again = rtf::RtfWriter::write(second);
    QTextDocument third;
    rtf::RtfReader::read(again, &third);
    const QByteArray stable = rtf::RtfWriter::write(third);
    if (stable != again)
        fail("writing is not stable", QString::fromLatin1(again), QString::fromLatin1(stable));
    return 0;
}
