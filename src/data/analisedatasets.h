#pragma once

namespace data {

class ClientDataSet;

// The datasets of the photos and the analyses over many tests, named after their component;
// fields from wire/fotofields.h and wire/analisefields.h, with the labels their screens show.
void declareFotos(ClientDataSet &dataSet);        // cdsFotos
void declareRendProduto(ClientDataSet &dataSet);  // cdsRendProduto
void declareDesempFornec(ClientDataSet &dataSet); // cdsDesempFornec

} // namespace data
