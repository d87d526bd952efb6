#pragma once

namespace data {

class ClientDataSet;

// The datasets of the follow-up screens, named after their component; fields from
// wire/followupfields.h, with the labels and widths their grids show.
void declareAprovVenc(ClientDataSet &dataSet); // cdsAprovVenc
void declareHistTeste(ClientDataSet &dataSet); // cdsHistTeste
void declareHistNota(ClientDataSet &dataSet);  // cdsHistNota
void declarePesqHist(ClientDataSet &dataSet);  // cdsPesqHist

} // namespace data
