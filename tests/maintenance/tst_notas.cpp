// The observation and the cost-benefit note as a user writes them: typing starts the note, a
// copied test refuses it, the rest of the screen waits while one is edited, Confirmar sends it
// with the blank flag, a failed save keeps it, and a long pasted note comes back as it went.

#include "../support/rtfdocdump.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/formatpanel.h"
#include "host/widgets/pagecontrol.h"
#include "telamanutencao.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>
#include <QToolButton>

using namespace telamanutencao;

namespace {

// Tests of the demo list: 6 has neither note, 4 an observation only, 3 a cost-benefit note only.
const QString SemNotas = QStringLiteral("0000000006");
const QString SoObservacao = QStringLiteral("0000000004");
const QString SoCustoBen = QStringLiteral("0000000003");

} // namespace

// The slots share one open screen and the stored notes, so what one saves the next finds.
// digitarComecaNotaNova needs SemNotas still without notes and then gives it both, so a new slot
// that wants an empty note there must run before it.
class TestNotas : public QObject
{
    Q_OBJECT

public:
    explicit TestNotas(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void copiadoNaoEscreve_data();
    void copiadoNaoEscreve();
    void digitarComecaNotaNova_data();
    void digitarComecaNotaNova();
    void notaVaziaMandaABandeira_data();
    void notaVaziaMandaABandeira();
    void telaTravadaDuranteEdicao_data();
    void telaTravadaDuranteEdicao();
    void focoNoCustoBenTrocaOsComandos();
    void gravacaoQueFalhaFicaPendente();
    void notaDeUmMegabyte();

private:
    // The note's page for the test, the focus in its editor.
    host::TDBRichEdit &abre(bool custoBen, const QString &nrTeste);
    // The dataset behind the editor that abre returns for the same flag, so one test body can
    // drive either note.
    data::ClientDataSet &nota(bool custoBen) const
    {
        return custoBen ? *tela().anotacoes().cdsCustoBen : *tela().anotacoes().cdsObservacao;
    }
    // Leaves the page and comes back to the test: the note comes from the server again.
    QString relida(bool custoBen, const QString &nrTeste);
    // Counts start from the last proxy clear, which init does before each test and each data row;
    // an exact size check depends on that.
    QList<testsupport::RecordingProxy::Call> gravacoes(bool custoBen)
    {
        return m_env.proxy().calls(custoBen ? "GravaCustoBen" : "GravaObsTestProd");
    }

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

// A skip here skips the whole class, so a machine without the server reports no failures.
void TestNotas::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // Qt gives keyboard focus only to widgets of the active window, and abre waits for that focus.
    QApplication::setActiveWindow(tela().window());
}

// Leaves the screen usable even when the test before stopped halfway. The order matters: while a
// note is being edited the item for the list page is disabled, so the edit has to be dropped
// before that item is triggered.
void TestNotas::init()
{
    TfrmTesteProd &t = tela();
    for (data::ClientDataSet *d : {t.anotacoes().cdsObservacao, t.anotacoes().cdsCustoBen}) {
        // Cancelling on the dataset itself skips the question that the Cancelar button asks, for
        // which no answer is queued here.
        if (d->isEditing())
            d->cancel();
    }
    // An empty name ends a cut that a failed test may have left on.
    m_env.proxy().cutCalls(QString());
    m_env.prompter().clear();
    m_env.proxy().clear();
    t.mnuFolhaDados->trigger();
}

// Makes the test current, then opens the page, then focuses the editor. On the criteria page the
// last step also decides which commands are on, because the note shares that page with a grid.
host::TDBRichEdit &TestNotas::abre(bool custoBen, const QString &nrTeste)
{
    TfrmTesteProd &t = tela();
    // QVERIFY leaves its function with a bare return, which does not compile where a reference is
    // returned. Inside the lambda it only ends the lambda: the failure is recorded, but abre goes
    // on and still returns the editor.
    [&] { QVERIFY(vaiPara(nrTeste)); }();
    (custoBen ? t.criterios().mnuTipoPrato : t.paginas().mnuObservacao)->trigger();
    host::TDBRichEdit &editor =
        custoBen ? *t.anotacoes().dreCustoBen : *t.anotacoes().dreObservacao;
    editor.setFocus();
    [&] { QTRY_VERIFY(editor.hasFocus()); }();
    return editor;
}

QString TestNotas::relida(bool custoBen, const QString &nrTeste)
{
    TfrmTesteProd &t = tela();
    t.mnuFolhaDados->trigger();
    // Passing through another test is what forces the reload of the cost-benefit note, which is
    // fetched once for as long as the test stays the same. The detour must differ from nrTeste:
    // TesteManual goes by way of SemNotas, the others by way of TesteManual.
    [&] { QVERIFY(vaiPara(nrTeste == TesteManual ? SemNotas : TesteManual)); }();
    return abre(custoBen, nrTeste).toPlainText();
}

// One row for each note; two other tests below reuse these rows.
void TestNotas::copiadoNaoEscreve_data()
{
    QTest::addColumn<bool>("custoBen");
    QTest::newRow("observação") << false;
    QTest::newRow("custo x benefício") << true;
}

void TestNotas::copiadoNaoEscreve()
{
    QFETCH(bool, custoBen);
    host::TDBRichEdit &editor = abre(custoBen, TesteCopiado);
    const QString antes = editor.toPlainText();
    // With an empty note the Delete key would have nothing to remove, and the comparison below
    // would prove nothing.
    QVERIFY(!antes.isEmpty());
    QTest::keyClicks(&editor, QStringLiteral("xyz"));
    QTest::keyClick(&editor, Qt::Key_Delete);
    QCOMPARE(nota(custoBen).state(), host::DataSetState::Browse);
    QCOMPARE(editor.toPlainText(), antes);
    QVERIFY(!tela().sbtAlterar->isEnabled());
    // Alterar forced, on the note and on an emptied one: no edit, no insert.
    for (bool vazia : {false, true}) {
        // createDataSet empties the note locally, which is the case where Alterar would start an
        // insert instead of an edit.
        if (vazia)
            nota(custoBen).createDataSet();
        // A disabled action ignores trigger, so it is enabled by hand to reach the code behind it
        // and show that this code refuses as well.
        tela().mnuAlterar->setEnabled(true);
        tela().mnuAlterar->trigger();
        QCOMPARE(nota(custoBen).state(), host::DataSetState::Browse);
    }
    // The refusal is silent: neither the keys nor the forced command put up a message.
    QCOMPARE(m_env.prompter().prompts().size(), 0);
}

void TestNotas::digitarComecaNotaNova_data()
{
    copiadoNaoEscreve_data();
}

void TestNotas::digitarComecaNotaNova()
{
    QFETCH(bool, custoBen);
    TfrmTesteProd &t = tela();
    host::TDBRichEdit &editor = abre(custoBen, SemNotas);
    // Precondition: with a note already stored the first key would start an edit, not the insert
    // checked below.
    QVERIFY(nota(custoBen).isEmpty());
    QTest::keyClicks(&editor, QStringLiteral("Rende bem"));
    QCOMPARE(nota(custoBen).state(), host::DataSetState::Insert);
    t.sbtConfirmar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(nota(custoBen).state(), host::DataSetState::Browse);
    // The log is empty only once the saved change has been merged back; a failed save leaves it at
    // 1.
    QCOMPARE(nota(custoBen).changeCount(), 0);
    // The row carries the test's number; the note is not blank.
    QCOMPARE(nota(custoBen).fieldByName(u"NRTESTEPROD").asString(), SemNotas);
    QCOMPARE(gravacoes(custoBen).size(), 1);
    // The second argument of the save is the blank flag: false for this text, true when the note
    // is emptied.
    QCOMPARE(gravacoes(custoBen).first().args.at(1).toBool(), false);
    QCOMPARE(relida(custoBen, SemNotas), QStringLiteral("Rende bem"));
}

void TestNotas::notaVaziaMandaABandeira_data()
{
    QTest::addColumn<bool>("custoBen");
    QTest::addColumn<QString>("nrTeste");
    QTest::newRow("observação") << false << SoObservacao;
    QTest::newRow("custo x benefício") << true << SoCustoBen;
}

// Emptying a note is saved with the flag set and leaves the dataset without a row, so the two
// saves of this test carry true and then false.
void TestNotas::notaVaziaMandaABandeira()
{
    QFETCH(bool, custoBen);
    QFETCH(QString, nrTeste);
    TfrmTesteProd &t = tela();
    host::TDBRichEdit &editor = abre(custoBen, nrTeste);
    // The note has to hold text at first, or deleting it would change nothing.
    QVERIFY(!editor.toPlainText().isEmpty());
    t.sbtAlterar->click();
    editor.selectAll();
    QTest::keyClick(&editor, Qt::Key_Delete);
    t.sbtConfirmar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(gravacoes(custoBen).last().args.at(1).toBool(), true);
    // The test has no note now: writing again starts a new one, which saves.
    QVERIFY(nota(custoBen).isEmpty());
    // No click on Alterar this time: typing alone has to start the insert after the removal.
    QTest::keyClicks(&editor, QStringLiteral("De novo"));
    QCOMPARE(nota(custoBen).state(), host::DataSetState::Insert);
    t.sbtConfirmar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(gravacoes(custoBen).last().args.at(1).toBool(), false);
    QCOMPARE(relida(custoBen, nrTeste), QStringLiteral("De novo"));
}

void TestNotas::telaTravadaDuranteEdicao_data()
{
    copiadoNaoEscreve_data();
}

void TestNotas::telaTravadaDuranteEdicao()
{
    QFETCH(bool, custoBen);
    TfrmTesteProd &t = tela();
    host::TDBRichEdit &editor = abre(custoBen, TesteManual);
    // Pages locked whichever note is being edited. The table after this one adds a flag for pages
    // locked by one note only.
    const std::pair<QWidget *, QAction *> principais[] = {
        {t.tshFolhaDados, t.mnuFolhaDados},
        {t.tshFormulario, t.mnuFormulario},
        {t.paginas().tshProduto, t.paginas().mnuProduto},
    };
    // The note's own page stays; the observation locks the criteria page, the cost-benefit
    // note the observation page and the criteria sub-pages.
    const std::tuple<host::TPageControl *, QWidget *, QAction *, bool> outras[] = {
        {t.pgcPadrao, t.paginas().tshObservacao, t.paginas().mnuObservacao, custoBen},
        {t.pgcPadrao, t.paginas().tshRendimento, t.paginas().mnuCriterio->menuAction(), !custoBen},
        {t.criterios().pgcRendimento, t.criterios().tshTipoPrat, t.criterios().mnuTipoPrato,
         custoBen},
        {t.criterios().pgcRendimento, t.criterios().tshMarcRef, t.criterios().mnuMarcaRef,
         custoBen},
    };
    // A page is closed only when a note is being edited and its flag is set. With custoBen true,
    // editing closes the observation page and both criteria sub-pages but leaves the criteria page
    // open; with false, only the criteria page of that table closes. A failed check returns from
    // the lambda alone, so the test continues.
    const auto conferir = [&](bool editando) {
        for (const auto &[pagina, item] : principais) {
            QVERIFY2(t.pgcPadrao->isPageEnabled(pagina) == !editando,
                     qPrintable(pagina->objectName()));
            // Tab and menu item are two ways to the same page and have to lock together.
            QCOMPARE(item->isEnabled(), !editando);
        }
        for (const auto &[pgc, pagina, item, trava] : outras) {
            QVERIFY2(pgc->isPageEnabled(pagina) == !(editando && trava),
                     qPrintable(pagina->objectName()));
            QCOMPARE(item->isEnabled(), !(editando && trava));
        }
    };
    QTest::keyClicks(&editor, QStringLiteral("!"));
    QVERIFY(nota(custoBen).isEditing());
    conferir(true);
    QVERIFY(t.sbtConfirmar->isEnabled());
    QVERIFY(!t.sbtIncluir->isEnabled());
    // Cancelar asks before dropping the edit, so the answer must be queued before the click.
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    QCOMPARE(nota(custoBen).state(), host::DataSetState::Browse);
    conferir(false);
}

// The criteria page holds a grid and a note, and the focus decides which of them the commands act
// on.
void TestNotas::focoNoCustoBenTrocaOsComandos()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    t.criterios().mnuTipoPrato->trigger();
    QTRY_VERIFY(t.criterios().dbgTipoPrato->hasFocus());
    // The grid: rows are added, never changed.
    QVERIFY(t.sbtIncluir->isEnabled());
    QVERIFY(!t.sbtAlterar->isEnabled());
    // The note's area: the note is changed, never added.
    t.anotacoes().dreCustoBen->setFocus();
    QTRY_VERIFY(t.anotacoes().dreCustoBen->hasFocus());
    QVERIFY(!t.sbtIncluir->isEnabled());
    QVERIFY(t.sbtAlterar->isEnabled());
    t.criterios().dbgTipoPrato->setFocus();
    // Waits on the button rather than on the focus, since the button is what has to follow.
    QTRY_VERIFY(t.sbtIncluir->isEnabled());
    QVERIFY(!t.sbtAlterar->isEnabled());
}

