/*
 * Lays the rows of a dataset out as the formatted lines of a report. build copies the layout from
 * the definition, walks the rows once and passes each value through formatValue, adding a heading
 * line where the group value changes. The screen code, report code and print time are not set
 * here.
 */
#include "host/report/reportdocument.h"

#include "host/dataset/dataset.h"
#include "host/dataset/field.h"
#include "wire/datetime.h"

#include <QLocale>

namespace host {

QString ReportDocument::formatValue(const QVariant &value, ReportColumn::Format format)
{
    // A null prints as an empty cell in every format.
    if (!value.isValid() || value.isNull())
        return QString();
    switch (format) {
    case ReportColumn::Format::Text: {
        // Fixed-width columns (Firebird's CHAR, its CASE results) come padded with blanks.
        QString text = value.toString();
        // Only trailing blanks go: "AB  " becomes "AB", while leading ones stay.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
        return text;
    }
    case ReportColumn::Format::Date: {
        // SQLite keeps dates as ISO texts; the other kinds give dates (day counts here).
        QDate date;
        // The first ten characters drop a time part: "2024-03-05 10:20:00" gives 05/03/2024. A
        // text that is no ISO date gives an empty cell.
        if (value.typeId() == QMetaType::QString)
            date = QDate::fromString(value.toString().left(10), Qt::ISODate);
        else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            date = value.toDate();
        else
            date = wire::dateFromDays(value.toDouble());
        return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    case ReportColumn::Format::Number: {
        // 1234.5 is written "1.234,50". A value that is no number leaves the switch and is shown
        // as its plain text.
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (ok)
            return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(number, 'f', 2);
        break;
    }
    }
    return value.toString();
}

ReportDocument ReportDocument::build(const ReportDefinition &definition, DataSet &rows)
{
    ReportDocument document;
    document.title = definition.title;
    document.landscape = definition.landscape;
    document.columns = definition.columns;

    // Fields are looked up once, in column order, so that fields[i] and columns[i] belong
    // together; their values follow the current row.
    QList<Field *> fields;
    for (const ReportColumn &column : definition.columns)
        fields.append(&rows.fieldByName(column.field));
    Field *group =
        definition.groupField.isEmpty() ? nullptr : &rows.fieldByName(definition.groupField);

    bool first = true;
    QString lastGroup;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (group) {
            const QString value = group->asString();
            // Compares with the previous row only: the values A, A, B, A give three headings, so
            // the query should sort by the group field. The first flag gives a heading even to an
            // empty first value, which equals the initial lastGroup.
            if (first || value != lastGroup) {
                const QString label = definition.groupLabel.isEmpty()
                                          ? value
                                          : definition.groupLabel + QStringLiteral(": ") + value;
                document.lines.append({true, label, {}, {}});
                lastGroup = value;
            }
        }
        first = false;
        Line line;
        for (int i = 0; i < fields.size(); ++i)
            line.cells.append(formatValue(fields[i]->value(), definition.columns[i].format));
        document.lines.append(line);
    }
    rows.first();
    return document;
}

} // namespace host
