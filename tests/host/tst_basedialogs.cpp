/*
 * Drives the two dialog bases, filter and routine, through small subclasses that record which
 * handlers were called. The dialogs are shown by the scripted prompter: a test queues a handler
 * that plays the user, calls runModal, and then checks the result, the recorded calls and the
 * messages. Filter options go through QSettings, which is emptied before and after each test so
 * that nothing saved by one reaches another. The help tests share the single help window, so each
 * sets the page folder it needs before asking for a page.
 */
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/screens/helpwindow.h"
#include "host/screens/tfrmfiltropadrao.h"
#include "host/screens/tfrmrotigeral.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/maskedit.h"
#include "wire/datetime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

namespace {

// A filter dialog as the module writes one: criteria in the base's group, two lists held by no
// control and saved through the option list.
class TestFilter : public TfrmFiltroPadrao
{
public:
    // The controls are children of the base's group box, and the base constructor has already made
    // that box when this body runs.
    TestFilter()
    {
        // The object name is also the last part of the settings group, Filtros/frmFilTeste, so two
        // filters with one name would share their saved options.
        setObjectName(u"frmFilTeste"_qs);
        auto *layout = new QVBoxLayout(grbFiltroPadrao);
        rbtTodos = new QRadioButton(u"Todos"_qs, grbFiltroPadrao);
        rbtTodos->setObjectName(u"rbtTodos"_qs);
        rbtLista = new QRadioButton(u"Lista"_qs, grbFiltroPadrao);
        rbtLista->setObjectName(u"rbtLista"_qs);
        chkAtivo = new QCheckBox(u"Ativos"_qs, grbFiltroPadrao);
        chkAtivo->setObjectName(u"chkAtivo"_qs);
        depDtIni = new TDateEditPlus(grbFiltroPadrao);
        depDtIni->setObjectName(u"depDtIni"_qs);
        medCdProdIni = new MaskEdit(grbFiltroPadrao);
        medCdProdIni->setObjectName(u"medCdProdIni"_qs);
        medCdProdIni->setEditMask(u"9.99.999;1;_"_qs);
        cmbOrdem = new QComboBox(grbFiltroPadrao);
        cmbOrdem->setObjectName(u"cmbOrdem"_qs);
        cmbOrdem->addItems({u"Número"_qs, u"Data"_qs});
        for (QWidget *w : std::initializer_list<QWidget *>{rbtTodos, rbtLista, chkAtivo, depDtIni,
                                                           medCdProdIni, cmbOrdem})
            layout->addWidget(w);
        // Radio buttons with one parent exclude each other, so checking one unchecks the other.
        // The option test relies on this.
        rbtTodos->setChecked(true);
        setScreenCode(u"KRD00902"_qs);
    }

    void FormCreate() override
    {
        // The base's own setup runs first; the name is recorded after it.
        TfrmFiltroPadrao::FormCreate();
        calls << u"FormCreate"_qs;
    }
    void FormActivate() override { calls << u"FormActivate"_qs; }
    void FormClose(CloseAction &action) override
    {
        calls << u"FormClose"_qs;
        // Hide keeps the object after closing, which the tests need: the filters are local
        // variables, and some are shown twice.
        action = CloseAction::Hide;
    }
    void sbtConfirmaClick() override
    {
        calls << u"sbtConfirmaClick"_qs;
        // MensErro throws, so a refused confirmation never reaches the base handler, which is the
        // step that closes the dialog.
        if (refuse)
            MensErro(u"Marca deve ser informada."_qs);
        TfrmFiltroPadrao::sbtConfirmaClick();
    }
    void btfSaveOpcClick() override
    {
        // The list belongs to no control, so it has to be in the options before the base writes
        // them. After the base call it would miss the save.
        options().insert(u"stMarca"_qs, brandList);
        TfrmFiltroPadrao::btfSaveOpcClick();
    }
    void btfLoadOpcClick() override
    {
        // The other way round from saving: the base reads the stored options first, and only then
        // is there a list to take. When nothing is saved the base aborts and brandList keeps its
        // value.
        TfrmFiltroPadrao::btfLoadOpcClick();
        brandList = options().value(u"stMarca"_qs);
    }

