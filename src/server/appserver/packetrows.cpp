/*
 * Turns database rows into the rows of a wire packet, one cell for each field of the writer, in
 * field order. A row comes either from a QSqlQuery, whose cells are QVariants, or from an engine
 * statement, whose cells are read without that step; both paths treat nulls and dates alike.
 * Columns are matched to fields by position alone, so a SELECT must list its columns in the order
 * of the field list. Each row is closed with endRow once its last cell is in.
 */
#include "server/appserver/packetrows.h"

#include "server/appserver/pgstatement.h"
#include "server/appserver/sqlitestatement.h"
#include "server/storage/sqlexec.h"
#include "server/storage/sqlvalue.h"
#include "wire/datetime.h"

#include <QVariant>

namespace server {

namespace {

// A date kept as SQLite's ISO text 'YYYY-MM-DD' as its day count, read by hand (the list's hot
// path, and no time zone ever comes into it); nullopt for any other form.
template <typename Char> std::optional<double> isoDays(const Char *text, qsizetype size)
{
    // The length is tested first, so the fixed positions 4 and 7 exist when they are read.
    if (size != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // The digits gather into year, month and day, a dash moving on to the next part: '2024-03-15'
    // gives 2024, 3 and 15.
    int parts[3] = {0, 0, 0};
    for (int i = 0, part = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        parts[part] = parts[part] * 10 + int(text[i] - '0');
    }
    return wire::toDays(parts[0], parts[1], parts[2]);
}

// A stored date as a day count: ISO text by hand, anything else through the storage's reading.
double storedDays(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>()) {
        const QString text = value.toString();
        if (const std::optional<double> days = isoDays(text.utf16(), text.size()))
            return *days;
    }
    return wire::toDays(dateFrom(value));
}

// The same reading for UTF-8 bytes. The bytes become a QString only when they are not plain ISO
// text, so the usual date costs no allocation here.
double storedDays(QByteArrayView utf8)
{
    if (const std::optional<double> days = isoDays(utf8.data(), utf8.size()))
        return *days;
    return wire::toDays(dateFrom(QString::fromUtf8(utf8)));
}

// A row read through an engine's own interface: cells as the engine keeps them.
template <typename Row> void addEngineRow(const Row &row, wire::PacketWriter &writer)
{
    const wire::FieldList &fields = writer.fields();
    for (int column = 0; column < fields.size(); ++column) {
        const wire::FieldType type = fields[column].type;
        // Texts and dates, most of a row, are read with their nullness in one go.
        if (type == wire::FieldType::String || type == wire::FieldType::Date) {
            // A null view means a null cell; an empty text is a view that is not null and goes out
            // as an empty string.
            const QByteArrayView text = row.textOrNull(column);
            if (text.isNull())
                writer.addNull();
            else if (type == wire::FieldType::String)
                writer.addUtf8(text);
            else
                writer.addDate(storedDays(text));
            continue;
        }
        if (row.isNull(column)) {
            writer.addNull();
            continue;
        }
        switch (type) {
        case wire::FieldType::Float:
            writer.addFloat(row.real(column));
            break;
        case wire::FieldType::Integer:
            writer.addInteger(row.integer(column));
            break;
        case wire::FieldType::Boolean:
            writer.addBoolean(row.boolean(column));
            break;
        case wire::FieldType::Blob:
            writer.addBlob(row.blob(column));
            break;
        // Handled above, before the switch; listed so that every field type has its case and no
        // default is needed.
        case wire::FieldType::String:
        case wire::FieldType::Date:
            break;
        }
    }
    writer.endRow();
}

} // namespace

// The field's type, not the variant's, decides how the value is converted and written. Null is
// dealt with first, since converting a null variant would give 0, false or an empty text instead.
void PacketRows::addValue(wire::PacketWriter &writer, wire::FieldType type, const QVariant &value)
{
    if (value.isNull()) {
        writer.addNull();
        return;
    }
    switch (type) {
    case wire::FieldType::String:
        writer.addString(value.toString());
        break;
    case wire::FieldType::Date:
        writer.addDate(storedDays(value));
        break;
    case wire::FieldType::Float:
        writer.addFloat(value.toDouble());
        break;
    case wire::FieldType::Integer:
        writer.addInteger(value.toLongLong());
        break;
    case wire::FieldType::Boolean:
        writer.addBoolean(value.toBool());
        break;
    case wire::FieldType::Blob:
        writer.addBlob(value.toByteArray());
        break;
    }
}

void PacketRows::add(const QSqlQuery &query, wire::PacketWriter &writer)
{
    const wire::FieldList &fields = writer.fields();
    for (int column = 0; column < fields.size(); ++column)
        addValue(writer, fields[column].type, query.value(column));
    writer.endRow();
}

void PacketRows::add(const SqliteStatement &row, wire::PacketWriter &writer)
{
    addEngineRow(row, writer);
}

void PacketRows::add(const PgStatement &row, wire::PacketWriter &writer)
{
    addEngineRow(row, writer);
}

// Starts from wherever the query stands, so a row already stepped onto is left out. The room is
// checked after each row with the packet's size so far, not only once the whole packet is built.
QByteArray PacketRows::all(QSqlQuery &query, const wire::FieldList &fields, AnswerRoom *room)
{
    wire::PacketWriter writer(fields);
    while (server::next(query)) {
        add(query, writer);
        if (room)
            room->check(writer.size());
    }
    return writer.finish();
}

} // namespace server
