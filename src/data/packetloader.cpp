/*
 * Turns the walk over a data packet into rows of a column store. begin() works out once which row
 * column each packet column feeds; the value calls then only look up that target, and endRow()
 * fills the columns the packet lacks and closes the row. begin() must therefore come before any
 * value.
 */
#include "data/packetloader.h"

#include "wire/wireerror.h"

#include <QCoreApplication>
#include <QHash>

namespace data {

namespace {

// A packet Integer column may fill a Float field; every other type must be the field's own.
bool fits(wire::FieldType packet, wire::FieldType field)
{
    return packet == field ||
           (packet == wire::FieldType::Integer && field == wire::FieldType::Float);
}

} // namespace

// An empty declared list means that begin() takes the packet's own fields. m_rows refers to the
// member m_own, so a copy of the loader would still write into the first one's rows.
PacketLoader::PacketLoader(const wire::FieldList &declared, const QString &dataSetName)
    : m_declared(!declared.isEmpty()), m_dataSetName(dataSetName), m_fields(declared), m_rows(m_own)
{}

// The columns of into must follow the order of declared, because targets are positions in that
// list. The store must outlive the loader, and takeRows() does not return these rows.
PacketLoader::PacketLoader(const wire::FieldList &declared, const QString &dataSetName,
                           host::ColumnStore &into)
    : m_declared(true), m_dataSetName(dataSetName), m_fields(declared), m_rows(into), m_fresh(false)
{}

void PacketLoader::begin(const wire::FieldList &fields)
{
    if (!m_declared)
        m_fields = fields;
    // With declared fields A, B, C and a packet carrying C, X, A, m_target becomes 2, -1, 0 and
    // m_missing holds 1.
    m_target.assign(std::size_t(fields.size()), -1);
    QHash<QString, qsizetype> byName; // names compare as fieldByName does, without case
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        byName.insert(m_fields[i].name.toUpper(), i);
    QList<bool> carried(m_fields.size(), false);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const qsizetype target = byName.value(fields[i].name.toUpper(), -1);
        if (target < 0)
            continue;
        // The throw comes before m_rows is touched, so a store given by the caller keeps its rows
        // unchanged.
        if (!fits(fields[i].type, m_fields[target].type)) {
            throw wire::WireError(
                wire::errc::Protocol,
                QCoreApplication::translate("data::PacketLoader",
                                            "Pacote de dados inválido para %1: o campo %2 chegou "
                                            "como %3, mas é %4.")
                    .arg(m_dataSetName, fields[i].name, wire::typeName(fields[i].type),
                         wire::typeName(m_fields[target].type)));
        }
        m_target[std::size_t(i)] = int(target);
        carried[target] = true;
    }
    m_missing.clear();
    QList<wire::FieldType> types;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        types.append(m_fields[i].type);
        if (!carried[i])
            m_missing.append(int(i));
    }
    // Fresh columns can only be built now, since without declared fields their types come from the
    // packet. A given store is left alone, or its earlier rows would be lost.
    if (m_fresh)
        m_rows = host::ColumnStore(types);
}

void PacketLoader::null(int column)
{
    if (const int target = m_target[column]; target >= 0)
        m_rows.appendNull(target);
}

void PacketLoader::utf8(int column, QByteArrayView text)
{
    if (const int target = m_target[column]; target >= 0)
        m_rows.appendBytes(target, text);
}

void PacketLoader::bytes(int column, QByteArrayView value)
{
    if (const int target = m_target[column]; target >= 0)
        m_rows.appendBytes(target, value);
}

// Only a Date field turns 0 into null; a Float field keeps it as a value.
void PacketLoader::number(int column, double value)
{
    const int target = m_target[column];
    if (target < 0)
        return;
    // Day 0 is the empty date.
    if (value == 0 && m_rows.type(target) == wire::FieldType::Date)
        m_rows.appendNull(target);
    else
        m_rows.appendNumber(target, value);
}

// An Integer field gets the value without passing through double, which would turn
// 9007199254740993 into 9007199254740992. Other types go through number(), so an integer 0 for a
// Date field also ends as null.
void PacketLoader::integer(int column, qint64 value)
{
    const int target = m_target[column];
    if (target < 0)
        return;
    if (m_rows.type(target) == wire::FieldType::Integer)
        m_rows.appendInteger(target, value);
    else
        number(column, double(value));
}

void PacketLoader::boolean(int column, bool value)
{
    if (const int target = m_target[column]; target >= 0)
        m_rows.appendBoolean(target, value);
}

// The nulls go in before the row is closed, so that the columns stay equally long.
void PacketLoader::endRow()
{
    for (const int column : std::as_const(m_missing))
        m_rows.appendNull(column);
    m_rows.endRow();
}

} // namespace data
