#pragma once

namespace data {

class ClientDataSet;

// The detail and auxiliary datasets of the maintenance screen, each named after its component.
// Fields come from the wire lists (wire/fieldlists.h); these add labels, visibility and widths.
void declareObservacao(ClientDataSet &dataSet); // cdsObservacao
void declareTipoPrato(ClientDataSet &dataSet);  // cdsTipoPrato
void declareMarcTest(ClientDataSet &dataSet);   // cdsMarcTest
void declareCustoBen(ClientDataSet &dataSet);   // cdsCustoBen
void declarePznMarProd(ClientDataSet &dataSet); // cdsPznMarProd
// No declared fields: each takes the fields of the packet it is given.
void declareParamPzn(ClientDataSet &dataSet);      // cdsParamPzn
void declarePesqTesteProd(ClientDataSet &dataSet); // cdsPesqTesteProd

} // namespace data
