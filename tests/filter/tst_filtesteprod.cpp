// The test filter dialog driven as a user drives it, against a real application server: its
// checks in order with their focus, the arguments of GetTesteProd as they leave the screen, the
// rows that come back, the saved filter, the pickers and the options.

#include "../support/moduleenvironment.h"
#include "data/clientdataset.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h" // before btnpesquisa.h, which needs it whole
#include "host/pickers/btnpesquisa.h"
#include "host/pickers/markedlistdialog.h"
#include "host/pickers/markedlistmodel.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/maskedit.h"
#include "wire/datetime.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>

using testsupport::ModuleEnvironment;
using Kind = host::ScriptedPrompter::Kind;

namespace {

// How a list criterion is set in a case.
enum ListMode
{
    All,         // "Todos"/"Todas"
    ListOnly,    // "Lista", nothing picked
    ListPicked,  // "Lista" and the keys marked in the picker
    PickedAll,   // keys picked, then back to all values
    ListNothing, // "Lista", picker confirmed with nothing marked
};

// Gives a date in the day-number form that GetTesteProd receives and the date fields return from
// GetDate(), so the cases can state their dates as year, month and day.
double days(int y, int m, int d)
{
    return wire::toDays(QDate(y, m, d));
}

} // namespace

// The data tables keep ListMode in columns, and QTest::addColumn and QFETCH need a registered meta
// type for that. The macro specialises a global Qt template, so it has to stand outside the
// unnamed namespace.
Q_DECLARE_METATYPE(ListMode)

class TestFilTesteProd : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. init() and cleanup() run around every test, and for a test
    // with a _data slot around every row of its table, so no row sees the screen that another row
    // left behind.
    void initTestCase();
    void init();
    void cleanup();

    void layoutFitsTheDisplays();
    void enterConfirmsTheTypedCode();

    void firstShowing();
    // Qt Test pairs a slot with its table by name: checksInOrder runs once for each row that
    // checksInOrder_data adds. Renaming one without the other breaks the pair.
    void checksInOrder_data();
    void checksInOrder();
    void argumentsAndRows_data();
    void argumentsAndRows();
    void lastConfirmedFilterComesBack();
    void hiddenConfirmationRerunsTheLastFilter();
    void failedCallKeepsTheDialogAndTheList();
    void commandsFollowTheFilteredList();
    void pickersOpenWithF9_data();
    void pickersOpenWithF9();
    void typedProductIsCheckedOnConfirmation();
    void productIsCheckedOnLeavingTheField();
    void productSearchFillsCodeAndName();
    void dateFieldsShowTheWeekday();
    void optionsSavedAndLoaded();

private:
    using Drive = std::function<void(TfrmFilTesteProd &)>;
    // Opens the filter (CriaFilTesteProd) and drives it; a dialog still open afterwards is
    // cancelled, as a user leaving it would.
    void runFilter(const Drive &drive);
    // Clicks the real button and returns nothing: whether the filter was accepted shows in the
    // dialog's visibility and result and in the errors the prompter recorded.
    void confirm(TfrmFilTesteProd &dialog) { dialog.sbtConfirma->click(); }
    // Answers the next picker: marks the keys and confirms (nothing marked still confirms).
    void queuePicker(const QStringList &keys);
    void setList(TfrmFilTesteProd &dialog, bool numbers, ListMode mode, const QStringList &keys);
    QCborArray lastArgs();

    // Shared by all tests of the run. What a test changes in it, such as calls being cut, stays in
    // force until it is undone.
    ModuleEnvironment m_env;
    // Window title of the last dialog answered through queuePicker. It is written when the dialog
    // opens, not when the answer is queued.
    QString m_pickerTitle;
};

// Starts the environment the tests share. When it cannot start, skipping here skips every test of
// the class and gives the reason, instead of letting each one fail by itself.
void TestFilTesteProd::initTestCase()
{
    if (!m_env.start())
        QSKIP(qPrintable(m_env.skipReason()));
}

// Opening the screen already confirms the filter once, which calls GetTesteProd. The prompter and
// the proxy are therefore cleared after the opening; cleared before it, that first call would be
// counted in tests that expect no call or an exact number of them.
void TestFilTesteProd::init()
{
    QVERIFY(m_env.openScreen());
    m_env.prompter().clear();
    m_env.proxy().clear();
}

void TestFilTesteProd::cleanup()
{
    m_env.closeScreen();
    m_env.prompter().clear();
}

// The checks in a drive stand in a lambda, so a failing QCOMPARE there leaves only the lambda: the
// test is marked as failed but goes on after runFilter. What later lines depend on is best copied
// to a local and checked outside.
void TestFilTesteProd::runFilter(const Drive &drive)
{
    // The answer has to be queued before the dialog opens, because CriaFilTesteProd shows it
    // modally and the drive runs while that call is still in progress.
    m_env.prompter().queueModal(testsupport::drives<TfrmFilTesteProd>(drive));
    QVERIFY(host::guarded([] { Cli_krd00902::CriaFilTesteProd(); }));
}

