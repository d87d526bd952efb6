// Approvals that expire, as a user meets them: the test list's row colours and their legend, the
// command and its enabling, and the screen "Aprovações a Vencer" (period, rows from the server,
// choosing a test, printing), against a real server on each database kind.

#include "../maintenance/telamanutencao.h"
#include "../support/offscreendisplay.h"
#include "data/vencimento.h"
#include "expiry/Cli_krd00905.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/dataset/dbgeral.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/numberedit.h"
#include "host/widgets/widgetroutines.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>

using namespace telamanutencao;

// One module environment and one database serve all tests of a run, so dates written by one test
// are seen by the next. init() brings the list back to a known filter before each test, and a test
// that changes the date of one of the three chosen approvals has to put it back.
class TestAprovVenc : public QObject
{
    Q_OBJECT

public:
    explicit TestAprovVenc(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void coresDaLista_data();
    void coresDaLista();
    void legenda();
    void comandoHabilitado();
    void telaPorPrazo();
    void vencidasPorPeriodo();
    void todasAsColunas();
    void escolheTeste();
    void testeForaDaLista();
    void imprime();
    void exporta();

private:
    // Sets the end of an approval to today plus `dias`, negative for the past; without a value the
    // date becomes null.
    void validade(const QString &nrTeste, std::optional<int> dias);
    void filtra(QRadioButton *aprovacao);
    // Opens the screen; the handler runs while it is shown.
    void abreTela(const std::function<void(TfrmAprovVenc &)> &handler);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
    // Approved tests of the demo: lapsed yesterday, lapse in 10 and in 60 days.
    QString m_vencido, m_dez, m_sessenta;
    // All approved tests in the order of the list. The first three are the ones named above, the
    // rest serve todasAsColunas().
    QStringList m_aprovados;
};

// Writes straight to the database and past the screen, so a list that is already loaded does not
// show the new date until it is filtered again. Days are counted from the current date, which
// keeps the cases valid on whatever day the tests run.
void TestAprovVenc::validade(const QString &nrTeste, std::optional<int> dias)
{
    QSqlQuery query(host::dtmDBGeral().database());
    // No number: every test.
    query.prepare(
        nrTeste.isEmpty()
            ? QStringLiteral("UPDATE TESTEPROD SET DTVALAPRTEST = ?")
            : QStringLiteral("UPDATE TESTEPROD SET DTVALAPRTEST = ? WHERE NRTESTEPROD = ?"));
    // An invalid QDate stands for "no date" and is bound as a null of the column's type: text for
    // SQLite, date for the others.
    const QDate data = dias ? QDate::currentDate().addDays(*dias) : QDate();
    // SQLite keeps dates as ISO texts.
    if (host::dtmDBGeral().kind() == wire::DatabaseUrl::Kind::Sqlite)
        query.addBindValue(data.isValid() ? QVariant(data.toString(Qt::ISODate))
                                          : QVariant(QMetaType::fromType<QString>()));
    else
        query.addBindValue(data.isValid() ? QVariant(data)
                                          : QVariant(QMetaType::fromType<QDate>()));
    // The placeholders are filled in order, date first. The number is bound only when the
    // statement has the second placeholder.
    if (!nrTeste.isEmpty())
        query.addBindValue(nrTeste);
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
}

// Chooses an approval option in the filter screen and confirms it as a user would, which loads the
// list again. guarded() gives false if the confirmation ends with an error.
void TestAprovVenc::filtra(QRadioButton *aprovacao)
{
    aprovacao->setChecked(true);
    QVERIFY(host::guarded([] { Cli_krd00902::frmFilTesteProd->sbtConfirmaClick(); }));
}

void TestAprovVenc::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // The warning period the tests count on: it separates the approval ending in 10 days from the
    // one in 60, appears in the legend and is the first value in the screen's period field.
    host::hostConfig().expiryWarningDays = 30;
    filtra(Cli_krd00902::frmFilTesteProd->rbtAprov);
    data::ClientDataSet &d = *tela().cdsTesteProd;
    QStringList aprovados;
    for (d.first(); !d.eof(); d.next())
        aprovados << d.fieldByName(u"NRTESTEPROD").asString();
    // Three approvals get a date of their own below, and todasAsColunas() needs at least one more.
    QVERIFY(aprovados.size() >= 4);
    m_vencido = aprovados.at(0);
    m_dez = aprovados.at(1);
    m_sessenta = aprovados.at(2);
    m_aprovados = aprovados;
    // All dates are cleared first, then the three are set. In the other order the clearing would
    // wipe them, and without it other approvals of the demo could turn up in the counts.
    validade(QString(), std::nullopt);
    validade(m_vencido, -1);
    validade(m_dez, 10);
    validade(m_sessenta, 60);
}

