/*
 * Prepares client datasets for test photos, product yields and supplier performance before any
 * packet is loaded. Each function names the dataset, adds the fields defined under wire and then
 * sets the labels, in that order because labels are matched to fields by name. Since the fields
 * are declared here, ClientDataSet::loadPacket reads rows into them and does not replace them with
 * the packet's own.
 */
#include "data/analisedatasets.h"

#include "data/clientdataset.h"
#include "data/fieldlabels.h"
#include "host/dataset/field.h"
#include "wire/analisefields.h"
#include "wire/fotofields.h"

namespace data {

void declareFotos(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsFotos"));
    dataSet.addFields(wire::fotosTesteFields());
    // The names on the left must match those of wire::fotosTesteFields; the texts on the right are
    // what the user reads.
    labelFields(dataSet, {{u"NRTESTEPROD", "Número"},
                          {u"NRSEQFOTO", "Foto"},
                          {u"DSLEGENDA", "Legenda"},
                          {u"DSTIPOMIDIA", "Tipo"},
                          {u"NRLARGURA", "Largura"},
                          {u"NRALTURA", "Altura"},
                          {u"DSMINIATURA", "Miniatura"}});
}

void declareRendProduto(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsRendProduto"));
    dataSet.addFields(wire::rendProdutoFields());
    labelFields(dataSet, {{u"NRTESTEPROD", "Número"},
                          {u"DTTESTE", "Data"},
                          {u"CDMARCA", "Marca"},
                          {u"NMMARCA", "Nome da Marca"},
                          {u"IDTIPREN", "Tipo de Rendimento"},
                          {u"VRRENDATUTES", "Rendimento/Perdas"},
                          {u"IDMARCAPRTES", "Aprovado"}});
}

void declareDesempFornec(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsDesempFornec"));
    dataSet.addFields(wire::desempFornecFields());
    labelFields(dataSet, {{u"CDFORNECED", "Código"},
                          {u"NMRAZSOCFORN", "Fornecedor"},
                          {u"NRTESTES", "Testes"},
                          {u"NRAPROVADOS", "Aprovados"},
                          {u"NRREPROVADOS", "Reprovados"},
                          {u"NRREPSENSOR", "Sensorial"},
                          {u"NRREPPRATIC", "Pratic."},
                          {u"NRREPLABOR", "Laborat."},
                          {u"VRTAXAAPROV", "Aprov. %"},
                          {u"NRAVENCER", "A Vencer"},
                          {u"DTULTTESTE", "Último Teste"}});
    // Widths are set for the counts, the rate and the supplier's name. DTULTTESTE is not listed
    // and keeps the width it got from addFields.
    widenFields(dataSet, {{u"NRTESTES", 6},
                          {u"NRAPROVADOS", 6},
                          {u"NRREPROVADOS", 6},
                          {u"NRREPSENSOR", 6},
                          {u"NRREPPRATIC", 6},
                          {u"NRREPLABOR", 6},
                          {u"NRAVENCER", 6},
                          {u"VRTAXAAPROV", 7},
                          {u"NMRAZSOCFORN", 20}});
    // The supplier's code stays in the dataset and can still be read by name; only its display is
    // turned off, leaving the name to identify the row.
    dataSet.fieldByName(u"CDFORNECED").setVisible(false);
}

} // namespace data
