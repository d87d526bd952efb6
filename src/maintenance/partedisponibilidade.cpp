/*
 * Lets the user mark the yield of the listed tests as available or not, and shows that mark as
 * words in the list. The menu item and the toolbar button both open one pop-up, whose two choices
 * end in marca(). That method asks for confirmation, calls the server and runs the filter again.
 * The button and the pop-up must both exist before either command is triggered.
 */
#include "maintenance/partedisponibilidade.h"

#include "data/clientdataset.h"
#include "data/liststream.h"
#include "data/rdmtesteprod.h"
#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"
#include "host/net/checkresultserv.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/figuras.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

ParteDisponibilidade::ParteDisponibilidade(TfrmTesteProd &tela) : t(tela)
{
    // The handler changes only the text shown; code that reads the field through asString() still
    // compares the stored letter.
    t.cdsTesteProd->fieldByName(u"IDDISPREND").OnGetText = [this](host::Field &field,
                                                                  bool display) {
        return cdsTesteProdIDDISPRENDGetText(field, display);
    };
}

void ParteDisponibilidade::criaItem(QMenu *menu)
{
    mnuDispolRend = t.addMenuItem(menu, QStringLiteral("mnuDispolRend"),
                                  QStringLiteral("Disponibilizar &Rendimento"),
                                  [this] { sbtDispolRendClick(); });
}

void ParteDisponibilidade::criaBotao()
{
    sbtDispolRend = t.addToolButton(QStringLiteral("sbtDispolRend"), QStringLiteral("Rendimento"),
                                    figuras::iconeRendimento());
    connect(sbtDispolRend, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtDispolRendClick(); }); });
}

void ParteDisponibilidade::criaMenu()
{
    // The yield pop-up opens at its button, never by a right click.
    pmnRendimento = new QMenu(&t);
    pmnRendimento->setObjectName(QStringLiteral("pmnRendimento"));
    mnuDisp = t.addMenuItem(pmnRendimento, QStringLiteral("mnuDisp"),
                            QStringLiteral("&Disponibilizar"), [this] { mnuDispClick(); });
    mnuNaoDisp =
        t.addMenuItem(pmnRendimento, QStringLiteral("mnuNaoDisp"),
                      QStringLiteral("&Não disponibilizar"), [this] { mnuNaoDispClick(); });
}

void ParteDisponibilidade::sbtDispolRendClick()
{
    // The button's x and y are relative to its parent, so the parent does the mapping; mapping
    // through the button would add its offset twice. A button at (120, 4) with height 30 gives the
    // corner (120, 34).
    const QPoint canto(sbtDispolRend->x(), sbtDispolRend->y() + sbtDispolRend->height());
    pmnRendimento->popup(sbtDispolRend->parentWidget()->mapToGlobal(canto));
}

void ParteDisponibilidade::mnuDispClick()
{
    marca(QStringLiteral("Conf_DispRend"), QStringLiteral("S"));
}

void ParteDisponibilidade::mnuNaoDispClick()
{
    marca(QStringLiteral("Conf_NDispRend"), QStringLiteral("N"));
}

void ParteDisponibilidade::marca(const QString &chave, const QString &marca)
{
    // An answer other than mrYes leaves before the server is called.
    if (t.msgPadrao.ShowMsg(chave, host::MessageKind::Confirmation) != host::mrYes)
        return;
    // The server marks the tests of the last list it sent whole.
    t.lstTesteProd->waitForEnd();
    // With the list closed or empty the number goes out as a null string, and the call is still
    // made.
    const bool linhas = t.cdsTesteProd->isActive() && !t.cdsTesteProd->isEmpty();
    const QString nrTeste =
        linhas ? t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() : QString();
    host::CheckResultServ(data::GravaRendSup(*t.netTesteProd, host::AviWorking, nrTeste, marca),
                          true, host::ResultPlain);
    // The list shows the new marks once the filter has run again.
    Cli_krd00902::ConfirmaFilTesteProd();
}

QString ParteDisponibilidade::cdsTesteProdIDDISPRENDGetText(host::Field &field, bool) const
{
    // An empty list gives no text. On a row, a value other than "S", a blank one included, reads
    // as "Não".
    if (t.cdsTesteProd->isEmpty())
        return QString();
    return t.msgPadrao.Msg(field.asString() == u"S" ? QStringLiteral("Sim")
                                                    : QStringLiteral("Não"));
}