// Only queues the answer; the picker itself is opened by a later click or key. Each call answers
// one dialog, so it has to come before every opening.
void TestFilTesteProd::queuePicker(const QStringList &keys)
{
    // The keys are captured by value, since the handler runs after queuePicker has returned and
    // its parameter may be gone by then.
    m_env.prompter().queueModal([this, keys](QDialog *dialog) {
        m_pickerTitle = dialog->windowTitle();
        // A dialog of another kind is rejected with nothing marked. Its title is already noted by
        // then, so a check of the title can still tell which dialog came up.
        auto *picker = qobject_cast<host::MarkedListDialog *>(dialog);
        if (!picker)
            return int(QDialog::Rejected);
        // Going through a set drops duplicates and the order of the keys. The order in the
        // resulting list, such as "00001,00006", therefore does not come from the order in which a
        // case names them.
        picker->model()->markKeys(QSet<QString>(keys.cbegin(), keys.cend()));
        picker->confirmButton()->click();
        // The click has already closed the picker through its own confirmation, so its own result
        // is passed on as the answer rather than a fixed Accepted.
        return picker->result();
    });
}

// Works for both list criteria; numbers chooses between the number and the brand controls. With
// All nothing is touched, so the criterion stays as the dialog showed it, which is all values only
// if the last confirmed filter had it so.
void TestFilTesteProd::setList(TfrmFilTesteProd &dialog, bool numbers, ListMode mode,
                               const QStringList &keys)
{
    QRadioButton *all = numbers ? dialog.rbtTNumeros : dialog.rbtTMarcas;
    QRadioButton *list = numbers ? dialog.rbtLNumeros : dialog.rbtLMarcas;
    QToolButton *search = numbers ? dialog.sbtLNumero : dialog.sbtLMarca;
    if (mode == All)
        return;
    // The list option has to be chosen first: the search button is disabled while all values are
    // selected, and click() on a disabled button does nothing.
    list->click();
    if (mode == ListPicked || mode == PickedAll || mode == ListNothing) {
        // Queued before the search button is clicked, because that click opens the picker and
        // returns only after it has been answered.
        queuePicker(mode == ListNothing ? QStringList() : keys);
        search->click();
    }
    // Switches back after the keys were taken over, so the case shows that an abandoned selection
    // is no longer sent.
    if (mode == PickedAll)
        all->click();
}

// Arguments of the latest GetTesteProd since the proxy was last cleared, or an empty array if
// there was none. Their order is: first product, last product, brands, numbers, initial date,
// final date, approval.
QCborArray TestFilTesteProd::lastArgs()
{
    const auto calls = m_env.proxy().calls(QStringLiteral("GetTesteProd"));
    return calls.isEmpty() ? QCborArray() : calls.last().args;
}

void TestFilTesteProd::firstShowing()
{
    // init() confirmed the first showing at once: every test, approved ones only.
    const QCborArray expected{"0", "ZZZZZZZZZZ", "", "", 0.0, 99999.0, "S"};
    // init() has cleared the call made by its own opening, so the screen is opened afresh.
    // Clearing the proxy in between makes sure that the arguments compared next come from this
    // opening.
    m_env.closeScreen();
    m_env.proxy().clear();
    QVERIFY(m_env.openScreen());
    QCOMPARE(lastArgs(), expected);

    runFilter([&](TfrmFilTesteProd &d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Filtro para Teste de Produto"));
        QCOMPARE(d.screenCode(), QStringLiteral("KRD00902"));
        QCOMPARE(d.helpContext(), 12500902);
        QVERIFY(d.rbtTNumeros->isChecked());
        QVERIFY(d.rbtTMarcas->isChecked());
        QVERIFY(d.rbtAprov->isChecked());
        QVERIFY(!d.sbtLNumero->isEnabled());
        QVERIFY(!d.sbtLMarca->isEnabled());
        QVERIFY(d.depDtIni->isEmpty() && d.depDtFim->isEmpty());
        QVERIFY(d.medCdProdIni->text().isEmpty() && d.medCdProdFim->text().isEmpty());
        // On the screen "T" stands for all values, while the call above went out with an empty
        // list for the same choice.
        QCOMPARE(d.stNumero, QStringLiteral("T"));
        QCOMPARE(d.stMarca, QStringLiteral("T"));
        QCOMPARE(d.medCdProdIni->editMask(), host::DBPict(0));
        QCOMPARE(d.sbtLNumero->toolTip(), QStringLiteral("Pesquisar"));
        QCOMPARE(d.sbtLNumero->focusPolicy(), Qt::NoFocus);
        // The weekday and product name fields only display what belongs to the field beside them,
        // so they take no input.
        QVERIFY(!d.edtDtIni->isEnabled() && !d.edtNmProdIni->isEnabled());
    });
}

