// The pages "Sobre o Produto", "Observação" and "Critério de Análise".

#include "host/dataset/datasource.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/formatpanel.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/criterios.h"
#include "maintenance/formulario.h"
#include "maintenance/notas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

using host::named;

namespace {

host::TDBRichEdit *notaRica(QWidget *parent, const char *name, host::DataSource *source,
                            const char *field)
{
    auto *editor = named(new host::TDBRichEdit(parent), name);
    editor->setDataSource(source);
    editor->setDataField(QLatin1String(field));
    return editor;
}

} // namespace

void TfrmTesteProd::criaPaginaProduto()
{
    tshProduto = addPage(QStringLiteral("tshProduto"), QStringLiteral("Sobre o Produto"));
    auto *conteudo = new QWidget;
    grbAnalise = named(new QGroupBox(QStringLiteral("Análise Sensorial"), conteudo), "grbAnalise");
    const auto sensorial = [this](const char *name, const char *title, const char *field) {
        return formulario::opcoes(grbAnalise, name, QString::fromUtf8(title), dtsPadrao, field,
                                  formulario::AceitavelInaceitavel);
    };
    drgAspecto = sensorial("drgAspecto", "Aspecto Visual", "IDASPVISUAL");
    drgOdor = sensorial("drgOdor", "Odor", "IDASPODOR");
    drgCor = sensorial("drgCor", "Cor", "IDASPCOR");
    drgSabor = sensorial("drgSabor", "Sabor", "IDASPSABOR");
    drgTextura = sensorial("drgTextura", "Textura", "IDASPTEXT");
    auto *analise = new QHBoxLayout(grbAnalise);
    for (QWidget *grupo : {drgAspecto, drgOdor, drgCor, drgSabor, drgTextura})
        analise->addWidget(grupo);

    grbPraticidade =
        named(new QGroupBox(QStringLiteral("Praticidade"), conteudo), "grbPraticidade");
    grbTempo =
        named(new QGroupBox(QStringLiteral("Tempo de Elaboração"), grbPraticidade), "grbTempo");
    dbeTempo = formulario::edicao(grbTempo, "dbeTempo", dtsPadrao, "HRTEMPOELAB", 10);
    auto *tempo = new QVBoxLayout(grbTempo);
    tempo->addWidget(dbeTempo);
    tempo->addStretch(1);
    drgEmbalagem = formulario::opcoes(grbPraticidade, "drgEmbalagem",
                                      QStringLiteral("Praticidade da Embalagem"), dtsPadrao,
                                      "IDPRATEMB", formulario::BoaRuim);
    drgManipulacao = formulario::opcoes(grbPraticidade, "drgManipulacao",
                                        QStringLiteral("Praticidade na Manipulação"), dtsPadrao,
                                        "IDPRATMANIP", formulario::BoaRuim);
    auto *praticidade = new QHBoxLayout(grbPraticidade);
    praticidade->addWidget(grbTempo);
    praticidade->addWidget(drgEmbalagem);
    praticidade->addWidget(drgManipulacao);
    praticidade->addStretch(1);

    drgTeste = formulario::opcoes(conteudo, "drgTeste", QStringLiteral("Teste Bromatológico"),
                                  dtsPadrao, "IDTESTBROM", formulario::AprovadoReprovado);
    auto *teste = new QHBoxLayout;
    teste->addWidget(drgTeste);
    teste->addStretch(1);

    auto *layout = new QVBoxLayout(conteudo);
    layout->addWidget(grbAnalise);
    layout->addWidget(grbPraticidade);
    layout->addLayout(teste);
    layout->addStretch(1);
    rolagem(tshProduto)->setWidget(conteudo);
}

void TfrmTesteProd::criaPaginaObservacao()
{
    tshObservacao = addPage(QStringLiteral("tshObservacao"), QStringLiteral("Observação"));
    fpnObservacao = named(new host::TFormatPanel(tshObservacao), "fpnObservacao");
    dreObservacao = notaRica(tshObservacao, "dreObservacao", dtsObservacao, "DSOBSTEST");
    fpnObservacao->setEditor(dreObservacao);
    // The toolbar at the left of a bar across the top of the page.
    auto *barra = new QHBoxLayout;
    barra->addWidget(fpnObservacao);
    barra->addStretch(1);
    auto *layout = new QVBoxLayout(tshObservacao);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(barra);
    layout->addWidget(dreObservacao, 1);
}

void TfrmTesteProd::criaPaginaCriterio()
{
    tshRendimento = addPage(QStringLiteral("tshRendimento"), QStringLiteral("Critério de Análise"));
    auto *conteudo = new QWidget;
    pgcRendimento = named(new host::TPageControl(conteudo), "pgcRendimento");
    // The sub-pages are turned with the mouse or the menu; Tab goes from grid to note.
    pgcRendimento->setFocusPolicy(Qt::NoFocus);
    pgcRendimento->tabBar()->setFocusPolicy(Qt::NoFocus);
    tshTipoPrat = named(new QWidget(pgcRendimento), "tshTipoPrat");
    tshMarcRef = named(new QWidget(pgcRendimento), "tshMarcRef");
    pgcRendimento->addTab(tshTipoPrat, QStringLiteral("Tipo de Prato"));
    pgcRendimento->addTab(tshMarcRef, QStringLiteral("Marca de Referência"));
    const std::tuple<QWidget *, host::TDBGrid **, const char *, host::DataSource *> grades[] = {
        {tshTipoPrat, &dbgTipoPrato, "dbgTipoPrato", dtsTipoPrat},
        {tshMarcRef, &dbgMarca, "dbgMarca", dtsMarcRef},
    };
    for (const auto &[page, grid, name, source] : grades) {
        *grid = named(new host::TDBGrid(page), name);
        (*grid)->setDataSource(source);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(*grid);
    }

    grpCustoBen =
        named(new QGroupBox(QStringLiteral("Custo x Benefício"), conteudo), "grpCustoBen");
    // The area whose focus makes the commands act on the note: its toolbar and its editor.
    ScrollBox5 = named(new QWidget(grpCustoBen), "ScrollBox5");
    FormatPanel2 = named(new host::TFormatPanel(ScrollBox5), "FormatPanel2");
    dreCustoBen = notaRica(ScrollBox5, "dreCustoBen", dtsCustoBen, "DSCUSBENTEST");
    FormatPanel2->setEditor(dreCustoBen);
    auto *area = new QVBoxLayout(ScrollBox5);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(FormatPanel2);
    area->addWidget(dreCustoBen, 1);
    auto *nota = new QVBoxLayout(grpCustoBen);
    nota->addWidget(ScrollBox5);

    auto *layout = new QHBoxLayout(conteudo);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pgcRendimento, 2);
    layout->addWidget(grpCustoBen, 3);
    rolagem(tshRendimento)->setWidget(conteudo);

    criterios::liga(*this);
    notas::liga(*this);
}
