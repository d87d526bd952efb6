#pragma once

#include "server/appserver/callcontext.h"

#include <QString>

namespace server {

// What automatic registration writes down, a few statements whatever the number of copies: on
// each copy what it got (its product, the brand, the yield mark, the test it came from, the dish
// types, reference brands and notes copied, the notes' texts among the note versions), and on the
// model one line with the range of products and the count made.
class CopyHistory
{
public:
    struct Run
    {
        QString model;
        QString firstProduct; // the range as asked
        QString lastProduct;
        QString firstNumber; // the copies' numbers
        QString lastNumber;
        qint64 made = 0;
    };

    static void record(CallContext &context, const Run &run);
};

} // namespace server
