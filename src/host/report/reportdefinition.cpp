/*
 * Turns the JSON text of a report definition into a ReportDefinition and picks the SQL text for a
 * database kind. parse reads the sections in a fixed order and stops at the first one it refuses,
 * with the reason in *error. Values of the wrong JSON type read as missing, so they take the
 * default or fail the check for a required value. sqlFor relies on parse storing only non-empty
 * texts per kind.
 */
#include "host/report/reportdefinition.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace host {

namespace {

// Gives parse a one-line way out: stores the message when the caller passed a place for it and
// answers false.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Maps the exact lower-case names; an empty name means left. An unknown name also returns left, so
// only *ok tells the two apart.
Qt::Alignment alignmentOf(const QString &name, bool *ok)
{
    *ok = true;
    if (name.isEmpty() || name == u"left")
        return Qt::AlignLeft;
    if (name == u"right")
        return Qt::AlignRight;
    if (name == u"center")
        return Qt::AlignHCenter;
    *ok = false;
    return Qt::AlignLeft;
}

// Works as alignmentOf does, with text as the format of an empty name.
ReportColumn::Format formatOf(const QString &name, bool *ok)
{
    *ok = true;
    if (name.isEmpty() || name == u"text")
        return ReportColumn::Format::Text;
    if (name == u"date")
        return ReportColumn::Format::Date;
    if (name == u"number")
        return ReportColumn::Format::Number;
    *ok = false;
    return ReportColumn::Format::Text;
}

} // namespace

// The object is reset first, so nothing of an earlier definition survives. After a false answer it
// may hold the sections read before the failure and must not be used as a definition.
bool ReportDefinition::parse(const QByteArray &json, QString *error)
{
    *this = ReportDefinition();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("Definição de relatório inválida (posição %1): %2.")
                               .arg(parseError.offset)
                               .arg(parseError.errorString()));
    if (!document.isObject())
        return fail(error, QStringLiteral("A definição de relatório deve ser um objeto JSON."));
    const QJsonObject root = document.object();

    // A missing title is accepted and stays empty.
    title = root.value(u"title").toString();
    const QString orientation = root.value(u"orientation").toString();
    if (!orientation.isEmpty() && orientation != u"portrait" && orientation != u"landscape")
        return fail(error,
                    QStringLiteral("Orientação de página desconhecida: '%1'.").arg(orientation));
    // Only "landscape" sets the flag; a missing orientation means portrait.
    landscape = orientation == u"landscape";

    const QJsonObject texts = root.value(u"sql").toObject();
    defaultSql = texts.value(u"default").toString();
    const std::pair<const char16_t *, Kind> kinds[] = {{u"sqlite", Kind::Sqlite},
                                                       {u"postgresql", Kind::PostgreSql},
                                                       {u"firebird", Kind::Firebird}};
    for (const auto &[name, kind] : kinds) {
        const QString text = texts.value(name).toString();
        // An empty text is not stored, since a stored one would keep sqlFor from falling back to
        // the default.
        if (!text.isEmpty())
            sql.insert(kind, text);
    }
    // One text of any kind is enough, so without a default sqlFor can still return an empty text
    // for another kind.
    if (defaultSql.isEmpty() && sql.isEmpty())
        return fail(error, QStringLiteral("A definição de relatório não tem consulta (\"sql\")."));

    const QJsonObject params = root.value(u"params").toObject();
    // Defaults are kept as text whatever their JSON type: 5 becomes "5". They come in key order,
    // as QJsonObject sorts its keys, not in the order of the file.
    for (auto it = params.begin(); it != params.end(); ++it)
        defaults.append({it.key(), it.value().toVariant().toString()});

    const QJsonObject lists = root.value(u"lists").toObject();
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        const QString kind = it.value().toString();
        // The kind must be a single character, as it is kept as a QChar; a missing or non-text
        // value reads as empty and is refused too.
        if (kind.size() != 1)
            return fail(error,
                        QStringLiteral("Tipo de lista inválido no parâmetro '%1'.").arg(it.key()));
        this->lists.insert(it.key(), kind.at(0));
    }

    const QJsonObject group = root.value(u"group").toObject();
    groupField = group.value(u"field").toString();
    groupLabel = group.value(u"label").toString();

    const QJsonArray list = root.value(u"columns").toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject object = value.toObject();
        ReportColumn column;
        column.field = object.value(u"field").toString();
        if (column.field.isEmpty())
            return fail(error, QStringLiteral("Coluna do relatório sem campo (\"field\")."));
        // The field name serves as heading only when the title is missing or not a text; an empty
        // title stays empty.
        column.title = object.value(u"title").toString(column.field);
        // A missing width becomes 10, while a written 0 or negative one is refused, so each
        // accepted column has a positive weight.
        column.width = object.value(u"width").toDouble(10);
        if (column.width <= 0)
            return fail(error,
                        QStringLiteral("Largura inválida na coluna '%1'.").arg(column.field));
        bool ok = false;
        column.align = alignmentOf(object.value(u"align").toString(), &ok);
        if (!ok)
            return fail(error,
                        QStringLiteral("Alinhamento inválido na coluna '%1'.").arg(column.field));
        column.format = formatOf(object.value(u"format").toString(), &ok);
        if (!ok)
            return fail(error,
                        QStringLiteral("Formato inválido na coluna '%1'.").arg(column.field));
        columns.append(column);
    }
    if (columns.isEmpty())
        return fail(error, QStringLiteral("A definição de relatório não tem colunas."));
    return true;
}

QString ReportDefinition::sqlFor(Kind kind) const
{
    return sql.value(kind, defaultSql);
}

} // namespace host
