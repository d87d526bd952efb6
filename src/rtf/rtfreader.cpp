#include "rtf/rtfreader.h"

#include "rtf/rtfcodepage.h"
#include "rtf/rtfparser.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace rtf {

namespace {

// Blobs that are not RTF: UTF-8 when they are valid UTF-8, else Windows-1252; any line end
// starts a paragraph, the other controls are dropped as in RTF text.
QString decodePlainText(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (utf8.hasError()) {
        text.clear();
        RtfCodePage(1252).append(data.constData(), data.size(), text);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.removeIf([](QChar c) { return c != u'\n' && detail::isStructural(c.unicode()); });
    return text;
}

// Where the RTF header starts, or -1 when data is not RTF.
qsizetype rtfStart(const QByteArray &data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && QChar::isSpace(static_cast<uchar>(data[i])))
        ++i;
    return QByteArrayView(data).sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

bool RtfReader::isRtf(const QByteArray &data)
{
    return rtfStart(data) >= 0;
}

void RtfReader::read(const QByteArray &data, QTextDocument *document)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    if (const qsizetype start = rtfStart(data); start >= 0) {
        document->clear();
        detail::Parser(QByteArrayView(data).sliced(start), document).run();
    } else {
        document->setPlainText(decodePlainText(data));
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
}

} // namespace rtf
