/*
 * Lays out a report document as pages and paints them, with sizes taken from the device's own font
 * metrics. render goes in a fixed order: set the orientation, measure the printable area, split
 * the lines with paginate, then paint page by page. measure and paintPage must agree on the height
 * of the header, and paginate and paintPage on the height of each line, or rows would run past the
 * space counted for them. The renderer keeps only a reference, so the document must outlive it.
 */
#include "host/report/reportrenderer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QtMath>

namespace host {

namespace {

QFont reportFont(qreal points, bool bold = false)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

constexpr qreal BodyPoints = 9;
constexpr qreal TitlePoints = 14;

// Two pictures a row, each in half the width, scaled to fit and kept in proportion, with its
// caption centred under it; the last line of the band is left as room before the next line.
void paintPictures(QPainter &painter, const QRectF &band, const QList<ReportDocument::Picture> &row,
                   qreal lineHeight)
{
    const QFont body = reportFont(BodyPoints);
    const QFontMetricsF metrics(body, painter.device());
    const qreal pad = lineHeight * 0.5;
    const qreal width = band.width() / 2;
    // Two lines are kept from the picture: one for the caption, one left blank. With a line height
    // of 20 and a band of 200, the picture's cell runs from 5 to 160 and the caption from 160 to
    // 180.
    const qreal imageHeight = band.height() - 2 * lineHeight;
    painter.setFont(body);
    // Pictures after the second are not drawn, as a third would fall outside the band.
    for (qsizetype i = 0; i < row.size() && i < 2; ++i) {
        const QRectF cell(band.left() + i * width + pad, band.top() + pad / 2, width - 2 * pad,
                          imageHeight - pad / 2);
        const QImage &image = row[i].image;
        // An empty image leaves its place blank but keeps its caption. Small images are enlarged
        // too: one of 100 x 100 in a 300 x 150 cell becomes 150 x 150, set 75 from the left.
        if (!image.isNull()) {
            QSizeF size = image.size();
            size.scale(cell.size(), Qt::KeepAspectRatio);
            const QRectF target(cell.left() + (cell.width() - size.width()) / 2, cell.top(),
                                size.width(), size.height());
            painter.drawImage(target, image);
        }
        const QRectF caption(cell.left(), band.top() + imageHeight, cell.width(), lineHeight);
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(row[i].caption, Qt::ElideRight, cell.width()));
    }
}

} // namespace

struct ReportRenderer::Metrics
{
    QRectF page; // the printable area
    qreal headerHeight = 0;
    qreal lineHeight = 0;
    qreal footerHeight = 0;
    int linesPerPage = 1;
    QList<qreal> columnX; // left edge of every column, then the right edge of the last
};

ReportRenderer::Metrics ReportRenderer::measure(QPaintDevice &device) const
{
    Metrics m;
    m.page = QRectF(QPointF(0, 0), QSizeF(device.width(), device.height()));
    // Font sizes are in points: measured on the device they come out in its units.
    const QFontMetricsF body(reportFont(BodyPoints), &device);
    const QFontMetricsF title(reportFont(TitlePoints, true), &device);
    m.lineHeight = body.height() * 1.35;
    // Must equal what paintPage uses above the first line: the title at 1.4 of its height, a line
    // for the page number, one for the column headings and half a line of gap.
    m.headerHeight = title.height() * 1.4 + m.lineHeight * 2.5;
    m.footerHeight = m.lineHeight;
    const qreal room = m.page.height() - m.headerHeight - m.footerHeight;
    // Rounded down, so a part line is not used: 890 units of room at 20 a line give 44 lines.
    m.linesPerPage = qMax(1, int(room / m.lineHeight));

    qreal total = 0;
    for (const ReportColumn &column : m_document.columns)
        total += column.width;
    qreal x = m.page.left();
    for (const ReportColumn &column : m_document.columns) {
        // Widths are shares of their sum: 1 and 3 on a page 800 wide give left edges at 0 and 200,
        // closed by 800 below. If the sum is zero, every left edge stays at the page's left, which
        // avoids a division by zero.
        m.columnX.append(x);
        x += total > 0 ? m.page.width() * column.width / total : 0;
    }
    m.columnX.append(m.page.right());
    return m;
}

// Fills each page with as many lines as fit, then settles its last line. With 3 lines a page and
// one-line spans, H a b c (H a heading) gives H a b, then the repeated heading and c; H a K b,
// with K a heading too, gives H a, then K b.
QList<ReportRenderer::Page> ReportRenderer::paginate(const QList<ReportDocument::Line> &lines,
                                                     int linesPerPage)
{
    const int perPage = qMax(2, linesPerPage); // room for a heading and one of its rows
    const qsizetype count = lines.size();
    QList<Page> pages;
    qsizetype heading = -1; // the heading of the group the next line belongs to
    qsizetype next = 0;
    // Runs at least once, so an empty report still gets a page for its header and its message.
    do {
        Page page;
        page.first = next;
        int room = perPage;
        // Decided before the lines are taken, because the repeated heading uses one line of the
        // page. Lines before the first heading have none to repeat.
        if (next < count && !lines[next].groupHeading && heading >= 0) {
            page.continued = lines[heading].heading + QStringLiteral(" (continuação)");
            --room;
        }
        qsizetype end = next;
        for (int used = 0; end < count && used + lines[end].span() <= room; ++end)
            used += lines[end].span();
        // Without this step next would stand still and the loop would not end.
        if (end == next && end < count)
            ++end; // a line taller than a page still gets one of its own
        // A heading at the foot of a page goes over with its rows.
        if (end < count && end - 1 > next && lines[end - 1].groupHeading)
            --end;
        // Runs over the final range, so a heading moved to the next page is not yet taken as
        // current.
        for (qsizetype i = next; i < end; ++i) {
            if (lines[i].groupHeading)
                heading = i;
        }
        page.last = end;
        pages.append(page);
        next = end;
    } while (next < count);
    return pages;
}

