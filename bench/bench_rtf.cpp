// Reads and writes a note of about one megabyte as RTF and compares the time with Qt's own HTML
// import and export of the same document (setHtml, toHtml), measured in the same run.
// Prints: read ratio (RTF read / setHtml) and write ratio (RTF write / toHtml); 1.0 or less is
// the goal. Then the writer against the least any writer of the note does: a walk of the
// document's fragments that writes each one's format and text and nothing else, both timed in
// each round; min / median / max of that ratio, 1.2 the goal.
//
//   bench_rtf [runs per measure, 7] [rounds, 7]

#include "rtf/rtfreader.h"
#include "rtf/rtfwriter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

const char *const kWords[] = {
    "produto",    "marca",      "teste",     "rendimento",  "perda",
    "observação", "cocção",     "sabor",     "textura",     "aparência",
    "aroma",      "coloração",  "embalagem", "praticidade", "manuseio",
    "fornecedor", "fabricante", "análise",   "sensorial",   "bromatológica",
    "preço",      "custo",      "benefício", "é",           "não",
    "já",         "também",     "muito",     "pouco",       "bom",
    "ótimo",      "regular",    "aprovado",  "reprovado",   "até",
    "após",       "minutos",    "porção",    "gramas",      "€",
    "“boa”",      "Привет",     "日本",      "und",         "über",
    "naïve",      "crème",      "brûlée",    "12,5%",       "1:3",
    "{nota}",
};

// A deterministic note: paragraphs of mixed runs (bold, italic, underline, colours, other fonts
// and sizes), bulleted and numbered lists, centred and right-aligned paragraphs.
void generate(QTextDocument &doc, int targetCharacters)
{
    std::mt19937 random(20240611);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    const auto pick = [&](int n) { return static_cast<int>(random() % n); };
    const QColor colors[] = {Qt::red, Qt::darkGreen, Qt::blue, QColor("#aa5500"), Qt::magenta};
    const char *const families[] = {"DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans"};
    const int wordCount = static_cast<int>(std::size(kWords));

    QTextCursor cursor(&doc);
    QTextList *list = nullptr;
    int listLeft = 0;
    bool first = true;
    while (doc.characterCount() < targetCharacters) {
        QTextBlockFormat block;
        if (listLeft == 0 && chance(15))
            block.setAlignment(chance(60) ? Qt::AlignHCenter : Qt::AlignRight);
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block, QTextCharFormat());
        first = false;
        if (listLeft == 0 && chance(20)) {
            listLeft = 3 + pick(4);
            QTextListFormat format;
            format.setStyle(chance(70) ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
            list = cursor.createList(format);
        } else if (listLeft > 0) {
            list->add(cursor.block());
        }
        if (listLeft > 0)
            --listLeft;

        const int runs = 3 + pick(12);
        for (int r = 0; r < runs; ++r) {
            QTextCharFormat format;
            if (chance(20))
                format.setFontWeight(QFont::Bold);
            if (chance(12))
                format.setFontItalic(true);
            if (chance(6))
                format.setFontUnderline(true);
            if (chance(12))
                format.setForeground(colors[pick(5)]);
            if (chance(6))
                format.setFontFamilies({QString::fromLatin1(families[pick(3)])});
            if (chance(6))
                format.setFontPointSize(8 + pick(12));
            QString text;
            const int words = 2 + pick(10);
            for (int w = 0; w < words; ++w) {
                text += QString::fromUtf8(kWords[pick(wordCount)]);
                text += u' ';
            }
            cursor.insertText(text, format);
        }
    }
}

// The floor of any writer: every block, every fragment, its format (the document's index of
// it) as a number and its characters in UTF-8, into one buffer.
QByteArray fragmentWalk(const QTextDocument &doc)
{
    QByteArray out;
    out.reserve(doc.characterCount() * 2 + 256);
    QStringEncoder utf8(QStringConverter::Utf8);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            qsizetype at = out.size();
            out.resize(at + 16 + utf8.requiredSpace(text.size()));
            char *dst = out.data() + at;
            dst = std::to_chars(dst, dst + 16, fragment.charFormatIndex()).ptr;
            dst = utf8.appendToBuffer(dst, text);
            out.resize(dst - out.constData());
        }
        out += '\n';
    }
    return out;
}

struct Spread
{
    double min, median, max;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// The best of several runs, in milliseconds: the least disturbed by the rest of the machine.
double bestOf(int runs, const std::function<void()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const int rounds = argc > 2 ? std::max(5, atoi(argv[2])) : 7;

    QTextDocument note;
    note.setDefaultFont(QFont("DejaVu Sans", 10));
    generate(note, 650000);
    const QByteArray rtf = rtf::RtfWriter::write(note);
    const QString html = note.toHtml();

    const double rtfRead = bestOf(runs, [&] {
        QTextDocument doc;
        rtf::RtfReader::read(rtf, &doc);
    });
    const double htmlRead = bestOf(runs, [&] {
        QTextDocument doc;
        doc.setHtml(html);
    });
    QByteArray written;
    const double rtfWrite = bestOf(runs, [&] { written = rtf::RtfWriter::write(note); });
    QString exported;
    const double htmlWrite = bestOf(runs, [&] { exported = note.toHtml(); });

    std::printf("note: %d characters, %d blocks; RTF %.2f MB, HTML %.2f MB\n",
                note.characterCount(), note.blockCount(), rtf.size() / 1048576.0,
                html.toUtf8().size() / 1048576.0);
    std::printf("read:  RTF %.1f ms, setHtml %.1f ms\n", rtfRead, htmlRead);
    std::printf("write: RTF %.1f ms, toHtml %.1f ms\n", rtfWrite, htmlWrite);
    std::printf("read ratio %.2f\nwrite ratio %.2f\n", rtfRead / htmlRead, rtfWrite / htmlWrite);

    // Each round times both, one after the other, the best of a few runs of each.
    std::vector<double> walks, writes, ratios;
    qsizetype walked = 0;
    for (int round = 0; round < rounds; ++round) {
        const double walk = bestOf(3, [&] { walked = fragmentWalk(note).size(); });
        const double write = bestOf(3, [&] { written = rtf::RtfWriter::write(note); });
        walks.push_back(walk);
        writes.push_back(write);
        ratios.push_back(write / walk);
    }
    const Spread w = spreadOf(walks), r = spreadOf(writes), q = spreadOf(ratios);
    std::printf("%d rounds (min / median / max):\n", rounds);
    std::printf("  fragment walk (%.2f MB) %.1f / %.1f / %.1f ms\n", walked / 1048576.0, w.min,
                w.median, w.max);
    std::printf("  RTF write     (%.2f MB) %.1f / %.1f / %.1f ms\n", written.size() / 1048576.0,
                r.min, r.median, r.max);
    std::printf("ratio RTF write / fragment walk: min %.2f / median %.2f / max %.2f (goal 1.2)\n",
                q.min, q.median, q.max);
    return 0;
}
