#include "server/appserver/arguments.h"

#include "wire/wireerror.h"

#include <cmath>

namespace server {

namespace {

[[noreturn]] void refuse(const QString &method, const QString &reason)
{
    throw wire::WireError(wire::errc::BadArgs,
                          QStringLiteral("Argumentos inválidos para %1: %2").arg(method, reason));
}

QString position(int index, const ArgSpec &definition)
{
    return QStringLiteral("o argumento %1 (%2)")
        .arg(index + 1)
        .arg(QLatin1StringView(definition.name));
}

// Text values longer than their field would be refused (or cut) differently by each database.
void checkLengths(const QString &method, const wire::ChangePacket &packet)
{
    for (const wire::Change &change : packet.changes) {
        for (const QCborArray *values : {&change.oldValues, &change.newValues}) {
            for (qsizetype i = 0; i < values->size(); ++i) {
                const wire::FieldSpec &field = packet.fields[i];
                if (field.type != wire::FieldType::String || field.size <= 0)
                    continue;
                const QCborValue value = values->at(i);
                if (value.isString() && value.toString().size() > field.size)
                    refuse(method, QStringLiteral("o campo %1 tem mais de %2 caracteres.")
                                       .arg(field.name)
                                       .arg(field.size));
            }
        }
    }
}

wire::ChangePacket changePacket(const QString &method, int index, const ArgSpec &definition,
                                const QCborValue &value)
{
    wire::ChangePacket packet;
    try {
        packet = wire::decodeChangePacket(value);
    } catch (const wire::WireError &error) {
        refuse(method, position(index, definition) + QStringLiteral(": ") + error.message());
    }
    const wire::FieldList expected = definition.fields();
    bool same = packet.fields.size() == expected.size();
    for (qsizetype i = 0; same && i < expected.size(); ++i)
        same =
            packet.fields[i].name == expected[i].name && packet.fields[i].type == expected[i].type;
    if (!same)
        refuse(method,
               position(index, definition) +
                   QStringLiteral(": os campos do pacote não são os do conjunto de dados."));
    checkLengths(method, packet);
    return packet;
}

} // namespace

Arguments::Arguments(const QString &method, const QList<ArgSpec> &definitions,
                     const QCborArray &values)
    : m_values(values)
{
    if (values.size() != definitions.size())
        refuse(method, QStringLiteral("esperados %1, recebidos %2.")
                           .arg(definitions.size())
                           .arg(values.size()));
    m_packets.resize(definitions.size());
    for (int i = 0; i < definitions.size(); ++i) {
        const ArgSpec &definition = definitions[i];
        const QCborValue value = values.at(i);
        switch (definition.kind) {
        case ArgSpec::Kind::Text:
            if (!value.isString())
                refuse(method, position(i, definition) + QStringLiteral(" deve ser texto."));
            if (value.toString().size() > definition.maxLength)
                refuse(method,
                       position(i, definition) +
                           QStringLiteral(" tem mais de %1 caracteres.").arg(definition.maxLength));
            break;
        case ArgSpec::Kind::Boolean:
            if (!value.isBool())
                refuse(method,
                       position(i, definition) + QStringLiteral(" deve ser verdadeiro ou falso."));
            break;
        case ArgSpec::Kind::Days:
            if (!(value.isInteger() || (value.isDouble() && std::isfinite(value.toDouble()))))
                refuse(method, position(i, definition) +
                                   QStringLiteral(" deve ser uma data (número de dias)."));
            break;
        case ArgSpec::Kind::Changes:
            if (!value.isNull())
                m_packets[i] = changePacket(method, i, definition, value);
            break;
        }
    }
}

QString Arguments::text(int index) const
{
    return m_values.at(index).toString();
}

bool Arguments::boolean(int index) const
{
    return m_values.at(index).toBool();
}

double Arguments::days(int index) const
{
    const QCborValue value = m_values.at(index);
    return value.isInteger() ? double(value.toInteger()) : value.toDouble();
}

const std::optional<wire::ChangePacket> &Arguments::changes(int index) const
{
    return m_packets.at(index);
}

} // namespace server