int ReportRenderer::pageCount(QPagedPaintDevice &device) const
{
    device.setPageOrientation(m_document.landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    return int(paginate(m_document.lines, measure(device).linesPerPage).size());
}

int ReportRenderer::render(QPagedPaintDevice &device) const
{
    // Comes before measure and the painter: width and height swap with the orientation, and a
    // change after painting starts would not reach the first page.
    device.setPageOrientation(m_document.landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    const Metrics metrics = measure(device);
    const QList<Page> pages = paginate(m_document.lines, metrics.linesPerPage);
    QPainter painter(&device);
    for (int page = 0; page < pages.size(); ++page) {
        if (page > 0)
            device.newPage();
        paintPage(painter, metrics, pages[page], page, int(pages.size()));
    }
    painter.end();
    return int(pages.size());
}

void ReportRenderer::paintPage(QPainter &painter, const Metrics &m, const Page &page, int number,
                               int pages) const
{
    const QRectF area = m.page;
    const QFont body = reportFont(BodyPoints);
    const QFont bold = reportFont(BodyPoints, true);
    const QFont titleFont = reportFont(TitlePoints, true);
    const qreal titleHeight = QFontMetricsF(titleFont, painter.device()).height() * 1.4;

    // Header: codes on the left, title in the middle, date and page on the right.
    painter.setFont(body);
    const QRectF top(area.left(), area.top(), area.width(), titleHeight);
    const QString codes = m_document.screenCode + QStringLiteral(" / ") + m_document.reportCode;
    const QString printed = m_document.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, codes);
    painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, printed);
    // The title keeps to the middle, clear of the codes and the date on either side.
    const QFontMetricsF bodyMetrics(body, painter.device());
    // The same margin on both sides keeps the title centred on the page: codes 120 wide, a date of
    // 180 and a line of 20 give 200, so on a width of 800 the title has 200 to 600.
    const qreal side =
        qMax(bodyMetrics.horizontalAdvance(codes), bodyMetrics.horizontalAdvance(printed)) +
        m.lineHeight;
    const QRectF titleBox = top.adjusted(side, 0, -side, 0);
    painter.setFont(titleFont);
    painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignVCenter,
                     QFontMetricsF(titleFont, painter.device())
                         .elidedText(m_document.title, Qt::ElideRight, titleBox.width()));
    painter.setFont(body);
    const QRectF pageLine(area.left(), top.bottom(), area.width(), m.lineHeight);
    painter.drawText(pageLine, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Página %1 de %2").arg(number + 1).arg(pages));

    // Column headings between two rules.
    const qreal headingTop = pageLine.bottom();
    const qreal pad = m.lineHeight * 0.15;
    painter.drawLine(QPointF(area.left(), headingTop), QPointF(area.right(), headingTop));
    painter.setFont(bold);
    for (int c = 0; c < m_document.columns.size(); ++c) {
        const QRectF cell(m.columnX[c] + pad, headingTop, m.columnX[c + 1] - m.columnX[c] - 2 * pad,
                          m.lineHeight);
        painter.drawText(cell, int(m_document.columns[c].align) | Qt::AlignVCenter,
                         m_document.columns[c].title);
    }
    const qreal bodyTop = headingTop + m.lineHeight;
    painter.drawLine(QPointF(area.left(), bodyTop), QPointF(area.right(), bodyTop));

    qreal y = bodyTop + m.lineHeight * 0.5;
    if (m_document.lines.isEmpty()) {
        painter.setFont(body);
        painter.drawText(QRectF(area.left(), y, area.width(), m.lineHeight), Qt::AlignCenter,
                         QStringLiteral("Nenhum registro encontrado."));
    }
    // Draws at y and moves y down one line, which is the line paginate set aside for a repeated
    // heading.
    const auto heading = [&](const QString &text) {
        painter.setFont(bold);
        painter.drawText(QRectF(area.left() + pad, y, area.width() - 2 * pad, m.lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(bold, painter.device())
                             .elidedText(text, Qt::ElideRight, area.width() - 2 * pad));
        y += m.lineHeight;
    };
    if (!page.continued.isEmpty())
        heading(page.continued);
    for (qsizetype i = page.first; i < page.last; ++i) {
        const ReportDocument::Line &line = m_document.lines[i];
        if (line.groupHeading) {
            heading(line.heading);
            continue;
        }
        if (!line.pictures.isEmpty()) {
            paintPictures(painter, QRectF(area.left(), y, area.width(), line.span() * m.lineHeight),
                          line.pictures, m.lineHeight);
            y += line.span() * m.lineHeight;
            continue;
        }
        painter.setFont(body);
        const QFontMetricsF metrics(body, painter.device());
        // A row short of cells leaves the last columns blank; cells beyond the columns are
        // ignored.
        for (int c = 0; c < m_document.columns.size() && c < line.cells.size(); ++c) {
            const qreal width = m.columnX[c + 1] - m.columnX[c] - 2 * pad;
            const QRectF cell(m.columnX[c] + pad, y, width, m.lineHeight);
            painter.drawText(cell, int(m_document.columns[c].align) | Qt::AlignVCenter,
                             metrics.elidedText(line.cells[c], Qt::ElideRight, width));
        }
        y += m.lineHeight;
    }
}

} // namespace host
