// The command Histórico: the current test's history, its fields named and its values written as
// this screen shows them (labels, the captions of the option groups, masks, dates, numbers).

#include "data/clientdataset.h"
#include "history/histtesteunit.h"
#include "host/base/editmask.h"
#include "host/dataset/field.h"
#include "host/widgets/dbcheckbox.h"
#include "host/widgets/dbradiogroup.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedadosteste.h"
#include "maintenance/partenotas.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QLocale>
#include <cmath>

namespace {

// Strips every '&' so that a menu caption can name a field: "&Observação" becomes "Observação".
QString semAtalho(QString texto)
{
    return texto.remove(u'&');
}

// Fields with no label of their own and no option group that names them.
const std::pair<const char *, const char *> kRotulosInternos[] = {
    {"NRTESTEPROD", "Número"},
    {"CDPRODUTO", "Produto (código interno)"},
    {"CDFORNECED", "Fornecedor"},
    {"IDTIPREN", "Tipo de Rendimento"},
};

// A number with every decimal it has (to the millionth, past the noise of the factor's sums).
QString numero(double valor)
{
    // Rounding to six decimals comes first, so that 0.1 + 0.2 is written "0,3"; the shortest form
    // then adds no padding zeros.
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .toString(std::round(valor * 1e6) / 1e6, 'f', QLocale::FloatingPointShortest);
}

// The yield as the data page shows it: the percentage with the loss box, or the dilution.
QString textoRendimento(double valor, const QString &tipo)
{
    // Tested before the type: as a percentage, a factor of 0 would read as a loss of 100 %. Text
    // that is not a number also arrives here as 0.
    if (valor == 0)
        return QStringLiteral("Sem rendimento");
    // The stored value is a factor around 1: 0.85 gives "15 % perda", 1.2 gives "20 % ganho", and
    // exactly 1 gives "0 % ganho".
    if (tipo == u"P")
        return QStringLiteral("%1 % %2").arg(numero(qAbs((valor - 1) * 100)),
                                             valor < 1 ? u"perda" : u"ganho");
    // Here the value is the second term of the ratio, so 4 gives "diluição 1:4".
    if (tipo == u"D")
        return QStringLiteral("diluição 1:%1").arg(numero(valor));
    return numero(valor);
}

// A date as the history writes it (ISO) as the screen shows it.
QString dataDoHistorico(const QString &valor)
{
    // Text that does not parse as an ISO date is returned unchanged, so an empty or odd value
    // still appears as it was recorded.
    const QDate data = QDate::fromString(valor, Qt::ISODate);
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : valor;
}

QString simNao(const QString &valor)
{
    // The value's position selects the caption at the same position, so the two lists must stay
    // parallel. A value outside the list is shown raw.
    const qsizetype i = formulario::SimNao.values.indexOf(valor);
    return i >= 0 ? formulario::SimNao.captions.at(i) : valor;
}

const host::Field *campoDe(const data::ClientDataSet &d, const QString &nome)
{
    // The name must match exactly, case included. An unknown name gives nullptr, which
    // rotuloHistorico and valorHistorico test before using the result.
    for (int i = 0; i < d.fieldCount(); ++i) {
        if (d.field(i)->fieldName() == nome)
            return d.field(i);
    }
    return nullptr;
}

} // namespace

// Searches all descendants of the form, so a new option group is found without being registered
// anywhere. The data source must match as well as the field name, because a group bound to another
// dataset may use the same name. The first match wins, and nullptr means the field has no group.
host::TDBRadioGroup *TfrmTesteProd::grupoDoCampo(const QString &campo) const
{
    for (host::TDBRadioGroup *grupo : findChildren<host::TDBRadioGroup *>()) {
        if (grupo->dataSource() == dtsPadrao && grupo->dataField() == campo)
            return grupo;
    }
    return nullptr;
}

