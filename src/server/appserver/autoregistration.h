#pragma once

#include "server/appserver/callcontext.h"

#include <QString>

namespace server {

// CadAuto: copies a model test (its fields and its notes, dish types and reference brands) onto
// every stocked product (CDPRODESTO set) whose code lies in a range compared as plain text, other
// than the model's own product and those that already have a test of the model's brand. The
// copies carry the model's number as origin and the yield availability asked for. Every row is
// written in one transaction, set-based: the targets (CopyTargets) are counted, that many
// consecutive numbers are taken from the counter, and one INSERT ... SELECT per table makes the
// rows, numbered by ROW_NUMBER in product-code order.
class AutoRegistration
{
public:
    // The number of tests made. A model that does not exist or is itself a copy is "not-found".
    static qint64 run(CallContext &context, const QString &model, const QString &firstProduct,
                      const QString &lastProduct, bool yieldAvailable);
};

} // namespace server
