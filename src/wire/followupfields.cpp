/*
 * Builds the field lists of the follow-up packets, a new list on each call. The entries stand in
 * packet order, and the two history layouts begin with the same five fields before they part ways.
 */
#include "wire/followupfields.h"

namespace wire {

FieldList aprovVencFields()
{
    return {
        {QStringLiteral("NRTESTEPROD"), FieldType::String, 10},
        {QStringLiteral("NMRAZSOCFORN"), FieldType::String, 40},
        {QStringLiteral("NMMARCA"), FieldType::String, 20},
        {QStringLiteral("NMPRODUTO"), FieldType::String, 50},
        {QStringLiteral("DTVALAPRTEST"), FieldType::Date, 0},
        {QStringLiteral("NRDIASVENC"), FieldType::Integer, 0},
    };
}

FieldList histTesteFields()
{
    return {
        {QStringLiteral("DTHISTORICO"), FieldType::String, 24},
        {QStringLiteral("NMUSUARIO"), FieldType::String, 60},
        {QStringLiteral("NMMETODO"), FieldType::String, 30},
        {QStringLiteral("IDOPERACAO"), FieldType::String, 1},
        {QStringLiteral("NMTABELA"), FieldType::String, 20},
        {QStringLiteral("NMCAMPO"), FieldType::String, 30},
        {QStringLiteral("DSVALORANT"), FieldType::String, 255},
        {QStringLiteral("DSVALORNOV"), FieldType::String, 255},
    };
}

// The notes are Blob fields, so valueFits takes byte strings or null for them, not text.
FieldList histNotaFields()
{
    return {
        {QStringLiteral("DTHISTORICO"), FieldType::String, 24},
        {QStringLiteral("NMUSUARIO"), FieldType::String, 60},
        {QStringLiteral("NMMETODO"), FieldType::String, 30},
        {QStringLiteral("IDOPERACAO"), FieldType::String, 1},
        {QStringLiteral("NMTABELA"), FieldType::String, 20},
        {QStringLiteral("DSNOTAANT"), FieldType::Blob, 0},
        {QStringLiteral("DSNOTANOV"), FieldType::Blob, 0},
    };
}

FieldList pesqHistFields()
{
    // Extending histTesteFields keeps the two layouts in step: a field added there appears here
    // too, one place later. DTHISTORICO, at index 0 there, is at index 1 here.
    FieldList fields{{QStringLiteral("NRTESTEPROD"), FieldType::String, 10}};
    fields.append(histTesteFields());
    return fields;
}

} // namespace wire
