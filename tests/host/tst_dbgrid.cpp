/*
 * Exercises the grid widget against a small in-memory dataset shown in a real window, so focus,
 * key and mouse events take the same path as in a running program. Each test starts from a new
 * three-record dataset, data source, window and grid, held in pointers that the test functions
 * share, and everything is torn down afterwards. Tests act from one side, dataset or grid, and
 * check the effect on the other. Errors raised by hooks go to a scripted prompter, where a test
 * can read their texts. The last tests cover free helper functions for columns, pictures and child
 * widgets.
 */
#include "host/base/abort.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/maskedit.h"
#include "host/widgets/widgetroutines.h"
#include "widgetfixture.h"

#include <QAction>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace host;

// The data grid: rows read from the dataset as they are drawn (a million is a normal case),
// the current row and the dataset's current record following each other, cell editing through
// the dataset's edit state, and the screens' hooks.
class TestDBGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultColumnsFromVisibleFields();
    void widthFromColumns();
    void millionRows();
    void currentRowFollowsDataSet();
    void movingInGridMovesDataSet();
    void refusedPostKeepsRow();
    void typingEditsCellThroughDataSet();
    void refusedEditOpensNothing();
    void readOnlyColumn();
    void refusingFieldKeepsEditorOpen();
    void postAndRefreshGridWritePendingCell();
    void ellipsisButton();
    void columnExitRefusalKeepsColumn();
    void keyHooks();
    void drawHookSeesRowBeingDrawn();
    void indiceCol();
    void insereImagemLeavesTransparentColourOut();
    void setChildEnabled();

private:
    // Gives the grid keyboard focus and makes a cell current, which the typing tests need before
    // they send keys. Row and column count from 0, while the dataset's recNo() counts from 1.
    void focusCell(int row, int column);

    // Collects the messages that hooks raise through MensErro; tests compare errors() with the
    // exact list, so a message shown twice would fail too.
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
    TableDataSet *data = nullptr;
    DataSource *source = nullptr;
    QWidget *window = nullptr;
    TDBGrid *grid = nullptr;
    QLineEdit *other = nullptr;
};

