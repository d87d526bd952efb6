/*
 * Prepares the datasets of four follow-up grids: each function names the dataset, adds its wire
 * fields and then sets labels and widths through labelFields and widenFields. That order matters,
 * since both look the fields up by name. The two grids of field changes share labelHistory, while
 * the grid of notes has columns of its own and sets them itself.
 */
#include "data/followupdatasets.h"

#include "data/clientdataset.h"
#include "data/fieldlabels.h"
#include "host/dataset/field.h"
#include "wire/followupfields.h"

namespace data {

void declareAprovVenc(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsAprovVenc"));
    dataSet.addFields(wire::aprovVencFields());
    labelFields(dataSet, {{u"NRTESTEPROD", "Número"},
                          {u"NMRAZSOCFORN", "Fornecedor"},
                          {u"NMMARCA", "Marca"},
                          {u"NMPRODUTO", "Produto"},
                          {u"DTVALAPRTEST", "Validade"},
                          {u"NRDIASVENC", "Dias"}});
    // NRTESTEPROD and DTVALAPRTEST are left out and keep the width their fields already have.
    widenFields(dataSet,
                {{u"NMRAZSOCFORN", 24}, {u"NMMARCA", 14}, {u"NMPRODUTO", 26}, {u"NRDIASVENC", 5}});
}

namespace {

// The fields of a history line, as both history grids show them.
void labelHistory(ClientDataSet &dataSet)
{
    // Called after addFields, on datasets whose wire lists hold these eight fields. A field
    // renamed in one list has to be renamed in the other as well, or given its own labels.
    labelFields(dataSet, {{u"DTHISTORICO", "Data/Hora"},
                          {u"NMUSUARIO", "Usuário"},
                          {u"NMMETODO", "Chamada"},
                          {u"IDOPERACAO", "Operação"},
                          {u"NMTABELA", "Dados"},
                          {u"NMCAMPO", "Campo"},
                          {u"DSVALORANT", "Valor Anterior"},
                          {u"DSVALORNOV", "Valor Novo"}});
    // In digits, which are wider than most letters: "dd/mm/aaaa hh:mm:ss -03" takes 20 of them,
    // and the seven columns fit a display 1024 pixels wide.
    widenFields(dataSet, {{u"DTHISTORICO", 20},
                          {u"NMUSUARIO", 8},
                          {u"NMMETODO", 19},
                          {u"NMCAMPO", 15},
                          {u"DSVALORANT", 10},
                          {u"DSVALORNOV", 10}});
}

} // namespace

void declareHistTeste(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsHistTeste"));
    dataSet.addFields(wire::histTesteFields());
    labelHistory(dataSet);
}

void declareHistNota(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsHistNota"));
    dataSet.addFields(wire::histNotaFields());
    // Does not use labelHistory: a note has its old and new text in DSNOTAANT and DSNOTANOV in
    // place of the DSVALOR pair, no NMCAMPO is labelled, and NMTABELA is headed "Nota".
    labelFields(dataSet, {{u"DTHISTORICO", "Data/Hora"},
                          {u"NMUSUARIO", "Usuário"},
                          {u"NMMETODO", "Chamada"},
                          {u"IDOPERACAO", "Operação"},
                          {u"NMTABELA", "Nota"},
                          {u"DSNOTAANT", "Texto Anterior"},
                          {u"DSNOTANOV", "Texto Novo"}});
    // The two note texts get no width here, nor does IDOPERACAO.
    widenFields(dataSet,
                {{u"DTHISTORICO", 20}, {u"NMUSUARIO", 10}, {u"NMMETODO", 22}, {u"NMTABELA", 16}});
}

void declarePesqHist(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsPesqHist"));
    dataSet.addFields(wire::pesqHistFields());
    labelHistory(dataSet);
    // Added on top of the shared labels so that a line shows which test it belongs to.
    dataSet.fieldByName(u"NRTESTEPROD").setDisplayLabel(QStringLiteral("Teste"));
}

} // namespace data
