/*
 * Builds the page on which a test's product is judged: sensory answers, practicality and the
 * bromatological test, stacked in one scrolling column. Each answer is an option group bound to a
 * field of the test through the screen's data source, so no code here loads or saves them. The
 * preparation of the page is a single pass through cria(), which needs the screen's ParteDatas for
 * the time group.
 */
#include "maintenance/partesobreproduto.h"

#include "host/dataset/datasource.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/flowlayout.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"
#include "maintenance/partedatas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using host::named;

ParteSobreProduto::ParteSobreProduto(TfrmTesteProd &tela) : t(tela) {}

void ParteSobreProduto::cria(QWidget *pagina)
{
    auto *conteudo = new QWidget;
    grbAnalise = named(new QGroupBox(QStringLiteral("Análise Sensorial"), conteudo), "grbAnalise");
    // Reads grbAnalise when called, so the group must exist before the first answer is made. The
    // titles arrive as plain char text and are decoded as UTF-8 for their accents.
    const auto sensorial = [this](const char *name, const char *title, const char *field) {
        return formulario::opcoes(grbAnalise, name, QString::fromUtf8(title), t.dtsPadrao, field,
                                  formulario::AceitavelInaceitavel);
    };
    drgAspecto = sensorial("drgAspecto", "Aspecto Visual", "IDASPVISUAL");
    drgOdor = sensorial("drgOdor", "Odor", "IDASPODOR");
    drgCor = sensorial("drgCor", "Cor", "IDASPCOR");
    drgSabor = sensorial("drgSabor", "Sabor", "IDASPSABOR");
    drgTextura = sensorial("drgTextura", "Textura", "IDASPTEXT");
    // The five answers wrap where the display is narrower than them side by side.
    auto *analise = new host::FlowLayout(grbAnalise);
    for (QWidget *grupo : {drgAspecto, drgOdor, drgCor, drgSabor, drgTextura})
        analise->addWidget(grupo);

    grbPraticidade =
        named(new QGroupBox(QStringLiteral("Praticidade"), conteudo), "grbPraticidade");
    // Made by ParteDatas but a child of this group, and created before the two answers so that it
    // also comes first in the tab order.
    QGroupBox *grbTempo = t.datas().criaTempo(grbPraticidade);
    drgEmbalagem = formulario::opcoes(grbPraticidade, "drgEmbalagem",
                                      QStringLiteral("Praticidade da Embalagem"), t.dtsPadrao,
                                      "IDPRATEMB", formulario::BoaRuim);
    drgManipulacao = formulario::opcoes(grbPraticidade, "drgManipulacao",
                                        QStringLiteral("Praticidade na Manipulação"), t.dtsPadrao,
                                        "IDPRATMANIP", formulario::BoaRuim);
    auto *praticidade = new QHBoxLayout(grbPraticidade);
    praticidade->addWidget(grbTempo);
    praticidade->addWidget(drgEmbalagem);
    praticidade->addWidget(drgManipulacao);
    praticidade->addStretch(1);

    drgTeste = formulario::opcoes(conteudo, "drgTeste", QStringLiteral("Teste Bromatológico"),
                                  t.dtsPadrao, "IDTESTBROM", formulario::AprovadoReprovado);
    // A row of its own with a stretch, so the group keeps its natural width instead of filling the
    // column.
    auto *teste = new QHBoxLayout;
    teste->addWidget(drgTeste);
    teste->addStretch(1);

    auto *layout = new QVBoxLayout(conteudo);
    layout->addWidget(grbAnalise);
    layout->addWidget(grbPraticidade);
    layout->addLayout(teste);
    layout->addStretch(1);
    // Last on purpose: a QScrollArea needs the widget's layout in place before setWidget(), or the
    // content may not show. It also takes ownership of conteudo, which had no parent until here.
    formulario::rolagem(pagina)->setWidget(conteudo);
}
