#pragma once

#include "wire/fieldtype.h"

#include <QHash>

namespace wire {

// The fields of each packet that client and server exchange, in declared order. Declared here
// only; both sides use these.

FieldList testeProdFields();     // cdsTesteProd, without the calculated TESTERAZ
FieldList observacaoFields();    // cdsObservacao
FieldList tipoPratoFields();     // cdsTipoPrato
FieldList marcTestFields();      // cdsMarcTest
FieldList custoBenFields();      // cdsCustoBen
FieldList pznMarProdFields();    // cdsPznMarProd
FieldList paramPznFields();      // cdsParamPzn (GetParamPZN)
FieldList pesqTesteProdFields(); // cdsPesqTesteProd (GetPesqTesteProd): NRTESTEPROD
FieldList numeroFields();        // GetNumero, GetTeste: IDMARCADO, NRTESTEPROD
FieldList nrTesteFields();       // GetNrTeste: NRTESTEPROD

// The fields of cdsTesteProd that come from a registry through the test's keys and are never
// stored with the test, each with its table: PRODUTO, MARCA or FORNECEDOR.
const QHash<QString, QString> &testeProdJoinedFields();

} // namespace wire
