#pragma once

#include "server/appserver/callcontext.h"

#include <QString>

namespace server {

// DeletaTesteProd: removes a test with its detail rows and the tests copied from it (with
// theirs), and on request the brand's qualification (PZNMARPROD) and the brand registered for the
// product (MARCPROD), both only for the test's own product and brand as stored. A test that is
// gone already is no error, and then nothing else is removed either.
class TestDeletion
{
public:
    static void run(CallContext &context, const QString &number, bool qualification,
                    bool productBrand);
};

} // namespace server