// Drops the messages and answers left from the test before, goes back to the data page and filters
// again, so that the list is read with the dates now in the database.
void TestAprovVenc::init()
{
    m_env.prompter().clear();
    tela().mnuFolhaDados->trigger();
    filtra(Cli_krd00902::frmFilTesteProd->rbtAAprov);
}

// "qual" is the place of the test in the list of the three numbers, "estado" the state expected,
// kept as an int. With a warning period of 30 days, -1 is lapsed, 10 is within the period and 60
// is beyond it and gets no colour.
void TestAprovVenc::coresDaLista_data()
{
    QTest::addColumn<int>("qual");
    QTest::addColumn<int>("estado");
    QTest::newRow("venceu ontem") << 0 << int(data::Vencimento::Vencido);
    QTest::newRow("vence em 10 dias") << 1 << int(data::Vencimento::AVencer);
    QTest::newRow("vence em 60 dias") << 2 << int(data::Vencimento::Nenhum);
}

// Reads the painted pixels of the cells, so the check covers what is drawn and not just the colour
// a function returns.
void TestAprovVenc::coresDaLista()
{
    QFETCH(int, qual);
    QFETCH(int, estado);
    const QString nrTeste = QStringList{m_vencido, m_dez, m_sessenta}.at(qual);
    TfrmTesteProd &t = tela();
    // Another row is the selected one: the colours show on rows that are not selected.
    data::ClientDataSet &d = *t.cdsTesteProd;
    // Stops at the first row with another number: if the wanted test is first in the list, the
    // second row becomes current, otherwise the first one stays.
    for (d.first(); !d.eof() && d.fieldByName(u"NRTESTEPROD").asString() == nrTeste;)
        d.next();
    QApplication::processEvents();
    const QColor cor = data::corVencimento(data::Vencimento(estado));
    // A state without a colour gives an invalid QColor, and the grid's own background is expected
    // then. The mask removes the alpha byte, so that only red, green and blue are compared.
    const QRgb fundo =
        (cor.isValid() ? cor : t.dbgPadrao->palette().color(QPalette::Base)).rgb() & 0xffffff;
    // Two columns are checked because the colour belongs to the whole row and not to the cell with
    // the state.
    for (const char *field : {"NMPRODUTO", "IDMARCAPRTES"}) {
        const QList<QRgb> pixels = celula(nrTeste, QString::fromLatin1(field));
        QVERIFY2(pixels.contains(fundo), field);
        // Text stays black, on the colour as well.
        if (qstrcmp(field, "NMPRODUTO") == 0)
            QVERIFY(pixels.contains(QColor(Qt::black).rgb() & 0xffffff) ||
                    pixels.contains(t.dbgPadrao->palette().color(QPalette::Text).rgb() & 0xffffff));
    }
    // The selected row keeps the selection's colours.
    QVERIFY(vaiPara(nrTeste));
    QApplication::processEvents();
    const QRgb selecao = t.dbgPadrao->palette().color(QPalette::Highlight).rgb() & 0xffffff;
    QVERIFY(celula(nrTeste, QStringLiteral("NMPRODUTO")).contains(selecao));
}

// The 30 in the text comes from the period set in initTestCase(). The colours are looked for by
// name, as "#rrggbb", taken from the same function that colours the rows, so legend and list
// cannot drift apart.
void TestAprovVenc::legenda()
{
    TfrmTesteProd &t = tela();
    QVERIFY(t.acompanhamento().lblLegenda->isVisible());
    const QString texto = t.acompanhamento().lblLegenda->text();
    QVERIFY(texto.contains(QStringLiteral("Aprovação vencida")));
    QVERIFY(texto.contains(QStringLiteral("Aprovação vence em até 30 dias")));
    QVERIFY(texto.contains(data::corVencimento(data::Vencimento::Vencido).name()));
    QVERIFY(texto.contains(data::corVencimento(data::Vencimento::AVencer).name()));
}

