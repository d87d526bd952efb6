// The pages of the maintenance screen as a user turns them: what each shows of the current test,
// what entering a page loads, that turning the page keeps an edit in progress, Verificar and
// Ctrl+Enter in a criteria grid.

#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/widgets/dbcheckbox.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/dbrichedit.h"
#include "host/widgets/numberedit.h"
#include "host/widgets/pagecontrol.h"
#include "telamanutencao.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

using namespace telamanutencao;

// The slots run in the order declared, on one screen whose current test carries over, so each one
// moves to the test it needs. criteriosUmaVezPorTeste expects exactly two rows in the grid of
// TesteManual and has to stay ahead of ctrlEnterNaGrade, which adds one.
class TestPaginas : public QObject
{
    Q_OBJECT

public:
    explicit TestPaginas(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void mostraOTesteAtual_data();
    void mostraOTesteAtual();
    void rendimentoDoRegistro_data();
    void rendimentoDoRegistro();
    void criteriosUmaVezPorTeste();
    void observacaoACadaEntrada();
    void edicaoSobreviveATrocaDePagina();
    void perdaMostradaSemEdicao();
    void verificarReexecutaOFiltro();
    void ctrlEnterNaGrade();
    void ordemDeTabulacao();
    void notasAlterarECancelar_data();
    void notasAlterarECancelar();
    // Last: it cuts the screen's connection.
    void cargaQueFalha();

private:
    // Turns the page as a user does, with a click on its tab.
    void clicaAba(QWidget *page);
    // Counts since the last proxy clear. init does not clear the proxy in this class, so a test
    // that counts calls does it itself, after its own preparation.
    int chamadas(const char *method) { return int(m_env.proxy().calls(method).size()); }

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestPaginas::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // Checked here because init clears the prompter before the first test, and an error shown
    // while opening would be lost.
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestPaginas::init()
{
    m_env.prompter().clear();
    // An edit left by a failed test is cancelled on the dataset, without the question the Cancelar
    // button would ask.
    if (tela().cdsTesteProd->isEditing())
        tela().cdsTesteProd->cancel();
    tela().mnuFolhaDados->trigger();
}

void TestPaginas::clicaAba(QWidget *page)
{
    host::TPageControl *pages = tela().pgcPadrao;
    QTabBar *bar = pages->tabBar();
    // Clicks the middle of the tab, whose index in the bar is taken to be that of the page.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
    // A failure here returns from this helper only; the calling test records it and continues on
    // the wrong page.
    QCOMPARE(pages->activePage(), page);
}

void TestPaginas::mostraOTesteAtual_data()
{
    QTest::addColumn<QString>("nrTeste");
    QTest::newRow("manual") << TesteManual;
    QTest::newRow("copiado") << TesteCopiado;
    QTest::newRow("diluicao") << QStringLiteral("0000000003");
}

// Compares the controls with the current record instead of fixed texts, so it checks that each
// control is tied to its field and holds for all the rows of test data.
void TestPaginas::mostraOTesteAtual()
{
    QFETCH(QString, nrTeste);
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(nrTeste));
    clicaAba(t.tshFormulario);
    const data::ClientDataSet &d = *t.cdsTesteProd;
    // displayText is the field as formatted for the screen, which is what an edit box shows; the
    // radio groups below are compared with the raw value instead.
    const auto texto = [&d](const char *field) { return d.fieldByName(field).displayText(); };
    QCOMPARE(t.dadosTeste().dbeResp->text(), texto("NMRESPTESTE"));
    QCOMPARE(t.produto().dbeNmProd->text(), texto("NMPRODUTO"));
    QCOMPARE(t.produto().dbeNmMarca->text(), texto("NMMARCA"));
    QCOMPARE(t.fornecedor().dbeRazSoc->text(), texto("NMRAZSOCFORN"));
    QCOMPARE(t.dadosTeste().dbeFabricante->text(), texto("NMFABROPCTES"));
    QCOMPARE(t.rendimento().dbeRenda->text(), texto("DSRENDATUAL"));
    QCOMPARE(t.datas().dbdData->GetDate(), d.fieldByName(u"DTTESTE").asDateTime());
    QCOMPARE(t.datas().dbdValidade->GetDate(), d.fieldByName(u"DTVALAPRTEST").asDateTime());
    // The weekday box shows the first three letters of the day name that the date box gives.
    QCOMPARE(t.datas().edtData->text(), t.datas().dbdData->NomeSemana().left(3));
    // Without this the comparison above would also pass with both sides empty.
    QVERIFY(!t.datas().edtData->text().isEmpty());
    QCOMPARE(t.dadosTeste().drgAprovado->value(), d.fieldByName(u"IDMARCAPRTES").asString());
    QCOMPARE(t.dadosTeste().DBRadioGroup1->value(), d.fieldByName(u"IDLEGIVIGE").asString());
    QCOMPARE(t.dadosTeste().drgRotulagem->isChecked(),
             d.fieldByName(u"IDEMBDATVAL").asString() == u"S");
    clicaAba(t.paginas().tshProduto);
    QCOMPARE(t.sobreProduto().drgAspecto->value(), d.fieldByName(u"IDASPVISUAL").asString());
    QCOMPARE(t.sobreProduto().drgTextura->value(), d.fieldByName(u"IDASPTEXT").asString());
    QCOMPARE(t.sobreProduto().drgManipulacao->value(), d.fieldByName(u"IDPRATMANIP").asString());
    QCOMPARE(t.sobreProduto().drgTeste->value(), d.fieldByName(u"IDTESTBROM").asString());
    QCOMPARE(t.datas().dbeTempo->text(), d.fieldByName(u"HRTEMPOELAB").asString());
    // Name boxes and weekday boxes are for reading only.
    for (QWidget *w : std::initializer_list<QWidget *>{
             t.produto().dbeNmProd, t.produto().dbeNmMarca, t.fornecedor().dbeRazSoc,
             t.datas().edtData, t.datas().edtValidade})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // Filling the controls of two pages must not count as a change by the user.
    QCOMPARE(d.state(), host::DataSetState::Browse);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

// Zero stands for no percentage or no dilution. A loss keeps its percentage positive and is told
// apart by the box: 28 with perda true is a loss of 28%.
void TestPaginas::rendimentoDoRegistro_data()
{
    QTest::addColumn<QString>("nrTeste");
    QTest::addColumn<double>("porcen");
    QTest::addColumn<double>("diluido");
    QTest::addColumn<bool>("perda");
    QTest::newRow("ganho 150%") << TesteManual << 150.0 << 0.0 << false;
    QTest::newRow("diluicao 1:8") << QStringLiteral("0000000003") << 0.0 << 8.0 << false;
    QTest::newRow("perda 28%") << QStringLiteral("0000000004") << 28.0 << 0.0 << true;
}

void TestPaginas::rendimentoDoRegistro()
{
    QFETCH(QString, nrTeste);
    QFETCH(double, porcen);
    QFETCH(double, diluido);
    QFETCH(bool, perda);
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(nrTeste));
    clicaAba(t.tshFormulario);
    // Compares to two decimals as whole numbers, so 150.0 becomes 15000. It also avoids the fuzzy
    // comparison of doubles, which is unreliable when one side is zero, as it is in each row.
    QCOMPARE(qRound(t.rendimento().nedPorcen->GetNumber() * 100), qRound(porcen * 100));
    QCOMPARE(qRound(t.rendimento().nedDiluido->GetNumber() * 100), qRound(diluido * 100));
    QCOMPARE(t.rendimento().chbPerda->isChecked(), perda);
    // A percentage and a dilution exclude each other.
    QCOMPARE(t.rendimento().nedDiluido->isEnabled(), porcen == 0);
    // At 150% the percentage and loss boxes are on and the dilution is off; at 1:8 only the
    // dilution is on.
    QCOMPARE(t.rendimento().nedPorcen->isEnabled(), diluido == 0);
    QCOMPARE(t.rendimento().chbPerda->isEnabled(), porcen != 0);
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
}

void TestPaginas::criteriosUmaVezPorTeste()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    // Cleared after the move, so that only the calls made by entering the page are counted.
    m_env.proxy().clear();
    clicaAba(t.paginas().tshRendimento);
    QCOMPARE(chamadas("GetTipoPrato"), 1);
    QCOMPARE(chamadas("GetMarcTest"), 1);
    QCOMPARE(chamadas("GetCustoBen"), 1);
    QCOMPARE(m_env.proxy().calls("GetTipoPrato").first().args.at(0).toString(), TesteManual);
    QCOMPARE(t.criterios().cdsTipoPrato->recordCount(), 2);
    // No focus at all is accepted too, since this test does not activate the window.
    QVERIFY(t.criterios().dbgTipoPrato->hasFocus() || QApplication::focusWidget() == nullptr);

