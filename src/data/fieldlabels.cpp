/*
 * Sets the labels and widths of fields looked up by name, so the fields must already be in the
 * dataset; fields not named keep what they had.
 */
#include "data/fieldlabels.h"

#include "data/clientdataset.h"
#include "host/dataset/field.h"

namespace data {

void labelFields(ClientDataSet &dataSet,
                 std::initializer_list<std::pair<const char16_t *, const char *>> labels)
{
    // The labels are narrow strings read as UTF-8, which keeps their accents.
    for (const auto &[field, text] : labels)
        dataSet.fieldByName(field).setDisplayLabel(QString::fromUtf8(text));
}

void widenFields(ClientDataSet &dataSet,
                 std::initializer_list<std::pair<const char16_t *, int>> widths)
{
    for (const auto &[field, width] : widths)
        dataSet.fieldByName(field).setDisplayWidth(width);
}

} // namespace data
