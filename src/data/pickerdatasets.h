#pragma once

namespace data {

class ClientDataSet;

// Test-number lists that the pickers and searches show: IDMARCADO (the mark column, heading "4")
// and NRTESTEPROD ("Número", display width 15).
void declareNumero(ClientDataSet &dataSet); // cdsNumero of the filter dialog
void declareTeste(ClientDataSet &dataSet);  // cdsTeste of the report parameter screen
// The tests that may serve as the model of an automatic registration: NRTESTEPROD only.
void declareNrTeste(ClientDataSet &dataSet); // cdsNrTeste

} // namespace data
