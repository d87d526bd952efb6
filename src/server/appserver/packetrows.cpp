#include "server/appserver/packetrows.h"

#include "server/storage/sqlvalue.h"
#include "wire/datetime.h"

#include <QVariant>

namespace server {

namespace {

// A stored date as a day count: SQLite's ISO text 'YYYY-MM-DD' read by hand (the list's hot path),
// anything else through the storage's reading.
double storedDays(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QString>()) {
        const QString text = value.toString();
        int parts[3] = {0, 0, 0};
        bool iso = text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-';
        for (int i = 0, part = 0; iso && i < 10; ++i) {
            const char16_t c = text.at(i).unicode();
            if (i == 4 || i == 7)
                ++part;
            else if (c >= u'0' && c <= u'9')
                parts[part] = parts[part] * 10 + (c - u'0');
            else
                iso = false;
        }
        const QDate date = iso ? QDate(parts[0], parts[1], parts[2]) : QDate();
        if (date.isValid())
            return wire::toDays(date);
    }
    return wire::toDays(dateFrom(value));
}

} // namespace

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

QByteArray PacketRows::all(QSqlQuery &query, const wire::FieldList &fields)
{
    wire::PacketWriter writer(fields);
    while (query.next())
        add(query, writer);
    return writer.finish();
}

} // namespace server
