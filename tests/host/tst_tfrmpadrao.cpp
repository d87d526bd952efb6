/*
 * Drives the maintenance screen base with clicks, keys and window events over a small dataset held
 * in memory. A derived screen overrides the handlers, calls the base in each and notes the call,
 * so the tests can check which handlers ran, how often and in what order. Before each test a
 * prompter, an open dataset of three rows and a shown, active screen are built; afterwards they
 * are destroyed in reverse. Questions are answered from a queue, which has to be filled before the
 * click that asks them.
 */
#include "../support/clippedtexts.h"
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/locatedialog.h"
#include "host/screens/tfrmpadrao.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbnavigator.h"
#include "host/widgets/dbtext.h"
#include "host/widgets/pagecontrol.h"
#include "widgetfixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

namespace {

// A maintenance screen as the module writes one: its own handlers call the base's first.
class TestScreen : public TfrmPadrao
{
public:
    // Wires dataset, edit and caption before initialize() is called, so the handlers find them
    // ready. The dataset remains the caller's, and the tests destroy the screen before it.
    explicit TestScreen(TableDataSet *tests)
    {
        cdsTeste = tests;
        dtsPadrao->setDataSet(tests);
        // The page is the parent, so the edit is destroyed with the screen and needs no delete of
        // its own.
        dbeNome = new TDBEdit(tshFormulario);
        dbeNome->setObjectName(u"dbeNome"_qs);
        dbeNome->setDataSource(dtsPadrao);
        dbeNome->setDataField(u"NMPRODUTO"_qs);
        auto *layout = new QVBoxLayout(tshFormulario);
        layout->addWidget(dbeNome);
        dbtNome->setDataField(u"NRTESTEPROD"_qs);
        setScreenCode(u"KRD00900"_qs);
        setHelpContext(12500900);
    }

    void FormCreate() override
    {
        TfrmPadrao::FormCreate();
        // Noted after the base has returned, so an entry also shows that the base's part ended
        // without an exception.
        calls << u"FormCreate"_qs;
    }
    void FormActivate() override
    {
        TfrmPadrao::FormActivate();
        calls << u"FormActivate"_qs;
    }
    void FormClose(CloseAction &action) override
    {
        // Noted before the base runs, unlike the other handlers: the entry shows that closing got
        // as far as this handler.
        calls << u"FormClose"_qs;
        TfrmPadrao::FormClose(action);
    }
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override
    {
        TfrmPadrao::FormKeyDown(key, shift);
        keys << key;
        // The key comes by reference, and setting it to 0 keeps it from the focused control. It is
        // noted first, so a swallowed X still appears in the list.
        if (key == Qt::Key_X)
            key = 0;
    }
    void pgcPadraoChange() override
    {
        TfrmPadrao::pgcPadraoChange();
        calls << u"pgcPadraoChange"_qs;
    }
    void dtsPadraoStateChange() override
    {
        TfrmPadrao::dtsPadraoStateChange();
        calls << u"dtsPadraoStateChange"_qs;
    }

    TableDataSet *cdsTeste;
    TDBEdit *dbeNome;
    // Grows from construction on, so tests clear it just before the step they look at, or count a
    // single name.
    QStringList calls;
    QList<int> keys;
};

} // namespace

// The maintenance screen base, driven as a user drives it: its commands over a small dataset,
// the questions they ask, the enabling of the commands, the pages, key preview and closing.
class TestTfrmPadrao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void components();
    void createRunsOnceAndStateHandlerAfterIt();
    void commandsFollowState();
    void commandsFollowNewRows();
    void includeAndConfirm();
    void refusedPostStaysEditing();
    void alterAndCancelAsksCanc();
    void deleteAsksExcl();
    void procurarSearchesList();
    void menuItemsRunCommands();
    void pages();
    void keyPreview();
    void activation();
    void closingWithPendingChanges();
    void doubleClickOpensDataPage();
    void opensWithinASmallMdiArea();
    void toolbarRowsForTheWidth_data();
    void toolbarRowsForTheWidth();

private:
    QToolButton *button(const char *name) const;
    QAction *menuItem(const char *name) const;

    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
    TableDataSet *tests = nullptr;
    // Becomes null when the screen deletes itself after closing, so cleanup() can delete it in
    // either case.
    QPointer<TestScreen> screen;
};

