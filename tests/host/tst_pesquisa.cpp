/*
 * Runs the picker functions and the search button against small in-memory tables and checks which
 * record or key list comes out. A test first queues a handler with the scripted prompter, then
 * calls the picker; when the picker opens its dialog, the handler gets it, types and clicks in it,
 * and returns the dialog's result. The test then reads the data set's current record, the returned
 * list and the prompter's log of titles, errors and messages. init() leaves products closed and
 * numbers open, and some tests depend on that.
 */
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/btnpesquisa.h"
#include "host/pickers/locatedialog.h"
#include "host/pickers/markedlistdialog.h"
#include "host/pickers/markedlistmodel.h"
#include "host/pickers/pesquisa.h"
#include "host/pickers/searchdialog.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/maskedit.h"
#include "widgetfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using namespace host;

// The pickers, driven through the scripted prompter as a user drives them: the search button
// and Pesquisar (one row), Procura (locate), and the marked-list picker's answers.
class TestPesquisa : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pesquisarPicksRow();
    void pesquisarCancelKeepsRecord();
    void pesquisarEmptyList();
    void pesquisarOpensClosedSource();
    void buttonPicksThroughF9();
    void buttonWithoutAfterHandlerFillsEdit();
    void buttonEmptyListAndBeforeHandler();
    void procura();
    void pesquisarKeysInTheSearchBox();
    void procuraFocusAndNumbers_data();
    void procuraFocusAndNumbers();
    void pesquisaLista_data();
    void pesquisaLista();
    void pesquisaListaWritesMarkColumn();
    void pesquisaListaEmptySource();
    void pesquisaListaWithoutMarkColumn();
    void pesquisaListaKeyboard_data();
    void pesquisaListaKeyboard();

private:
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
    // A small product tree with code, name and level, left closed by init() so that a test can
    // open it, change its rows first or let the picker open it.
    TableDataSet *products = nullptr;
    DataSource *productSource = nullptr;
    // Zero-padded keys with a mark column beside them, used by the locate and marked-list tests
    // and already open after init().
    TableDataSet *numbers = nullptr;
    DataSource *numberSource = nullptr;
    QWidget *window = nullptr;
    MaskEdit *code = nullptr;
    QLineEdit *name = nullptr;
    TBtnPesquisa *button = nullptr;
};

