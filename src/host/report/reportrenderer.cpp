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
    m.headerHeight = title.height() * 1.4 + m.lineHeight * 2.5;
    m.footerHeight = m.lineHeight;
    const qreal room = m.page.height() - m.headerHeight - m.footerHeight;
    m.linesPerPage = qMax(1, int(room / m.lineHeight));

    qreal total = 0;
    for (const ReportColumn &column : m_document.columns)
        total += column.width;
    qreal x = m.page.left();
    for (const ReportColumn &column : m_document.columns) {
        m.columnX.append(x);
        x += total > 0 ? m.page.width() * column.width / total : 0;
    }
    m.columnX.append(m.page.right());
    return m;
}

int ReportRenderer::pageCount(QPagedPaintDevice &device) const
{
    device.setPageOrientation(m_document.landscape ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait);
    const int perPage = measure(device).linesPerPage;
    return qMax(1, (int(m_document.lines.size()) + perPage - 1) / perPage);
}

int ReportRenderer::render(QPagedPaintDevice &device) const
{
    const int pages = pageCount(device);
    const Metrics metrics = measure(device);
    QPainter painter(&device);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        paintPage(painter, metrics, page, pages);
    }
    painter.end();
    return pages;
}

void ReportRenderer::paintPage(QPainter &painter, const Metrics &m, int page, int pages) const
{
    const QRectF area = m.page;
    const QFont body = reportFont(BodyPoints);
    const QFont bold = reportFont(BodyPoints, true);
    const QFont titleFont = reportFont(TitlePoints, true);
    const qreal titleHeight = QFontMetricsF(titleFont, painter.device()).height() * 1.4;

    // Header: codes on the left, title in the middle, date and page on the right.
    painter.setFont(body);
    const QRectF top(area.left(), area.top(), area.width(), titleHeight);
    painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                     m_document.screenCode + QStringLiteral(" / ") + m_document.reportCode);
    painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter,
                     m_document.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    painter.setFont(titleFont);
    painter.drawText(top, Qt::AlignHCenter | Qt::AlignVCenter, m_document.title);
    painter.setFont(body);
    const QRectF pageLine(area.left(), top.bottom(), area.width(), m.lineHeight);
    painter.drawText(pageLine, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Página %1 de %2").arg(page + 1).arg(pages));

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

    const qsizetype firstLine = qsizetype(page) * m.linesPerPage;
    const qsizetype lastLine = qMin(m_document.lines.size(), firstLine + m.linesPerPage);
    qreal y = bodyTop + m.lineHeight * 0.5;
    if (m_document.lines.isEmpty()) {
        painter.setFont(body);
        painter.drawText(QRectF(area.left(), y, area.width(), m.lineHeight), Qt::AlignCenter,
                         QStringLiteral("Nenhum registro encontrado."));
    }
    for (qsizetype i = firstLine; i < lastLine; ++i, y += m.lineHeight) {
        const ReportDocument::Line &line = m_document.lines[i];
        if (line.groupHeading) {
            painter.setFont(bold);
            painter.drawText(QRectF(area.left() + pad, y, area.width(), m.lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, line.heading);
            continue;
        }
        painter.setFont(body);
        const QFontMetricsF metrics(body, painter.device());
        for (int c = 0; c < m_document.columns.size() && c < line.cells.size(); ++c) {
            const qreal width = m.columnX[c + 1] - m.columnX[c] - 2 * pad;
            const QRectF cell(m.columnX[c] + pad, y, width, m.lineHeight);
            painter.drawText(cell, int(m_document.columns[c].align) | Qt::AlignVCenter,
                             metrics.elidedText(line.cells[c], Qt::ElideRight, width));
        }
    }
}

} // namespace host
