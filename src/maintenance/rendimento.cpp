// Yield availability to the economic price: the pop-up, the marking on the server and the
// text of the mark in the list.

#include "data/clientdataset.h"
#include "data/liststream.h"
#include "data/rdmtesteprod.h"
#include "filter/filtesteprodunit.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"
#include "host/net/checkresultserv.h"
#include "maintenance/Cli_krd00900.h"

#include <QMenu>
#include <QToolButton>

void TfrmTesteProd::sbtDispolRendClick()
{
    // Under the button, for the button and the menu item alike.
    const QPoint canto(sbtDispolRend->x(), sbtDispolRend->y() + sbtDispolRend->height());
    pmnRendimento->popup(sbtDispolRend->parentWidget()->mapToGlobal(canto));
}

void TfrmTesteProd::mnuDispClick()
{
    marcaRendimento(QStringLiteral("Conf_DispRend"), QStringLiteral("S"));
}

void TfrmTesteProd::mnuNaoDispClick()
{
    marcaRendimento(QStringLiteral("Conf_NDispRend"), QStringLiteral("N"));
}

void TfrmTesteProd::marcaRendimento(const QString &chave, const QString &marca)
{
    if (msgPadrao.ShowMsg(chave, host::MessageKind::Confirmation) != host::mrYes)
        return;
    // The server marks the tests of the last list it sent whole.
    lstTesteProd->waitForEnd();
    const bool linhas = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty();
    const QString nrTeste =
        linhas ? cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() : QString();
    host::CheckResultServ(data::GravaRendSup(*netTesteProd, host::AviWorking, nrTeste, marca), true,
                          host::ResultPlain);
    // The list shows the new marks once the filter has run again.
    Cli_krd00902::ConfirmaFilTesteProd();
}

QString TfrmTesteProd::cdsTesteProdIDDISPRENDGetText(host::Field &field, bool)
{
    if (cdsTesteProd->isEmpty())
        return QString();
    return msgPadrao.Msg(field.asString() == u"S" ? QStringLiteral("Sim") : QStringLiteral("Não"));
}
