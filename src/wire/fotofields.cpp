/*
 * Builds the two photo layouts, which share their first four fields: the list adds width, height
 * and thumbnail, the single photo its image bytes.
 */
#include "wire/fotofields.h"

namespace wire {

FieldList fotosTesteFields()
{
    // The caption width comes from MaxLegendaFoto here and in fotoTesteFields, so changing that
    // constant changes both packets together.
    return {
        {QStringLiteral("NRTESTEPROD"), FieldType::String, 10},
        {QStringLiteral("NRSEQFOTO"), FieldType::Integer, 0},
        {QStringLiteral("DSLEGENDA"), FieldType::String, MaxLegendaFoto},
        {QStringLiteral("DSTIPOMIDIA"), FieldType::String, 20},
        {QStringLiteral("NRLARGURA"), FieldType::Integer, 0},
        {QStringLiteral("NRALTURA"), FieldType::Integer, 0},
        {QStringLiteral("DSMINIATURA"), FieldType::Blob, 0},
    };
}

FieldList fotoTesteFields()
{
    return {
        {QStringLiteral("NRTESTEPROD"), FieldType::String, 10},
        {QStringLiteral("NRSEQFOTO"), FieldType::Integer, 0},
        {QStringLiteral("DSLEGENDA"), FieldType::String, MaxLegendaFoto},
        {QStringLiteral("DSTIPOMIDIA"), FieldType::String, 20},
        {QStringLiteral("DSIMAGEM"), FieldType::Blob, 0},
    };
}

} // namespace wire