// Rows with more than one fault fix the order of the checks: dates first, then the brand list, the
// number list and the products. The texts are compared exactly, so a changed message has to be
// changed here too.
void TestFilTesteProd::checksInOrder_data()
{
    QTest::addColumn<QString>("dtIni");
    QTest::addColumn<QString>("dtFim");
    QTest::addColumn<ListMode>("numeros");
    QTest::addColumn<ListMode>("marcas");
    QTest::addColumn<QString>("prodIni");
    QTest::addColumn<QString>("prodFim");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus"); // "" : the focus does not move

    // The two spaces before "deve" are part of the message the dialog shows; with only one the
    // comparison fails.
    const QString dtFimEmp = QStringLiteral("Data de teste final  deve ser informada.");
    QTest::newRow("final date missing") << "10/03/2025"
                                        << "" << All << All << ""
                                        << "" << dtFimEmp << "depDtFim";
    QTest::newRow("initial date missing") << ""
                                          << "10/03/2025" << All << All << ""
                                          << ""
                                          << "Data de teste inicial deve ser informada."
                                          << "depDtIni";
    QTest::newRow("final before initial")
        << "10/03/2025"
        << "09/03/2025" << All << All << ""
        << ""
        << "Data de teste inicial  deve ser menor ou igual a data de teste final."
        << "depDtIni";
    // February has no 31st, and the final date is missing as well. The invalid date is the one
    // reported, so validity is checked before completeness.
    QTest::newRow("invalid initial date") << "31/02/2025"
                                          << "" << All << All << ""
                                          << ""
                                          << "'31/02/2025' não é uma data válida."
                                          << "depDtIni";
    QTest::newRow("invalid final date") << "01/02/2025"
                                        << "30/02/2025" << All << All << ""
                                        << ""
                                        << "'30/02/2025' não é uma data válida."
                                        << "depDtFim";
    // Three criteria are at fault here, the missing final date and both lists. Only the date is
    // reported.
    QTest::newRow("dates before lists") << "10/03/2025"
                                        << "" << ListOnly << ListNothing << ""
                                        << "" << dtFimEmp << "depDtFim";
    // The focus column is empty because a refused list leaves the focus where it was, unlike a
    // refused date or product, which takes the focus into its field.
    QTest::newRow("number list empty") << ""
                                       << "" << ListOnly << All << ""
                                       << ""
                                       << "Número deve ser informado."
                                       << "";
    // The brand side uses ListNothing on purpose: "Lista" chosen right after "Todas" with no
    // picker opened is accepted for brands, as a row of argumentsAndRows shows, and would not
    // bring up the brand message.
    QTest::newRow("brand list before number list") << ""
                                                   << "" << ListOnly << ListNothing << ""
                                                   << ""
                                                   << "Marca deve ser informada."
                                                   << "";
    QTest::newRow("lists before products") << ""
                                           << "" << ListOnly << All << ""
                                           << "1.01"
                                           << "Número deve ser informado."
                                           << "";
    QTest::newRow("only final product") << ""
                                        << "" << All << All << ""
                                        << "1.01"
                                        << "Produto inicial deve ser informado."
                                        << "medCdProdIni";
    QTest::newRow("only initial product") << ""
                                          << "" << All << All << "1.01.001"
                                          << ""
                                          << "Produto final deve ser informado."
                                          << "medCdProdFim";
    // Codes are compared as text: "2.01.001" sorts after "1.01.001", so the range is refused and
    // the focus goes to the initial code.
    QTest::newRow("initial after final")
        << ""
        << "" << All << All << "2.01.001"
        << "1.01.001"
        << "Produto inicial deve ser menor ou igual ao produto final."
        << "medCdProdIni";
    // The comparison uses the codes as typed. "1.01" is the beginning of "1.01.001" and sorts
    // before it, so the range is refused. Had the final code been filled up to "1.01ZZZZZZ" first,
    // 'Z' would sort after '.' and the range would pass.
    QTest::newRow("a prefix sorts first") << ""
                                          << "" << All << All << "1.01.001"
                                          << "1.01"
                                          << "Produto inicial deve ser menor ou igual ao produto "
                                             "final."
                                          << "medCdProdIni";
}

// Fills in one faulty filter, confirms it and checks four things: the single message, the dialog
// still open, the place of the focus, and that neither the saved filter nor the server was
// touched.
void TestFilTesteProd::checksInOrder()
{
    QFETCH(QString, dtIni);
    QFETCH(QString, dtFim);
    QFETCH(ListMode, numeros);
    QFETCH(ListMode, marcas);
    QFETCH(QString, prodIni);
    QFETCH(QString, prodFim);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    TFILTRO before;
    QStringList errors;
    QString focused;
    QString focusBefore;
    int cursor = 0;
    bool stayedOpen = false;
    runFilter([&](TfrmFilTesteProd &d) {
        // Copied before anything is changed, to compare with the saved filter after the refusal.
        before = d.Filtro;
        d.depDtIni->setText(dtIni);
        d.depDtFim->setText(dtFim);
        setList(d, true, numeros, {});
        setList(d, false, marcas, {});
        d.medCdProdIni->setText(prodIni);
        d.medCdProdFim->setText(prodFim);
        // Gives the focus a known place that no check moves it to, so a row with an empty focus
        // column can tell that it stayed there.
        d.rbtAAprov->setFocus();
        // Lets pending focus events arrive before the place of the focus is noted.
        QApplication::processEvents();
        focusBefore =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // Drops whatever filling in the fields may have recorded, so that only messages of the
        // confirmation itself are compared.
        m_env.prompter().clear();
        confirm(d);
        errors = m_env.prompter().errors();
        // Has to be read inside the drive, since a dialog still open when the drive ends is
        // cancelled.
        stayedOpen = d.isVisible();
        focused =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        // A refused masked edit takes typing at once: the cursor on its first place.
        if (auto *edit = qobject_cast<host::MaskEdit *>(QApplication::focusWidget()))
            cursor = edit->cursorPosition();
        // Nothing was kept: the saved filter is the one from before.
        QCOMPARE(d.Filtro.dtIni, before.dtIni);
        QCOMPARE(d.Filtro.Produto.stProdFim, before.Produto.stProdFim);
        QCOMPARE(d.Filtro.Numero.boLista, before.Numero.boLista);
    });
    // Compares the whole list and not just its first entry: exactly one message may appear, so the
    // first failed check has to end the confirmation.
    QCOMPARE(errors, QStringList{message});
    QVERIFY(stayedOpen);
    QCOMPARE(focused, focus.isEmpty() ? focusBefore : focus);
    // The cursor is read only when the focus is in a masked edit. In the other rows it keeps its
    // initial 0 and this line has no effect.
    QCOMPARE(cursor, 0);
    QVERIFY(m_env.proxy().calls(QStringLiteral("GetTesteProd")).isEmpty());
}

