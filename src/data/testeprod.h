#pragma once

namespace host {
class DataSet;
}

namespace data {

class ClientDataSet;

// The test record cdsTesteProd: the wire fields of wire::testeProdFields() with their labels,
// visibility and masks, and the calculated caption TESTERAZ (computed by calcTesteRaz, which
// becomes the dataset's OnCalcFields). The edit masks of CDARVPROD and NRINSJURFORN depend on
// the host's pictures and are set by the screen.
void declareTesteProd(ClientDataSet &dataSet);

// TESTERAZ := NRTESTEPROD + " - " + NMPRODUTO + " - " + NMMARCA, both separators always there.
void calcTesteRaz(host::DataSet &dataSet);

} // namespace data