void TestTfrmPadrao::init()
{
    prompts = new ScriptedPrompter;
    // Installed before the screen exists, so anything asked from here on goes to the scripted
    // prompter.
    scope = new ScopedPrompter(*prompts);
    tests = new TableDataSet;
    tests->addField({u"NRTESTEPROD"_qs, wire::FieldType::String, 10}).setDisplayLabel(u"Número"_qs);
    tests->addField({u"NMPRODUTO"_qs, wire::FieldType::String, 50})
        .setDisplayLabel(u"Nome do Produto"_qs);
    // The values stand in the order the fields were added. Opening makes the first row, Arroz, the
    // current record, which several tests start from.
    tests->rows = {{u"0000000001"_qs, u"Arroz"_qs},
                   {u"0000000002"_qs, u"Feijão"_qs},
                   {u"0000000003"_qs, u"Massa"_qs}};
    tests->open();
    screen = new TestScreen(tests);
    screen->initialize();
    screen->resize(700, 400);
    screen->show();
    screen->activateWindow();
    // Focus, key and activation checks need a window that is really active, so a test does not
    // start without one.
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

void TestTfrmPadrao::cleanup()
{
    // The reverse of init(): the screen uses the dataset, and the scope refers to the prompter.
    // After a test that closed the screen this pointer is null and the delete does nothing.
    delete screen;
    delete tests;
    delete scope;
    delete prompts;
}

QToolButton *TestTfrmPadrao::button(const char *name) const
{
    // Searches by object name and returns null when there is no such child; components() checks
    // the standard names.
    return screen->findChild<QToolButton *>(QString::fromLatin1(name));
}

QAction *TestTfrmPadrao::menuItem(const char *name) const
{
    return screen->findChild<QAction *>(QString::fromLatin1(name));
}

void TestTfrmPadrao::components()
{
    const QList<std::pair<const char *, QString>> buttons{
        {"sbtIncluir", u"Incluir"_qs},     {"sbtAlterar", u"Alterar"_qs},
        {"sbtExcluir", u"Excluir"_qs},     {"sbtProcurar", u"Procurar"_qs},
        {"sbtVerificar", u"Verificar"_qs}, {"sbtConfirmar", u"Confirmar"_qs},
        {"sbtCancelar", u"Cancelar"_qs},   {"sbtImprimir", u"Imprimir"_qs}};
    for (const auto &[name, hint] : buttons) {
        QToolButton *b = button(name);
        QVERIFY2(b, name);
        QCOMPARE(b->toolTip(), hint);
        QVERIFY(b->autoRaise());
        // A click must not take the focus from an edit: includeAndConfirm() confirms while the
        // typed text is still in it.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        // Each command has a button and a menu item whose names differ only in the prefix:
        // sbtIncluir goes with mnuIncluir.
        QVERIFY2(menuItem(QByteArray(name).replace("sbt", "mnu").constData()), name);
    }
    QVERIFY(menuItem("mnuFolhaDados") && menuItem("mnuFormulario"));
    QCOMPARE(screen->pgcPadrao->count(), 2);
    QCOMPARE(screen->pgcPadrao->widget(0), screen->tshFolhaDados);
    QVERIFY(screen->tshFolhaDados->isAncestorOf(screen->dbgPadrao));
    QCOMPARE(screen->dbgPadrao->dataSource(), screen->dtsPadrao);
    QCOMPARE(screen->dbnPadrao->dataSource(), screen->dtsPadrao);
    QCOMPARE(screen->dbtNome->text(), u"0000000001"_qs);
    QCOMPARE(screen->lblCodigo->text(), u"KRD00900"_qs);
    QCOMPARE(screen->helpContext(), 12500900);
    QCOMPARE(screen->msgMensagensPadroes.Msg(u"Canc"_qs), msgMensagensPadroes().Msg(u"Canc"_qs));
    QVERIFY(screen->msgMensagensPadroes.contains(u"Excl"_qs));
    // The screen's own button goes after the standard ones.
    QToolButton *own = screen->addToolButton(u"sbtFiltrar"_qs, u"Filtrar"_qs, QIcon());
    QCOMPARE(own->focusPolicy(), Qt::NoFocus);
    QCOMPARE(own->toolTip(), u"Filtrar"_qs);
}

void TestTfrmPadrao::createRunsOnceAndStateHandlerAfterIt()
{
    QCOMPARE(screen->calls.count(u"FormCreate"_qs), 1);
    // A second call must do nothing, or the handlers would be set up twice.
    screen->initialize();
    QCOMPARE(screen->calls.count(u"FormCreate"_qs), 1);
    screen->calls.clear();
    tests->edit();
    // Comparing the whole list proves that one change of state gives one call and no other
    // handler.
    QCOMPARE(screen->calls, QStringList{u"dtsPadraoStateChange"_qs});
    // Before FormCreate the screen's handler is not called.
    TableDataSet other;
    other.addField({u"A"_qs, wire::FieldType::String, 1});
    other.open();
    // Never initialized, so FormCreate has not run when the append below changes the state. The
    // base still has to enable its commands, only without calling the override.
    TestScreen fresh(&other);
    other.append();
    QVERIFY(!fresh.calls.contains(u"dtsPadraoStateChange"_qs));
    QVERIFY(!fresh.sbtIncluir->isEnabled()); // the base's enabling ran
    QVERIFY(fresh.sbtConfirmar->isEnabled());
}

void TestTfrmPadrao::commandsFollowState()
{
    // Gives 1 when button and menu item are both enabled, 0 when both are disabled and -1 when
    // they disagree, so a comparison with 1 or 0 also catches a pair out of step.
    auto enabled = [&](const char *name) {
        const bool menu = menuItem(QByteArray(name).replace("sbt", "mnu").constData())->isEnabled();
        const bool tool = button(name)->isEnabled();
        return menu && tool ? 1 : (!menu && !tool ? 0 : -1);
    };
    QCOMPARE(enabled("sbtIncluir"), 1);
    QCOMPARE(enabled("sbtAlterar"), 1);
    QCOMPARE(enabled("sbtExcluir"), 1);
    QCOMPARE(enabled("sbtProcurar"), 1);
    QCOMPARE(enabled("sbtConfirmar"), 0);
    QCOMPARE(enabled("sbtCancelar"), 0);
    QVERIFY(screen->dbnPadrao->isEnabled());
    button("sbtAlterar")->click();
    QCOMPARE(enabled("sbtIncluir"), 0);
    QCOMPARE(enabled("sbtAlterar"), 0);
    QCOMPARE(enabled("sbtConfirmar"), 1);
    QCOMPARE(enabled("sbtCancelar"), 1);
    // While a record is being edited the navigator is off, so the user cannot leave the record by
    // moving.
    QVERIFY(!screen->dbnPadrao->isEnabled());
    // Cancelled on the dataset itself, which asks nothing; the screen's own command would need a
    // queued answer.
    tests->cancel();
    tests->load({});
    tests->close();
    tests->open(); // an empty list
    // Including needs no current record, so it stays enabled on an empty list, while altering,
    // deleting and searching do not.
    QCOMPARE(enabled("sbtIncluir"), 1);
    QCOMPARE(enabled("sbtAlterar"), 0);
    QCOMPARE(enabled("sbtExcluir"), 0);
    QCOMPARE(enabled("sbtProcurar"), 0);
}

void TestTfrmPadrao::commandsFollowNewRows()
{
    // The list is loaded again while open, as a filter does: empty, then with rows.
    screen->calls.clear();
    // The dataset stays open and browsing, so its state does not change, yet the handler must run
    // because the commands depend on there being rows.
    tests->load({});
    QCOMPARE(screen->calls, QStringList{u"dtsPadraoStateChange"_qs});
    QVERIFY(!screen->sbtAlterar->isEnabled());
    QVERIFY(!screen->mnuExcluir->isEnabled());
    QVERIFY(screen->sbtIncluir->isEnabled());
    tests->load({{u"0000000004"_qs, u"Sal"_qs}});
    // The list was not cleared in between: one call for the empty load and one for this one.
    QCOMPARE(screen->calls.count(u"dtsPadraoStateChange"_qs), 2);
    QVERIFY(screen->sbtAlterar->isEnabled());
    QVERIFY(screen->mnuExcluir->isEnabled());
    QVERIFY(screen->sbtProcurar->isEnabled());
}

void TestTfrmPadrao::includeAndConfirm()
{
    button("sbtIncluir")->click();
    QCOMPARE(tests->state(), DataSetState::Insert);
    QCOMPARE(tests->recNo(), 4); // at the end of the list
    // The edit lies on the second page and can take the focus only while that page is shown.
    screen->pgcPadrao->setActivePage(screen->tshFormulario);
    screen->dbeNome->setFocus();
    QTest::keyClicks(screen->dbeNome, u"Sopa"_qs);
    button("sbtConfirmar")->click(); // takes no focus: the text is still in the edit
    QCOMPARE(tests->state(), DataSetState::Browse);
    QCOMPARE(tests->recordCount(), 4);
    // The typed text has reached the field although the edit never lost the focus, so confirming
    // has to take it over before the post.
    QCOMPARE(tests->fieldByName(u"NMPRODUTO").asString(), u"Sopa"_qs);
}

void TestTfrmPadrao::refusedPostStaysEditing()
{
    // The handler refuses the record while it is being posted, by way of an error message.
    tests->BeforePost = [](DataSet &) { MensErro(u"Produto deve ser informado."_qs); };
    button("sbtIncluir")->click();
    button("sbtConfirmar")->click();
    // The record stays in insertion with a single message, and Confirmar stays enabled, so the
    // user can correct the data and try again.
    QCOMPARE(tests->state(), DataSetState::Insert);
    QCOMPARE(prompts->errors(), QStringList{u"Produto deve ser informado."_qs});
    QVERIFY(button("sbtConfirmar")->isEnabled());
}

void TestTfrmPadrao::alterAndCancelAsksCanc()
{
    button("sbtAlterar")->click();
    QCOMPARE(tests->state(), DataSetState::Edit);
    tests->fieldByName(u"NMPRODUTO").setAsString(u"Outro"_qs);
    // Queued before the click, because the question is asked and answered while click() is still
    // running.
    prompts->queueNo();
    button("sbtCancelar")->click();
    QCOMPARE(tests->state(), DataSetState::Edit);
    prompts->queueYes();
    button("sbtCancelar")->click();
    QCOMPARE(tests->state(), DataSetState::Browse);
    // After Yes the field is back to its value before the edit, not just out of the edit state.
    QCOMPARE(tests->fieldByName(u"NMPRODUTO").asString(), u"Arroz"_qs);
    const QString canc = msgMensagensPadroes().Msg(u"Canc"_qs);
    // Both clicks asked the question, including the one answered No.
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Confirmation), (QStringList{canc, canc}));
}