    QRadioButton *rbtTodos;
    QRadioButton *rbtLista;
    QCheckBox *chkAtivo;
    TDateEditPlus *depDtIni;
    MaskEdit *medCdProdIni;
    QComboBox *cmbOrdem;
    // The value a new filter starts with; the tests set another one to see whether a load has
    // replaced it.
    QString brandList = u"T"_qs;
    QStringList calls;
    bool refuse = false;
};

// True when the widgets stand in one layout in this order.
bool inPanelOrder(std::initializer_list<QWidget *> widgets)
{
    // Takes the layout from the parent of the first widget, so the list must not be empty and that
    // parent must have a layout.
    const QLayout *panel = (*widgets.begin())->parentWidget()->layout();
    // indexOf gives -1 for a widget that is not in the layout, so starting at -1 makes a missing
    // first widget fail too. Positions 0, 1, 4 pass, since gaps are allowed; 0, 2, 1 fails at the
    // third.
    int last = -1;
    for (QWidget *w : widgets) {
        const int at = panel->indexOf(w);
        if (at <= last)
            return false;
        last = at;
    }
    return true;
}

class TestRoutine : public TfrmRotiGeral
{
public:
    // Counts the presses and then lets the base do its work, so a test can tell a confirmation
    // from a dialog that closed some other way.
    void sbtConfirmaClick() override
    {
        ++confirmations;
        TfrmRotiGeral::sbtConfirmaClick();
    }
    int confirmations = 0;
};

} // namespace

// The two dialog bases: confirmation and closing through the prompter, the handlers' order, and
// the filter options saved and loaded as name=value entries.
class TestBaseDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filterComponents();
    void filterConfirmAndClose();
    void filterRefusedConfirmStaysOpen();
    void filterHiddenByRunnerStillCloses();
    void filterOptionsSaveAndLoad();
    void filterLoadWithNothingSaved();
    void routineDialog();
    void keysOfTheDialogs_data();
    void keysOfTheDialogs();
    void opensAtLeastAtItsSizeHint();
    void f1ShowsTheHelpOfTheContext();
    void helpPagesShipForEveryScreen_data();
    void helpPagesShipForEveryScreen();

private:
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
};

void TestBaseDialogs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // These names decide which store a default QSettings opens, so they must be set before init
    // clears it; the clearing then touches this test's own settings.
    QCoreApplication::setOrganizationName(u"krd-tests"_qs);
    QCoreApplication::setApplicationName(u"tst_basedialogs"_qs);
}

void TestBaseDialogs::init()
{
    prompts = new ScriptedPrompter;
    scope = new ScopedPrompter(*prompts);
    // Options left by a run that stopped halfway would otherwise be found by the test that expects
    // none.
    QSettings().clear();
}

void TestBaseDialogs::cleanup()
{
    QSettings().clear();
    // The scope goes before the prompter it refers to.
    delete scope;
    delete prompts;
}

void TestBaseDialogs::filterComponents()
{
    TestFilter filter;
    filter.initialize();
    // The second call must do nothing: FormCreate is recorded once.
    filter.initialize();
    QCOMPARE(filter.calls, QStringList{u"FormCreate"_qs});
    QVERIFY(filter.isAncestorOf(filter.grbFiltroPadrao));
    QCOMPARE(filter.grbFiltroPadrao->objectName(), u"grbFiltroPadrao"_qs);
    for (QToolButton *b :
         {filter.sbtConfirma, filter.sbtCancela, filter.btfSaveOpc, filter.btfLoadOpc})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QCOMPARE(filter.lblCodigo->text(), u"KRD00902"_qs);
    QCOMPARE(filter.settingsGroup(), u"Filtros/frmFilTeste"_qs);
    // One panel, top to bottom: confirm, cancel, the option commands, the screen code.
    QVERIFY(inPanelOrder({filter.sbtConfirma, filter.sbtCancela, filter.btfSaveOpc,
                          filter.btfLoadOpc, filter.lblCodigo}));
}

void TestBaseDialogs::filterConfirmAndClose()
{
    TestFilter filter;
    filter.initialize();
    prompts->queueModal([&](QDialog *dialog) {
        filter.medCdProdIni->setFocus();
        QTest::keyClicks(filter.medCdProdIni, u"1"_qs);
        static_cast<TestFilter *>(dialog)->sbtConfirma->click();
        return dialog->result();
    });
    QCOMPARE(prompter().runModal(&filter), int(QDialog::Accepted));
    // FormCreate comes from initialize and not from the showing. Confirming runs the button's
    // handler first and FormClose after it.
    QCOMPARE(filter.calls, (QStringList{u"FormCreate"_qs, u"FormActivate"_qs,
                                        u"sbtConfirmaClick"_qs, u"FormClose"_qs}));
    // Every showing activates again.
    filter.calls.clear();
    prompts->queueModal([](QDialog *dialog) {
        static_cast<TestFilter *>(dialog)->sbtCancela->click();
        return dialog->result();
    });
    QCOMPARE(prompter().runModal(&filter), int(QDialog::Rejected));
    // Cancelling closes without the confirm handler, and FormCreate is not repeated for the second
    // showing.
    QCOMPARE(filter.calls, (QStringList{u"FormActivate"_qs, u"FormClose"_qs}));
}

