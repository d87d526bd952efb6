/*
 * Checks the arguments of a call against the method's definitions before any of them is used, and
 * then hands them out by position. The constructor does all the checking and throws at the first
 * problem, so an object that exists holds values of the right kinds and the getters only convert.
 * Change packets are decoded once, during the check, and kept apart from the raw values; their
 * fields are compared before their values are looked at.
 */
#include "server/appserver/arguments.h"

#include "server/appserver/dayrange.h"
#include "wire/wireerror.h"

#include <cmath>

namespace server {

namespace {

// Never returns, so the code after a failed check can count on the value having passed.
[[noreturn]] void refuse(const QString &method, const QString &reason)
{
    throw wire::WireError(wire::errc::BadArgs,
                          QStringLiteral("Argumentos inválidos para %1: %2").arg(method, reason));
}

// Positions count from 0 in the code and from 1 in the message: index 0 is shown as argument 1.
QString position(int index, const ArgSpec &definition)
{
    return QStringLiteral("o argumento %1 (%2)")
        .arg(index + 1)
        .arg(QString::fromUtf8(definition.name));
}

// A text with a NUL cuts the statement short on PostgreSQL and is kept whole by the others.
bool hasNul(const QString &text)
{
    return text.contains(QChar(u'\0'));
}

// What a field of that type may hold beyond what the packet's decoder checks: the databases
// would refuse, cut or store differently texts longer than their field, texts with a NUL,
// non-finite numbers and dates out of their common range. Empty when the value is good.
QString valueProblem(const wire::FieldSpec &field, const QCborValue &value)
{
    switch (field.type) {
    case wire::FieldType::String:
        // A null has no length or characters to check, so it passes.
        if (!value.isString())
            return {};
        // A size of 0 sets no limit. The length counts UTF-16 units, so a character outside the
        // basic plane, such as an emoji, counts as two.
        if (field.size > 0 && value.toString().size() > field.size)
            return QStringLiteral("tem mais de %1 caracteres.").arg(field.size);
        if (hasNul(value.toString()))
            return QStringLiteral("contém um caractere nulo.");
        return {};
    case wire::FieldType::Float:
        if (value.isDouble() && !std::isfinite(value.toDouble()))
            return QStringLiteral("deve ser um número finito.");
        return {};
    case wire::FieldType::Date: {
        const double days = value.isInteger() ? double(value.toInteger()) : value.toDouble();
        // Null is let through before the range is asked, since it would otherwise be judged as day
        // 0.
        if (!value.isNull() && !DayRange::holds(days))
            return DayRange::outside();
        return {};
    }
    case wire::FieldType::Integer:
    case wire::FieldType::Boolean:
    case wire::FieldType::Blob:
        return {};
    }
    return {};
}

// Old values are held to the same rules as new ones. A value is matched to its field by index
// alone, so neither array may be longer than the field list.
void checkValues(const QString &method, const wire::ChangePacket &packet)
{
    for (const wire::Change &change : packet.changes) {
        for (const QCborArray *values : {&change.oldValues, &change.newValues}) {
            for (qsizetype i = 0; i < values->size(); ++i) {
                const QString problem = valueProblem(packet.fields[i], values->at(i));
                if (!problem.isEmpty())
                    refuse(method,
                           QStringLiteral("o campo %1 %2").arg(packet.fields[i].name, problem));
            }
        }
    }
}

wire::ChangePacket changePacket(const QString &method, int index, const ArgSpec &definition,
                                const QCborValue &value)
{
    wire::ChangePacket packet;
    // The decoder's message says nothing of the call, so its error is thrown again with the method
    // and the argument's position in front.
    try {
        packet = wire::decodeChangePacket(value);
    } catch (const wire::WireError &error) {
        refuse(method, position(index, definition) + QStringLiteral(": ") + error.message());
    }
    const wire::FieldList expected = definition.fields();
    // Starting from the sizes keeps the loop from indexing past the end of the shorter list. Order
    // counts: the same two fields swapped are refused.
    bool same = packet.fields.size() == expected.size();
    for (qsizetype i = 0; same && i < expected.size(); ++i)
        same =
            packet.fields[i].name == expected[i].name && packet.fields[i].type == expected[i].type;
    if (!same)
        refuse(method,
               position(index, definition) +
                   QStringLiteral(": os campos do pacote não são os do conjunto de dados."));
    // Only after the fields are known to match, as each value is judged by the type its field
    // declares.
    checkValues(method, packet);
    return packet;
}

} // namespace

Arguments::Arguments(const QString &method, const QList<ArgSpec> &definitions,
                     const QCborArray &values)
    : m_values(values)
{
    // Only optional arguments at the end may be left out: one required followed by two optional
    // gives 1, but an optional one before a required one must still be sent, giving 2.
    qsizetype required = definitions.size();
    while (required > 0 && definitions[required - 1].optional)
        --required;
    if (values.size() > definitions.size() || values.size() < required)
        refuse(method, QStringLiteral("esperados %1, recebidos %2.")
                           .arg(definitions.size())
                           .arg(values.size()));
    // One slot for each definition, not for each value received, so that changes() finds an empty
    // slot for an optional packet left out.
    m_packets.resize(definitions.size());
    for (int i = 0; i < values.size(); ++i) {
        const ArgSpec &definition = definitions[i];
        const QCborValue value = values.at(i);
        switch (definition.kind) {
        case ArgSpec::Kind::Text:
            if (!value.isString())
                refuse(method, position(i, definition) + QStringLiteral(" deve ser texto."));
            // Here maxLength is taken as it stands: unlike a field's size, a 0 allows only the
            // empty text.
            if (value.toString().size() > definition.maxLength)
                refuse(method,
                       position(i, definition) +
                           QStringLiteral(" tem mais de %1 caracteres.").arg(definition.maxLength));
            if (hasNul(value.toString()))
                refuse(method,
                       position(i, definition) + QStringLiteral(" contém um caractere nulo."));
            // In a definition, required means that the text may not be empty; whether the argument
            // may be left out is the matter of optional.
            if (definition.required && value.toString().isEmpty())
                refuse(method, position(i, definition) + QStringLiteral(" não pode ser vazio."));
            break;
        case ArgSpec::Kind::Boolean:
            if (!value.isBool())
                refuse(method,
                       position(i, definition) + QStringLiteral(" deve ser verdadeiro ou falso."));
            break;
        case ArgSpec::Kind::Days:
            // Fractions pass here, so a method that needs whole days must check that itself.
            if (!(value.isInteger() || (value.isDouble() && std::isfinite(value.toDouble()))))
                refuse(method, position(i, definition) +
                                   QStringLiteral(" deve ser uma data (número de dias)."));
            if (!DayRange::holds(value.isInteger() ? double(value.toInteger()) : value.toDouble()))
                refuse(method, position(i, definition) + u' ' + DayRange::outside());
            break;
        case ArgSpec::Kind::Integer:
            // For this kind maxLength is the greatest value, not a length: with 50, both 0 and 50
            // pass and 51 is refused. A number sent as floating point is refused even when whole.
            if (!value.isInteger() || value.toInteger() < 0 ||
                value.toInteger() > definition.maxLength)
                refuse(method, position(i, definition) +
                                   QStringLiteral(" deve ser um número inteiro de 0 a %1.")
                                       .arg(definition.maxLength));
            break;
        case ArgSpec::Kind::Changes:
            // A null leaves the slot empty, which changes() returns as no changes to apply.
            if (!value.isNull())
                m_packets[i] = changePacket(method, i, definition, value);
            break;
        }
    }
}

// An optional text left out reads as empty; present() tells it from an empty one that was sent.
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

qint64 Arguments::integer(int index) const
{
    return m_values.at(index).toInteger();
}

// Empty also for a position of another kind. The reference lasts only as long as this object.
const std::optional<wire::ChangePacket> &Arguments::changes(int index) const
{
    return m_packets.at(index);
}

} // namespace server
