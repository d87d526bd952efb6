// The command Histórico: the current test's history, its fields named and its values written as
// this screen shows them (labels, the captions of the option groups, masks, dates, numbers).

#include "data/clientdataset.h"
#include "historico/histtesteunit.h"
#include "host/base/editmask.h"
#include "host/dataset/field.h"
#include "host/widgets/dbcheckbox.h"
#include "host/widgets/dbradiogroup.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QLocale>

namespace {

QString semAtalho(QString texto)
{
    return texto.remove(u'&');
}

// Fields with no label of their own and no option group that names them.
const std::pair<const char *, const char *> kRotulosInternos[] = {
    {"NRTESTEPROD", "Número"},
    {"CDPRODUTO", "Produto (código interno)"},
    {"CDFORNECED", "Fornecedor"},
    {"IDTIPREN", "Tipo de Rendimento (P percentual, D diluição)"},
};

const host::Field *campoDe(const data::ClientDataSet &d, const QString &nome)
{
    for (int i = 0; i < d.fieldCount(); ++i) {
        if (d.field(i)->fieldName() == nome)
            return d.field(i);
    }
    return nullptr;
}

} // namespace

host::TDBRadioGroup *TfrmTesteProd::grupoDoCampo(const QString &campo) const
{
    for (host::TDBRadioGroup *grupo : findChildren<host::TDBRadioGroup *>()) {
        if (grupo->dataSource() == dtsPadrao && grupo->dataField() == campo)
            return grupo;
    }
    return nullptr;
}

QString TfrmTesteProd::rotuloHistorico(const QString &tabela, const QString &campo) const
{
    if (tabela == u"OBSTESTPROD")
        return semAtalho(mnuObservacao->text());
    if (tabela == u"CUSBENTEST")
        return grpCustoBen->title();
    if (tabela == u"TPPRATTEST")
        return semAtalho(mnuTipoPrato->text());
    if (tabela == u"MARCTESTPR")
        return semAtalho(mnuMarcaRef->text());
    if (tabela == u"FOTOTESTEPROD")
        return campo == u"DSLEGENDA" ? QStringLiteral("Legenda da Foto") : QStringLiteral("Foto");
    if (campo.isEmpty())
        return QStringLiteral("Teste");
    for (const auto &[nome, rotulo] : kRotulosInternos) {
        if (campo == QLatin1String(nome))
            return QString::fromUtf8(rotulo);
    }
    if (const host::TDBRadioGroup *grupo = grupoDoCampo(campo))
        return grupo->title();
    const host::Field *field = campoDe(*cdsTesteProd, campo);
    return field ? field->displayLabel() : campo;
}

QString TfrmTesteProd::valorHistorico(const QString &tabela, const QString &campo,
                                      const QString &valor) const
{
    const host::Field *field = tabela == u"TESTEPROD" ? campoDe(*cdsTesteProd, campo) : nullptr;
    if (!field)
        return valor;
    switch (field->dataType()) {
    case wire::FieldType::Date: {
        const QDate data = QDate::fromString(valor, Qt::ISODate);
        return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : valor;
    }
    case wire::FieldType::Float:
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor.toDouble(), 'f', 2);
    default:
        break;
    }
    if (const host::TDBRadioGroup *grupo = grupoDoCampo(campo)) {
        const qsizetype i = grupo->values().indexOf(valor);
        return i >= 0 ? grupo->items().at(i) : valor;
    }
    // The two flags without an option group: the label's check box, the list's yield text.
    if (campo == drgRotulagem->dataField() || campo == u"IDDISPREND") {
        const qsizetype i = formulario::SimNao.values.indexOf(valor);
        return i >= 0 ? formulario::SimNao.captions.at(i) : valor;
    }
    if (!field->editMask().isEmpty())
        return host::EditMask(field->editMask()).formatText(valor);
    return valor;
}

void TfrmTesteProd::mnuHistoricoClick()
{
    if (!cdsTesteProd->isActive() || cdsTesteProd->isEmpty())
        return;
    Cli_krd00906::CriaHistTeste(
        cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(),
        cdsTesteProd->fieldByName(u"TESTERAZ").asString(),
        {[this](const QString &tabela, const QString &campo) {
             return rotuloHistorico(tabela, campo);
         },
         [this](const QString &tabela, const QString &campo, const QString &valor) {
             return valorHistorico(tabela, campo, valor);
         }});
}