// Qt Test runs this before every test function, so changes a test makes to hooks, columns or
// records don't reach the next one.
void TestDBGrid::init()
{
    prompts = new ScriptedPrompter;
    // Built on *prompts, so it has to be deleted before the prompter; cleanup() keeps that order.
    scope = new ScopedPrompter(*prompts);
    data = new TableDataSet;
    data->addField({QStringLiteral("CDTIPOPRAT"), wire::FieldType::String, 2})
        .setDisplayLabel(QStringLiteral("Código"));
    data->addField({QStringLiteral("NMTIPOPRAT"), wire::FieldType::String, 15})
        .setDisplayLabel(QStringLiteral("Nome"))
        .setDisplayWidth(20);
    // The hidden field has values in every row but gets no default column, so the grid starts with
    // two columns for three fields.
    data->addField({QStringLiteral("NRTESTEPROD"), wire::FieldType::String, 10}).setVisible(false);
    // Values stand in the order in which the fields were added: code, name, then the hidden
    // number.
    data->rows = {{QStringLiteral("01"), QStringLiteral("Arroz"), QStringLiteral("0000000001")},
                  {QStringLiteral("02"), QStringLiteral("Feijão"), QStringLiteral("0000000001")},
                  {QStringLiteral("03"), QStringLiteral("Massa"), QStringLiteral("0000000001")}};
    data->open();
    source = new DataSource(data);
    window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    grid = new TDBGrid(window);
    other = new QLineEdit(window);
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->setDataSource(source);
    window->resize(500, 300);
    window->show();
    window->activateWindow();
    // Keyboard focus only settles in an active window; without this wait focusCell() could time
    // out looking for the grid as focus widget.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Runs in the reverse order of init(): the window goes first and takes its child grid with it,
// then the data source the grid uses, then the dataset under that source.
void TestDBGrid::cleanup()
{
    delete window;
    delete source;
    delete data;
    delete scope;
    delete prompts;
}

void TestDBGrid::focusCell(int row, int column)
{
    grid->setFocus();
    // Focus may arrive through the event loop, so this retries instead of checking once.
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    grid->setCurrentIndex(grid->model()->index(row, column));
}

// With no columns added, the grid makes one per visible field and titles it with the field's
// display label. The first addColumn() replaces that whole set, so the count drops from 2 to 1
// instead of rising to 3.
void TestDBGrid::defaultColumnsFromVisibleFields()
{
    QVERIFY(grid->hasDefaultColumns());
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Feijão"));
    grid->addColumn(QStringLiteral("NMTIPOPRAT"), QStringLiteral("Prato"), 120);
    QVERIFY(!grid->hasDefaultColumns());
    QCOMPARE(grid->columnCount(), 1);
    QCOMPARE(grid->columnWidth(0), 120);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Prato"));
    // A column without a title of its own has its field's label also while the dataset is closed.
    data->close();
    grid->addColumn(QStringLiteral("CDTIPOPRAT"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Código"));
}

namespace {

// Bytes the heap holds (glibc); -1 where that is not known. Under a memory checker that replaces
// malloc it reads 0, and the check below then proves nothing but does not fail either.
qint64 heapBytes()
{
#ifdef __GLIBC__
    // glibc counts blocks obtained by mmap apart from the arena bytes. A large per-row array would
    // usually land there, so both numbers are needed to notice it.
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#else
    return -1;
#endif
}

} // namespace

// The size hint ignores the column widths until setWidthFromColumns(true); after that it has room
// for all columns and more besides, which the checks below show to include the vertical scroll
// bar.
void TestDBGrid::widthFromColumns()
{
    grid->addColumn(QStringLiteral("CDTIPOPRAT"));
    grid->addColumn(QStringLiteral("NMTIPOPRAT"), QString(), 300);
    QVERIFY(grid->sizeHint().width() < 300);
    grid->setWidthFromColumns(true);
    QVERIFY(grid->sizeHint().width() > grid->columnWidth(0) + 300);
    // The window at its hint, too low for the rows: the vertical bar shows, every column stays.
    grid->setMaximumHeight(grid->horizontalHeader()->sizeHint().height() + grid->rowHeight(0));
    window->resize(window->sizeHint().width(), window->height());
    QApplication::processEvents();
    QVERIFY(grid->verticalScrollBar()->isVisible());
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    // A wider column, a wider hint.
    const int hint = grid->sizeHint().width();
    grid->column(1).setWidth(400);
    // The column went from 300 to 400, so the hint must grow by exactly 100 whatever the frame and
    // scroll bar add.
    QCOMPARE(grid->sizeHint().width(), hint + 100);
}

// Checks that size costs neither memory per row in the model nor a rebuild on a change. The
// records come from a generator, so the test data itself isn't a stored list of a million rows.
void TestDBGrid::millionRows()
{
    constexpr int count = 1000000;
    TableDataSet big;
    big.addField({QStringLiteral("NRTESTEPROD"), wire::FieldType::String, 10});
    big.addField({QStringLiteral("IDMARCAPRTES"), wire::FieldType::String, 1});
    big.generatedCount = count;
    // Index i counts from 0 but the number in the record from 1: i = 999999 gives "0001000000",
    // the value expected in the last row below.
    big.generator = [](int i) {
        return QVariantList{QString::number(i + 1).rightJustified(10, u'0'),
                            i % 2 ? QStringLiteral("S") : QStringLiteral("N")};
    };
    big.open();
    DataSource bigSource(&big);
    // Measured after the dataset is open and before the grid is attached, so that the difference
    // covers attaching the grid and not opening the data.
    const qint64 before = heapBytes();
    grid->setDataSource(&bigSource);
    QCoreApplication::processEvents();
    QCOMPARE(grid->model()->rowCount(), count);
    const qint64 after = heapBytes();
    if (before >= 0) {
        // The view's own bookkeeping only (its header keeps a few bytes per row): the model holds
        // nothing per row.
        QVERIFY2(after - before < qint64(count) * 24,
                 qPrintable(QStringLiteral("%1 bytes for the grid").arg(after - before)));
    }
    QCOMPARE(grid->model()->index(count - 1, 0).data().toString(), QStringLiteral("0001000000"));

    // The spies start after the grid has taken the large dataset, so the reset or insertion caused
    // by attaching it isn't counted.
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(grid->model(), &QAbstractItemModel::rowsRemoved);
    big.last();
    QCOMPARE(grid->currentIndex().row(), count - 1);
    big.append();
    QCOMPARE(grid->model()->rowCount(), count + 1);
    QCOMPARE(grid->currentIndex().row(), count);
    big.cancel();
    QCOMPARE(grid->model()->rowCount(), count);
    // Record 500000 is row 499999. After the deletion the following record moves up into that
    // place, so both the record number and the current row stay the same.
    big.setRecNo(500000);
    big.deleteRecord();
    QCOMPARE(grid->model()->rowCount(), count - 1);
    QCOMPARE(big.recNo(), 500000); // the view's own moving did not move the dataset
    QCOMPARE(grid->currentIndex().row(), 499999);
    // Inserting, cancelling and deleting one record never rebuilds the view.
    QCOMPARE(resets.count(), 0);
    // The one insertion is the append; the two removals are the cancelled new row and the deleted
    // record.
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(removed.count(), 2);
    // The fixture's grid outlives the local dataset and source, so it is given back its own source
    // before they are destroyed.
    grid->setDataSource(source);
}

// Here only the dataset moves. Closing it empties the grid and leaves no current index; reopening
// starts again at the first record.
void TestDBGrid::currentRowFollowsDataSet()
{
    QCOMPARE(grid->currentIndex().row(), 0);
    data->next();
    QCOMPARE(grid->currentIndex().row(), 1);
    data->last();
    QCOMPARE(grid->currentIndex().row(), 2);
    data->close();
    QCOMPARE(grid->model()->rowCount(), 0);
    QVERIFY(!grid->currentIndex().isValid());
    data->open();
    QCOMPARE(grid->model()->rowCount(), 3);
    QCOMPARE(grid->currentIndex().row(), 0);
}

void TestDBGrid::movingInGridMovesDataSet()
{
    grid->setFocus();
    // visualRect() answers in viewport coordinates, which is why the click goes to the viewport
    // and not to the grid itself.
    const QRect cell = grid->visualRect(grid->model()->index(2, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(data->recNo(), 3);
    QCOMPARE(grid->selectedIndex(), 1);
    // Moving up a row keeps the column: record 3 becomes 2 and the selected field is still the
    // name.
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(data->recNo(), 2);
    QCOMPARE(grid->selectedField()->fieldName(), QStringLiteral("NMTIPOPRAT"));
}

// Leaving a row under insertion posts it first. When BeforePost refuses, the move is given up as
// well: the dataset stays in Insert and the new fourth row, index 3, stays current.
void TestDBGrid::refusedPostKeepsRow()
{
    data->BeforePost = [](DataSet &) {
        MensErro(QStringLiteral("Tipo de prato deve ser informado."));
    };
    data->append();
    QCOMPARE(grid->currentIndex().row(), 3);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(data->state(), DataSetState::Insert);
    QCOMPARE(grid->currentIndex().row(), 3);
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("Tipo de prato deve ser informado.")});
}

// The first key opens the editor and is kept as its first character, putting the dataset in Edit.
// The rest is typed into the editor, so "P" and "eixe" make "Peixe". Return writes the field; the
// record is stored only by the later post().
void TestDBGrid::typingEditsCellThroughDataSet()
{
    focusCell(1, 1);
    QTest::keyClicks(grid, QStringLiteral("P"));
    QVERIFY(grid->editorMode());
    QCOMPARE(data->state(), DataSetState::Edit);
    MaskEdit *editor = grid->inplaceEditor();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("eixe"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid->editorMode());
    QCOMPARE(data->fieldByName(u"NMTIPOPRAT").asString(), QStringLiteral("Peixe"));
    data->post();
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Peixe"));
}

void TestDBGrid::refusedEditOpensNothing()
{
    // SilentAbort refuses without a message, so the error list must stay empty.
    data->BeforeEdit = [](DataSet &) { SilentAbort(); }; // rows are never changed
    focusCell(0, 1);
    QTest::keyClicks(grid, QStringLiteral("M")); // would jump to "Massa" by keyboard search
    QVERIFY(!grid->editorMode());
    QCOMPARE(data->state(), DataSetState::Browse);
    QCOMPARE(data->recNo(), 1);
    QCOMPARE(grid->currentIndex().row(), 0);
    QVERIFY(prompts->errors().isEmpty());
    // A new row may be typed into.
    data->BeforeEdit = nullptr;
    data->append();
    grid->setCurrentIndex(grid->model()->index(3, 0));
    QTest::keyClicks(grid, QStringLiteral("04"));
    QVERIFY(grid->editorMode());
}

// Read-only holds at two levels: the first check uses a read-only column in a writable grid, the
// second a writable column in a read-only grid. In both cases the key must not put anything into
// edit.
void TestDBGrid::readOnlyColumn()
{
    grid->addColumn(QStringLiteral("CDTIPOPRAT"));
    grid->addColumn(QStringLiteral("NMTIPOPRAT")).setReadOnly(true);
    focusCell(0, 1);
    QTest::keyClicks(grid, QStringLiteral("x"));
    QVERIFY(!grid->editorMode());
    QCOMPARE(data->state(), DataSetState::Browse);
    grid->setReadOnly(true);
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClicks(grid, QStringLiteral("x"));
    QVERIFY(!grid->editorMode());
}

// A refused value stays in the open editor for correction while the field goes back to what it
// held: the editor shows "99", the field still "01".
void TestDBGrid::refusingFieldKeepsEditorOpen()
{
    data->fieldByName(u"CDTIPOPRAT").OnValidate = [](Field &f) {
        // During validation the field already reads as the new value, so the hook tests the field
        // itself.
        if (f.asString() == u"99")
            MensErro(QStringLiteral("Tipo de prato não cadastrado."));
    };
    focusCell(0, 0);
    QTest::keyClicks(grid, QStringLiteral("9"));
    QTest::keyClicks(grid->inplaceEditor(), QStringLiteral("9"));
    QTest::keyClick(grid->inplaceEditor(), Qt::Key_Return);
    QTRY_COMPARE(prompts->errors().size(), 1);
    QVERIFY(grid->editorMode());
    QCOMPARE(grid->inplaceEditor()->text(), QStringLiteral("99"));
    QCOMPARE(data->fieldByName(u"CDTIPOPRAT").asString(), QStringLiteral("01"));
    QCOMPARE(prompts->errors(), QStringList{QStringLiteral("Tipo de prato não cadastrado.")});
    // Corrected, it goes in.
    grid->inplaceEditor()->selectAll();
    QTest::keyClicks(grid->inplaceEditor(), QStringLiteral("07"));
    QTest::keyClick(grid->inplaceEditor(), Qt::Key_Return);
    QTRY_VERIFY(!grid->editorMode());
    QCOMPARE(data->fieldByName(u"CDTIPOPRAT").asString(), QStringLiteral("07"));
}

// A cell being typed into reaches the field in two ways without Return: through RefreshGrid(),
// which closes the editor but leaves the posting to the caller, and through the dataset's own
// post().
void TestDBGrid::postAndRefreshGridWritePendingCell()
{
    focusCell(2, 1);
    QTest::keyClicks(grid, QStringLiteral("S"));
    QTest::keyClicks(grid->inplaceEditor(), QStringLiteral("opa"));
    QVERIFY(grid->editorMode());
    // Given the window and not the grid; the grid inside it still has its pending text written.
    RefreshGrid(window);
    QVERIFY(!grid->editorMode());
    QCOMPARE(data->fieldByName(u"NMTIPOPRAT").asString(), QStringLiteral("Sopa"));
    data->post();

    focusCell(0, 1);
    QTest::keyClicks(grid, QStringLiteral("C"));
    QTest::keyClicks(grid->inplaceEditor(), QStringLiteral("aldo"));
    data->post(); // the cell editor's text goes in before the record is stored
    QCOMPARE(data->state(), DataSetState::Browse);
    QCOMPARE(data->fieldByName(u"NMTIPOPRAT").asString(), QStringLiteral("Caldo"));
    QVERIFY(!grid->editorMode());
}

void TestDBGrid::ellipsisButton()
{
    int clicks = 0;
    grid->OnEditButtonClick = [&] { ++clicks; };
    // The lower-case name finds the column as well, so the lookup ignores case.
    const int codeColumn = IndiceCol(grid, QStringLiteral("cdtipoprat"));
    grid->column(codeColumn).setButtonStyle(ColumnButtonStyle::Ellipsis);
    data->append();
    focusCell(3, codeColumn);
    grid->setEditorMode(true);
    QVERIFY(grid->editorMode());
    // The button is an action on the editor that is shown or hidden, not added and removed, so the
    // pointer taken here still serves after the style changes.
    QList<QAction *> actions = grid->inplaceEditor()->actions();
    QCOMPARE(actions.size(), 1);
    QVERIFY(actions.first()->isVisible());
    actions.first()->trigger();
    QCOMPARE(clicks, 1);
    grid->column(codeColumn).setButtonStyle(ColumnButtonStyle::Auto);
    QVERIFY(!actions.first()->isVisible());
    // The name column has no button.
    grid->commitEdit();
    grid->setCurrentIndex(grid->model()->index(3, 1));
    grid->setEditorMode(true);
    QVERIFY(!grid->inplaceEditor()->actions().first()->isVisible());
}

void TestDBGrid::columnExitRefusalKeepsColumn()
{
    bool refuse = true;
    QStringList events;
    grid->OnColExit = [&] {
        events << QStringLiteral("exit %1").arg(grid->selectedIndex());
        if (refuse)
            MensErro(QStringLiteral("Tipo de prato deve ser informado."));
    };
    grid->OnColEnter = [&] { events << QStringLiteral("enter %1").arg(grid->selectedIndex()); };
    focusCell(0, 0);
    // focusCell() may itself fire the column hooks; clearing leaves just the events of the two Tab
    // presses.
    events.clear();
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(grid->selectedIndex(), 0);
    refuse = false;
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(grid->selectedIndex(), 1);
    // The refused Tab gives "exit 0" with no enter after it; the second gives "exit 0", then
    // "enter 1". On exit selectedIndex() is still the old column, on entry it is already the new
    // one.
    QCOMPARE(events, (QStringList{QStringLiteral("exit 0"), QStringLiteral("exit 0"),
                                  QStringLiteral("enter 1")}));
}

// Both hooks take the key by reference and can swallow it, OnKeyDown by setting 0 and OnKeyPress
// by setting a null character. They apply to the grid and to its open cell editor alike.
void TestDBGrid::keyHooks()
{
    QList<int> keys;
    grid->OnKeyDown = [&](int &key, Qt::KeyboardModifiers modifiers) {
        keys << key;
        if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier))
            key = 0;
    };
    grid->OnKeyPress = [&](QChar &key) {
        if (key == u'x')
            key = QChar();
    };
    focusCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // Ctrl+Delete was swallowed, so all three records must remain.
    QCOMPARE(data->recordCount(), 3);
    QTest::keyClicks(grid, QStringLiteral("x"));
    QVERIFY(!grid->editorMode());
    QTest::keyClicks(grid, QStringLiteral("A"));
    QVERIFY(grid->editorMode());
    // "x" is dropped and "b" passes, so the "A" that opened the editor becomes "Ab".
    QTest::keyClicks(grid->inplaceEditor(), QStringLiteral("xb"));
    QCOMPARE(grid->inplaceEditor()->text(), QStringLiteral("Ab"));
    QVERIFY(keys.contains(Qt::Key_B)); // keys typed in the cell editor reach the hooks too
}

// While a cell is drawn, column.field() reads the row being drawn and not the current record, so
// the hook collects all three names although record 2 stays current throughout.
void TestDBGrid::drawHookSeesRowBeingDrawn()
{
    QStringList drawn;
    QList<QColor> brushes;
    grid->OnDrawColumnCell = [&](QPainter *painter, const QRect &, TColumn &column,
                                 QStyle::State state) {
        if (column.fieldName() != u"NMTIPOPRAT")
            return;
        drawn << column.field()->asString();
        if (state & QStyle::State_Selected)
            brushes << painter->brush().color();
    };
    data->setRecNo(2);
    grid->setRowSelect(true);
    // Rendering into a pixmap paints at once, so the hook has run by the time grab() returns.
    grid->grab();
    // A row may be painted more than once and in no promised order, so the names are made unique
    // and sorted before comparing.
    drawn.removeDuplicates();
    drawn.sort();
    QCOMPARE(drawn, (QStringList{QStringLiteral("Arroz"), QStringLiteral("Feijão"),
                                 QStringLiteral("Massa")}));
    QVERIFY(!brushes.isEmpty());
    // For a selected row the painter arrives with the highlight colour as its brush, which a hook
    // can use to fill the background.
    QCOMPARE(brushes.first(), grid->palette().color(QPalette::Active, QPalette::Highlight));
    // Drawing left the current record where it was.
    QCOMPARE(data->recNo(), 2);
    QCOMPARE(data->fieldByName(u"NMTIPOPRAT").asString(), QStringLiteral("Feijão"));
}

void TestDBGrid::indiceCol()
{
    QCOMPARE(IndiceCol(grid, QStringLiteral("NMTIPOPRAT")), 1);
    QCOMPARE(IndiceCol(grid, QStringLiteral("NRTESTEPROD")), -1); // hidden field, no column
    // A null grid is accepted and answered with -1, the same as a column that isn't found.
    QCOMPARE(IndiceCol(nullptr, QStringLiteral("X")), -1);
}

// A red square on an olive ground is drawn with olive as the transparent colour, so only the red
// may reach the white cell.
void TestDBGrid::insereImagemLeavesTransparentColourOut()
{
    const QColor olive(128, 128, 0);
    QPixmap picture(16, 16);
    picture.fill(olive);
    {
        QPainter p(&picture);
        p.fillRect(6, 6, 4, 4, Qt::red);
    }
    QImage cell(22, 20, QImage::Format_RGB32);
    cell.fill(Qt::white);
    {
        QPainter p(&cell);
        InsereImagem(grid, &p, cell.rect(), picture, olive);
    }
    // Centred: the picture spans x 3..18, y 2..17; its red middle at 9..12, 8..11.
    QCOMPARE(QColor(cell.pixel(10, 9)), QColor(Qt::red));
    // This point is inside the picture, at its own pixel (1, 1), which is olive; white here proves
    // that the colour was left out. The next check, at (0, 0), lies outside the picture
    // altogether.
    QCOMPARE(QColor(cell.pixel(4, 3)), QColor(Qt::white));
    QCOMPARE(QColor(cell.pixel(0, 0)), QColor(Qt::white));
    QPainter nothing(&cell);
    InsereImagem(&nothing, cell.rect(), QPixmap(), olive); // an empty picture draws nothing
}

// Disabling reaches nested children but leaves the panel itself enabled. The check on the panel
// matters, because a disabled parent would make its children report disabled too.
void TestDBGrid::setChildEnabled()
{
    QWidget panel;
    auto *inner = new QWidget(&panel);
    auto *edit = new QLineEdit(inner);
    auto *box = new QLineEdit(&panel);
    SetChildEnabled(&panel, false);
    QVERIFY(panel.isEnabled());
    QVERIFY(!inner->isEnabled() && !edit->isEnabled() && !box->isEnabled());
    SetChildEnabled(&panel, true);
    QVERIFY(inner->isEnabled() && edit->isEnabled() && box->isEnabled());
}

QTEST_MAIN(TestDBGrid)
#include "tst_dbgrid.moc"