void TestPesquisa::init()
{
    prompts = new ScriptedPrompter;
    scope = new ScopedPrompter(*prompts);
    products = new TableDataSet;
    products->addField({QStringLiteral("CDARVPROD"), wire::FieldType::String, 20})
        .setDisplayLabel(QStringLiteral("Código"));
    products->addField({QStringLiteral("NMPRODUTO"), wire::FieldType::String, 50})
        .setDisplayLabel(QStringLiteral("Nome"));
    // The level in the tree. It is hidden, so the search list shows two columns, but the button
    // still reads it to indent the names.
    products->addField({QStringLiteral("CDNVPRODUTO"), wire::FieldType::String, 1})
        .setVisible(false);
    // Record numbers count from 1, so Arroz branco is record 3. The code 1.01 is also the start of
    // 1.01.001, which lets the tests tell a short search text from a longer one.
    products->rows = {
        {QStringLiteral("1"), QStringLiteral("Cereais"), QStringLiteral("1")},
        {QStringLiteral("1.01"), QStringLiteral("Arroz"), QStringLiteral("2")},
        {QStringLiteral("1.01.001"), QStringLiteral("Arroz branco"), QStringLiteral("3")},
        {QStringLiteral("1.02.001"), QStringLiteral("Feijão preto"), QStringLiteral("3")}};
    productSource = new DataSource(products);
    numbers = new TableDataSet;
    numbers->addField({QStringLiteral("IDMARCADO"), wire::FieldType::String, 1})
        .setDisplayLabel(QStringLiteral("4"));
    numbers->addField({QStringLiteral("NRTESTEPROD"), wire::FieldType::String, 10})
        .setDisplayLabel(QStringLiteral("Número"));
    // The marks start empty, so an S or N found later was written by the picker.
    numbers->rows = {{QString(), QStringLiteral("00001")},
                     {QString(), QStringLiteral("00005")},
                     {QString(), QStringLiteral("00017")}};
    numbers->open();
    numberSource = new DataSource(numbers);

    window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    code = new MaskEdit(window);
    name = new QLineEdit(window);
    button = new TBtnPesquisa(window);
    // Ties the button to the code edit: F9 pressed there starts the search, and a pick without an
    // after-handler is written there.
    button->setAssociate(code);
    button->Title = QStringLiteral("Produto");
    button->setDataSource(productSource);
    button->FieldCodigo = QStringLiteral("CDARVPROD");
    button->FieldNome = QStringLiteral("NMPRODUTO");
    button->FieldNivel = QStringLiteral("CDNVPRODUTO");
    // Starts the search on the code column; with false it starts on the name column.
    button->PesqChave = true;
    button->EmptyError = QStringLiteral("Não há produto cadastrado.");
    layout->addWidget(code);
    layout->addWidget(button);
    layout->addWidget(name);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void TestPesquisa::cleanup()
{
    // The exact reverse of init(): the button goes with the window before the source it was given,
    // each source before its data set, and scope before the prompter it was built on.
    delete window;
    delete numberSource;
    delete numbers;
    delete productSource;
    delete products;
    delete scope;
    delete prompts;
}

namespace {

// Types into the search box of a SearchDialog and confirms.
ScriptedPrompter::ModalHandler pickBySearch(const QString &text)
{
    // text is captured by value because the handler runs later, when this function has returned. A
    // dialog of another type is answered as cancelled, so the caller's check fails instead of a
    // null pointer being used. int() gives both returns the same type, which a lambda without a
    // stated return type needs.
    return [text](QDialog *dialog) {
        auto *search = qobject_cast<SearchDialog *>(dialog);
        if (!search)
            return int(QDialog::Rejected);
        QTest::keyClicks(search->searchEdit(), text);
        search->confirmButton()->click();
        return search->result();
    };
}

} // namespace

void TestPesquisa::pesquisarPicksRow()
{
    products->open();
    // No code starts with "fei", so the list stays on its first row, and confirming still picks
    // that row: Cereais. The true after the title selects the search by code, false the search by
    // name.
    prompts->queueModal(pickBySearch(QStringLiteral("fei")));
    QVERIFY(Pesquisar(productSource, QStringLiteral("Produto|Não há produto."), true, true));
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Modal), QStringList{QStringLiteral("Produto")});
    // byKey false searched by the name: "fei" found "Feijão preto"? Not by the code.
    QCOMPARE(products->fieldByName(u"NMPRODUTO").asString(), QStringLiteral("Cereais"));
    prompts->queueModal(pickBySearch(QStringLiteral("fei")));
    QVERIFY(Pesquisar(productSource, QStringLiteral("Produto"), false, true));
    QCOMPARE(products->fieldByName(u"NMPRODUTO").asString(), QStringLiteral("Feijão preto"));
    // The final point matters: 1.01 itself does not start with "1.01.", so the search passes it
    // and stops at 1.01.001.
    prompts->queueModal(pickBySearch(QStringLiteral("1.01.")));
    QVERIFY(Pesquisar(productSource, QStringLiteral("Produto"), true, true));
    QCOMPARE(products->fieldByName(u"CDARVPROD").asString(), QStringLiteral("1.01.001"));
}

void TestPesquisa::pesquisarCancelKeepsRecord()
{
    products->open();
    products->setRecNo(2);
    // Typing finds Feijão preto in the list before the cancel, yet the data set must still stand
    // on record 2 afterwards.
    prompts->queueModal([](QDialog *dialog) {
        auto *search = qobject_cast<SearchDialog *>(dialog);
        QTest::keyClicks(search->searchEdit(), QStringLiteral("fei"));
        search->cancelButton()->click();
        return search->result();
    });
    QVERIFY(!Pesquisar(productSource, QStringLiteral("Produto"), false, true));
    QCOMPARE(products->recNo(), 2);
}