    clicaAba(t.tshFolhaDados);
    clicaAba(t.paginas().tshRendimento);
    // The same test is still current, so entering again makes no call and the three counts stay at
    // 1.
    QCOMPARE(chamadas("GetTipoPrato"), 1);
    QCOMPARE(chamadas("GetMarcTest"), 1);
    QCOMPARE(chamadas("GetCustoBen"), 1);

    // Another test fetches again, and coming back to the first one as well.
    clicaAba(t.tshFolhaDados);
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    clicaAba(t.paginas().tshRendimento);
    // Counts run 1, 1, 2, 3: first entry, second entry, another test, and back to the first. Only
    // the criteria last loaded are kept, so the return costs a fetch.
    QCOMPARE(chamadas("GetTipoPrato"), 2);
    QCOMPARE(m_env.proxy().calls("GetTipoPrato").last().args.at(0).toString(),
             QStringLiteral("0000000003"));
    // Moving while the page is shown loads the new test's criteria at once.
    QVERIFY(vaiPara(TesteManual));
    QCOMPARE(chamadas("GetTipoPrato"), 3);
    QCOMPARE(chamadas("GetCustoBen"), 3);
    QCOMPARE(t.criterios().cdsTipoPrato->recordCount(), 2);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

// Unlike the criteria, the observation is read at every entry, even when the test has not changed.
void TestPaginas::observacaoACadaEntrada()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    m_env.proxy().clear();
    clicaAba(t.paginas().tshObservacao);
    clicaAba(t.tshFolhaDados);
    t.paginas().mnuObservacao->trigger();
    // One entry by the tab and one by the menu item; both have to load.
    QCOMPARE(chamadas("GetObservacao"), 2);
    QVERIFY(t.anotacoes().dreObservacao->toPlainText().contains(QStringLiteral("Cozimento")));
    // Another test becoming current while the page is shown.
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    QCOMPARE(chamadas("GetObservacao"), 3);
    QCOMPARE(m_env.proxy().calls("GetObservacao").last().args.at(0).toString(),
             QStringLiteral("0000000003"));
    // While the observation is being edited the other pages wait: their items do nothing.
    t.sbtAlterar->click();
    QVERIFY(t.anotacoes().cdsObservacao->isEditing());
    QVERIFY(!t.mnuFolhaDados->isEnabled());
    // A disabled action ignores trigger, so the page must stay where it is.
    t.mnuFolhaDados->trigger();
    QCOMPARE(t.pgcPadrao->activePage(), t.paginas().tshObservacao);
    // Cancelling the dataset directly needs no queued answer, and must still unlock the pages.
    t.anotacoes().cdsObservacao->cancel();
    QVERIFY(t.mnuFolhaDados->isEnabled());
}

