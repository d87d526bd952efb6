#include "data/followupdatasets.h"

#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "wire/followupfields.h"

namespace data {

void declareAprovVenc(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsAprovVenc"));
    dataSet.addFields(wire::aprovVencFields());
    const std::pair<const char16_t *, const char *> labels[] = {
        {u"NRTESTEPROD", "Número"}, {u"NMRAZSOCFORN", "Fornecedor"}, {u"NMMARCA", "Marca"},
        {u"NMPRODUTO", "Produto"},  {u"DTVALAPRTEST", "Validade"},   {u"NRDIASVENC", "Dias"},
    };
    for (const auto &[field, label] : labels)
        dataSet.fieldByName(field).setDisplayLabel(QString::fromUtf8(label));
    dataSet.fieldByName(u"NMPRODUTO").setDisplayWidth(30);
}

} // namespace data
