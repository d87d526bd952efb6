#pragma once

#include "server/appserver/callcontext.h"

#include <QByteArray>
#include <QString>

namespace server {

// GetRendProduto: every test of a product, by brand name and date, with its yield and approval
// (wire::rendProdutoFields), for the chart of the yield over time.
class ProductYield
{
public:
    static QByteArray run(CallContext &context, const QString &product);
};

} // namespace server
