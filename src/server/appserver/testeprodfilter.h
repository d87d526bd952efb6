#pragma once

#include "server/appserver/arguments.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace server {

// The criteria of a test list, as GetTesteProd receives them: product codes compared as plain
// text (the last one padded with "Z" by the client), brand and number lists, a date range in day
// counts and the approval flag.
struct TesteProdFilter
{
    // The filter's dates at or beyond this day count (13/10/2173) leave the range open above.
    static constexpr double OpenEnd = 99999;

    QString firstProduct;
    QString lastProduct;
    std::optional<QStringList> brands;  // nothing: all brands
    std::optional<QStringList> numbers; // nothing: all tests
    double firstDay = 0;                // 0: open
    double lastDay = 0;                 // 0 or OpenEnd and beyond: open
    QString approval;                   // "S", "N" or empty for both

    bool hasFirstDay() const { return firstDay != 0; }
    bool hasLastDay() const { return lastDay != 0 && lastDay < OpenEnd; }
    // A product range that takes in every product code (they start with a digit), as the filter
    // sends it with both product fields empty.
    bool openProductRange() const
    {
        return firstProduct <= QStringLiteral("0") && lastProduct >= QStringLiteral("Z");
    }

    // The seven arguments in their order: first and last product, brand list, number list, first
    // and last day, approval. Throws wire::WireError("bad-args").
    static TesteProdFilter fromArguments(const Arguments &args);
};

} // namespace server
