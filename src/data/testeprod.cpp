/*
 * Sets up a dataset for test records and keeps a caption computed from three of its fields. The
 * wire list supplies the fields, a table then lays labels and visibility over them, and the
 * calculated field is added before its handler is attached. The handler finds its fields by name,
 * so both functions depend on the same names.
 */
#include "data/testeprod.h"

#include "data/clientdataset.h"
#include "wire/fieldlists.h"

namespace data {

namespace {

// One row of presentation settings for a field that the wire list must already supply. Wire fields
// without a row keep the settings addFields gave them.
struct Display
{
    const char *name;
    const char *label; // null: the field's name
    bool visible;
};

// Declared order is that of the wire list; TESTERAZ goes in before NRTESPRDORIG.
const Display kDisplay[] = {
    {"NRTESTEPROD", "Número", true},
    {"DTTESTE", "Data", true},
    {"CDARVPROD", "Produto", false},
    {"NMMARCA", "Nome da Marca", true},
    {"NMPRODUTO", "Nome do Produto", true},
    {"IDMARCAPRTES", "Apr.", false},
    {"NMRAZSOCFORN", nullptr, false},
    {"CDFORNECED", nullptr, false},
    {"IDTPIJURFORN", nullptr, false},
    {"CDPRODUTO", nullptr, false},
    {"CDMARCA", "Marca", false},
    {"NMRESPTESTE", "Responsável", false},
    {"DTVALAPRTEST", "Validade", false},
    {"VRRENDATUTES", "Rendimento/Perdas", false},
    {"DSRENDATUAL", "Descrição Rendimento/Perdas", false},
    {"NRINSJURFORN", "Nº de Inscrição", false},
    {"NMFABROPCTES", "Fabricante", false},
    {"DSREGISTTEST", "Registro", false},
    {"NMTIPOEMBAL", "Tipo de Embalagem/Peso", false},
    {"IDEMBDATVAL", "Rotulagem (Validade)", false},
    {"IDASPVISUAL", "Aspecto Visual", false},
    {"IDASPCOR", "Cor", false},
    {"IDASPODOR", "Odor", false},
    {"IDASPSABOR", "Sabor", false},
    {"IDASPTEXT", "Textura", false},
    {"IDPRATEMB", "Praticidade da Embalagem", false},
    {"IDPRATMANIP", "Praticidade na Manipulação", false},
    {"HRTEMPOELAB", "Tempo de Elaboração", false},
    {"IDTESTBROM", "Teste Bromatológico", false},
    {"IDTIPREN", nullptr, false},
    {"NRTESPRDORIG", "Nº Origem", true},
    {"IDLEGIVIGE", nullptr, false},
    {"IDDISPREND", "Rend. Disponível", false},
};

} // namespace

void declareTesteProd(ClientDataSet &dataSet)
{
    dataSet.setObjectName(QStringLiteral("cdsTesteProd"));
    dataSet.addFields(wire::testeProdFields());
    // Runs after addFields because each row looks up an existing field by name.
    for (const Display &d : kDisplay) {
        host::Field &field = dataSet.fieldByName(QString::fromLatin1(d.name));
        // A null label skips the call, so the field keeps its own. Labels are decoded as UTF-8
        // because they hold accented letters, while the names are plain ASCII.
        if (d.label)
            field.setDisplayLabel(QString::fromUtf8(d.label));
        field.setVisible(d.visible);
    }
    dataSet.fieldByName(u"CDMARCA").setEditMask(QStringLiteral("99999;0; "));
    dataSet.fieldByName(u"HRTEMPOELAB").setEditMask(QStringLiteral("99:99:99;0; "));
    // The 255 given here is the limit calcTesteRaz reads back as the caption's size.
    dataSet
        .addCalculatedField({QStringLiteral("TESTERAZ"), wire::FieldType::String, 255},
                            QStringLiteral("NRTESPRDORIG"))
        .setVisible(false);
    dataSet.OnCalcFields = calcTesteRaz;
}

void calcTesteRaz(host::DataSet &dataSet)
{
    // Number 12, product Arroz and brand Sol give "12 - Arroz - Sol". With a limit of 255, a
    // 10-character number, a 200-character product and a 60-character brand make 276 with the
    // separators, so the last 21 characters of the brand are lost.
    const QString separator = QStringLiteral(" - ");
    host::Field &caption = dataSet.fieldByName(u"TESTERAZ");
    // Longer names than declared may come from the server; the caption is cut, never refused.
    caption.setAsString((dataSet.fieldByName(u"NRTESTEPROD").asString() + separator +
                         dataSet.fieldByName(u"NMPRODUTO").asString() + separator +
                         dataSet.fieldByName(u"NMMARCA").asString())
                            .left(caption.size()));
}

} // namespace data
