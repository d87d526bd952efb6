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

} // namespace wire
