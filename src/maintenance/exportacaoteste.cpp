/*
 * Builds the column list for exporting tests: the grid's own columns come first, in grid order,
 * then the fields of a fixed table that the grid does not have. Each column gets a field name,
 * title, type and width, and a text function where the stored value differs from what the screen
 * shows. Those functions keep references to the dataset or its fields and read whichever row is
 * current when they are called, so the dataset has to outlive the returned list.
 */
#include "maintenance/exportacaoteste.h"

#include "host/dataset/dataset.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"
#include "maintenance/formulario.h"

#include <QLocale>
#include <algorithm>

namespace exportacaoteste {

namespace {

using Tipo = data::ColunaExportacao::Tipo;

struct Pagina
{
    // An empty name marks the yield column, whose text is computed by rendimento instead of read
    // from one field.
    const char *campo;
    const char *titulo;
    const formulario::Dominio *dominio; // a coded answer; null: the field's own text
};

// The fields of the pages besides the list's, as the pages show them.
const Pagina kPaginas[] = {
    {"NMRESPTESTE", "Responsável", nullptr},
    {"CDARVPROD", "Produto", nullptr},
    {"CDMARCA", "Marca", nullptr},
    {"DTVALAPRTEST", "Validade", nullptr},
    {"IDMARCAPRTES", "Aprovado", &formulario::SimNao},
    {"", "Rendimento/Perdas", nullptr},
    {"DSRENDATUAL", "Descrição Rendimento/Perdas", nullptr},
    {"NMFABROPCTES", "Fabricante", nullptr},
    {"NMTIPOEMBAL", "Tipo de Embalagem/Peso", nullptr},
    {"DSREGISTTEST", "Nº Reg. Min. da Fazenda", nullptr},
    {"IDEMBDATVAL", "Rotulagem (Validade)", &formulario::SimNao},
    {"NRINSJURFORN", "Nº de Inscrição do Fornecedor", nullptr},
    {"NMRAZSOCFORN", "Fornecedor", nullptr},
    {"IDLEGIVIGE", "De acordo Legislação Vigente", &formulario::SimNao},
    {"IDASPVISUAL", "Aspecto Visual", &formulario::AceitavelInaceitavel},
    {"IDASPODOR", "Odor", &formulario::AceitavelInaceitavel},
    {"IDASPCOR", "Cor", &formulario::AceitavelInaceitavel},
    {"IDASPSABOR", "Sabor", &formulario::AceitavelInaceitavel},
    {"IDASPTEXT", "Textura", &formulario::AceitavelInaceitavel},
    {"HRTEMPOELAB", "Tempo de Elaboração", nullptr},
    {"IDPRATEMB", "Praticidade da Embalagem", &formulario::BoaRuim},
    {"IDPRATMANIP", "Praticidade na Manipulação", &formulario::BoaRuim},
    {"IDTESTBROM", "Teste Bromatológico", &formulario::AprovadoReprovado},
};

int largura(const QString &titulo, int tamanho)
{
    // The field's size counts only up to a width of 50, but a title is never cut: title 8 and size
    // 100 give max(10, 10, 50) = 50, while a title of 60 gives 62.
    return std::max({10, int(titulo.size()) + 2, std::min(50, tamanho + 2)});
}

Tipo tipoDoCampo(const host::Field &field)
{
    return field.dataType() == wire::FieldType::Date ? Tipo::Data : Tipo::Texto;
}

} // namespace

QString rendimento(const host::DataSet &testes)
{
    const double valor = testes.fieldByName(u"VRRENDATUTES").asFloat();
    // Zero stands for no yield given and is caught before either format applies.
    if (valor == 0)
        return {};
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // With type D the value is the right side of a ratio, printed without decimals: 4 gives "1:4".
    if (testes.fieldByName(u"IDTIPREN").asString() == u"D")
        return QStringLiteral("1:") + brasil.toString(valor, 'f', 0);
    // Otherwise the value is a factor around 1 and only its distance from 1 is shown: 0.85 gives
    // "15,00% (perda)", 1.15 gives "15,00%", and exactly 1 gives "0,00%" without the suffix.
    const QString porcentagem = brasil.toString(qAbs(valor - 1) * 100, 'f', 2) + u'%';
    return valor < 1 ? porcentagem + QStringLiteral(" (perda)") : porcentagem;
}

QList<data::ColunaExportacao> colunas(const host::DataSet &testes, const host::TDBGrid &lista)
{
    QList<data::ColunaExportacao> result;
    QStringList vistos;
    for (int i = 0; i < lista.columnCount(); ++i) {
        const QString campo = lista.column(i).fieldName();
        const host::Field &field = testes.fieldByName(campo);
        // Only the grid's columns can become flags; when the grid lacks IDMARCAPRTES, the table
        // below exports it as text with its caption.
        const Tipo tipo =
            campo == u"IDMARCAPRTES" || campo == u"IDDISPREND" ? Tipo::Flag : tipoDoCampo(field);
        result.append(
            {campo, field.displayLabel(), tipo, largura(field.displayLabel(), field.size())});
        vistos << campo;
    }
    for (const Pagina &p : kPaginas) {
        const QString campo = QString::fromLatin1(p.campo);
        const QString titulo = QString::fromUtf8(p.titulo);
        if (campo.isEmpty()) {
            // No field supplies a size here, so 16 is passed: the title has 17 characters and the
            // width becomes max(10, 19, 18) = 19.
            result.append({{}, titulo, Tipo::Texto, largura(titulo, 16), [&testes] {
                               return rendimento(testes);
                           }});
            continue;
        }
        // The comparison is case-sensitive, so the table must spell a field as the grid does or
        // the field is exported twice.
        if (vistos.contains(campo))
            continue;
        const host::Field &field = testes.fieldByName(campo);
        data::ColunaExportacao coluna{campo, titulo, tipoDoCampo(field),
                                      largura(titulo, field.size())};
        if (const formulario::Dominio *d = p.dominio) {
            // The domain pointer refers to a constant that lives as long as the program. A value
            // outside the domain, blank included, is exported as stored.
            coluna.texto = [&field, d] {
                const qsizetype i = d->values.indexOf(field.asString());
                return i < 0 ? field.asString() : d->captions.at(i);
            };
        } else if (!field.editMask().isEmpty()) {
            coluna.texto = [&field] { return field.displayText(); };
        }
        result.append(coluna);
    }
    return result;
}

} // namespace exportacaoteste
