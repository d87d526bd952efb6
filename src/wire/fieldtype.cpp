/*
 * Translates between field types and their packet names, tests CBOR values against a type, and
 * carries field lists to and from packet form. Both name lookups search one table, so a name
 * written by typeName is read back by typeFromName as the same type. Writing a list makes no
 * checks; reading one checks entry by entry and throws at the first defect, so a caller gets the
 * whole list or nothing.
 */
#include "wire/fieldtype.h"

#include "wire/wireerror.h"

#include <QCborArray>
#include <QCborMap>
#include <QSet>
#include <cmath>

namespace wire {

namespace {

struct TypeNameEntry
{
    FieldType type;
    const char *name;
};

// A new FieldType needs an entry here: without one, typeName gives an empty string, which
// fieldListFromCbor refuses as an unknown type.
constexpr TypeNameEntry TypeNames[] = {
    {FieldType::String, "string"},   {FieldType::Date, "date"},       {FieldType::Float, "float"},
    {FieldType::Integer, "integer"}, {FieldType::Boolean, "boolean"}, {FieldType::Blob, "blob"},
};

// Widest String field accepted from the other side.
constexpr qint64 MaxFieldSize = 1 << 24;

} // namespace

QString typeName(FieldType type)
{
    for (const auto &entry : TypeNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

// The match is exact and case-sensitive: "date" is found, "Date" is not.
std::optional<FieldType> typeFromName(QStringView name)
{
    for (const auto &entry : TypeNames) {
        if (name == QLatin1StringView(entry.name))
            return entry.type;
    }
    return std::nullopt;
}

qsizetype fieldIndex(const FieldList &fields, QStringView name)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].name == name)
            return i;
    }
    return -1;
}

bool valueFits(const QCborValue &value, FieldType type)
{
    // Null is a value of its own here; undefined is not null, so it goes on to the switch and fits
    // no type.
    if (value.isNull())
        return true;
    switch (type) {
    case FieldType::String:
        return value.isString();
    case FieldType::Date:
        // NaN and infinity are refused for a date, though the Float case below takes them.
        return value.isInteger() || (value.isDouble() && std::isfinite(value.toDouble()));
    case FieldType::Float:
        return value.isInteger() || value.isDouble();
    case FieldType::Integer:
        return value.isInteger();
    case FieldType::Boolean:
        return value.isBool();
    case FieldType::Blob:
        return value.isByteArray();
    }
    return false;
}

QCborArray fieldListToCbor(const FieldList &fields)
{
    QCborArray array;
    for (const auto &field : fields) {
        QCborMap map;
        map.insert(QStringLiteral("name"), field.name);
        map.insert(QStringLiteral("type"), typeName(field.type));
        map.insert(QStringLiteral("size"), field.size);
        array.append(map);
    }
    return array;
}

FieldList fieldListFromCbor(const QCborValue &value, const QString &errorCode,
                            const QString &context)
{
    // Throws on every call, so the code after a check may rely on what was checked.
    const auto fail = [&](const QString &reason) {
        throw WireError(errorCode, QStringLiteral("%1: %2").arg(context, reason));
    };
    if (!value.isArray())
        fail(QStringLiteral("a lista de campos não é uma lista."));
    const QCborArray array = value.toArray();
    FieldList fields;
    fields.reserve(array.size());
    QSet<QString> names;
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Messages count from 1: the entry at index 0 is reported as "o campo 1".
        const QString where = QStringLiteral("o campo %1").arg(i + 1);
        const QCborValue entry = array.at(i);
        if (!entry.isMap())
            fail(QStringLiteral("%1 não é um mapa.").arg(where));
        const QCborMap map = entry.toMap();
        const QCborValue name = map.value(QStringLiteral("name"));
        const QCborValue type = map.value(QStringLiteral("type"));
        const QCborValue size = map.value(QStringLiteral("size"));
        if (!name.isString() || name.toString().isEmpty())
            fail(QStringLiteral("%1 não tem nome.").arg(where));
        if (!type.isString())
            fail(QStringLiteral("%1 não tem tipo.").arg(where));
        const auto fieldType = typeFromName(type.toString());
        if (!fieldType)
            fail(QStringLiteral("tipo de campo desconhecido \"%1\".").arg(type.toString()));
        // A missing size passes, but a null one does not. The limit applies to every type, with
        // 16777216 itself still accepted, and it keeps the cast to int below from overflowing.
        if (!size.isUndefined() &&
            (!size.isInteger() || size.toInteger() < 0 || size.toInteger() > MaxFieldSize))
            fail(QStringLiteral("tamanho inválido no campo %1.").arg(name.toString()));
        if (names.contains(name.toString()))
            fail(QStringLiteral("campo %1 repetido.").arg(name.toString()));
        names.insert(name.toString());
        fields.append({name.toString(), *fieldType, int(size.toInteger(0))});
    }
    return fields;
}

} // namespace wire
