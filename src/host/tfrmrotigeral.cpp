/*
 * Builds a dialog with a group for fields beside a confirm and close panel, and ties its lifetime
 * to its closing. Accepting, rejecting or hiding it leads to runClose(), where FormClose() chooses
 * whether it stays open, is kept or is released. A flag set on each showing and cleared by a
 * completed closing stops the handler from running twice.
 */
#include "host/tfrmrotigeral.h"

#include "host/abort.h"
#include "host/hosticons.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace host {

TfrmRotiGeral::TfrmRotiGeral(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRotiGeral"));
    grbDadosRel = new QGroupBox(this);
    grbDadosRel->setObjectName(QStringLiteral("grbDadosRel"));

    sbtConfirma = makeCommandButton(this, QStringLiteral("sbtConfirma"), tr("&Confirmar"),
                                    HostIcon::Confirmar);
    sbtFechar =
        makeCommandButton(this, QStringLiteral("sbtFechar"), tr("&Fechar"), HostIcon::Fechar);
    connect(sbtConfirma, &QToolButton::clicked, this,
            [this] { guarded([this] { sbtConfirmaClick(); }); });
    connect(sbtFechar, &QToolButton::clicked, this, &QDialog::reject);

    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    lblCodigo->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    lblCodigo->setEnabled(false);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    m_buttons = new QVBoxLayout(panel);
    m_buttons->setContentsMargins(4, 4, 4, 4);
    m_buttons->addWidget(sbtConfirma);
    m_buttons->addWidget(sbtFechar);
    m_buttons->addStretch(1);
    m_buttons->addWidget(lblCodigo);

    auto *layout = new QGridLayout(this);
    layout->addWidget(grbDadosRel, 0, 0);
    layout->addWidget(panel, 0, 1);
    layout->setColumnStretch(0, 1);
}

void TfrmRotiGeral::initialize()
{
    if (m_created)
        return;
    m_created = true;
    FormCreate();
}

QString TfrmRotiGeral::screenCode() const
{
    return lblCodigo->text();
}

void TfrmRotiGeral::setScreenCode(const QString &code)
{
    lblCodigo->setText(code);
}

void TfrmRotiGeral::FormCreate() {}

void TfrmRotiGeral::FormActivate() {}

void TfrmRotiGeral::FormClose(CloseAction &action)
{
    // runClose() starts from Free as well, so an override that leaves the action alone still gets
    // the dialog released. One whose dialog is to be shown again has to set Hide.
    action = CloseAction::Free;
}

void TfrmRotiGeral::sbtConfirmaClick()
{
    accept();
}

bool TfrmRotiGeral::runClose()
{
    if (!m_closePending)
        return true;
    CloseAction action = CloseAction::Free;
    if (!guarded([&] { FormClose(action); }) || action == CloseAction::None)
        return false;
    m_closePending = false;
    // The deletion waits for the event loop, so done() or hideEvent() can still finish on a live
    // object.
    if (action == CloseAction::Free)
        deleteLater();
    return true;
}

void TfrmRotiGeral::done(int result)
{
    if (!runClose())
        return;
    QDialog::done(result);
}

void TfrmRotiGeral::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // does not count as a new showing.
    if (event->spontaneous())
        return;
    // Set ahead of FormActivate(), so a closing started from inside that handler still runs
    // FormClose().
    m_closePending = true;
    guarded([this] { FormActivate(); });
}

void TfrmRotiGeral::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        runClose();
    QDialog::hideEvent(event);
}

} // namespace host