void TestBaseDialogs::filterRefusedConfirmStaysOpen()
{
    TestFilter filter;
    filter.refuse = true;
    bool visibleAfter = false;
    prompts->queueModal([&](QDialog *dialog) {
        // The first press is refused: the error is shown, the abort ends inside the click, and the
        // dialog stays visible. With refuse off, the second press closes it.
        filter.sbtConfirma->click();
        visibleAfter = dialog->isVisible();
        filter.refuse = false;
        filter.sbtConfirma->click();
        return dialog->result();
    });
    QCOMPARE(prompter().runModal(&filter), int(QDialog::Accepted));
    QVERIFY(visibleAfter);
    QCOMPARE(prompts->errors(), QStringList{u"Marca deve ser informada."_qs});
    // The refused attempt must not have gone through the closing handler, so it counts once.
    QCOMPARE(filter.calls.count(u"FormClose"_qs), 1);
}

void TestBaseDialogs::filterHiddenByRunnerStillCloses()
{
    TestFilter filter;
    prompter().runModal(&filter); // nothing queued: dismissed at once
    // The dialog was never on screen, so there is no FormActivate, yet it is closed as usual.
    // FormCreate is absent because initialize was not called and the showing that would matter did
    // not happen.
    QCOMPARE(filter.calls, QStringList{u"FormClose"_qs});
    filter.calls.clear();
    // Here the dialog was shown and then only hidden by the prompter, and FormClose must still
    // follow.
    prompts->queueModal([](QDialog *) { return int(QDialog::Rejected); }); // hidden, no done()
    prompter().runModal(&filter);
    QCOMPARE(filter.calls, (QStringList{u"FormActivate"_qs, u"FormClose"_qs}));
    // The hidden dialog's confirmation still works (a refresh presses it).
    filter.calls.clear();
    filter.sbtConfirma->click();
    QCOMPARE(filter.calls.first(), u"sbtConfirmaClick"_qs);
}

void TestBaseDialogs::filterOptionsSaveAndLoad()
{
    TestFilter filter;
    // Each control gets a value other than its starting one; after the save they are all set back,
    // so a value found after the load can only have come from the settings.
    filter.rbtLista->setChecked(true);
    filter.chkAtivo->setChecked(true);
    filter.depDtIni->SetDate(wire::toDays(QDate(2004, 3, 1)));
    filter.medCdProdIni->setText(u"1.01"_qs);
    filter.cmbOrdem->setCurrentIndex(1);
    // A list of codes is stored as one text, and the comma in it must come back unchanged.
    filter.brandList = u"00003,00010"_qs;
    filter.btfSaveOpc->click();
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Information).size(), 1);

    // Checking this one unchecks rbtLista, so the load has to switch the pair back.
    filter.rbtTodos->setChecked(true);
    filter.chkAtivo->setChecked(false);
    filter.depDtIni->clear();
    filter.medCdProdIni->clear();
    filter.cmbOrdem->setCurrentIndex(0);
    filter.brandList = u"T"_qs;
    filter.btfLoadOpc->click();
    QVERIFY(filter.rbtLista->isChecked());
    QVERIFY(!filter.rbtTodos->isChecked());
    QVERIFY(filter.chkAtivo->isChecked());
    QCOMPARE(filter.depDtIni->GetDate(), wire::toDays(QDate(2004, 3, 1)));
    // The text is saved as far as it was typed; an incomplete code must come back as it was,
    // without filling.
    QCOMPARE(filter.medCdProdIni->text(), u"1.01"_qs);
    QCOMPARE(filter.cmbOrdem->currentIndex(), 1);
    QCOMPARE(filter.brandList, u"00003,00010"_qs);
    QVERIFY(prompts->errors().isEmpty());

    // Stored as name=value entries under the screen's name.
    QSettings settings;
    // Reads the store directly, so a change of the key layout fails here even when saving and
    // loading still agree with each other.
    QCOMPARE(settings.value(u"Filtros/frmFilTeste/Opcoes/stMarca"_qs).toString(),
             u"00003,00010"_qs);
    // Another screen's options are its own.
    TestFilter another;
    another.setObjectName(u"frmOutroFiltro"_qs);
    // This filter has the same controls but another name, so its group is empty and its list stays
    // at the starting value.
    another.btfLoadOpc->click();
    QCOMPARE(another.brandList, u"T"_qs);
}

