// The pages "Sobre o Produto", "Observação" and "Critério de Análise".

#include "host/dataset/datasource.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/pagecontrol.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/criterios.h"
#include "maintenance/formulario.h"
#include "maintenance/notas.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedatas.h"
#include "maintenance/partenotas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>

using host::named;

// Builds three pages and keeps them in members of the form. The product page is put together here
// from option groups bound to fields of dtsPadrao, with the time group supplied by m_datas. The
// other two pages are filled by m_notas and m_criterios. On the scrolled pages the content widget
// is made without a parent, filled, and handed over at the end with setWidget.
void TfrmTesteProd::criaPaginaProduto()
{
    tshProduto = addPage(QStringLiteral("tshProduto"), QStringLiteral("Sobre o Produto"));
    auto *conteudo = new QWidget;
    grbAnalise = named(new QGroupBox(QStringLiteral("Análise Sensorial"), conteudo), "grbAnalise");
    // The five groups differ only in name, title and field. The lambda reads the member grbAnalise
    // through this, so that group must exist before the first call.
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
    // Made as a child of grbPraticidade but not yet placed; the row layout below decides where it
    // stands.
    QGroupBox *grbTempo = m_datas->criaTempo(grbPraticidade);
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
    // The stretch takes the spare width, so the three groups stay together at the left.
    praticidade->addStretch(1);

    drgTeste = formulario::opcoes(conteudo, "drgTeste", QStringLiteral("Teste Bromatológico"),
                                  dtsPadrao, "IDTESTBROM", formulario::AprovadoReprovado);
    // Made without a parent; addLayout below takes it over and places it under the two group
    // boxes.
    auto *teste = new QHBoxLayout;
    teste->addWidget(drgTeste);
    teste->addStretch(1);

    auto *layout = new QVBoxLayout(conteudo);
    layout->addWidget(grbAnalise);
    layout->addWidget(grbPraticidade);
    layout->addLayout(teste);
    layout->addStretch(1);
    // Comes after the layout is set, because a scroll area shows its widget properly only if the
    // layout was there first.
    rolagem(tshProduto)->setWidget(conteudo);
}

void TfrmTesteProd::criaPaginaObservacao()
{
    tshObservacao = addPage(QStringLiteral("tshObservacao"), QStringLiteral("Observação"));
    m_notas->criaObservacao(tshObservacao);
}

void TfrmTesteProd::criaPaginaCriterio()
{
    tshRendimento = addPage(QStringLiteral("tshRendimento"), QStringLiteral("Critério de Análise"));
    auto *conteudo = new QWidget;
    host::TPageControl *pgcRendimento = m_criterios->cria(conteudo);

    QGroupBox *grpCustoBen = m_notas->criaCustoBen(conteudo);

    auto *layout = new QHBoxLayout(conteudo);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(pgcRendimento, 2);
    // With stretch 2 for the lists and 3 for this group, the group gets three fifths of the spare
    // width.
    layout->addWidget(grpCustoBen, 3);
    rolagem(tshRendimento)->setWidget(conteudo);

    // Runs after the grids and the group have been built, and works on the whole form.
    notas::liga(*this);
}