void TestNotas::gravacaoQueFalhaFicaPendente()
{
    TfrmTesteProd &t = tela();
    host::TDBRichEdit &editor = abre(true, TesteManual);
    t.sbtAlterar->click();
    // Typing at the end is what makes the endsWith checks below hold.
    editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&editor, QStringLiteral(" Pendente."));
    // The cut covers the click alone, so the note was loaded normally and the next save gets
    // through.
    m_env.proxy().cutCalls(QStringLiteral("GravaCustoBen"));
    t.sbtConfirmar->click();
    m_env.proxy().cutCalls(QString());
    QCOMPARE(m_env.prompter().errors().size(), 1);
    // The failed call must also take down its busy animation.
    QCOMPARE(host::busyDepth(), 0);
    // Posted, not merged: the change waits in the log, the editor still shows it.
    QCOMPARE(t.anotacoes().cdsCustoBen->state(), host::DataSetState::Browse);
    QCOMPARE(t.anotacoes().cdsCustoBen->changeCount(), 1);
    QVERIFY(editor.toPlainText().endsWith(QStringLiteral(" Pendente.")));
    // The next save sends it along.
    m_env.prompter().clear();
    // Nothing is typed in this second edit, so the text that reaches the server can only come from
    // the change left pending.
    t.sbtAlterar->click();
    t.sbtConfirmar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(t.anotacoes().cdsCustoBen->changeCount(), 0);
    QVERIFY(relida(true, TesteManual).endsWith(QStringLiteral(" Pendente.")));
}

