#include "wire/packetwriter.h"

#include "wire/wireerror.h"

#include <cmath>

namespace wire {

namespace {

[[noreturn]] void misuse(const QString &reason)
{
    throw WireError(errc::Internal, QStringLiteral("Pacote de dados mal montado: %1").arg(reason));
}

} // namespace

PacketWriter::PacketWriter(const FieldList &fields) : m_fields(fields), m_writer(&m_bytes)
{
    m_writer.startMap(2);
    m_writer.append(QLatin1StringView("fields"));
    m_writer.startArray(quint64(m_fields.size()));
    for (const auto &field : m_fields) {
        m_writer.startMap(3);
        m_writer.append(QLatin1StringView("name"));
        m_writer.append(field.name);
        m_writer.append(QLatin1StringView("type"));
        m_writer.append(typeName(field.type));
        m_writer.append(QLatin1StringView("size"));
        m_writer.append(qint64(field.size));
        m_writer.endMap();
    }
    m_writer.endArray();
    m_writer.append(QLatin1StringView("rows"));
    m_writer.startArray(); // length unknown until the last row
}

// Checks that the next value of the row may be of the given type, opening the row if needed.
void PacketWriter::place(FieldType given)
{
    if (m_done)
        misuse(QStringLiteral("valor depois do fim do pacote."));
    if (m_column >= m_fields.size()) {
        m_done = true;
        misuse(QStringLiteral("linha %1 com mais de %2 valores.")
                   .arg(m_rows + 1)
                   .arg(m_fields.size()));
    }
    const FieldSpec &field = m_fields[m_column];
    const bool fits =
        given == field.type || (given == FieldType::Integer &&
                                (field.type == FieldType::Float || field.type == FieldType::Date));
    if (!fits) {
        m_done = true;
        misuse(QStringLiteral("valor do tipo %1 no campo %2, do tipo %3.")
                   .arg(typeName(given), field.name, typeName(field.type)));
    }
    if (m_column == 0)
        m_writer.startArray(quint64(m_fields.size()));
    ++m_column;
}

void PacketWriter::addNull()
{
    place(m_column < m_fields.size() ? m_fields[m_column].type : FieldType::String);
    m_writer.appendNull();
}

void PacketWriter::addString(QStringView text)
{
    place(FieldType::String);
    m_writer.append(text);
}

void PacketWriter::addUtf8(QByteArrayView utf8)
{
    place(FieldType::String);
    m_writer.appendTextString(utf8.data(), utf8.size());
}

void PacketWriter::addDate(double days)
{
    place(FieldType::Date);
    if (days == 0 || !std::isfinite(days))
        m_writer.appendNull();
    else
        m_writer.append(days);
}

void PacketWriter::addFloat(double value)
{
    place(FieldType::Float);
    m_writer.append(value);
}

void PacketWriter::addInteger(qint64 value)
{
    const bool asNumber =
        m_column < m_fields.size() && m_fields[m_column].type != FieldType::Integer;
    const bool emptyDate =
        m_column < m_fields.size() && m_fields[m_column].type == FieldType::Date && value == 0;
    place(FieldType::Integer);
    if (emptyDate)
        m_writer.appendNull();
    else if (asNumber) // Float and Date values always travel as float64
        m_writer.append(double(value));
    else
        m_writer.append(value);
}

void PacketWriter::addBoolean(bool value)
{
    place(FieldType::Boolean);
    m_writer.append(value);
}

void PacketWriter::addBlob(QByteArrayView bytes)
{
    place(FieldType::Blob);
    m_writer.appendByteString(bytes.data(), bytes.size());
}

void PacketWriter::addValue(const QCborValue &value)
{
    if (m_done || m_column >= m_fields.size() || value.isNull()) {
        addNull(); // also reports the misuse
        return;
    }
    const FieldSpec &field = m_fields[m_column];
    const FieldType type = field.type;
    if (!valueFits(value, type)) {
        m_done = true;
        misuse(QStringLiteral("valor que não cabe no campo %1, do tipo %2.")
                   .arg(field.name, typeName(type)));
    }
    switch (type) {
    case FieldType::String:
        addString(value.toString());
        break;
    case FieldType::Date:
        addDate(value.toDouble());
        break;
    case FieldType::Float:
        addFloat(value.toDouble());
        break;
    case FieldType::Integer:
        addInteger(value.toInteger());
        break;
    case FieldType::Boolean:
        addBoolean(value.toBool());
        break;
    case FieldType::Blob:
        addBlob(value.toByteArray());
        break;
    }
}

void PacketWriter::endRow()
{
    if (m_done)
        misuse(QStringLiteral("linha depois do fim do pacote."));
    if (m_column != m_fields.size()) {
        m_done = true;
        misuse(QStringLiteral("linha %1 com %2 valores, esperados %3.")
                   .arg(m_rows + 1)
                   .arg(m_column)
                   .arg(m_fields.size()));
    }
    if (m_fields.isEmpty())
        m_writer.startArray(0);
    m_writer.endArray();
    m_column = 0;
    ++m_rows;
}

QByteArray PacketWriter::finish()
{
    if (m_done)
        misuse(QStringLiteral("pacote terminado duas vezes."));
    if (m_column != 0) {
        m_done = true;
        misuse(QStringLiteral("linha %1 não terminada.").arg(m_rows + 1));
    }
    m_done = true;
    m_writer.endArray();
    m_writer.endMap();
    return std::move(m_bytes);
}

} // namespace wire