void TestFilTesteProd::argumentsAndRows_data()
{
    QTest::addColumn<QString>("dtIni");
    QTest::addColumn<QString>("dtFim");
    QTest::addColumn<QString>("aprov"); // radio: "S" Aprovados, "N" Não Aprovados, "" Ambos
    QTest::addColumn<ListMode>("marcas");
    QTest::addColumn<QStringList>("marcasPicked");
    QTest::addColumn<ListMode>("numeros");
    QTest::addColumn<QStringList>("numerosPicked");
    QTest::addColumn<QString>("prodIni");
    QTest::addColumn<QString>("prodFim");
    // The seven arguments in the order lastArgs gives them. Empty fields become open limits:
    // products from "0" to ten Zs, dates from 0.0 to 99999.0.
    QTest::addColumn<QCborArray>("expected");

    const QStringList none;
    QTest::newRow("defaults") << ""
                              << ""
                              << "S" << All << none << All << none << ""
                              << "" << QCborArray{"0", "ZZZZZZZZZZ", "", "", 0.0, 99999.0, "S"};
    QTest::newRow("date range") << "01/03/2025"
                                << "30/06/2025"
                                << "S" << All << none << All << none << ""
                                << "" << QCborArray{"0", "ZZZZZZZZZZ",     "",
                                                    "",  days(2025, 3, 1), days(2025, 6, 30),
                                                    "S"};
    // Equal dates are a valid range, the boundary next to the refused "final before initial" case
    // of checksInOrder.
    QTest::newRow("one day") << "10/03/2025"
                             << "10/03/2025"
                             << "" << All << none << All << none << ""
                             << "" << QCborArray{"0", "ZZZZZZZZZZ",      "",
                                                 "",  days(2025, 3, 10), days(2025, 3, 10),
                                                 ""};
    QTest::newRow("not approved") << ""
                                  << ""
                                  << "N" << All << none << All << none << ""
                                  << "" << QCborArray{"0", "ZZZZZZZZZZ", "", "", 0.0, 99999.0, "N"};
    QTest::newRow("both") << ""
                          << ""
                          << "" << All << none << All << none << ""
                          << "" << QCborArray{"0", "ZZZZZZZZZZ", "", "", 0.0, 99999.0, ""};
    // The final code is filled up with Z to ten characters: "1.02" has four, so six are added. A
    // code such as "1.02.001" sorts below "1.02ZZZZZZ", which brings the products under that level
    // into the range. The initial code goes out as typed.
    QTest::newRow("tree levels") << ""
                                 << ""
                                 << "" << All << none << All << none << "1.01"
                                 << "1.02"
                                 << QCborArray{"1.01", "1.02ZZZZZZ", "", "", 0.0, 99999.0, ""};
    // A code of eight characters gets only two Zs, "2.01.002ZZ", so it still reaches ten in all.
    QTest::newRow("whole codes") << ""
                                 << ""
                                 << "" << All << none << All << none << "1.01.001"
                                 << "2.01.002"
                                 << QCborArray{"1.01.001", "2.01.002ZZ", "", "", 0.0, 99999.0, ""};
    // Picked keys travel in one argument, joined by commas without spaces and with their leading
    // zeros.
    QTest::newRow("brands picked")
        << ""
        << ""
        << "" << ListPicked << QStringList{"00001", "00006"} << All << none << ""
        << "" << QCborArray{"0", "ZZZZZZZZZZ", "00001,00006", "", 0.0, 99999.0, ""};
    QTest::newRow("brand Lista right after Todas")
        << ""
        << ""
        << "" << ListOnly << none << All << none << ""
        << "" << QCborArray{"0", "ZZZZZZZZZZ", "T", "", 0.0, 99999.0, ""};
    QTest::newRow("brands picked, then Todas")
        << ""
        << ""
        << "" << PickedAll << QStringList{"00001"} << All << none << ""
        << "" << QCborArray{"0", "ZZZZZZZZZZ", "", "", 0.0, 99999.0, ""};
    QTest::newRow("numbers picked")
        << ""
        << ""
        << "" << All << none << ListPicked << QStringList{"0000000001", "0000000004"} << ""
        << "" << QCborArray{"0", "ZZZZZZZZZZ", "", "0000000001,0000000004", 0.0, 99999.0, ""};
    QTest::newRow("numbers picked, then Todos")
        << ""
        << ""
        << "" << All << none << PickedAll << QStringList{"0000000001"} << ""
        << "" << QCborArray{"0", "ZZZZZZZZZZ", "", "", 0.0, 99999.0, ""};
}

