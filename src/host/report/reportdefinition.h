#pragma once

#include "wire/databaseurl.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace host {

// One column of a report: the result column it shows, its heading, its share of the page width
// (a weight, not a measure) and how its values are written.
struct ReportColumn
{
    enum class Format
    {
        Text,
        Date,   // dd/MM/yyyy from a date or an ISO text
        Number, // decimal comma, two places
    };

    QString field;
    QString title;
    double width = 10;
    Qt::Alignment align = Qt::AlignLeft;
    Format format = Format::Text;
};

// A report definition, kept as a JSON file named after its report code (KRD009.json) in the
// report folder:
//
//   { "title": "...", "orientation": "portrait" | "landscape",
//     "sql": { "sqlite": "...", "postgresql": "...", "firebird": "..." },
//     "params": { "P_NAME": "default value", ... },
//     "group": { "field": "NMMARCA", "label": "Marca" },          (optional)
//     "lists": { "P_CDMARCA": "M" },        (optional: list parameters and their kinds, see
//                                             ReportQuery)
//     "columns": [ { "field": "NRTESTEPROD", "title": "Número", "width": 12,
//                    "align": "left" | "right" | "center", "format": "text" | "date" | "number" } ]
//                    }
//
// Parameters in the SQL are written :P_NAME and always bound. A "default" SQL text serves the kinds
// that have none of their own.
class ReportDefinition
{
public:
    using Kind = wire::DatabaseUrl::Kind;

    // Reads a definition; false, with a Portuguese message in *error, when the text is not one.
    bool parse(const QByteArray &json, QString *error);

    QString title;
    bool landscape = false;
    QString defaultSql;
    QHash<Kind, QString> sql;
    QList<std::pair<QString, QString>> defaults; // parameter defaults, by name
    QHash<QString, QChar> lists;                 // list parameter -> its kind in LISTACODIGO
    QString groupField;
    QString groupLabel;
    QList<ReportColumn> columns;

    // The SQL text of a kind (the default text where the kind has none).
    QString sqlFor(Kind kind) const;
};

} // namespace host
