#pragma once

#include "host/base/tmessages.h"
#include "host/screens/closeaction.h"

#include <QKeySequence>
#include <QWidget>
#include <functional>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;

namespace host {

class DataSet;
class DataSource;
class TDBGrid;
class TDBNavigator;
class TDBText;
class TPageControl;

// The maintenance screen base (an MDI child of the host's main window).
//
// It brings the page control pgcPadrao with the list page tshFolhaDados (grid dbgPadrao) and the
// data page tshFormulario, the data source dtsPadrao, the toolbar with the flat command buttons
// sbtIncluir ... sbtImprimir, the maintenance menu with the same commands (mnuIncluir ...), the
// operation menu with one item per page (mnuFolhaDados, mnuFormulario), the navigator panel with
// dbnPadrao and the caption dbtNome, the screen's message table msgPadrao and the standard one
// msgMensagensPadroes (Canc, Excl), the screen code label and the help context (F1 opens its page
// in the host's help window).
//
// The handlers are virtual: a screen overrides them and calls the base where its rules say so.
// Every button and menu item runs its handler through host::guarded, so what a handler throws
// ends there (an Abort silently). FormCreate runs once, from initialize(), which the screen's
// creation routine calls right after construction (it throws what FormCreate throws).
// FormActivate runs on every activation, FormKeyDown sees every key pressed in the screen before
// the focused control does (set the key to 0 to swallow it), FormClose runs when the screen
// closes. Closing while the record is being edited first asks whether to drop the changes.
class TfrmPadrao : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmPadrao(QWidget *parent = nullptr);
    ~TfrmPadrao() override;

    // Runs FormCreate once.
    void initialize();
    // Runs FormActivate, as an activation of the screen does.
    void activate();

    QString screenCode() const;
    void setScreenCode(const QString &code);
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int context) { m_helpContext = context; }

    // The dataset of dtsPadrao, or nullptr.
    DataSet *dataSet() const;

    // A flat button of the screen's own on the toolbar, after the standard ones.
    QToolButton *addToolButton(const QString &name, const QString &hint, const QIcon &icon);
    // A page of the screen's own after the others.
    QWidget *addPage(const QString &name, const QString &caption);
    // A menu item whose handler runs through host::guarded.
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                         std::function<void()> handler, const QKeySequence &shortcut = {});
    // Sets a command's menu item and then its button to the same enabled state.
    static void enableCommand(QAction *menuItem, QToolButton *button, bool enabled);

    virtual void FormCreate();
    virtual void FormActivate();
    virtual void FormClose(CloseAction &action);
    virtual void FormKeyDown(int &key, Qt::KeyboardModifiers shift);
    virtual void pgcPadraoChange();
    virtual void dtsPadraoStateChange();
    virtual void sbtIncluirClick();
    virtual void sbtAlterarClick();
    virtual void sbtExcluirClick();
    virtual void sbtProcurarClick();
    virtual void sbtVerificarClick();
    virtual void sbtConfirmarClick();
    virtual void sbtCancelarClick();
    virtual void sbtImprimirClick();
    virtual void mnuFolhaDadosClick();
    virtual void mnuFormularioClick();

    TPageControl *pgcPadrao;
    QWidget *tshFolhaDados;
    QWidget *tshFormulario;
    TDBGrid *dbgPadrao;
    DataSource *dtsPadrao;

    QWidget *pnlBotoes;
    QToolButton *sbtIncluir;
    QToolButton *sbtAlterar;
    QToolButton *sbtExcluir;
    QToolButton *sbtProcurar;
    QToolButton *sbtVerificar;
    QToolButton *sbtConfirmar;
    QToolButton *sbtCancelar;
    QToolButton *sbtImprimir;

    QMenuBar *mnuPadrao;
    QMenu *mnuManutencao;
    QAction *mnuIncluir;
    QAction *mnuAlterar;
    QAction *mnuExcluir;
    QAction *mnuProcurar;
    QAction *mnuVerificar;
    QAction *mnuConfirmar;
    QAction *mnuCancelar;
    QAction *mnuImprimir;
    QMenu *mnuOperacao;
    QAction *mnuFolhaDados;
    QAction *mnuFormulario;

    QWidget *pnlNavegador;
    TDBNavigator *dbnPadrao;
    TDBText *dbtNome;
    QLabel *lblCodigo;

    TMessages msgPadrao;
    const TMessages &msgMensagensPadroes;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QToolButton *makeButton(const QString &name, const QString &hint, const QIcon &icon);
    QAction *makeCommand(QMenu *menu, const QString &name, const QString &caption,
                         QToolButton *button, void (TfrmPadrao::*handler)());
    void updateCommands();
    void watchSubWindow();
    void fitSubWindow();

    QHBoxLayout *m_toolLayout;
    int m_toolInsert = 0;
    int m_helpContext = 0;
    bool m_created = false;
    QMetaObject::Connection m_subWindowState;
};

} // namespace host