void TestTfrmPadrao::deleteAsksExcl()
{
    tests->setRecNo(2);
    prompts->queueNo();
    button("sbtExcluir")->click();
    QCOMPARE(tests->recordCount(), 3);
    prompts->queueYes();
    button("sbtExcluir")->click();
    QCOMPARE(tests->recordCount(), 2);
    // Record 2, Feijão, is gone and the row after it has become current, rather than the list
    // going back to its start.
    QCOMPARE(tests->fieldByName(u"NMPRODUTO").asString(), u"Massa"_qs);
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Confirmation),
             (QStringList{u"Confirma exclusão?"_qs, u"Confirma exclusão?"_qs}));
}

void TestTfrmPadrao::procurarSearchesList()
{
    // Runs in place of the user while the dialog is open inside the click below; what it returns
    // is taken as the dialog's result.
    prompts->queueModal([](QDialog *dialog) {
        auto *locate = qobject_cast<LocateDialog *>(dialog);
        // The column is chosen by the field name kept as item data, so the test does not depend on
        // the label shown.
        locate->columnBox()->setCurrentIndex(locate->columnBox()->findData(u"NMPRODUTO"_qs));
        QTest::keyClicks(locate->textEdit(), u"mas"_qs);
        locate->findButton()->click();
        return locate->result();
    });
    button("sbtProcurar")->click();
    // "mas" finds "Massa" in spite of the capital. Records count from 1 and grid rows from 0, so
    // record 3 is row 2.
    QCOMPARE(tests->recNo(), 3);
    QCOMPARE(screen->dbgPadrao->currentIndex().row(), 2);
}