// The command is off while a record is being inserted and on again after the insertion is
// cancelled. The "&" in the menu text marks the access key and is not shown.
void TestAprovVenc::comandoHabilitado()
{
    TfrmTesteProd &t = tela();
    QCOMPARE(t.acompanhamento().mnuAprovVenc->text(), QStringLiteral("Apr&ovações a Vencer"));
    QCOMPARE(t.acompanhamento().sbtAprovVenc->toolTip(), QStringLiteral("Aprovações a Vencer"));
    QVERIFY(t.acompanhamento().mnuAprovVenc->isEnabled() &&
            t.acompanhamento().sbtAprovVenc->isEnabled());
    t.sbtIncluir->click();
    QVERIFY(!t.acompanhamento().mnuAprovVenc->isEnabled() &&
            !t.acompanhamento().sbtAprovVenc->isEnabled());
    // Cancelling asks for confirmation, so the answer has to be queued before the click.
    m_env.prompter().queueConfirmation(host::mrYes);
    t.sbtCancelar->click();
    QVERIFY(t.acompanhamento().mnuAprovVenc->isEnabled() &&
            t.acompanhamento().sbtAprovVenc->isEnabled());
}

// The handler is queued before the click, because the click returns only after the modal screen
// has closed. `mostrada` is set when the screen is shown; without that check a screen that never
// opened would let the test pass with none of the handler's checks run.
void TestAprovVenc::abreTela(const std::function<void(TfrmAprovVenc &)> &handler)
{
    bool mostrada = false;
    m_env.prompter().queueModal(testsupport::drives<TfrmAprovVenc>(handler, &mostrada));
    tela().acompanhamento().sbtAprovVenc->click();
    testsupport::ModuleEnvironment::settle();
    QVERIFY(mostrada);
}

// Gives the numbers in the order of the dataset and leaves its cursor at the end, so callers
// locate a row before reading fields. Callers sort the list when the order of the rows is not what
// they test.
QStringList numeros(data::ClientDataSet &d)
{
    QStringList lista;
    for (d.first(); !d.eof(); d.next())
        lista << d.fieldByName(u"NRTESTEPROD").asString();
    return lista;
}