void TestPesquisa::pesquisarEmptyList()
{
    products->rows.clear();
    products->open();
    // The text before the bar is the dialog's title, the text after it the error for an empty
    // list. No dialog opens in that case.
    QVERIFY(!Pesquisar(productSource,
                       QStringLiteral("Tipo de prato|Não há tipo de prato cadastrado."), false,
                       true));
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("Não há tipo de prato cadastrado.")});
    QVERIFY(prompts->texts(ScriptedPrompter::Kind::Modal).isEmpty());
    // Empties the log, so the check below sees what the second call alone produced. With the last
    // argument false the empty list is not reported, and the call just returns false.
    prompts->clear();
    QVERIFY(!Pesquisar(productSource, QStringLiteral("Tipo de prato|vazio"), false, false));
    QVERIFY(prompts->prompts().isEmpty());
}

void TestPesquisa::pesquisarOpensClosedSource()
{
    // Guards the precondition: this test means something if init() left the data set closed.
    // Pesquisar opens it and leaves it open on the picked row.
    QVERIFY(!products->isActive());
    prompts->queueModal(pickBySearch(QStringLiteral("Arroz b")));
    QVERIFY(Pesquisar(productSource, QStringLiteral("Produto"), false, true));
    QVERIFY(products->isActive());
    QCOMPARE(products->fieldByName(u"CDARVPROD").asString(), QStringLiteral("1.01.001"));
}

void TestPesquisa::buttonPicksThroughF9()
{
    // Without a focus policy the button cannot take the focus from the edit when it is clicked.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button->toolTip(), QStringLiteral("Pesquisar"));
    QString pickedCode;
    // Called after the pick, with products already on the chosen row, so the handler can read its
    // fields directly.
    button->OnAfterPesq = [&] {
        pickedCode = products->fieldByName(u"CDARVPROD").asString();
        code->setText(pickedCode);
        name->setText(products->fieldByName(u"NMPRODUTO").asString());
    };
    QStringList shownNames;
    int columns = 0;
    QString searched;
    prompts->queueModal([&](QDialog *dialog) {
        auto *search = qobject_cast<SearchDialog *>(dialog);
        // Code and name columns, names indented by their level in the tree.
        TDBGrid *grid = search->grid();
        // Read from the grid's model, not from the data set, because the indent exists in the
        // shown text. Each level below the first adds three spaces: level 1 gets none, level 2
        // three and level 3 six.
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            shownNames << grid->model()->index(row, 1).data().toString();
        columns = grid->columnCount();
        // The column box keeps the field name as its item data, so the check doesn't depend on the
        // display label.
        searched = search->searchColumn()->currentData().toString();
        QTest::keyClicks(search->searchEdit(), QStringLiteral("1.02"));
        QTest::keyClick(search->searchEdit(), Qt::Key_Return);
        return search->result();
    });
    // setFocus() does nothing on a widget that already has the focus; going through name makes
    // sure that code really gains it.
    name->setFocus();
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F9);
    QCOMPARE(pickedCode, QStringLiteral("1.02.001"));
    QCOMPARE(name->text(), QStringLiteral("Feijão preto"));
    // Asks the window for its own focus child, which is remembered even while the window is
    // inactive just after the dialog closes.
    QCOMPARE(window->focusWidget(), code); // once the window is active again
    QCOMPARE(columns, 2);
    QCOMPARE(searched, QStringLiteral("CDARVPROD"));
    QCOMPARE(shownNames, (QStringList{QStringLiteral("Cereais"), QStringLiteral("   Arroz"),
                                      QStringLiteral("      Arroz branco"),
                                      QStringLiteral("      Feijão preto")}));
}