void TestTfrmPadrao::menuItemsRunCommands()
{
    menuItem("mnuAlterar")->trigger();
    QCOMPARE(tests->state(), DataSetState::Edit);
    menuItem("mnuConfirmar")->trigger();
    QCOMPARE(tests->state(), DataSetState::Browse);
    // A disabled command does nothing.
    menuItem("mnuCancelar")->trigger();
    // After the confirmation there is nothing to cancel, and triggering a disabled action does not
    // run it, so no question was asked.
    QVERIFY(prompts->prompts().isEmpty());
}

void TestTfrmPadrao::pages()
{
    screen->calls.clear();
    screen->pgcPadrao->setActivePage(screen->tshFormulario);
    QVERIFY(screen->calls.isEmpty()); // shown by code: no page change
    QTabBar *tabs = screen->pgcPadrao->tabBar();
    // Unlike the call above, a real click on the first tab counts as a page change by the user and
    // runs the handler once.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(screen->pgcPadrao->activePage(), screen->tshFolhaDados);
    QCOMPARE(screen->calls, QStringList{u"pgcPadraoChange"_qs});
    QVERIFY(menuItem("mnuFolhaDados")->isChecked());
    screen->calls.clear();
    // The menu item counts as a user's choice as well: handler and check marks follow just as for
    // a tab.
    menuItem("mnuFormulario")->trigger();
    QCOMPARE(screen->pgcPadrao->activePage(), screen->tshFormulario);
    QCOMPARE(screen->calls, QStringList{u"pgcPadraoChange"_qs});
    QVERIFY(menuItem("mnuFormulario")->isChecked());
    QVERIFY(!menuItem("mnuFolhaDados")->isChecked());
    // Disabling the page shown keeps it shown.
    screen->calls.clear();
    screen->pgcPadrao->setPageEnabled(screen->tshFormulario, false);
    QCOMPARE(screen->pgcPadrao->activePage(), screen->tshFormulario);
    QVERIFY(!screen->pgcPadrao->isPageEnabled(screen->tshFormulario));
    QVERIFY(screen->calls.isEmpty());
}

