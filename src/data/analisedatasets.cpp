#include "data/analisedatasets.h"

#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "wire/analisefields.h"
#include "wire/fotofields.h"

#include <initializer_list>

namespace data {

namespace {

void label(ClientDataSet &dataSet,
           std::initializer_list<std::pair<const char16_t *, const char *>> labels)
{
    for (const auto &[field, text] : labels)
        dataSet.fieldByName(field).setDisplayLabel(QString::fromUtf8(text));
}

} // namespace

void declareFotos(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsFotos"));
    dataSet.addFields(wire::fotosTesteFields());
    label(dataSet, {{u"NRTESTEPROD", "Número"},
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
    label(dataSet, {{u"NRTESTEPROD", "Número"},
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
    label(dataSet, {{u"CDFORNECED", "Código"},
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
    for (const char16_t *field : {u"NRTESTES", u"NRAPROVADOS", u"NRREPROVADOS", u"NRREPSENSOR",
                                  u"NRREPPRATIC", u"NRREPLABOR", u"NRAVENCER"})
        dataSet.fieldByName(field).setDisplayWidth(6);
    dataSet.fieldByName(u"VRTAXAAPROV").setDisplayWidth(7);
    dataSet.fieldByName(u"NMRAZSOCFORN").setDisplayWidth(20);
    dataSet.fieldByName(u"CDFORNECED").setVisible(false);
}

} // namespace data
