// Yield availability (the pop-up, both answers, the mark shown) and the pictures of the list's
// flag columns on a rendered grid.

#include "data/vencimento.h"
#include "filter/Cli_krd00902.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/widgetroutines.h"
#include "maintenance/figuras.h"
#include "telamanutencao.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

using namespace telamanutencao;

// Drives the real screen through one shared environment and checks it in two ways: by what the
// yield commands ask, send and show, and by the pixels the grid paints. initTestCase opens the
// screen and widens the filter once, and later tests read the list it leaves; init empties the
// recorded questions and calls before each test, so counts start at zero. The picture tests move
// the current record to choose the selected row, then compare the painted cell with figuras. They
// expect the demo's flags, so they run before marcar, which sends new marks; Qt Test runs slots in
// declaration order.
class TestRendimento : public QObject
{
    Q_OBJECT

public:
    explicit TestRendimento(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void figurasDaLista_data();
    void figurasDaLista();
    void figurasSemOliva();
    void polegares_data();
    void polegares();
    void popupNoBotao();
    void marcar_data();
    void marcar();

private:
    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestRendimento::initTestCase()
{
    // A QSKIP inside initTestCase skips the whole class, so without an environment no test runs
    // against a screen that was never opened.
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // Every approval, so that both hands are in the list.
    Cli_krd00902::frmFilTesteProd->rbtAAprov->setChecked(true);
    QVERIFY(host::guarded([] { Cli_krd00902::frmFilTesteProd->sbtConfirmaClick(); }));
}

void TestRendimento::init()
{
    // Emptied before the page is switched, so a call made by the switch itself would count against
    // the tests that expect none.
    m_env.prompter().clear();
    m_env.proxy().clear();
    tela().mnuFolhaDados->trigger();
}

// Opens the menu by the button and then by the menu command; both must place it at the same point
// without calling the server.
void TestRendimento::popupNoBotao()
{
    TfrmTesteProd &t = tela();
    // The button's bottom left corner in screen coordinates, since a menu's pos() is global.
    const QPoint esperado = t.disponibilidade().sbtDispolRend->mapToGlobal(
        QPoint(0, t.disponibilidade().sbtDispolRend->height()));
    t.disponibilidade().sbtDispolRend->click();
    QTRY_VERIFY(t.disponibilidade().pmnRendimento->isVisible());
    QCOMPARE(t.disponibilidade().pmnRendimento->pos(), esperado);
    // Hidden between the two openings; left open, the second wait would pass at once without
    // proving that the command shows it.
    t.disponibilidade().pmnRendimento->hide();
    t.disponibilidade().mnuDispolRend->trigger();
    QTRY_VERIFY(t.disponibilidade().pmnRendimento->isVisible());
    QCOMPARE(t.disponibilidade().pmnRendimento->pos(), esperado);
    t.disponibilidade().pmnRendimento->hide();
    QCOMPARE(m_env.proxy().calls().size(), 0);
}

void TestRendimento::marcar_data()
{
    // The item is the object name by which marcar finds the action in the pop-up.
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("sim");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("pergunta");
    const QString disp = QStringLiteral(
        "Tem certeza que deseja disponibilizar o rendimento para ser utilizado no cálculo do "
        "preço econômico para testes filtrados?");
    const QString naoDisp = QStringLiteral(
        "Tem certeza que não deseja disponibilizar o rendimento para ser utilizado no cálculo do "
        "preço econômico para testes filtrados?");
    QTest::newRow("não disponibilizar, não") << "mnuNaoDisp" << false << "N" << naoDisp;
    QTest::newRow("não disponibilizar, sim") << "mnuNaoDisp" << true << "N" << naoDisp;
    QTest::newRow("disponibilizar, não") << "mnuDisp" << false << "S" << disp;
    QTest::newRow("disponibilizar, sim") << "mnuDisp" << true << "S" << disp;
}

void TestRendimento::marcar()
{
    QFETCH(QString, item);
    QFETCH(bool, sim);
    QFETCH(QString, marca);
    QFETCH(QString, pergunta);
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    t.disponibilidade().sbtDispolRend->click();
    // Queued before the trigger, because the question is asked and answered while the action runs.
    m_env.prompter().queueConfirmation(sim ? host::mrYes : host::mrNo);
    t.disponibilidade().pmnRendimento->findChild<QAction *>(item)->trigger();
    // Compared as a whole list: one question, with this exact text, and no second one.
    QCOMPARE(m_env.prompter().texts(host::ScriptedPrompter::Kind::Confirmation),
             QStringList{pergunta});
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // A refusal must leave the server untouched, so the test ends here with no call recorded.
    if (!sim) {
        QCOMPARE(m_env.proxy().calls().size(), 0);
        return;
    }
    // The mark goes to the server, then the filter runs again to show it.
    QCOMPARE(m_env.proxy().calls().size(), 2);
    QCOMPARE(m_env.proxy().calls().at(0).method, QStringLiteral("GravaRendSup"));
    QCOMPARE(m_env.proxy().calls().at(0).args.at(1).toString(), marca);
    QCOMPARE(m_env.proxy().calls().at(0).args.at(0).toString(), QStringLiteral("0000000003"));
    QCOMPARE(m_env.proxy().calls().at(1).method, QStringLiteral("GetTesteProd"));
    // The field holds a letter but shows a word: S reads as Sim, N as Não. The loop looks at each
    // row of the reloaded list, not only at the current one.
    const QString texto = marca == u"S" ? QStringLiteral("Sim") : QStringLiteral("Não");
    data::ClientDataSet &d = *t.cdsTesteProd;
    for (d.first(); !d.eof(); d.next())
        QCOMPARE(d.fieldByName(u"IDDISPREND").displayText(), texto);
}

void TestRendimento::figurasDaLista_data()
{
    QTest::addColumn<QString>("nrTeste");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("selecionada");
    QTest::addColumn<QRgb>("cor");    // a colour of the picture
    QTest::addColumn<bool>("figura"); // whether the picture is there
    // The mask drops the alpha byte that qRgb sets to 0xff, leaving 0xffff00 to compare with the
    // cell's colours.
    const QRgb amarelo = qRgb(255, 255, 0) & 0xffffff;
    const QRgb verde = qRgb(0, 160, 0) & 0xffffff;
    QTest::newRow("aprovado") << "0000000003"
                              << "IDMARCAPRTES" << false << amarelo << true;
    QTest::newRow("aprovado, selecionado") << "0000000003"
                                           << "IDMARCAPRTES" << true << amarelo << true;
    // Both hands contain yellow, so this row proves only that a picture is there; polegares tells
    // which hand it is.
    QTest::newRow("reprovado") << "0000000002"
                               << "IDMARCAPRTES" << false << amarelo << true;
    QTest::newRow("rendimento disponível") << "0000000003"
                                           << "IDDISPREND" << false << verde << true;
    QTest::newRow("rendimento disponível, selecionado") << "0000000003"
                                                        << "IDDISPREND" << true << verde << true;
    QTest::newRow("rendimento não disponível") << "0000000004"
                                               << "IDDISPREND" << false << verde << false;
}

void TestRendimento::figurasDaLista()
{
    QFETCH(QString, nrTeste);
    QFETCH(QString, field);
    QFETCH(bool, selecionada);
    QFETCH(QRgb, cor);
    QFETCH(bool, figura);
    TfrmTesteProd &t = tela();
    // The flags as the demo has them.
    QVERIFY(vaiPara(nrTeste));
    const QString flag = t.cdsTesteProd->fieldByName(field).asString();
    QCOMPARE(flag, nrTeste == u"0000000003" ? QStringLiteral("S") : QStringLiteral("N"));
    // The current record is the selected row. For an unselected case it moves to TesteManual, so
    // nrTeste must be another test.
    QVERIFY(vaiPara(selecionada ? nrTeste : TesteManual));
    QApplication::processEvents();
    const QList<QRgb> pixels = celula(nrTeste, field);
    QVERIFY(!pixels.isEmpty());
    QCOMPARE(pixels.contains(cor), figura);
    // The olive background is never drawn, on the selection colours neither.
    QVERIFY(!pixels.contains(figuras::Oliva.rgb() & 0xffffff));
    // The ground: the selection's, or the colour of the row's approval when it expires.
    const QPalette palette = t.dbgPadrao->palette();
    // The pixels are already taken; going back to the row only makes its fields readable for the
    // expiry colour.
    QVERIFY(vaiPara(nrTeste));
    const QColor vencimento = data::corVencimento(
        data::vencimento(t.cdsTesteProd->fieldByName(u"IDMARCAPRTES").asString(),
                         t.cdsTesteProd->fieldByName(u"DTVALAPRTEST").asDateTime(),
                         QDate::currentDate(), host::hostConfig().expiryWarningDays));
    // The selection wins over the expiry colour, and an invalid colour means the row has none. An
    // unselected row with a valid colour expects that colour, and the same row selected expects
    // Highlight.
    const QColor base = selecionada || !vencimento.isValid()
                            ? palette.color(selecionada ? QPalette::Highlight : QPalette::Base)
                            : vencimento;
    const QRgb fundo = base.rgb() & 0xffffff;
    QVERIFY(pixels.contains(fundo));
}

void TestRendimento::figurasSemOliva()
{
    // The pictures themselves: 16 x 16, on olive, with the colours of their motif.
    const QImage sim = figuras::polegar(true).toImage();
    const QImage nao = figuras::polegar(false).toImage();
    const QImage conf = figuras::confirmacao().toImage();
    for (const QImage &image : {sim, nao, conf}) {
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixelColor(0, 0), figuras::Oliva);
    }
    QVERIFY(sim != nao);
    // Thumb up: the thumb's tip is at the top; thumb down: at the bottom.
    QCOMPARE(sim.pixelColor(7, 2), QColor(Qt::yellow));
    // The same column mirrored top to bottom: in 16 rows, y = 2 becomes 15 - 2 = 13.
    QCOMPARE(nao.pixelColor(7, 13), QColor(Qt::yellow));
    QCOMPARE(sim.pixelColor(2, 9), QColor(Qt::cyan));
}

namespace {

// The cell of the test's row and the field's column as the grid drew it; null when not shown.
QImage imagemDaCelula(const QString &nrTeste, const QString &field)
{
    host::TDBGrid &grade = *tela().dbgPadrao;
    data::ClientDataSet &d = *tela().cdsTesteProd;
    // A negative index means the field has no column; the loop then never starts and a null image
    // is returned.
    const int coluna = host::IndiceCol(&grade, field);
    for (int i = 0; coluna >= 0 && i < d.displayCount(); ++i) {
        if (d.atDisplayRow(i, [&d] { return d.fieldByName(u"NRTESTEPROD").asString(); }) ==
            nrTeste) {
            const QModelIndex index = grade.model()->index(i, coluna);
            // visualRect is in viewport coordinates, so the grab is made from the viewport and not
            // from the grid with its headers.
            return grade.viewport()->grab(grade.visualRect(index)).toImage();
        }
    }
    return {};
}

// Whether the picture's motif (its pixels other than the olive ground) is drawn somewhere in the
// cell, pixel for pixel.
bool desenhada(const QImage &celula, const QImage &figura)
{
    const QRgb oliva = figuras::Oliva.rgb() & 0xffffff;
    // Tries each position where the picture fits whole: a cell 20 high and a picture 16 high give
    // oy from 0 to 4. A cell smaller than the picture gives no position, hence false.
    for (int oy = 0; oy + figura.height() <= celula.height(); ++oy) {
        for (int ox = 0; ox + figura.width() <= celula.width(); ++ox) {
            bool igual = true;
            for (int y = 0; igual && y < figura.height(); ++y) {
                for (int x = 0; igual && x < figura.width(); ++x) {
                    const QRgb cor = figura.pixel(x, y) & 0xffffff;
                    // An olive pixel matches whatever lies beneath, as the ground may be the base,
                    // selection or expiry colour; other pixels must be equal, alpha aside.
                    igual = cor == oliva || (celula.pixel(ox + x, oy + y) & 0xffffff) == cor;
                }
            }
            if (igual)
                return true;
        }
    }
    return false;
}

} // namespace

void TestRendimento::polegares_data()
{
    QTest::addColumn<QString>("nrTeste");
    QTest::addColumn<bool>("aprovado");
    QTest::newRow("aprovado: polegar para cima") << "0000000003" << true;
    QTest::newRow("reprovado: polegar para baixo") << "0000000002" << false;
}

// The approval column shows the thumb up for an approved test and the thumb down for a reproved
// one, and never the other.
void TestRendimento::polegares()
{
    QFETCH(QString, nrTeste);
    QFETCH(bool, aprovado);
    // Takes the selection off the tested row, so the hand is looked for on an unselected cell.
    QVERIFY(vaiPara(TesteManual));
    QApplication::processEvents();
    const QImage celula = imagemDaCelula(nrTeste, QStringLiteral("IDMARCAPRTES"));
    QVERIFY(!celula.isNull());
    QVERIFY(desenhada(celula, figuras::polegar(aprovado).toImage()));
    // The opposite hand must be absent, which a check for yellow alone could not show.
    QVERIFY(!desenhada(celula, figuras::polegar(!aprovado).toImage()));
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestRendimento>(argc, argv);
}

#include "tst_rendimento.moc"