void TestPaginas::edicaoSobreviveATrocaDePagina()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(QStringLiteral("0000000004")));
    clicaAba(t.tshFormulario);
    t.sbtAlterar->click();
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Edit);
    t.dadosTeste().dbeResp->setFocus();
    // Selects the stored name so that the typed one replaces it.
    t.dadosTeste().dbeResp->selectAll();
    QTest::keyClicks(t.dadosTeste().dbeResp, QStringLiteral("Carla Mendes"));
    // The user also clears the loss box of a test stored as a loss.
    QVERIFY(t.rendimento().chbPerda->isChecked());
    // This click leaves the box different from the stored record, which is what the return to the
    // page could wrongly undo.
    t.rendimento().chbPerda->click();

    clicaAba(t.paginas().tshProduto);
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Edit);
    clicaAba(t.tshFormulario);
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Edit);
    QCOMPARE(t.dadosTeste().dbeResp->text(), QStringLiteral("Carla Mendes"));
    // Coming back must not fill the box again from the record while the edit is open.
    QVERIFY(!t.rendimento().chbPerda->isChecked());
    QCOMPARE(m_env.prompter().errors(), QStringList());

    // Cancelar brings the stored test back, loss box included.
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
    QCOMPARE(t.dadosTeste().dbeResp->text(), QStringLiteral("Ana Paula Ribeiro"));
    QVERIFY(t.rendimento().chbPerda->isChecked());
    // The percentage is the stored 28 again, together with the box that marks it as a loss.
    QCOMPARE(qRound(t.rendimento().nedPorcen->GetNumber()), 28);
}