void TestTfrmPadrao::keyPreview()
{
    screen->pgcPadrao->setActivePage(screen->tshFormulario);
    screen->dbeNome->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), screen->dbeNome);
    // Puts the caret after "Arroz" with nothing selected; a selected text would be replaced by the
    // first key typed.
    screen->dbeNome->end(false);
    screen->keys.clear();
    QTest::keyClicks(screen->dbeNome, u"xy"_qs);
    // Both keys passed the screen before the edit, so X is in the list although it never reached
    // the text.
    QCOMPARE(screen->keys, (QList<int>{Qt::Key_X, Qt::Key_Y}));
    QCOMPARE(screen->dbeNome->text(), u"Arrozy"_qs); // the screen swallowed the x
    // Keys of another window are not the screen's.
    QLineEdit elsewhere;
    elsewhere.show();
    screen->keys.clear();
    QTest::keyClicks(&elsewhere, u"x"_qs);
    QVERIFY(screen->keys.isEmpty());
}

void TestTfrmPadrao::activation()
{
    QVERIFY(screen->calls.contains(u"FormActivate"_qs));
    // Another window takes the activation first, because the screen is already active and would
    // get no new event.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    screen->calls.clear();
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen));
    // Exactly one call for one return to the window; the comparison is retried because the event
    // may arrive late.
    QTRY_COMPARE(screen->calls, QStringList{u"FormActivate"_qs});
}

void TestTfrmPadrao::closingWithPendingChanges()
{
    button("sbtAlterar")->click();
    // No must stop the closing altogether: the window stays visible, the edit goes on, and
    // FormClose is not reached, since the question comes before it.
    prompts->queueNo();
    QVERIFY(!screen->close());
    QVERIFY(screen->isVisible());
    QCOMPARE(tests->state(), DataSetState::Edit);
    QVERIFY(!screen->calls.contains(u"FormClose"_qs));
    prompts->queueYes();
    QVERIFY(screen->close());
    // Yes drops the changes, so the dataset is left browsing and not in a half-finished edit.
    QCOMPARE(tests->state(), DataSetState::Browse);
    // Read right after close(), before the event loop runs again, while the screen object still
    // exists.
    QVERIFY(screen->calls.contains(u"FormClose"_qs));
    // Released once the closing is over.
    QTRY_VERIFY(screen.isNull());
}

void TestTfrmPadrao::doubleClickOpensDataPage()
{
    TDBGrid *grid = screen->dbgPadrao;
    // Row 1 of the grid is the second record, Feijão, so the test also shows that the click moves
    // the dataset.
    const QRect cell = grid->visualRect(grid->model()->index(1, 0));
    // A real double click starts with a single one, which makes the row current before the second
    // opens the page.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(tests->recNo(), 2);
    QCOMPARE(screen->pgcPadrao->activePage(), screen->tshFormulario);
    QCOMPARE(screen->dbeNome->text(), u"Feijão"_qs);
}

