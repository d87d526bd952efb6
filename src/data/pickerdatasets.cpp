/*
 * Names the datasets of the test-number lists and gives them their fields and headings; the field
 * lists come from the wire layer, so names and types are set there.
 */
#include "data/pickerdatasets.h"

#include "data/clientdataset.h"
#include "wire/fieldlists.h"

namespace data {

namespace {

// The fields must be added before fieldByName can find them to set headings and width.
void declareNumbers(ClientDataSet &dataSet, const QString &name)
{
    dataSet.setObjectName(name);
    dataSet.addFields(wire::numeroFields());
    dataSet.fieldByName(u"IDMARCADO").setDisplayLabel(QStringLiteral("4"));
    dataSet.fieldByName(u"NRTESTEPROD")
        .setDisplayLabel(QStringLiteral("Número"))
        .setDisplayWidth(15);
}

} // namespace

void declareNumero(ClientDataSet &dataSet)
{
    declareNumbers(dataSet, QStringLiteral("cdsNumero"));
}

void declareTeste(ClientDataSet &dataSet)
{
    declareNumbers(dataSet, QStringLiteral("cdsTeste"));
}

void declareNrTeste(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsNrTeste"));
    dataSet.addFields(wire::nrTesteFields());
    dataSet.fieldByName(u"NRTESTEPROD")
        .setDisplayLabel(QStringLiteral("Número do Teste de Produto"));
}

} // namespace data
