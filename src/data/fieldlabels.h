#pragma once

#include <initializer_list>
#include <utility>

namespace data {

class ClientDataSet;

// What a grid shows of a dataset's fields: the display label of each field named, and its display
// width in digits.
void labelFields(ClientDataSet &dataSet,
                 std::initializer_list<std::pair<const char16_t *, const char *>> labels);
void widenFields(ClientDataSet &dataSet,
                 std::initializer_list<std::pair<const char16_t *, int>> widths);

} // namespace data