void TestBaseDialogs::filterLoadWithNothingSaved()
{
    TestFilter filter;
    // Not the starting value, so a load that overwrote or reset the list would show.
    filter.brandList = u"00003"_qs;
    filter.btfLoadOpc->click();
    // Told, and the screen's own loading after the base's did not run.
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Information),
             QStringList{u"Não há opções salvas para este filtro."_qs});
    QCOMPARE(filter.brandList, u"00003"_qs);
}

void TestBaseDialogs::routineDialog()
{
    // On the heap because a routine dialog releases itself after closing. QPointer becomes null
    // when that happens, which the last check waits for.
    QPointer<TestRoutine> routine = new TestRoutine;
    routine->initialize();
    QVERIFY(routine->isAncestorOf(routine->grbDadosRel));
    QCOMPARE(routine->grbDadosRel->objectName(), u"grbDadosRel"_qs);
    QCOMPARE(routine->sbtConfirma->focusPolicy(), Qt::NoFocus);
    QVERIFY(inPanelOrder({routine->sbtConfirma, routine->sbtFechar, routine->lblCodigo}));
    routine->msgPadrao.add(u"Cad_Auto"_qs,
                           u"O cadastramento automático foi realizado com sucesso."_qs);
    prompts->queueModal([](QDialog *dialog) {
        static_cast<TestRoutine *>(dialog)->sbtConfirma->click();
        return dialog->result();
    });
    QCOMPARE(prompter().runModal(routine), int(QDialog::Accepted));
    // The object still exists here: its release waits for the event loop, so the counter can be
    // read after runModal has returned.
    QCOMPARE(routine->confirmations, 1);
    // A closed routine dialog is released once the event loop runs again.
    QTRY_VERIFY(routine.isNull());
}

void TestBaseDialogs::keysOfTheDialogs_data()
{
    QTest::addColumn<int>("key");
    // Says which widget has the focus, since the same Enter key must confirm from a single-line
    // field and write a line break in a multi-line text.
    QTest::addColumn<bool>("inMultiLine");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("confirmations");
    QTest::newRow("Enter confirms") << int(Qt::Key_Return) << false << int(QDialog::Accepted) << 1;
    QTest::newRow("keypad Enter confirms")
        << int(Qt::Key_Enter) << false << int(QDialog::Accepted) << 1;
    // The dialog stays open and nobody sets a result, so it reads as Rejected with no
    // confirmation.
    QTest::newRow("Enter in a multi-line text is a new line")
        << int(Qt::Key_Return) << true << int(QDialog::Rejected) << 0;
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false << int(QDialog::Rejected) << 0;
}

void TestBaseDialogs::keysOfTheDialogs()
{
    QFETCH(int, key);
    QFETCH(bool, inMultiLine);
    QFETCH(int, result);
    QFETCH(int, confirmations);
    // Created with new because closing a routine dialog schedules its release, which must not
    // happen to a local variable.
    auto *routine = new TestRoutine;
    auto *field = new MaskEdit(routine->grbDadosRel);
    auto *notes = new QPlainTextEdit(routine->grbDadosRel);
    auto *layout = new QVBoxLayout(routine->grbDadosRel);
    layout->addWidget(field);
    layout->addWidget(notes);
    routine->initialize();
    bool stillOpen = false;
    prompts->queueModal([&](QDialog *dialog) {
        // The cast gives both branches one type; a QPlainTextEdit pointer and a MaskEdit pointer
        // have no common type by themselves.
        QWidget *focus = inMultiLine ? static_cast<QWidget *>(notes) : field;
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key(key));
        stillOpen = dialog->isVisible();
        return dialog->result();
    });
    QCOMPARE(prompter().runModal(routine), result);
    QCOMPARE(routine->confirmations, confirmations);
    // The multi-line row is the one case where the key leaves the dialog on screen; Enter and
    // Escape have closed it in the others.
    QCOMPARE(stillOpen, inMultiLine);
    if (inMultiLine)
        QCOMPARE(notes->toPlainText(), u"\n"_qs);
    // The event loop has not run since the closing, so the object is still there; deleting it also
    // drops its scheduled release.
    delete routine;
}