void TestNotas::notaDeUmMegabyte()
{
    // A word processor's note, tables and lists included, pasted many times over.
    QFile amostra(qEnvironmentVariable("KRD_SOURCE_DIR") +
                  QStringLiteral("/tests/rtf/samples/nota.html"));
    QVERIFY(amostra.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(amostra.readAll());
    // Adding 6 steps over the opening body tag, so corpo is just the inner markup and can be
    // repeated inside a single document.
    const qsizetype inicio = html.indexOf(u"<body>") + 6;
    const QString corpo = html.mid(inicio, html.indexOf(u"</body>") - inicio);
    QString longa;
    // Stops at the first copy that reaches 1,048,576 characters of markup.
    while (longa.size() < 1024 * 1024)
        longa += corpo;
    auto *colada = new QMimeData;
    colada->setHtml(QStringLiteral("<html><body>") + longa + QStringLiteral("</body></html>"));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(colada);

    TfrmTesteProd &t = tela();
    host::TDBRichEdit &editor = abre(false, TesteManual);
    editor.selectAll();
    // Pasting over the selection replaces the whole note, and must start the edit just as typing
    // does.
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(t.anotacoes().cdsObservacao->isEditing());
    // Taken before the save, to compare with the document built again from the stored note.
    const QString colado = rtftest::dump(*editor.document());
    // The plain text is much shorter than the markup it came from, hence a lower limit; it catches
    // a paste that was dropped or cut short.
    QVERIFY(editor.document()->toPlainText().size() > 200 * 1000);
    t.sbtConfirmar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(t.anotacoes().cdsObservacao->changeCount(), 0);
    const QByteArray gravada = t.anotacoes().cdsObservacao->fieldByName(u"DSOBSTEST").asBytes();
    QVERIFY(gravada.startsWith("{\\rtf1"));
    QVERIFY(gravada.size() > 1024 * 1024);

    // Called for the reload alone; the two checks after it compare the stored bytes and then the
    // document the editor builds from them.
    relida(false, TesteManual);
    QCOMPARE(t.anotacoes().cdsObservacao->fieldByName(u"DSOBSTEST").asBytes(), gravada);
    QCOMPARE(rtftest::dump(*t.anotacoes().dreObservacao->document()), colado);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestNotas>(argc, argv);
}

#include "tst_notas.moc"
