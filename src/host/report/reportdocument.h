#pragma once

#include "host/report/reportdefinition.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace host {

class DataSet;

// What a report prints, already formatted: the header texts, the columns and the lines (a line is
// a group heading, a row of cells, one per column, or a row of up to two pictures with captions).
struct ReportDocument
{
    struct Picture
    {
        QImage image;
        QString caption;
    };
    // The text lines a row of pictures takes on a page: the pictures and one for their captions.
    static constexpr int PictureRowLines = 14;

    struct Line
    {
        bool groupHeading = false;
        QString heading;
        QStringList cells;
        QList<Picture> pictures;

        int span() const { return pictures.isEmpty() ? 1 : PictureRowLines; }
    };

    QString title;
    QString screenCode;
    QString reportCode;
    QDateTime printedAt;
    bool landscape = false;
    QList<ReportColumn> columns;
    QList<Line> lines;

    // The rows of an open dataset, as the definition lays them out; a group heading comes before
    // each run of rows with the same value of the group field. The dataset is left on its first
    // row.
    static ReportDocument build(const ReportDefinition &definition, DataSet &rows);
    // A value as a column of that format writes it.
    static QString formatValue(const QVariant &value, ReportColumn::Format format);
};

} // namespace host
