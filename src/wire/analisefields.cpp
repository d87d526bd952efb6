/*
 * Builds the column lists of the two analysis packets, anew at each call. An entry has a name, a
 * type and a size: strings carry their width, such as 10 for NRTESTEPROD, while dates, floats and
 * integers carry 0.
 */
#include "wire/analisefields.h"

namespace wire {

FieldList rendProdutoFields()
{
    return {
        {QStringLiteral("NRTESTEPROD"), FieldType::String, 10},
        {QStringLiteral("DTTESTE"), FieldType::Date, 0},
        {QStringLiteral("CDMARCA"), FieldType::String, 5},
        {QStringLiteral("NMMARCA"), FieldType::String, 20},
        {QStringLiteral("IDTIPREN"), FieldType::String, 1},
        {QStringLiteral("VRRENDATUTES"), FieldType::Float, 0},
        {QStringLiteral("IDMARCAPRTES"), FieldType::String, 1},
    };
}

FieldList desempFornecFields()
{
    // The counts are integers, but the approval rate is a float because a percentage need not be
    // whole: 2 approved out of 3 tests is about 66.7.
    return {
        {QStringLiteral("CDFORNECED"), FieldType::String, 21},
        {QStringLiteral("NMRAZSOCFORN"), FieldType::String, 40},
        {QStringLiteral("NRTESTES"), FieldType::Integer, 0},
        {QStringLiteral("NRAPROVADOS"), FieldType::Integer, 0},
        {QStringLiteral("NRREPROVADOS"), FieldType::Integer, 0},
        {QStringLiteral("NRREPSENSOR"), FieldType::Integer, 0},
        {QStringLiteral("NRREPPRATIC"), FieldType::Integer, 0},
        {QStringLiteral("NRREPLABOR"), FieldType::Integer, 0},
        {QStringLiteral("VRTAXAAPROV"), FieldType::Float, 0},
        {QStringLiteral("NRAVENCER"), FieldType::Integer, 0},
        {QStringLiteral("DTULTTESTE"), FieldType::Date, 0},
    };
}

} // namespace wire