void TestPesquisa::buttonWithoutAfterHandlerFillsEdit()
{
    button->PesqChave = false; // search by the name
    QString searched;
    prompts->queueModal([&](QDialog *dialog) {
        auto *search = qobject_cast<SearchDialog *>(dialog);
        searched = search->searchColumn()->currentData().toString();
        QTest::keyClicks(search->searchEdit(), QStringLiteral("arroz b"));
        search->confirmButton()->click();
        return search->result();
    });
    // products is still closed here, so the button has to open its source as well. With no
    // OnAfterPesq set, it writes the picked row's FieldCodigo value into the associated edit.
    button->click();
    QCOMPARE(searched, QStringLiteral("NMPRODUTO"));
    QCOMPARE(code->text(), QStringLiteral("1.01.001"));
}

void TestPesquisa::buttonEmptyListAndBeforeHandler()
{
    int before = 0;
    // The handler empties the list, and the button then reports EmptyError. This shows that the
    // before-handler runs ahead of the check for an empty list; OnAfterPesq is not called, since
    // nothing was picked.
    button->OnBeforePesq = [&] {
        ++before;
        products->close();
        products->rows.clear();
        products->open();
    };
    int picked = 0;
    button->OnAfterPesq = [&] { ++picked; };
    button->click();
    QCOMPARE(before, 1);
    QCOMPARE(picked, 0);
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("Não há produto cadastrado.")});
    // A refusing before-handler stops the search without a dialog.
    button->OnBeforePesq = [] { SilentAbort(); };
    // Drops the error logged above, which would otherwise make the next check fail.
    prompts->clear();
    button->click();
    QVERIFY(prompts->prompts().isEmpty());
    // A disabled button does not answer F9.
    button->setEnabled(false);
    code->setFocus();
    QTest::keyClick(code, Qt::Key_F9);
    QVERIFY(prompts->prompts().isEmpty());
}

void TestPesquisa::procura()
{
    products->open();
    prompts->queueModal([](QDialog *dialog) {
        auto *locate = qobject_cast<LocateDialog *>(dialog);
        // Chosen by field name through the item data, so the order of the columns doesn't matter.
        locate->columnBox()->setCurrentIndex(locate->columnBox()->findData(u"NMPRODUTO"_qs));
        QTest::keyClicks(locate->textEdit(), QStringLiteral("batata"));
        locate->findButton()->click(); // nothing: told, the dialog stays
        // An accepted dialog here would mean that "batata" was found. The handler then stops, and
        // the checks below fail on the record number or the missing message.
        if (locate->result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        // keyClicks() adds to the text that is there, so the failed search text has to go first.
        locate->textEdit()->clear();
        QTest::keyClicks(locate->textEdit(), QStringLiteral("ARROZ B"));
        locate->findButton()->click();
        return locate->result();
    });
    QVERIFY(Procura(products));
    // ARROZ B matches Arroz branco whatever the case, and passes over Arroz in record 2.
    QCOMPARE(products->recNo(), 3);
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Information),
             QStringList{QStringLiteral("Nenhum registro encontrado.")});
    QVERIFY(!Procura(products)); // nothing queued: the dialog is cancelled
    QCOMPARE(products->recNo(), 3);
}

// The search box keeps the focus while Up and Down move the list's row.
void TestPesquisa::pesquisarKeysInTheSearchBox()
{
    products->open();
    bool focusInBox = false;
    prompts->queueModal([&](QDialog *dialog) {
        auto *search = qobject_cast<SearchDialog *>(dialog);
        focusInBox = QApplication::focusWidget() == search->searchEdit();
        // The text finds Arroz in row 2. Down goes to row 3, Down to row 4 and Up back to row 3,
        // so Return picks Arroz branco.
        QTest::keyClicks(search->searchEdit(), QStringLiteral("arroz"));
        QTest::keyClick(search->searchEdit(), Qt::Key_Down);
        QTest::keyClick(search->searchEdit(), Qt::Key_Down);
        QTest::keyClick(search->searchEdit(), Qt::Key_Up);
        focusInBox = focusInBox && QApplication::focusWidget() == search->searchEdit();
        QTest::keyClick(search->searchEdit(), Qt::Key_Return);
        return search->result();
    });
    QVERIFY(Pesquisar(productSource, QStringLiteral("Produto"), false, true));
    QVERIFY(focusInBox);
    QCOMPARE(products->fieldByName(u"NMPRODUTO").asString(), QStringLiteral("Arroz branco"));
}