// The counterpart of the click in the test before: here the program ticks the box, and that must
// not be taken for the user's doing.
void TestPaginas::perdaMostradaSemEdicao()
{
    // Showing a loss ticks the box, which on its own starts no edit of the test.
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(QStringLiteral("0000000004")));
    clicaAba(t.tshFormulario);
    QVERIFY(t.rendimento().chbPerda->isChecked());
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
    // Moving from a loss to a gain has to clear the box as well, again without an edit.
    QVERIFY(vaiPara(TesteManual));
    QVERIFY(!t.rendimento().chbPerda->isChecked());
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
    // The state alone would not show an edit that was started and then posted by the move; the
    // change log would.
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
}

void TestPaginas::verificarReexecutaOFiltro()
{
    TfrmTesteProd &t = tela();
    m_env.proxy().clear();
    t.sbtVerificar->click();
    QCOMPARE(chamadas("GetTesteProd"), 1);
    QVERIFY(!t.cdsTesteProd->isEmpty());
    clicaAba(t.paginas().tshObservacao);
    // Entering the page has already read the observation, so the count restarts before the button
    // is clicked.
    m_env.proxy().clear();
    t.sbtVerificar->click();
    QCOMPARE(chamadas("GetTesteProd"), 1);
    QCOMPARE(chamadas("GetObservacao"), 1);
    // The observation comes last, after the list, so it is read for the test that is current once
    // the list is back.
    QCOMPARE(m_env.proxy().calls().last().method, QStringLiteral("GetObservacao"));
    // On the criteria page it reloads the grid of the inner page shown.
    clicaAba(t.paginas().tshRendimento);
    m_env.proxy().clear();
    t.sbtVerificar->click();
    // On the criteria page the button leaves the list of tests alone.
    QCOMPARE(chamadas("GetTesteProd"), 0);
    QCOMPARE(chamadas("GetTipoPrato"), 1);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestPaginas::ctrlEnterNaGrade()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    t.criterios().mnuTipoPrato->trigger();
    QCOMPARE(t.pgcPadrao->activePage(), t.paginas().tshRendimento);
    // The grid can take the focus only in the active window, and Incluir acts on the grid when it
    // has the focus.
    QApplication::setActiveWindow(t.window());
    t.criterios().dbgTipoPrato->setFocus();
    QTRY_VERIFY(t.criterios().dbgTipoPrato->hasFocus());
    const int antes = t.criterios().cdsTipoPrato->recordCount();
    t.sbtIncluir->click();
    QCOMPARE(t.criterios().cdsTipoPrato->state(), host::DataSetState::Insert);
    QVERIFY(t.sbtConfirmar->isEnabled());
    QWidget *celula = QApplication::focusWidget();
    // The keys go to the cell editor inside the grid, so the test first makes sure that the
    // focused widget is one.
    QVERIFY(celula && t.criterios().dbgTipoPrato->isAncestorOf(celula));
    QTest::keyClicks(celula, QStringLiteral("1"));
    QTest::keyClick(celula, Qt::Key_Return, Qt::ControlModifier);
    // The row is in, and the next new row is started at once.
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // The new row still being inserted is not counted, so the total rises by one and not two.
    QCOMPARE(t.criterios().cdsTipoPrato->recordCount(), antes + 1);
    QCOMPARE(t.criterios().cdsTipoPrato->state(), host::DataSetState::Insert);
    // Drops the second, empty row; the confirmed one stays, as the count below shows.
    t.criterios().cdsTipoPrato->cancel();
    // In browse state Ctrl+Enter changes nothing.
    QTest::keyClick(t.criterios().dbgTipoPrato, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(t.criterios().cdsTipoPrato->state(), host::DataSetState::Browse);
    QCOMPARE(t.criterios().cdsTipoPrato->recordCount(), antes + 1);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

// The stops depend on the test shown. With the 150% of TesteManual the dilution box is disabled
// and Tab skips it, while the loss box is enabled and takes its turn.
void TestPaginas::ordemDeTabulacao()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    clicaAba(t.tshFormulario);
    QApplication::setActiveWindow(t.window());
    t.dadosTeste().dbeResp->setFocus();
    QTRY_VERIFY(t.dadosTeste().dbeResp->hasFocus());
    QStringList visitados;
    // The name is noted before Tab is pressed, so dbeResp is the first of the 13 stops.
    for (int i = 0; i < 13; ++i) {
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco);
        // A radio button stands for its group.
        visitados << (qobject_cast<QRadioButton *>(foco) ? foco->parentWidget()->objectName()
                                                         : foco->objectName());
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    // Browsing a stored test with a percentage: product, brand and dilution are off.
    QCOMPARE(visitados,
             (QStringList{"dbeResp", "dbdData", "dbdValidade", "drgAprovado", "nedPorcen",
                          "dbeRenda", "chbPerda", "dbeFabricante", "dbeTipoEmb", "dbeRegistro",
                          "drgRotulagem", "dbeNrInsc", "DBRadioGroup1"}));
}

void TestPaginas::notasAlterarECancelar_data()
{
    QTest::addColumn<bool>("custoBen");
    QTest::addColumn<bool>("vazia");
    QTest::newRow("observação") << false << false;
    QTest::newRow("observação vazia") << false << true;
    QTest::newRow("custo x benefício") << true << false;
    QTest::newRow("custo x benefício vazio") << true << true;
}

void TestPaginas::notasAlterarECancelar()
{
    QFETCH(bool, custoBen);
    QFETCH(bool, vazia);
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    if (custoBen)
        t.criterios().mnuTipoPrato->trigger();
    else
        t.paginas().mnuObservacao->trigger();
    data::ClientDataSet &nota =
        custoBen ? *t.anotacoes().cdsCustoBen : *t.anotacoes().cdsObservacao;
    QVERIFY(!nota.isEmpty());
    // Emptied locally, so the branch for a missing note can be tried on a test that does have one.
    if (vazia)
        nota.createDataSet();
    // The note's commands come with the focus in it.
    if (custoBen) {
        // Only the cost-benefit note shares its page with a grid, so only there does the focus
        // have to be moved by hand.
        QApplication::setActiveWindow(t.window());
        t.anotacoes().dreCustoBen->setFocus();
        QTRY_VERIFY(t.anotacoes().dreCustoBen->hasFocus());
    }
    // Alterar starts an insert on a test without a note, an edit otherwise.
    QVERIFY(t.sbtAlterar->isEnabled());
    // Requires Incluir to be off for the cost-benefit note; for the observation either state
    // passes.
    QVERIFY(!t.sbtIncluir->isEnabled() || !custoBen);
    t.sbtAlterar->click();
    QCOMPARE(nota.state(), vazia ? host::DataSetState::Insert : host::DataSetState::Edit);
    QVERIFY(t.sbtConfirmar->isEnabled());
    QVERIFY(t.sbtCancelar->isEnabled());
    // Cancelar asks first; No keeps the edit, Yes drops it.
    m_env.prompter().queueNo();
    // The edit has to survive a No, and the same button must ask again on the next click.
    t.sbtCancelar->click();
    QVERIFY(nota.isEditing());
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    QCOMPARE(nota.state(), host::DataSetState::Browse);
    // One question for each of the two clicks.
    QCOMPARE(m_env.prompter().texts(host::ScriptedPrompter::Kind::Confirmation).size(), 2);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestPaginas::cargaQueFalha()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    t.criterios().mnuTipoPrato->trigger();
    const int tipos = t.criterios().cdsTipoPrato->recordCount();
    // With no rows to begin with, keeping them after the failure would prove nothing.
    QVERIFY(tipos > 0);
    clicaAba(t.tshFolhaDados);
    // The move is made on the list page, so the new criteria are fetched only on the tab click,
    // while the cut is on.
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    // Only one of the criteria calls is cut, yet the grid must keep its old rows too: a partial
    // load may not mix two tests on the page.
    m_env.proxy().cutCalls(QStringLiteral("GetCustoBen"));
    clicaAba(t.paginas().tshRendimento);
    m_env.proxy().cutCalls(QString());
    // The user is told; the animation is gone and the page keeps what it showed.
    QCOMPARE(m_env.prompter().errors().size(), 1);
    QCOMPARE(host::busyDepth(), 0);
    QCOMPARE(t.pgcPadrao->activePage(), t.paginas().tshRendimento);
    QCOMPARE(t.criterios().cdsTipoPrato->recordCount(), tipos);
    // The rows still belong to TesteManual although 0000000003 is now current, which shows that
    // the old content stayed and was not replaced by an equal number of rows.
    QCOMPARE(t.criterios().cdsTipoPrato->fieldByName(u"NRTESTEPROD").asString(), TesteManual);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestPaginas>(argc, argv);
}

#include "tst_paginas.moc"