// Checks a confirmed filter from both sides: first the arguments that left the screen, then the
// rows that came back, held against those same arguments.
void TestFilTesteProd::argumentsAndRows()
{
    QFETCH(QString, dtIni);
    QFETCH(QString, dtFim);
    QFETCH(QString, aprov);
    QFETCH(ListMode, marcas);
    QFETCH(QStringList, marcasPicked);
    QFETCH(ListMode, numeros);
    QFETCH(QStringList, numerosPicked);
    QFETCH(QString, prodIni);
    QFETCH(QString, prodFim);
    QFETCH(QCborArray, expected);

    bool closed = false;
    runFilter([&](TfrmFilTesteProd &d) {
        d.depDtIni->setText(dtIni);
        d.depDtFim->setText(dtFim);
        (aprov == u"S" ? d.rbtAprov : aprov == u"N" ? d.rbtNAprov : d.rbtAAprov)->click();
        setList(d, false, marcas, marcasPicked);
        setList(d, true, numeros, numerosPicked);
        d.medCdProdIni->setText(prodIni);
        d.medCdProdFim->setText(prodFim);
        confirm(d);
        // An accepted dialog is both hidden and has the result Accepted; visibility alone would
        // not tell it from a cancelled one.
        closed = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QVERIFY(closed);
    QCOMPARE(lastArgs(), expected);
    // The busy state entered around the call has to be left again, or the application would go on
    // showing itself as working.
    QCOMPARE(host::busyDepth(), 0);

    // The rows that came back are the whole list, and they meet the criteria sent.
    data::ClientDataSet &list = *Cli_krd00900::frmTesteProd->cdsTesteProd;
    const QString first = expected.at(0).toString();
    const QString last = expected.at(1).toString();
    const double from = expected.at(4).toDouble();
    const double to = expected.at(5).toDouble();
    QSet<QString> numbers;
    for (list.first(); !list.eof(); list.next()) {
        const QString code = list.fieldByName(u"CDARVPROD").asString();
        // The limits are applied as text here too, including the filled-up one: "1.02.001" lies
        // within "1.02ZZZZZZ" because '.' sorts before 'Z'.
        QVERIFY2(code >= first && code <= last, qPrintable(code));
        const double date = list.fieldByName(u"DTTESTE").asDateTime();
        QVERIFY(date >= from && date <= to);
        // An empty value means both kinds were asked for, so there is nothing to hold the rows to.
        if (!aprov.isEmpty())
            QCOMPARE(list.fieldByName(u"IDMARCAPRTES").asString(), aprov);
        if (marcas == ListPicked)
            QVERIFY(marcasPicked.contains(list.fieldByName(u"CDMARCA").asString()));
        numbers.insert(list.fieldByName(u"NRTESTEPROD").asString());
    }
    // Comparing the sets works in both directions: every picked number came back, and no other
    // number did.
    if (numeros == ListPicked)
        QCOMPARE(numbers, QSet<QString>(numerosPicked.cbegin(), numerosPicked.cend()));
    // Meant for a filter that narrows nothing. In the table only the row "both" meets the
    // condition; the rows that pick and then go back to all have the mode PickedAll and are not
    // counted here.
    if (marcas == All && numeros == All && aprov.isEmpty() && first == u"0" && from == 0)
        QCOMPARE(list.recordCount(), 9); // the whole demo set
    // The loop above also passes on an empty list, so a range by tree level has to show that it
    // found something.
    if (prodIni == u"1.01")
        QVERIFY(list.recordCount() > 0); // a tree level takes in the products below it
}

// Three showings: one confirmed, one changed and cancelled, one only read. The third has to show
// the values of the first and none of the second.
void TestFilTesteProd::lastConfirmedFilterComesBack()
{
    runFilter([&](TfrmFilTesteProd &d) {
        d.depDtIni->setText(QStringLiteral("01/03/2025"));
        d.depDtFim->setText(QStringLiteral("30/06/2025"));
        d.rbtNAprov->click();
        setList(d, false, ListPicked, {QStringLiteral("00002")});
        d.medCdProdIni->setText(QStringLiteral("1"));
        d.medCdProdFim->setText(QStringLiteral("2"));
        confirm(d);
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // The dialog object outlives its closing and holds the saved filter, so it can be read and
    // copied here after runFilter has returned.
    const TFILTRO confirmed = Cli_krd00902::frmFilTesteProd->Filtro;
    QCOMPARE(confirmed.Marca.stLista, QStringLiteral("00002"));
    QVERIFY(confirmed.Marca.boLista);
    QVERIFY(confirmed.boNaoAprovados && !confirmed.boAprovados);

    // Changed, then left without confirming...
    runFilter([&](TfrmFilTesteProd &d) {
        // The changes touch the dates, the approval, both lists and the initial product, so a
        // value kept by mistake from this showing would be seen in the next one.
        d.depDtIni->setText(QStringLiteral("05/05/2024"));
        d.depDtFim->clear();
        d.rbtAAprov->click();
        d.rbtTMarcas->click();
        d.rbtLNumeros->click();
        d.medCdProdIni->setText(QStringLiteral("3"));
        d.sbtCancela->click();
    });
    // ...the next showing brings back what was confirmed.
    runFilter([&](TfrmFilTesteProd &d) {
        QCOMPARE(d.depDtIni->GetDate(), days(2025, 3, 1));
        QCOMPARE(d.depDtFim->GetDate(), days(2025, 6, 30));
        QVERIFY(d.rbtNAprov->isChecked());
        QVERIFY(d.rbtLMarcas->isChecked());
        QVERIFY(d.sbtLMarca->isEnabled());
        QCOMPARE(d.stMarca, QStringLiteral("00002"));
        QVERIFY(d.rbtTNumeros->isChecked());
        QVERIFY(!d.sbtLNumero->isEnabled());
        QCOMPARE(d.stNumero, QStringLiteral("T"));
        QCOMPARE(d.medCdProdIni->text(), QStringLiteral("1"));
        QCOMPARE(d.medCdProdFim->text(), QStringLiteral("2"));
        QCOMPARE(d.edtDtIni->text(), host::NomeSemana(QDate(2025, 3, 1)));
    });
    // Of the three showings only the confirmed one may reach the server; cancelling calls nothing.
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTesteProd")).size(), 1);
}

// The confirm button of the closed dialog doubles as a refresh: clicking it repeats the last
// filter without showing the dialog. This test fixes that behaviour.
void TestFilTesteProd::hiddenConfirmationRerunsTheLastFilter()
{
    runFilter([&](TfrmFilTesteProd &d) {
        d.rbtAAprov->click();
        setList(d, true, ListPicked, {QStringLiteral("0000000002")});
        confirm(d);
    });
    const QCborArray sent = lastArgs();
    QCOMPARE(sent.at(3).toString(), QStringLiteral("0000000002"));
    data::ClientDataSet &list = *Cli_krd00900::frmTesteProd->cdsTesteProd;
    QCOMPARE(list.recordCount(), 1);
    // With the list empty, the one row found further down can only come from the repeated call and
    // not from the first.
    list.createDataSet(); // something else emptied the list meanwhile

    TfrmFilTesteProd *dialog = Cli_krd00902::frmFilTesteProd;
    QVERIFY(!dialog->isVisible());
    // The number of modal dialogs so far; if it is the same after the click, the repetition opened
    // none.
    const int modals = int(m_env.prompter().texts(Kind::Modal).size());
    // click() works on a button that is not visible as long as it is enabled, so the confirmation
    // runs although the dialog is hidden.
    dialog->sbtConfirma->click();

    QVERIFY(!dialog->isVisible());
    QCOMPARE(int(m_env.prompter().texts(Kind::Modal).size()), modals);
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTesteProd")).size(), 2);
    QCOMPARE(lastArgs(), sent);
    QCOMPARE(list.recordCount(), 1);
    QCOMPARE(list.fieldByName(u"NRTESTEPROD").asString(), QStringLiteral("0000000002"));

    // With "Todas" the brand list itself was emptied: the hidden run sends it empty again.
    runFilter([&](TfrmFilTesteProd &d) { confirm(d); });
    // Before a confirmation the field holds "T" for all brands; confirming leaves it empty, and
    // the hidden run below sends it as it stands.
    QCOMPARE(dialog->stMarca, QString());
    dialog->sbtConfirma->click();
    QCOMPARE(lastArgs().at(2).toString(), QString());
}

void TestFilTesteProd::failedCallKeepsTheDialogAndTheList()
{
    data::ClientDataSet &list = *Cli_krd00900::frmTesteProd->cdsTesteProd;
    // The number of rows that the opening of the screen loaded; a failed call must not change it.
    const int rows = list.recordCount();
    // Makes the following GetTesteProd calls fail while the rest of the dialog goes on working.
    m_env.proxy().cutCalls(QStringLiteral("GetTesteProd"));
    bool stayedOpen = false;
    runFilter([&](TfrmFilTesteProd &d) {
        d.rbtAAprov->click();
        confirm(d);
        stayedOpen = d.isVisible();
        // The criteria were kept before the call.
        QVERIFY(d.Filtro.boAmbos);
    });
    // Undone ahead of the checks, because a failing check returns from the test at once and would
    // skip it, while m_env goes on to serve the later tests.
    m_env.proxy().cutCalls(QString());
    QVERIFY(stayedOpen);
    QCOMPARE(m_env.prompter().errors().size(), 1);
    // Only a fragment is compared, so the rest of the message may change without breaking the
    // test.
    QVERIFY(m_env.prompter().errors().first().contains(QStringLiteral("servidor de aplicação")));
    QCOMPARE(list.recordCount(), rows);
    QCOMPARE(host::busyDepth(), 0);
}

void TestFilTesteProd::commandsFollowTheFilteredList()
{
    TfrmTesteProd &screen = *Cli_krd00900::frmTesteProd;
    data::ClientDataSet &list = *screen.cdsTesteProd;
    // A date range with no tests: nothing to alter, delete or look for.
    runFilter([&](TfrmFilTesteProd &d) {
        d.depDtIni->setText(QStringLiteral("01/01/1990"));
        d.depDtFim->setText(QStringLiteral("02/01/1990"));
        confirm(d);
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(list.recordCount(), 0);
    // Adding a test needs no existing row, so this command stays enabled while the others follow
    // the list.
    QVERIFY(screen.sbtIncluir->isEnabled());
    QVERIFY(!screen.sbtAlterar->isEnabled());
    QVERIFY(!screen.mnuExcluir->isEnabled());
    QVERIFY(!screen.sbtProcurar->isEnabled());
    // The whole list again: the commands come back.
    runFilter([&](TfrmFilTesteProd &d) {
        // The dialog comes back with the range of 1990 just confirmed, so both dates have to be
        // emptied to get the whole list again.
        d.depDtIni->clear();
        d.depDtFim->clear();
        d.rbtAAprov->click();
        confirm(d);
    });
    QVERIFY(list.recordCount() > 0);
    QVERIFY(screen.sbtAlterar->isEnabled());
    QVERIFY(screen.mnuExcluir->isEnabled());
    QVERIFY(screen.sbtProcurar->isEnabled());
}

void TestFilTesteProd::pickersOpenWithF9_data()
{
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<QString>("title");
    QTest::newRow("numbers") << true << "Número";
    QTest::newRow("brands") << false << "Marca";
}

// F9 on the list option has to open the same picker as the search button, and the key marked there
// has to reach the dialog.
void TestFilTesteProd::pickersOpenWithF9()
{
    QFETCH(bool, numbers);
    QFETCH(QString, title);
    QString picked;
    runFilter([&](TfrmFilTesteProd &d) {
        QRadioButton *list = numbers ? d.rbtLNumeros : d.rbtLMarcas;
        list->click();
        list->setFocus();
        const QString key = numbers ? QStringLiteral("0000000003") : QStringLiteral("00004");
        // The second round opens the picker with the key already picked. It shows whether the
        // server is asked again, and that the result is still the one key and not the key twice.
        for (int round = 0; round < 2; ++round) {
            queuePicker({key});
            QTest::keyClick(list, Qt::Key_F9);
        }
        picked = numbers ? d.stNumero : d.stMarca;
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(m_pickerTitle, title);
    QCOMPARE(picked, numbers ? QStringLiteral("0000000003") : QStringLiteral("00004"));
    // The numbers are asked of the server on every opening; the brands are read once.
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetNumero")).size(), numbers ? 2 : 0);
}

// Covers a code typed and confirmed without leaving its field. click() does not move the focus, so
// the confirmation itself has to check the code, and an unknown one has to stop it.
void TestFilTesteProd::typedProductIsCheckedOnConfirmation()
{
    QString name;
    QStringList errors;
    QString focused;
    runFilter([&](TfrmFilTesteProd &d) {
        d.medCdProdIni->setFocus();
        // The digits are typed without the points, which the mask adds: "101001" is sent as
        // "1.01.001" below.
        QTest::keyClicks(d.medCdProdIni, QStringLiteral("101001"));
        d.medCdProdFim->setText(QStringLiteral("1.01.002")); // never had the focus: not checked
        confirm(d);
        name = d.edtNmProdIni->text();
        QVERIFY(d.edtNmProdFim->text().isEmpty());
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(name, QStringLiteral("Arroz Branco Tipo 1 5 kg"));
    QCOMPARE(lastArgs().at(0).toString(), QStringLiteral("1.01.001"));

    // Forgets the successful call of the first part, so that the last check sees only the refused
    // confirmation.
    m_env.proxy().clear();
    runFilter([&](TfrmFilTesteProd &d) {
        // The last confirmed codes are shown again and have to go before a new one is typed.
        d.medCdProdIni->clear();
        d.medCdProdFim->clear();
        d.medCdProdIni->setFocus();
        QTest::keyClicks(d.medCdProdIni, QStringLiteral("999999"));
        m_env.prompter().clear();
        confirm(d);
        errors = m_env.prompter().errors();
        focused =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    });
    QCOMPARE(errors.size(), 1);
    QCOMPARE(focused, QStringLiteral("medCdProdIni"));
    QVERIFY(m_env.proxy().calls(QStringLiteral("GetTesteProd")).isEmpty());
}

void TestFilTesteProd::productIsCheckedOnLeavingTheField()
{
    runFilter([&](TfrmFilTesteProd &d) {
        d.medCdProdIni->setFocus();
        QTest::keyClicks(d.medCdProdIni, QStringLiteral("999999"));
        // Moving the focus on is what sets off the check. An unknown code gives one message and
        // the focus goes back; a known one fills in the name and lets the focus pass.
        d.medCdProdFim->setFocus();
        QApplication::processEvents();
        QCOMPARE(m_env.prompter().errors().size(), 1);
        QCOMPARE(QApplication::focusWidget(), d.medCdProdIni); // kept in the field

        m_env.prompter().clear();
        // The refused code is still in the field and would mix with the new digits.
        d.medCdProdIni->clear();
        QTest::keyClicks(d.medCdProdIni, QStringLiteral("201002"));
        d.medCdProdFim->setFocus();
        QApplication::processEvents();
        QCOMPARE(m_env.prompter().errors(), QStringList());
        QCOMPARE(QApplication::focusWidget(), d.medCdProdFim);
        QCOMPARE(d.edtNmProdIni->text(), QStringLiteral("Leite em Pó Integral 400 g"));
        QCOMPARE(d.medCdProdIni->text(), QStringLiteral("2.01.002"));

        // Any change of the code empties the name beside it.
        d.medCdProdIni->setText(QStringLiteral("2.01.001"));
        QVERIFY(d.edtNmProdIni->text().isEmpty());
    });
}

void TestFilTesteProd::productSearchFillsCodeAndName()
{
    QString code;
    QString name;
    QString focused;
    runFilter([&](TfrmFilTesteProd &d) {
        // Queued inside the drive because the search opens on top of the filter, which is itself
        // still open as a modal dialog.
        m_env.prompter().queueModal([](QDialog *search) {
            search->accept(); // the search stands on its first row: the first product
            return int(QDialog::Accepted);
        });
        d.btnProdIni->click();
        code = d.medCdProdIni->text();
        name = d.edtNmProdIni->text();
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // Index 0 is the filter dialog and index 1 the search opened from it; init() cleared the
    // record, so the count starts with this test.
    QCOMPARE(m_env.prompter().texts(Kind::Modal).value(1), QStringLiteral("Produto"));
    QCOMPARE(code, QStringLiteral("1"));
    QCOMPARE(name, QStringLiteral("Mercearia"));
}

// The weekday has to follow the date however it is set, by text or by SetDate, and it goes empty
// for an invalid date such as 31/02/2025 and for 0, which stands for no date.
void TestFilTesteProd::dateFieldsShowTheWeekday()
{
    runFilter([&](TfrmFilTesteProd &d) {
        d.depDtIni->setText(QStringLiteral("10/03/2025"));
        QCOMPARE(d.edtDtIni->text(), QStringLiteral("Segunda"));
        d.depDtIni->setText(QStringLiteral("15/03/2025"));
        QCOMPARE(d.edtDtIni->text(), QStringLiteral("Sábado"));
        d.depDtIni->setText(QStringLiteral("31/02/2025"));
        QCOMPARE(d.edtDtIni->text(), QString());
        d.depDtFim->SetDate(days(2025, 3, 16));
        QCOMPARE(d.edtDtFim->text(), QStringLiteral("Domingo"));
        d.depDtFim->SetDate(0);
        QCOMPARE(d.edtDtFim->text(), QString());
        QCOMPARE(d.depDtIni->validColor(), QColor(Qt::blue));
    });
}

// Saves a selection, switches both lists back to all values and loads it again. Loading has to
// restore the keys as well as the list options, and the filter confirmed afterwards has to send
// them.
void TestFilTesteProd::optionsSavedAndLoaded()
{
    QString afterSwitch;
    QString afterLoad;
    bool listChecked = false;
    runFilter([&](TfrmFilTesteProd &d) {
        setList(d, false, ListPicked, {QStringLiteral("00001"), QStringLiteral("00006")});
        setList(d, true, ListPicked, {QStringLiteral("0000000003")});
        d.btfSaveOpc->click();
        d.rbtTMarcas->click();
        d.rbtTNumeros->click();
        // Read between switching and loading, to show that the selection really was gone and that
        // loading brought it back.
        afterSwitch = d.stMarca;
        d.btfLoadOpc->click();
        afterLoad = d.stMarca + u'/' + d.stNumero;
        listChecked = d.rbtLMarcas->isChecked() && d.rbtLNumeros->isChecked();
        // Loading checks nothing and leaves the saved filter alone.
        QVERIFY(!d.Filtro.Marca.boLista);
        confirm(d);
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(afterSwitch, QStringLiteral("T"));
    QCOMPARE(afterLoad, QStringLiteral("00001,00006/0000000003"));
    QVERIFY(listChecked);
    QCOMPARE(lastArgs().at(2).toString(), QStringLiteral("00001,00006"));
    QCOMPARE(lastArgs().at(3).toString(), QStringLiteral("0000000003"));
}

// The fault is a text that describes the problem and is empty when there is none, so a failure
// prints what does not fit. It is taken while the dialog is shown.
void TestFilTesteProd::layoutFitsTheDisplays()
{
    QString fault;
    runFilter([&](TfrmFilTesteProd &d) { fault = testsupport::dialogLayoutFault(d); });
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestFilTesteProd::enterConfirmsTheTypedCode()
{
    bool closed = false;
    runFilter([&](TfrmFilTesteProd &d) {
        d.medCdProdIni->setFocus();
        QTest::keyClicks(d.medCdProdIni, QStringLiteral("101001"));
        d.medCdProdFim->setText(QStringLiteral("1.01.002"));
        // The key goes to the field that still has the focus, so one keystroke has to do both
        // things: accept the typed code and confirm the dialog.
        QTest::keyClick(d.medCdProdIni, Qt::Key_Return);
        closed = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QVERIFY(closed);
    QCOMPARE(lastArgs().at(0).toString(), QStringLiteral("1.01.001"));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included at its end.
KRD_SCREEN_TEST_MAIN(TestFilTesteProd)
#include "tst_filtesteprod.moc"