void TestPesquisa::procuraFocusAndNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("recNo");
    QTest::newRow("without the zeros") << "5" << 2;
    // 1 is the whole of 00001 without its zeros but also the start of 17, so records 1 and 3 both
    // come into question; record 1 has to win.
    QTest::newRow("the same number first") << "1" << 1;
    QTest::newRow("two digits") << "17" << 3;
    QTest::newRow("with the zeros") << "00017" << 3;
    // As plain text, 0001 is the start of 00017 and not of 00001. Record 1 is expected because the
    // typed zeros are not taken literally: the number is 1.
    QTest::newRow("a prefix with zeros") << "0001" << 1;
}

// Procurar opens with the focus in its text; a number is found without its leading zeros.
void TestPesquisa::procuraFocusAndNumbers()
{
    QFETCH(QString, typed);
    QFETCH(int, recNo);
    // Starts on the last record, so a search that looked only onward from the current one would
    // miss records 1 and 2.
    numbers->last();
    bool focusInText = false;
    prompts->queueModal([&](QDialog *dialog) {
        auto *locate = qobject_cast<LocateDialog *>(dialog);
        focusInText = QApplication::focusWidget() == locate->textEdit();
        locate->columnBox()->setCurrentIndex(locate->columnBox()->findData(u"NRTESTEPROD"_qs));
        QTest::keyClicks(locate->textEdit(), typed);
        // Return in the text does the work of the find button and, on a hit, closes the dialog as
        // accepted.
        QTest::keyClick(locate->textEdit(), Qt::Key_Return);
        return locate->result();
    });
    QVERIFY(Procura(numbers));
    QVERIFY(focusInText);
    QCOMPARE(numbers->recNo(), recNo);
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Information), QStringList());
}

void TestPesquisa::pesquisaLista_data()
{
    QTest::addColumn<QString>("listIn");
    QTest::addColumn<QString>("clicks"); // rows toggled, "A" marks all, "N" unmarks all
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("markedAtStart");
    QTest::addColumn<QString>("listOut");

    // T opens the list with nothing marked. Rows 0 and 2 are then toggled, giving the first and
    // third key.
    QTest::newRow("all, pick two") << "T"
                                   << "02" << true << ""
                                   << "00001,00017";
    QTest::newRow("empty, pick one") << ""
                                     << "1" << true << ""
                                     << "00005";
    QTest::newRow("blank, pick one") << " "
                                     << "2" << true << ""
                                     << "00017";
    QTest::newRow("kept as it came") << "00017"
                                     << "" << true << "00017"
                                     << "00017";
    // The space bar toggles: row 0 came in marked, so it is unmarked and 00017 remains.
    QTest::newRow("unmark one") << "00001,00017"
                                << "0" << true << "00001,00017"
                                << "00017";
    // Blanks and quotes around the keys are removed, and the answer comes back without them.
    QTest::newRow("blanks and quotes in") << " '00005' , 00017"
                                          << "" << true << "00005,00017"
                                          << "00005,00017";
    // 99999 is in no row, so it is neither marked at the start nor part of the answer.
    QTest::newRow("unknown keys dropped") << "99999,00005"
                                          << "" << true << "00005"
                                          << "00005";
    QTest::newRow("mark all") << "00005"
                              << "A" << true << "00005"
                              << "00001,00005,00017";
    // Confirming with no marks gives an empty list, which is a different answer from T.
    QTest::newRow("nothing left") << "00005"
                                  << "N" << true << "00005"
                                  << "";
    // Rows 1 and 2 are toggled before the cancel, and the caller's list must still come back
    // untouched.
    QTest::newRow("cancel keeps list") << "00001"
                                       << "12" << false << "00001"
                                       << "00001";
    QTest::newRow("cancel keeps T") << "T"
                                    << "0" << false << ""
                                    << "T";
}

