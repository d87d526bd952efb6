#pragma once

#include "host/report/reportdocument.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace host {

// Paints a report document page by page on a paged device (a PDF writer or a printer): on every
// page a header with the title, the screen and report codes, the date and "Página N de M", the
// column headings, then the lines that fit; a line wider than its column is cut with "…".
class ReportRenderer
{
public:
    explicit ReportRenderer(const ReportDocument &document) : m_document(document) {}

    // Sets the device's orientation from the document, paints every page and gives their number.
    int render(QPagedPaintDevice &device) const;
    // The pages the document takes on the device, as render would paint them.
    int pageCount(QPagedPaintDevice &device) const;

private:
    struct Metrics;
    Metrics measure(QPaintDevice &device) const;
    void paintPage(QPainter &painter, const Metrics &metrics, int page, int pages) const;

    const ReportDocument &m_document;
};

} // namespace host
