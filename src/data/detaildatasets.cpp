/*
 * Sets up datasets before data reaches them: each function names the dataset it is given and, for
 * five of the seven, adds a wire field list and then adjusts what a grid shows. Labels and
 * visibility act on fields that already exist, so addFields has to come before them. The two that
 * add no fields leave the dataset to take its columns from the first packet loaded.
 */
#include "data/detaildatasets.h"

#include "data/clientdataset.h"
#include "wire/fieldlists.h"

namespace data {

namespace {

void hideAll(ClientDataSet &dataSet)
{
    // Covers the fields present at the time of the call; one added afterwards would keep its own
    // visibility.
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        dataSet.field(i)->setVisible(false);
}

// A list of the test's details as its grid shows it: the code and the name, not the test number.
void showCodeAndName(ClientDataSet &dataSet, QAnyStringView code, QAnyStringView name)
{
    dataSet.fieldByName(code).setDisplayLabel(QStringLiteral("Código"));
    dataSet.fieldByName(name).setDisplayLabel(QStringLiteral("Nome")).setDisplayWidth(20);
    // Hidden, not left out: the column stays in the dataset, and code can still read it.
    dataSet.fieldByName(u"NRTESTEPROD").setVisible(false);
}

} // namespace

void declareObservacao(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsObservacao"));
    dataSet.addFields(wire::observacaoFields());
}

void declareTipoPrato(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsTipoPrato"));
    dataSet.addFields(wire::tipoPratoFields());
    showCodeAndName(dataSet, u"CDTIPOPRAT", u"NMTIPOPRAT");
}

void declareMarcTest(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsMarcTest"));
    dataSet.addFields(wire::marcTestFields());
    showCodeAndName(dataSet, u"CDMARCA", u"NMMARCA");
}

void declareCustoBen(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsCustoBen"));
    dataSet.addFields(wire::custoBenFields());
    hideAll(dataSet);
}

void declarePznMarProd(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsPznMarProd"));
    dataSet.addFields(wire::pznMarProdFields());
    hideAll(dataSet);
}

void declareParamPzn(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsParamPzn"));
}

void declarePesqTesteProd(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsPesqTesteProd"));
}

} // namespace data
