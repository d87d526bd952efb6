#pragma once

#include <QCborValue>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace wire {

enum class FieldType
{
    String,
    Date,
    Float,
    Integer,
    Boolean,
    Blob
};

// "string", "date", "float", "integer", "boolean", "blob": the names used in packets.
QString typeName(FieldType type);
std::optional<FieldType> typeFromName(QStringView name);

struct FieldSpec
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters of a String field; 0 for the other types

    friend bool operator==(const FieldSpec &, const FieldSpec &) = default;
};
using FieldList = QList<FieldSpec>;

// Index of the field called name, or -1.
qsizetype fieldIndex(const FieldList &fields, QStringView name);

// Whether a value may stand in a field of the given type: null always; text in String; integer or
// floating point in Float and Date (a date must be finite); integer in Integer; boolean in
// Boolean; byte string in Blob.
bool valueFits(const QCborValue &value, FieldType type);

// The packet form of a field list: [{"name": .., "type": .., "size": ..}, ...].
QCborArray fieldListToCbor(const FieldList &fields);
// Reads the packet form back, strictly (names non-empty and unique, known types, size a
// non-negative integer, missing size = 0). Throws WireError with errorCode, the message starting
// with context (e.g. "Pacote de dados inválido").
FieldList fieldListFromCbor(const QCborValue &value, const QString &errorCode,
                            const QString &context);

} // namespace wire