// The table decides first. What is left is treated as a column of the test and tries, in order,
// the internal list, the title of its option group, the field's display label and finally the raw
// column name, so there is an answer even for an unknown field.
QString TfrmTesteProd::rotuloHistorico(const QString &tabela, const QString &campo) const
{
    // For the detail tables labelled from a menu or group, the column is ignored and the caption
    // is read from the live widget, so renaming it there renames it in the history too.
    if (tabela == u"OBSTESTPROD")
        return semAtalho(m_paginas.mnuObservacao->text());
    if (tabela == u"CUSBENTEST")
        return m_notas->grpCustoBen->title();
    if (tabela == u"TPPRATTEST")
        return semAtalho(m_criterios->mnuTipoPrato->text());
    if (tabela == u"MARCTESTPR")
        return semAtalho(m_criterios->mnuMarcaRef->text());
    if (tabela == u"FOTOTESTEPROD")
        return campo == u"DSLEGENDA" ? QStringLiteral("Legenda da Foto") : QStringLiteral("Foto");
    // The last alternative takes every column of this table not tested before it.
    if (tabela == u"PZNMARPROD")
        return campo == u"IDAPRMARPRO"   ? QStringLiteral("Qualificação: Aprovada")
               : campo == u"DTVALAPROVA" ? QStringLiteral("Qualificação: Validade")
               : campo == u"CDMARCA"     ? QStringLiteral("Qualificação: Marca")
                                     : QStringLiteral("Qualificação: Produto (código interno)");
    if (tabela == u"MARCPROD")
        return campo == u"CDMARCA" ? QStringLiteral("Marca do Produto: Marca")
                                   : QStringLiteral("Marca do Produto: Produto (código interno)");
    // An empty column name stands for the test as a whole. The tables handled above have returned
    // already, whatever their column.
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

// The order matters: columns needing their own wording come first, then the field's data type,
// then option captions, yes/no flags and the edit mask. A value that no rule covers is returned as
// recorded. The yield type is used only for VRRENDATUTES.
QString TfrmTesteProd::valorHistorico(const QString &tabela, const QString &campo,
                                      const QString &valor, const QString &tipoRendimento) const
{
    // Kept ahead of the general rules, which know nothing of the yield type and would lose the
    // wording "perda", "ganho" or "diluição".
    if (tabela == u"TESTEPROD" && campo == u"VRRENDATUTES")
        return textoRendimento(valor.toDouble(), tipoRendimento);
    if (tabela == u"TESTEPROD" && campo == u"IDTIPREN")
        return valor == u"P"   ? QStringLiteral("Percentual")
               : valor == u"D" ? QStringLiteral("Diluição")
                               : valor;
    if (tabela == u"PZNMARPROD" && campo == u"DTVALAPROVA")
        return dataDoHistorico(valor);
    if (tabela == u"PZNMARPROD" && campo == u"IDAPRMARPRO")
        return simNao(valor);
    // Only the test's own table looks up a field. Detail tables share column names such as CDMARCA
    // with it and would otherwise borrow its captions or mask.
    const host::Field *field = tabela == u"TESTEPROD" ? campoDe(*cdsTesteProd, campo) : nullptr;
    if (!field)
        return valor;
    switch (field->dataType()) {
    case wire::FieldType::Date:
        return dataDoHistorico(valor);
    case wire::FieldType::Float:
        // The recorded text is read with a decimal point, whatever the locale, and written with a
        // decimal comma: "2.50" becomes "2,5".
        return numero(valor.toDouble());
    default:
        break;
    }
    if (const host::TDBRadioGroup *grupo = grupoDoCampo(campo)) {
        // Stored values and visible captions are matched by position, as in simNao.
        const qsizetype i = grupo->values().indexOf(valor);
        return i >= 0 ? grupo->items().at(i) : valor;
    }
    // The two flags without an option group: the label's check box, the list's yield text.
    if (campo == m_dadosTeste->drgRotulagem->dataField() || campo == u"IDDISPREND")
        return simNao(valor);
    if (!field->editMask().isEmpty())
        return host::EditMask(field->editMask()).formatText(valor);
    return valor;
}

// The number is compared as text, so it must come in its full zero-padded form, as
// sbtHistNumeroClick prepares it; "42" would not match the current row.
void TfrmTesteProd::abreHistorico(const QString &nrTeste)
{
    // The current test is named as the list shows it; another (or a deleted one) by its number.
    const bool atual = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty() &&
                       cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() == nrTeste;
    const QString titulo = atual ? cdsTesteProd->fieldByName(u"TESTERAZ").asString()
                                 : QStringLiteral("Teste %1").arg(nrTeste);
    Cli_krd00906::CriaHistTeste(
        nrTeste, titulo,
        {[this](const QString &tabela, const QString &campo) {
             return rotuloHistorico(tabela, campo);
         },
         [this](const QString &tabela, const QString &campo, const QString &valor,
                const QString &tipo) { return valorHistorico(tabela, campo, valor, tipo); },
         [this](const QString &teste) {
             // Evaluated when the history asks, against the row current at that moment. Any other
             // test gets an empty type, with which textoRendimento writes the bare number.
             return cdsTesteProd->isActive() && !cdsTesteProd->isEmpty() &&
                            cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() == teste
                        ? cdsTesteProd->fieldByName(u"IDTIPREN").asString()
                        : QString();
         },
         [this](const QString &teste, const QString &tabela, const QByteArray &texto) {
             restauraNota(teste, tabela, texto);
         }});
}