void TestBaseDialogs::opensAtLeastAtItsSizeHint()
{
    TestFilter filter;
    filter.resize(50, 40); // as a dialog opened below its hint would
    QSize shown;
    prompts->queueModal([&](QDialog *dialog) {
        // The size is taken while the dialog is shown, as the correction belongs to the showing
        // and not to the resize before it.
        shown = dialog->size();
        return int(QDialog::Rejected);
    });
    prompter().runModal(&filter);
    // A hint larger than the screen cannot be met, so the demand stops at the available area.
    const QSize hint = filter.sizeHint().boundedTo(filter.screen()->availableSize());
    QVERIFY2(shown.width() >= hint.width() && shown.height() >= hint.height(),
             qPrintable(u"%1x%2 < %3x%4"_qs.arg(shown.width())
                            .arg(shown.height())
                            .arg(hint.width())
                            .arg(hint.height())));
}

void TestBaseDialogs::f1ShowsTheHelpOfTheContext()
{
    QTemporaryDir pages;
    // The help window looks for a page named after the context number, here 12500902.html in the
    // folder set below.
    QFile page(pages.filePath(u"12500902.html"_qs));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Filtro</title></head><body><h2>Filtro</h2></body></html>");
    page.close();
    HelpWindow::instance().setFolder(pages.path());

    TestFilter filter;
    filter.setHelpContext(12500902);
    bool aboveTheDialog = false;
    prompts->queueModal([&](QDialog *) {
        filter.medCdProdIni->setFocus();
        // The key goes to a field inside the dialog, while the context is set on the dialog
        // itself, so F1 has to find it from the field.
        QTest::keyClick(filter.medCdProdIni, Qt::Key_F1);
        // The help is the dialog's: in front of it and within reach while it runs.
        HelpWindow &shown = HelpWindow::instance();
        // A window that is not a child of the running modal dialog could be blocked by it, hence
        // the checks on the parent and on activation.
        aboveTheDialog = shown.isVisible() && shown.parentWidget() == &filter &&
                         QTest::qWaitForWindowActive(&shown);
        return int(QDialog::Rejected);
    });
    prompter().runModal(&filter);
    HelpWindow &help = HelpWindow::instance();
    QVERIFY(aboveTheDialog);
    QVERIFY(help.isVisible());
    QCOMPARE(help.context(), 12500902);
    QVERIFY(help.browser()->toPlainText().contains(u"Filtro"_qs));

    // A context without a page says so in the window: no file error.
    filter.setHelpContext(12500999);
    prompts->queueModal([&](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_F1);
        return int(QDialog::Rejected);
    });
    prompter().runModal(&filter);
    QCOMPARE(help.context(), 12500999);
    QVERIFY(help.browser()->toPlainText().contains(u"Não há página de ajuda"_qs));
    QVERIFY(prompts->errors().isEmpty());
    help.close();
}

void TestBaseDialogs::helpPagesShipForEveryScreen_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("title");
    // The last five digits of a context are those of the screen code: 12500900 belongs to
    // KRD00900.
    QTest::newRow("maintenance") << 12500900 << u"Teste de Produto (KRD00900)"_qs;
    QTest::newRow("report") << 12500901 << u"Relatório de Teste de Produto (KRD00901)"_qs;
    QTest::newRow("filter") << 12500902 << u"Filtro para Teste de Produto (KRD00902)"_qs;
    QTest::newRow("automatic registration")
        << 12500904 << u"Cadastramento Automático (KRD00904)"_qs;
}

void TestBaseDialogs::helpPagesShipForEveryScreen()
{
    QFETCH(int, context);
    QFETCH(QString, title);
    // The pages beside the programs, where the host's help window looks by default.
    HelpWindow &help = HelpWindow::instance();
    // The help window is one shared instance, and the F1 test has pointed it at a temporary
    // folder, so the folder is set again here.
    help.setFolder(QDir(QCoreApplication::applicationDirPath()).filePath(u"help"_qs));
    help.showContext(context);
    // The title comes from the page's own HTML, so a missing page or one stored under the wrong
    // number fails the row.
    QCOMPARE(help.browser()->documentTitle(), title);
    help.close();
}

QTEST_MAIN(TestBaseDialogs)
#include "tst_basedialogs.moc"