void TestPesquisa::pesquisaLista()
{
    QFETCH(QString, listIn);
    QFETCH(QString, clicks);
    QFETCH(bool, confirm);
    QFETCH(QString, markedAtStart);
    QFETCH(QString, listOut);
    QString atStart;
    prompts->queueModal([&](QDialog *dialog) {
        auto *picker = qobject_cast<MarkedListDialog *>(dialog);
        // Taken before the first click, since it has to show what the incoming list alone marked.
        atStart = picker->model()->markedKeys().join(u',');
        // A digit is a row index counted from 0, so "02" toggles the rows of 00001 and 00017.
        for (const QChar c : clicks) {
            if (c == u'A') {
                picker->markAllButton()->click();
            } else if (c == u'N') {
                picker->unmarkAllButton()->click();
            } else {
                // The space bar on the row, as a user marks it.
                picker->view()->setCurrentIndex(picker->model()->index(c.digitValue(), 1));
                QTest::keyClick(picker->view(), Qt::Key_Space);
            }
        }
        (confirm ? picker->confirmButton() : picker->cancelButton())->click();
        return picker->result();
    });
    // PesquisaLista reads its list argument and writes the answer into the same string, so it gets
    // a variable of its own. The return value tells whether the dialog was confirmed.
    QString list = listIn;
    const bool answered =
        PesquisaLista(numberSource, QStringLiteral("NRTESTEPROD"),
                      QStringLiteral("Número|Não há teste de produto cadastrado."), false, list);
    QCOMPARE(answered, confirm);
    QCOMPARE(atStart, markedAtStart);
    QCOMPARE(list, listOut);
    QCOMPARE(prompts->texts(ScriptedPrompter::Kind::Modal), QStringList{QStringLiteral("Número")});
}

void TestPesquisa::pesquisaListaWritesMarkColumn()
{
    numbers->setRecNo(2);
    prompts->queueModal([](QDialog *dialog) {
        auto *picker = qobject_cast<MarkedListDialog *>(dialog);
        // A click on the mark itself.
        picker->model()->setData(picker->model()->index(2, 0), Qt::Checked, Qt::CheckStateRole);
        // Confirming writes the marks back into the data set: S in marked rows and N in the
        // others, although the column was empty before. Row 0 is marked through the incoming list,
        // row 2 by the click.
        picker->confirmButton()->click();
        return picker->result();
    });
    QString list = QStringLiteral("00001");
    QVERIFY(PesquisaLista(numberSource, QStringLiteral("NRTESTEPROD"), QStringLiteral("Número"),
                          false, list));
    QCOMPARE(list, QStringLiteral("00001,00017"));
    QStringList marks;
    // Reads the field as it stands in each displayed row. The record check below also covers this
    // loop: after it the data set must still be on record 2.
    for (int row = 0; row < numbers->recordCount(); ++row)
        marks << numbers->atDisplayRow(
            row, [&] { return numbers->fieldByName(u"IDMARCADO").asString(); });
    QCOMPARE(marks, (QStringList{QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("S")}));
    QCOMPARE(numbers->recNo(), 2); // back where it stood
    // The marks were written by editing records, so no edit may be left pending.
    QCOMPARE(numbers->state(), DataSetState::Browse);
}

void TestPesquisa::pesquisaListaEmptySource()
{
    // Leaves the data set open but without rows. The list must then keep its T, and the message
    // after the bar is reported in place of a dialog.
    numbers->load({});
    QString list = QStringLiteral("T");
    QVERIFY(!PesquisaLista(numberSource, QStringLiteral("NRTESTEPROD"),
                           QStringLiteral("Número|Não há teste de produto cadastrado."), false,
                           list));
    QCOMPARE(list, QStringLiteral("T"));
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("Não há teste de produto cadastrado.")});
    QVERIFY(prompts->texts(ScriptedPrompter::Kind::Modal).isEmpty());
}