void TestTfrmPadrao::opensWithinASmallMdiArea()
{
    // A screen sized for a large display, opened in the MDI area of an 800x600 one.
    QMdiArea area;
    // Smaller than the 960 by 560 asked for below in both directions, so width and height both
    // have to be cut.
    area.resize(790, 500);
    area.show();
    auto *other = new TestScreen(tests);
    other->initialize();
    other->resize(960, 560);
    // The area takes the frame and the screen in it, so both go with the area at the end of the
    // test, before cleanup() deletes the dataset.
    QMdiSubWindow *frame = area.addSubWindow(other);
    frame->resize(other->size());
    frame->show();
    QVERIFY(frame->width() <= area.viewport()->width());
    QVERIFY(frame->height() <= area.viewport()->height());
    // right() is the last pixel inside, left plus width minus 1, so it has to stay below the
    // width. This checks the position, as a frame that fits could still stand too far right.
    QVERIFY(frame->geometry().right() < area.viewport()->width());
    // The toolbar keeps the navigator and the screen code in sight.
    QApplication::processEvents();
    for (const QWidget *part :
         {static_cast<QWidget *>(other->pnlNavegador), static_cast<QWidget *>(other->lblCodigo)}) {
        // The part's rectangle in the coordinates of the whole screen, however deeply it is
        // nested.
        const QRect shown(part->mapTo(other, QPoint(0, 0)), part->size());
        QVERIFY2(other->rect().contains(shown), qPrintable(part->objectName()));
    }
}

void TestTfrmPadrao::toolbarRowsForTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("oneRow");
    // 780 holds everything beside the commands, 520 sends the rest below them, and at 400 the
    // caption also has to wrap.
    QTest::newRow("wide") << 780 << true;
    QTest::newRow("narrow") << 520 << false;
    QTest::newRow("narrowest, the caption in lines") << 400 << false;
}

// The navigator, the caption and the screen code beside the commands while the width holds them,
// under them otherwise; a long caption takes lines rather than losing its end.
void TestTfrmPadrao::toolbarRowsForTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, oneRow);
    tests->edit();
    // A product name long enough to be the widest text of the toolbar; the caption is bound to
    // this field below instead of the short number.
    tests->fieldByName(u"NMPRODUTO")
        .setAsString(u"Arroz Parboilizado Tipo 1 Integral Pacote 5 kg"_qs);
    tests->post();
    screen->dbtNome->setDataField(u"NMPRODUTO"_qs);
    screen->resize(width, 400);
    QTRY_COMPARE(screen->width(), width);
    QApplication::processEvents();
    // If the layout needed more than this, the window could not be made so narrow without cutting
    // something.
    QVERIFY(screen->minimumSizeHint().width() <= width);
    const int commands = screen->sbtIncluir->mapTo(screen, QPoint(0, 0)).y();
    const int navigator = screen->pnlNavegador->mapTo(screen, QPoint(0, 0)).y();
    // The navigator shares the row when its top lies above the bottom of the commands: with
    // buttons at 4 and 24 high, a top of 6 is the same row and one of 30 is the next.
    QCOMPARE(navigator < commands + screen->sbtIncluir->height(), oneRow);
    for (const QWidget *part :
         {static_cast<QWidget *>(screen->sbtImprimir), static_cast<QWidget *>(screen->pnlNavegador),
          static_cast<QWidget *>(screen->lblCodigo)}) {
        const QRect shown(part->mapTo(screen, QPoint(0, 0)), part->size());
        QVERIFY2(screen->rect().contains(shown), qPrintable(part->objectName()));
    }
    // Collects the texts that do not fit their widgets; they are joined into the failure message,
    // so it names what was cut.
    const QStringList cut = testsupport::clippedTexts(screen);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_qs)));
    // The height needed depends on the width the caption was given, so it is asked for that very
    // width: all wrapped lines must fit.
    QVERIFY(screen->dbtNome->height() >= screen->dbtNome->heightForWidth(screen->dbtNome->width()));
}

QTEST_MAIN(TestTfrmPadrao)
#include "tst_tfrmpadrao.moc"