// Goes through the period field: the first value, a longer one typed, then one out of range. The
// typed 60 also tests the limit itself, since the third approval ends in exactly 60 days and must
// be included.
void TestAprovVenc::telaPorPrazo()
{
    abreTela([this](TfrmAprovVenc &a) {
        // The host's period at first; the test lapsed and the one in 10 days.
        QCOMPARE(a.nedDias->GetNumber(), 30.0);
        QStringList lista = numeros(*a.cdsAprovVenc);
        std::sort(lista.begin(), lista.end());
        QStringList esperado{m_vencido, m_dez};
        std::sort(esperado.begin(), esperado.end());
        QCOMPARE(lista, esperado);
        QVERIFY(a.cdsAprovVenc->locate(QStringLiteral("NRTESTEPROD"), m_vencido));
        // Days already past are negative.
        QCOMPARE(a.cdsAprovVenc->fieldByName(u"NRDIASVENC").asFloat(), -1.0);
        QCOMPARE(a.cdsAprovVenc->fieldByName(u"DTVALAPRTEST").displayText(),
                 QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        // Typed 60 and Enter: the third one too.
        a.nedDias->setFocus();
        // Selects the old value so that the typing replaces it; otherwise the digits would be
        // added to the 30.
        a.nedDias->selectAll();
        QTest::keyClicks(a.nedDias, QStringLiteral("60"));
        QTest::keyClick(a.nedDias, Qt::Key_Return);
        QCOMPARE(a.cdsAprovVenc->recordCount(), 3);
        QVERIFY(a.dbgAprovVenc->hasFocus());
        // A period out of range is refused and the rows stay.
        a.nedDias->SetNumber(4000);
        a.sbtConfirma->click();
        QCOMPARE(m_env.prompter().errors(),
                 QStringList{"O prazo deve ser um número inteiro de dias entre 0 e 3650."});
        QCOMPARE(a.cdsAprovVenc->recordCount(), 3);
        QVERIFY(a.nedDias->hasFocus());
    });
}

// An approval that ended 200 days ago: out of the host's 90 days, in with "Todas as vencidas"
// or a longer period typed.
void TestAprovVenc::vencidasPorPeriodo()
{
    validade(m_vencido, -200);
    abreTela([this](TfrmAprovVenc &a) {
        QCOMPARE(a.nedVencidas->GetNumber(), 90.0);
        QVERIFY(a.nedVencidas->isEnabled());
        QCOMPARE(numeros(*a.cdsAprovVenc), QStringList{m_dez});
        // Clicks near the left edge at half height, where the box is. The middle of the widget may
        // lie beyond its text, where a click does not toggle it.
        QTest::mouseClick(a.chkTodasVencidas, Qt::LeftButton, {},
                          QPoint(4, a.chkTodasVencidas->height() / 2));
        QVERIFY(a.chkTodasVencidas->isChecked());
        QVERIFY(!a.nedVencidas->isEnabled());
        a.sbtConfirma->click();
        QStringList lista = numeros(*a.cdsAprovVenc);
        std::sort(lista.begin(), lista.end());
        QStringList esperado{m_vencido, m_dez};
        std::sort(esperado.begin(), esperado.end());
        QCOMPARE(lista, esperado);
        // Unticking makes the number field available again, which it must be to take the focus and
        // the typing.
        a.chkTodasVencidas->setChecked(false);
        a.nedVencidas->setFocus();
        a.nedVencidas->selectAll();
        // The approval ended 200 days ago, so 199 must leave it out and 200 must bring it in: the
        // limit belongs to the period.
        QTest::keyClicks(a.nedVencidas, QStringLiteral("199"));
        QTest::keyClick(a.nedVencidas, Qt::Key_Return);
        QCOMPARE(numeros(*a.cdsAprovVenc), QStringList{m_dez});
        a.nedVencidas->setFocus();
        a.nedVencidas->selectAll();
        QTest::keyClicks(a.nedVencidas, QStringLiteral("200"));
        QTest::keyClick(a.nedVencidas, Qt::Key_Return);
        QCOMPARE(a.cdsAprovVenc->recordCount(), 2);
        a.nedVencidas->SetNumber(4000);
        a.sbtConfirma->click();
        QCOMPARE(m_env.prompter().errors(),
                 QStringList{"O período das vencidas deve ser um número inteiro de dias entre 0 "
                             "e 3650."});
        QCOMPARE(a.cdsAprovVenc->recordCount(), 2);
        QVERIFY(a.nedVencidas->hasFocus());
    });
    // Puts yesterday's date back for the tests that follow, which use the same database.
    validade(m_vencido, -1);
}

// The dates set here are not put back. At 2000 days they lie within the 3650 typed below but far
// outside the 30 days the screen opens with, so the other tests do not see these rows.
void TestAprovVenc::todasAsColunas()
{
    // The other approvals end in about five years: every name of the demo in the list.
    for (const QString &n : m_aprovados.mid(3))
        validade(n, 2000);
    abreTela([](TfrmAprovVenc &a) {
        // Every approval of the next ten years, the longest names among them.
        a.nedDias->setFocus();
        a.nedDias->selectAll();
        QTest::keyClicks(a.nedDias, QStringLiteral("3650"));
        QTest::keyClick(a.nedDias, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(testsupport::dialogLayoutFault(a), QString());
        // The display is 1024 pixels wide: every column in view, and room for a window frame.
        QCOMPARE(a.dbgAprovVenc->horizontalScrollBar()->maximum(), 0);
        // 16 pixels of the display's width are kept for the window frame.
        QVERIFY2(a.width() <= 1024 - 16, qPrintable(QString::number(a.width())));
        // No value is cut: each one is narrower than its column.
        const QAbstractItemModel &m = *a.dbgAprovVenc->model();
        const QFontMetrics metrics = a.dbgAprovVenc->fontMetrics();
        QVERIFY(m.rowCount() > 3);
        for (int row = 0; row < m.rowCount(); ++row) {
            for (int col = 0; col < m.columnCount(); ++col) {
                const QString text = m.index(row, col).data().toString();
                // Adds 8 pixels for the margins in the cell: a text 92 pixels wide needs a column
                // of at least 100.
                QVERIFY2(metrics.horizontalAdvance(text) + 8 <= a.dbgAprovVenc->columnWidth(col),
                         qPrintable(text));
            }
        }
    });
}

void TestAprovVenc::escolheTeste()
{
    // Starts on another test, so that ending on m_dez shows the choice really moved the list.
    QVERIFY(vaiPara(m_vencido));
    abreTela([this](TfrmAprovVenc &a) {
        QVERIFY(a.cdsAprovVenc->locate(QStringLiteral("NRTESTEPROD"), m_dez));
        a.dbgAprovVenc->setFocus();
        QTest::keyClick(a.dbgAprovVenc, Qt::Key_Return);
        QVERIFY(!a.isVisible());
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(tela().cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(), m_dez);
}

// A choice that the list cannot show must give a message, leave the screen open and keep the
// current row of the list where it was.
void TestAprovVenc::testeForaDaLista()
{
    // The list shows only tests not approved: none of those in the screen.
    filtra(Cli_krd00902::frmFilTesteProd->rbtNAprov);
    const QString atual = tela().cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
    abreTela([this](TfrmAprovVenc &a) {
        QVERIFY(a.cdsAprovVenc->locate(QStringLiteral("NRTESTEPROD"), m_dez));
        a.dbgAprovVenc->setFocus();
        QTest::keyClick(a.dbgAprovVenc, Qt::Key_Return);
        QCOMPARE(m_env.prompter().errors(),
                 QStringList{QStringLiteral("O teste %1 não está na lista filtrada de Teste de "
                                            "Produto.")
                                 .arg(m_dez)});
        QVERIFY(a.isVisible());
    });
    QCOMPARE(tela().cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(), atual);
}

void TestAprovVenc::imprime()
{
    abreTela([this](TfrmAprovVenc &a) {
        const host::ReportDocument documento = a.documento();
        QCOMPARE(documento.title, QStringLiteral("Aprovações a Vencer"));
        int linhas = 0;
        // Group headings are lines of the report too, so only the others are counted: the lapsed
        // approval and the one in 10 days.
        for (const host::ReportDocument::Line &linha : documento.lines)
            linhas += linha.groupHeading ? 0 : 1;
        QCOMPARE(linhas, 2);
        QVERIFY(documento.lines.first().groupHeading);
        bool previa = false;
        // The preview is a second modal dialog opened from inside the first, so its handler is
        // queued while the screen is up. Rejected closes it without printing, and the cast gives
        // null for a dialog of another kind.
        m_env.prompter().queueModal([&previa](QDialog *dialog) {
            previa = qobject_cast<QPrintPreviewDialog *>(dialog) != nullptr;
            return int(QDialog::Rejected);
        });
        a.sbtImprimir->click();
        QVERIFY(previa);
        QCOMPARE(m_env.prompter().errors(), QStringList());
    });
}

void TestAprovVenc::exporta()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("vencimentos.csv"));
    abreTela([&](TfrmAprovVenc &a) {
        // Queued before the click, because the export asks for the file name while the click is
        // being handled.
        m_env.prompter().queueFileName(arquivo);
        a.sbtExportar->click();
        QCOMPARE(m_env.prompter().errors(), QStringList());
    });
    QFile file(arquivo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first three bytes are left out, so the heading is compared from its first letter. The
    // line break that ends the file would give an empty last part, which is skipped.
    const QStringList linhas =
        QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The heading and the two approvals within the first period.
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas.at(0), QStringLiteral("Fornecedor;Marca;Produto;Número;Validade;Dias"));
    const QString ontem = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    // The lapsed approval may be in either row, as the order is not part of this test.
    QVERIFY(linhas.at(1).endsWith(ontem + QStringLiteral(";-1")) ||
            linhas.at(2).endsWith(ontem + QStringLiteral(";-1")));
}

// The display is set up before the tests build any window, with the 1024 pixels that
// todasAsColunas() measures against. If that fails, the program ends with 2 and no test is run.
int main(int argc, char **argv)
{
    // The display the screens are laid out for.
    if (!testsupport::useOffscreenDisplay(1024, 768))
        return 2;
    return rodaPorBanco<TestAprovVenc>(argc, argv);
}

#include "tst_aprovvenc.moc"
