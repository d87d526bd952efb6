#pragma once

#include "host/report/reportdocument.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace host {

// Paints a report document page by page on a paged device (a PDF writer or a printer): on every
// page a header with the title (cut with "…" where it would run into the codes or the date), the
// screen and report codes, the date and "Página N de M", the column headings, then the lines that
// fit; a line wider than its column is cut with "…". A group heading never ends a page, and a
// page that goes on with a group repeats its heading marked "(continuação)". A row of pictures
// takes ReportDocument::PictureRowLines lines and is never split between pages.
class ReportRenderer
{
public:
    explicit ReportRenderer(const ReportDocument &document) : m_document(document) {}

    // One page: the lines first to last (last excluded), under the repeated heading when the
    // page continues a group.
    struct Page
    {
        qsizetype first = 0;
        qsizetype last = 0;
        QString continued;
    };
    // How the lines fall on pages of linesPerPage lines each (at least one page), a line taking
    // its span.
    static QList<Page> paginate(const QList<ReportDocument::Line> &lines, int linesPerPage);

    // Sets the device's orientation from the document, paints every page and gives their number.
    int render(QPagedPaintDevice &device) const;
    // The pages the document takes on the device, as render would paint them.
    int pageCount(QPagedPaintDevice &device) const;

private:
    struct Metrics;
    Metrics measure(QPaintDevice &device) const;
    void paintPage(QPainter &painter, const Metrics &metrics, const Page &page, int number,
                   int pages) const;

    const ReportDocument &m_document;
};

} // namespace host