void TestPesquisa::pesquisaListaWithoutMarkColumn()
{
    // Has no IDMARCADO field, so the picker must keep the marks itself. source is declared after
    // brands and is therefore destroyed before it.
    TableDataSet brands;
    brands.addField({QStringLiteral("CDMARCA"), wire::FieldType::String, 5});
    brands.addField({QStringLiteral("NMMARCA"), wire::FieldType::String, 20});
    brands.rows = {{QStringLiteral("00003"), QStringLiteral("Boa Mesa")},
                   {QStringLiteral("00010"), QStringLiteral("Sabor")}};
    DataSource source(&brands); // closed: the picker opens it
    int columns = 0;
    prompts->queueModal([&](QDialog *dialog) {
        auto *picker = qobject_cast<MarkedListDialog *>(dialog);
        columns = picker->model()->columnCount();
        // 0001 is the start of 00010 but not of 00003, so the search moves to the second row, and
        // the space bar in the list marks that one.
        QTest::keyClicks(picker->searchEdit(), QStringLiteral("0001"));
        QTest::keyClick(picker->view(), Qt::Key_Space);
        picker->confirmButton()->click();
        return picker->result();
    });
    QString list = QStringLiteral("T");
    QVERIFY(
        PesquisaLista(&source, QStringLiteral("CDMARCA"), QStringLiteral("Marca"), false, list));
    QCOMPARE(columns, 3); // the mark and the two fields
    QCOMPARE(list, QStringLiteral("00010"));
}

void TestPesquisa::pesquisaListaKeyboard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("list"); // after Enter in the search box, then Confirmar
    QTest::newRow("key prefix") << "00010"
                                << "00010";
    QTest::newRow("name, other case") << "dona"
                                      << "00009";
    // Matching ignores accents as well as case: feijao finds Feijão Bom.
    QTest::newRow("name, no accent") << "feijao"
                                     << "00003";
    // The text may stand anywhere in the name: clara is the second word of Dona Clara.
    QTest::newRow("inside the name") << "clara"
                                     << "00009";
    QTest::newRow("nothing found") << "xyz"
                                   << "";
}

void TestPesquisa::pesquisaListaKeyboard()
{
    QFETCH(QString, typed);
    QFETCH(QString, list);
    TableDataSet brands;
    brands.addField({QStringLiteral("CDMARCA"), wire::FieldType::String, 5});
    brands.addField({QStringLiteral("NMMARCA"), wire::FieldType::String, 20});
    brands.rows = {{QStringLiteral("00003"), QStringLiteral("Feijão Bom")},
                   {QStringLiteral("00009"), QStringLiteral("Dona Clara")},
                   {QStringLiteral("00010"), QStringLiteral("Sabor")}};
    DataSource source(&brands);
    bool openAfterEnter = false;
    bool clearedAfterEnter = false;
    QString tabTo;
    prompts->queueModal([&](QDialog *dialog) {
        auto *picker = qobject_cast<MarkedListDialog *>(dialog);
        // Tab moves on from the widget that has the focus, so the box must really hold it for the
        // check further down.
        picker->searchEdit()->setFocus();
        QTest::keyClicks(picker->searchEdit(), typed);
        QTest::keyClick(picker->searchEdit(), Qt::Key_Return);
        // Enter in the search box marks the found item and must not confirm the dialog, so that
        // the user can go on to the next text.
        openAfterEnter = picker->isVisible();
        clearedAfterEnter = picker->searchEdit()->text().isEmpty();
        QTest::keyClick(picker->searchEdit(), Qt::Key_Tab);
        tabTo = QApplication::focusWidget() == picker->view() ? QStringLiteral("list")
                                                              : QStringLiteral("other");
        picker->confirmButton()->click();
        return picker->result();
    });
    // Starts as T, so the empty answer expected for xyz shows that the list was really written.
    QString answer = QStringLiteral("T");
    QVERIFY(
        PesquisaLista(&source, QStringLiteral("CDMARCA"), QStringLiteral("Marca"), false, answer));
    QVERIFY(openAfterEnter);
    // A text that marked its item is cleared for the next; one that found nothing stays.
    QCOMPARE(clearedAfterEnter, !list.isEmpty());
    QCOMPARE(tabTo, QStringLiteral("list"));
    QCOMPARE(answer, list);
}

QTEST_MAIN(TestPesquisa)
#include "tst_pesquisa.moc"
