// The criteria lists as a user works them on the page "Critério de Análise": dish types and
// reference brands typed, searched, refused, saved, read back and deleted, against the server.

#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/pickers/searchdialog.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/pagecontrol.h"
#include "telamanutencao.h"

#include <QAction>
#include <QGroupBox>
#include <QToolButton>

using namespace telamanutencao;

namespace {

// A test entered by hand whose criteria the suite changes; TesteManual keeps its own.
const QString TesteLivre = QStringLiteral("0000000003");

} // namespace

// Drives the two criteria lists, dish types and reference brands, with keys and clicks on the real
// screen, then checks the dataset, the grid, the messages shown and the server calls the proxy
// recorded. A test opens a list with abre(), starts a row with inclui() and compares codigos()
// before and after. The flag marcas picks the brand list over the dish types throughout. All tests
// share one environment and one database: init() resets the screen but not the stored rows, so
// saving tests work on TesteLivre and refused rows are tried on TesteManual.
class TestCriterios : public QObject
{
    Q_OBJECT

public:
    explicit TestCriterios(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void incluiELeDeVolta();
    void linhaDeixadaVaiAoServidor();
    void recusas_data();
    void recusas();
    void tabSobreCodigoVazio_data();
    void tabSobreCodigoVazio();
    void buscaPeloBotao();
    void telaTravadaDuranteInclusao();
    void excluiNoServidor_data();
    void excluiNoServidor();
    void copiadoNaoRecebeLinhas();
    void linhaNuncaAlterada();

private:
    // The list's sub-page shown through its menu item, for the test, with the grid focused.
    void abre(bool marcas, const QString &nrTeste);
    // Incluir, then the code typed into the new row's code cell.
    void inclui(const QString &codigo);
    // Asks for the focused widget anew at each call, because Tab, Ctrl+Enter and Down move the
    // focus or replace the cell editor. It is null when nothing in the application has the focus.
    QWidget *celula() const { return QApplication::focusWidget(); }
    data::ClientDataSet &lista(bool marcas) const
    {
        return marcas ? *tela().criterios().cdsMarcTest : *tela().criterios().cdsTipoPrato;
    }
    host::TDBGrid &grade(bool marcas) const
    {
        return marcas ? *tela().criterios().dbgMarca : *tela().criterios().dbgTipoPrato;
    }
    QStringList codigos(bool marcas) const;
    // Counts the calls recorded since init() cleared the proxy, so a test can expect absolute
    // numbers such as 2 instead of differences.
    int chamadas(const char *method) { return int(m_env.proxy().calls(method).size()); }

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestCriterios::initTestCase()
{
    // An environment that does not start skips the whole suite with its reason instead of failing
    // it, since QSKIP in initTestCase() keeps the test functions from running.
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // Focus is kept per active window: without one, hasFocus() in abre() and focusWidget() in
    // celula() would find nothing.
    QApplication::setActiveWindow(tela().window());
}

// QtTest runs this before each test and each data row, so a row left in insert by a failed check
// does not leak into the next one.
void TestCriterios::init()
{
    TfrmTesteProd &t = tela();
    // Open edits are dropped before the menu item below is triggered, because a row being inserted
    // disables that item and the page would not change. Cancelling on the dataset needs no queued
    // answer, unlike the Cancelar button.
    for (data::ClientDataSet *d :
         {t.criterios().cdsTipoPrato, t.criterios().cdsMarcTest, t.anotacoes().cdsCustoBen}) {
        if (d->isEditing())
            d->cancel();
    }
    m_env.prompter().clear();
    m_env.proxy().clear();
    t.mnuFolhaDados->trigger();
}

// Moves to the test, then shows the list. Both page levels are checked: the outer control must
// show the yield page and the inner one the sub-page of the list. A failed check returns from this
// helper, not from the test that called it.
void TestCriterios::abre(bool marcas, const QString &nrTeste)
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(nrTeste));
    (marcas ? t.criterios().mnuMarcaRef : t.criterios().mnuTipoPrato)->trigger();
    QCOMPARE(t.pgcPadrao->activePage(), t.paginas().tshRendimento);
    QCOMPARE(t.criterios().pgcRendimento->activePage(),
             marcas ? t.criterios().tshMarcRef : t.criterios().tshTipoPrat);
    // The focus may arrive only after events are processed, so this waits for it. Keys sent
    // earlier could miss the grid.
    QTRY_VERIFY(grade(marcas).hasFocus());
}

// Leaves the row in insert with the code typed but not yet checked; the caller decides whether Tab
// or Confirmar runs the check. An empty code types nothing and leaves the new cell blank.
void TestCriterios::inclui(const QString &codigo)
{
    tela().sbtIncluir->click();
    QWidget *editor = celula();
    // The focus must be in an editor inside the grid, not on the grid itself, or the typed code
    // would not go into a cell.
    QVERIFY(editor && editor->parentWidget() && editor != tela().criterios().dbgTipoPrato &&
            editor != tela().criterios().dbgMarca);
    QTest::keyClicks(editor, codigo);
}

// Gives one "code name" text for each row, such as "01 Saladas", in the order the grid shows them.
// A comparison therefore checks codes, looked-up names and order at once.
QStringList TestCriterios::codigos(bool marcas) const
{
    data::ClientDataSet &d = lista(marcas);
    const char *campo = marcas ? "CDMARCA" : "CDTIPOPRAT";
    const char *nome = marcas ? "NMMARCA" : "NMTIPOPRAT";
    QStringList linhas;
    for (int row = 0; row < d.displayCount(); ++row)
        d.atDisplayRow(row, [&] {
            linhas << d.fieldByName(campo).asString() + u' ' + d.fieldByName(nome).asString();
        });
    return linhas;
}

void TestCriterios::incluiELeDeVolta()
{
    TfrmTesteProd &t = tela();
    abre(false, TesteLivre);
    // The rows already stored are taken as the base, so the expected lists further down do not
    // depend on what the test held at the start.
    const QStringList tipos = codigos(false);
    // Typed short, normalised on leaving the column, the name brought from the table.
    inclui(QStringLiteral("1"));
    // Leaving the code column runs the lookup that fills the name, so the name can be checked
    // before anything is saved.
    QTest::keyClick(celula(), Qt::Key_Tab);
    QCOMPARE(t.criterios().cdsTipoPrato->fieldByName(u"NMTIPOPRAT").asString(),
             QStringLiteral("Saladas"));
    // Ctrl+Enter saves it and starts the next one.
    QTest::keyClick(celula(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(t.criterios().cdsTipoPrato->state(), host::DataSetState::Insert);
    QTest::keyClicks(celula(), QStringLiteral("06"));
    t.sbtConfirmar->click();
    QCOMPARE(t.criterios().cdsTipoPrato->state(), host::DataSetState::Browse);
    // One call comes from Ctrl+Enter with code 01 and one from Confirmar with code 06, so each row
    // is sent by itself.
    QCOMPARE(chamadas("GravaTipoPrat"), 2);

    t.criterios().mnuMarcaRef->trigger();
    const QStringList marcas = codigos(true);
    inclui(QStringLiteral("5"));
    t.sbtConfirmar->click();
    QCOMPARE(chamadas("GravaMarcTest"), 1);
    // A saved row must leave no pending change behind, or a later save would send it a second
    // time.
    QCOMPARE(t.criterios().cdsMarcTest->changeCount(), 0);
    QCOMPARE(m_env.prompter().errors(), QStringList());

    // Another test and back: both lists come from the server again.
    QVERIFY(vaiPara(TesteManual));
    QVERIFY(vaiPara(TesteLivre));
    // The last read must have asked for this test. Otherwise the lists compared below could still
    // be those of the test visited in between.
    QCOMPARE(m_env.proxy().calls("GetMarcTest").last().args.at(0).toString(), TesteLivre);
    QStringList esperados = tipos;
    esperados << QStringLiteral("01 Saladas") << QStringLiteral("06 Molhos");
    // Sorting as text gives the order of the codes because they are padded to one width and stand
    // first: "01 Saladas" comes before "06 Molhos", and 00005 falls among the other five-digit
    // brands.
    esperados.sort();
    QCOMPARE(codigos(false), esperados);
    esperados = marcas;
    esperados << QStringLiteral("00005 Estrela do Sul");
    esperados.sort();
    QCOMPARE(codigos(true), esperados);
    // The loop flag hides the string list of the same name above. Each row of both lists must
    // carry the number of this test, the new ones included.
    for (bool marcas : {false, true}) {
        data::ClientDataSet &d = lista(marcas);
        for (int row = 0; row < d.displayCount(); ++row)
            QCOMPARE(d.atDisplayRow(row, [&] { return d.fieldByName(u"NRTESTEPROD").asString(); }),
                     TesteLivre);
    }
}

void TestCriterios::linhaDeixadaVaiAoServidor()
{
    // Leaving a new row for another one posts it: it is saved like a confirmed one.
    TfrmTesteProd &t = tela();
    abre(true, TesteLivre);
    inclui(QStringLiteral("7"));
    QTest::keyClick(celula(), Qt::Key_Tab);
    QCOMPARE(t.criterios().cdsMarcTest->fieldByName(u"NMMARCA").asString(),
             QStringLiteral("Granja Aurora"));
    // The key goes to the grid, not to the cell editor, and moves off the new row. That move is
    // what posts it; Confirmar is not clicked here.
    QTest::keyClick(t.criterios().dbgMarca, Qt::Key_Down);
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(t.criterios().cdsMarcTest->state(), host::DataSetState::Browse);
    QCOMPARE(chamadas("GravaMarcTest"), 1);
    QCOMPARE(t.criterios().cdsMarcTest->changeCount(), 0);
    // The new row has to be found again before its test number is read, since the grid was moved
    // off it. The typed 7 is looked for in its stored form, 00007.
    QVERIFY(t.criterios().cdsMarcTest->locate(QStringLiteral("CDMARCA"), QStringLiteral("00007")));
    QCOMPARE(t.criterios().cdsMarcTest->fieldByName(u"NRTESTEPROD").asString(), TesteLivre);
}

// Dish types are padded to two digits and brands to five: 3 becomes 03, 4 becomes 00004 and 999
// becomes 00999. An unknown code leaves the name empty, while a duplicate already shows its name,
// because it is a registered code. The duplicate rows need TesteManual to hold types 03 and 07 and
// brand 00004.
void TestCriterios::recusas_data()
{
    QTest::addColumn<bool>("marcas");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("confirmando"); // refused by Confirmar, else on leaving the code
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("normalizado");
    QTest::addColumn<QString>("nome");
    // The empty dish type is refused through Confirmar, because Tab lets it pass;
    // tabSobreCodigoVazio() covers that difference between the lists.
    QTest::newRow("tipo vazio") << false << "" << true << "Tipo de prato deve ser informado."
                                << ""
                                << "";
    QTest::newRow("marca vazia") << true << "" << false << "Marca de referência deve ser informada."
                                 << ""
                                 << "";
    QTest::newRow("tipo não cadastrado")
        << false << "99" << false << "Tipo de prato não cadastrado."
        << "99"
        << "";
    QTest::newRow("marca não cadastrada")
        << true << "999" << true << "Marca de referência não cadastrada."
        << "00999"
        << "";
    QTest::newRow("tipo já no teste") << false << "3" << false << "Tipo de prato já cadastrado."
                                      << "03"
                                      << "Carnes";
    QTest::newRow("tipo já no teste, confirmando")
        << false << "07" << true << "Tipo de prato já cadastrado."
        << "07"
        << "Guarnições";
    QTest::newRow("marca já no teste")
        << true << "4" << false << "Marca de referência já cadastrada."
        << "00004"
        << "Fazenda Feliz";
}

void TestCriterios::recusas()
{
    QFETCH(bool, marcas);
    QFETCH(QString, digitado);
    QFETCH(bool, confirmando);
    QFETCH(QString, mensagem);
    QFETCH(QString, normalizado);
    QFETCH(QString, nome);
    TfrmTesteProd &t = tela();
    abre(marcas, TesteManual);
    const int linhas = lista(marcas).recordCount();
    inclui(digitado);
    if (confirmando)
        t.sbtConfirmar->click();
    else
        QTest::keyClick(celula(), Qt::Key_Tab);
    // The whole list is compared, so a second message for the same refusal would fail as well.
    QCOMPARE(m_env.prompter().errors(), QStringList{mensagem});
    // The busy count must be back at zero on the refused path too, or the screen would go on
    // showing that it is working.
    QCOMPARE(host::busyDepth(), 0);
    // The row waits, normalised, with the focus on its code cell.
    data::ClientDataSet &d = lista(marcas);
    QCOMPARE(d.state(), host::DataSetState::Insert);
    QCOMPARE(d.fieldByName(marcas ? "CDMARCA" : "CDTIPOPRAT").asString(), normalizado);
    QCOMPARE(d.fieldByName(marcas ? "NMMARCA" : "NMTIPOPRAT").asString(), nome);
    QCOMPARE(grade(marcas).selectedIndex(), 0);
    // The focus may be on the open cell editor or on the grid itself; either lets the user correct
    // the code at once.
    QVERIFY(grade(marcas).isAncestorOf(celula()) || celula() == &grade(marcas));
    QCOMPARE(chamadas(marcas ? "GravaMarcTest" : "GravaTipoPrat"), 0);
    // Cancelar asks and drops the row.
    m_env.prompter().queueYes();
    // Cancelar asks while it is being clicked, so the yes has to be queued before. The count then
    // matches the one taken before the row was added.
    t.sbtCancelar->click();
    QCOMPARE(d.state(), host::DataSetState::Browse);
    QCOMPARE(d.recordCount(), linhas);
}

// An empty dish type lets Tab go on to column 1 without a message, while an empty brand is refused
// and stays on column 0. Both rows remain in insert.
void TestCriterios::tabSobreCodigoVazio_data()
{
    QTest::addColumn<bool>("marcas");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<int>("coluna");
    QTest::newRow("tipo de prato") << false << QStringList() << 1;
    QTest::newRow("marca de referência")
        << true << QStringList{QStringLiteral("Marca de referência deve ser informada.")} << 0;
}

void TestCriterios::tabSobreCodigoVazio()
{
    QFETCH(bool, marcas);
    QFETCH(QStringList, mensagens);
    QFETCH(int, coluna);
    abre(marcas, TesteManual);
    inclui(QString());
    QTest::keyClick(celula(), Qt::Key_Tab);
    QCOMPARE(m_env.prompter().errors(), mensagens);
    QCOMPARE(grade(marcas).selectedIndex(), coluna);
    QCOMPARE(lista(marcas).state(), host::DataSetState::Insert);
}

void TestCriterios::buscaPeloBotao()
{
    TfrmTesteProd &t = tela();
    abre(false, TesteManual);
    // The search button belongs to a row being inserted: the style is Auto while browsing,
    // Ellipsis after Incluir and Auto again once the row is cancelled.
    QCOMPARE(t.criterios().dbgTipoPrato->column(0).buttonStyle(), host::ColumnButtonStyle::Auto);
    inclui(QStringLiteral("9"));
    QCOMPARE(t.criterios().dbgTipoPrato->column(0).buttonStyle(),
             host::ColumnButtonStyle::Ellipsis);
    auto *botao = celula()->findChild<QToolButton *>();
    QVERIFY(botao && botao->isVisible());
    QString titulo;
    // The handler is queued first and runs inside the click below, while the dialog is open. It
    // holds the title by reference, so the title can be compared after the click returns. Another
    // kind of dialog, or a search without a match, is rejected and the checks on the code then
    // fail.
    m_env.prompter().queueModal([&titulo](QDialog *dialog) {
        auto *busca = qobject_cast<host::SearchDialog *>(dialog);
        titulo = dialog->windowTitle();
        if (!busca || !busca->searchFor(QStringLiteral("Sopas")))
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    });
    botao->click();
    QCOMPARE(titulo, QStringLiteral("Tipo de prato"));
    // The pick replaces what was typed: code first, then its name.
    QCOMPARE(t.criterios().cdsTipoPrato->fieldByName(u"CDTIPOPRAT").asString(),
             QStringLiteral("02"));
    QCOMPARE(t.criterios().cdsTipoPrato->fieldByName(u"NMTIPOPRAT").asString(),
             QStringLiteral("Sopas"));
    // Nothing picked: the row stays as it was.
    m_env.prompter().queueModal([](QDialog *) { return int(QDialog::Rejected); });
    // The cell editor is opened again so that the focused widget contains the search button for
    // the second click.
    t.criterios().dbgTipoPrato->setEditorMode(true);
    celula()->findChild<QToolButton *>()->click();
    QCOMPARE(t.criterios().cdsTipoPrato->fieldByName(u"CDTIPOPRAT").asString(),
             QStringLiteral("02"));
    QCOMPARE(m_env.prompter().errors(), QStringList());
    t.criterios().cdsTipoPrato->cancel();
    QCOMPARE(t.criterios().dbgTipoPrato->column(0).buttonStyle(), host::ColumnButtonStyle::Auto);
}

// While a dish type is being inserted, the other pages and their menu items are locked and its own
// sub-page stays usable. Cancelling must release all that was locked.
void TestCriterios::telaTravadaDuranteInclusao()
{
    TfrmTesteProd &t = tela();
    abre(false, TesteManual);
    inclui(QString());
    const std::pair<QWidget *, QAction *> travadas[] = {
        {t.tshFolhaDados, t.mnuFolhaDados},
        {t.tshFormulario, t.mnuFormulario},
        {t.paginas().tshProduto, t.paginas().mnuProduto},
        {t.paginas().tshObservacao, t.paginas().mnuObservacao},
        {t.criterios().tshMarcRef, t.criterios().mnuMarcaRef},
    };
    // Checks the page and its menu item together, for the locked and the released state. The brand
    // sub-page sits in the inner page control and the other pages in the outer one, so the control
    // is chosen for each page.
    const auto conferir = [&](bool travada) {
        for (const auto &[pagina, item] : travadas) {
            host::TPageControl *pgc =
                pagina == t.criterios().tshMarcRef ? t.criterios().pgcRendimento : t.pgcPadrao;
            QVERIFY2(pgc->isPageEnabled(pagina) != travada, qPrintable(pagina->objectName()));
            QCOMPARE(item->isEnabled(), !travada);
        }
        QCOMPARE(t.anotacoes().grpCustoBen->isEnabled(), !travada);
    };
    conferir(true);
    QVERIFY(t.criterios().tshTipoPrat->isEnabled());
    // The menu items of the sub-pages wait as well.
    t.criterios().mnuMarcaRef->trigger();
    t.criterios().mnuTipoPrato->trigger();
    QCOMPARE(t.criterios().pgcRendimento->activePage(), t.criterios().tshTipoPrat);
    // Triggering a checkable item could flip its mark without changing the page, so the marks are
    // checked as well as the active page.
    QVERIFY(t.criterios().mnuTipoPrato->isChecked());
    QVERIFY(!t.criterios().mnuMarcaRef->isChecked());
    QVERIFY(t.criterios().cdsTipoPrato->isEditing());
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    conferir(false);
}

void TestCriterios::excluiNoServidor_data()
{
    QTest::addColumn<bool>("marcas");
    QTest::addColumn<bool>("recusada");
    QTest::newRow("tipo de prato") << false << false;
    QTest::newRow("marca de referência") << true << false;
    QTest::newRow("tipo de prato, servidor fora") << false << true;
}

// Works on a test of its own because its rows are really deleted. The first data row removes a
// dish type and the third opens the same list again, so that test needs at least two dish types at
// the start.
void TestCriterios::excluiNoServidor()
{
    QFETCH(bool, marcas);
    QFETCH(bool, recusada);
    TfrmTesteProd &t = tela();
    abre(marcas, QStringLiteral("0000000006"));
    data::ClientDataSet &d = lista(marcas);
    const QStringList antes = codigos(marcas);
    QVERIFY(!antes.isEmpty());
    d.first();
    // The code is read before the deletion, because afterwards another row is current and the call
    // could not be compared with it.
    const QString codigo = d.fieldByName(marcas ? "CDMARCA" : "CDTIPOPRAT").asString();
    // Ctrl+Delete in the grid deletes nothing and asks nothing.
    QTest::keyClick(&grade(marcas), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(d.recordCount(), antes.size());
    QCOMPARE(m_env.prompter().prompts().size(), 0);

    const char *metodo = marcas ? "DeletaMarcTest" : "DeletaTipoPrato";
    if (recusada)
        m_env.proxy().cutCalls(QLatin1String(metodo));
    m_env.prompter().queueYes();
    t.sbtExcluir->click();
    // The cut ends right after the click, so that later calls get through again. The attempt
    // counts as one call below even when it was cut.
    m_env.proxy().cutCalls(QString());
    QCOMPARE(chamadas(metodo), 1);
    QCOMPARE(host::busyDepth(), 0);
    if (recusada) {
        QCOMPARE(m_env.prompter().errors().size(), 1);
        // A deletion that the server did not carry out must leave the row in the list, so that the
        // screen and the stored data still agree.
        QCOMPARE(codigos(marcas), antes);
        return;
    }
    const testsupport::RecordingProxy::Call chamada = m_env.proxy().calls(metodo).first();
    QCOMPARE(chamada.args.at(0).toString(), QStringLiteral("0000000006"));
    QCOMPARE(chamada.args.at(1).toString(), codigo);
    QCOMPARE(d.recordCount(), antes.size() - 1);
    // Done on the server: nothing of it waits for the next save.
    QCOMPARE(d.changeCount(), 0);
    // Reads the list again, which shows that the row is gone on the server and not just on the
    // screen.
    t.sbtVerificar->click();
    QCOMPARE(codigos(marcas).size(), antes.size() - 1);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestCriterios::copiadoNaoRecebeLinhas()
{
    TfrmTesteProd &t = tela();
    abre(false, TesteCopiado);
    const int linhas = t.criterios().cdsTipoPrato->recordCount();
    QVERIFY(!t.sbtIncluir->isEnabled());
    // Even forced, Incluir adds no row and says nothing.
    t.mnuIncluir->setEnabled(true);
    // The item was enabled by hand to get past the disabled state, so this reaches the refusal
    // behind it. A copied test must stay in browse with the same number of rows.
    t.mnuIncluir->trigger();
    QCOMPARE(t.criterios().cdsTipoPrato->state(), host::DataSetState::Browse);
    QCOMPARE(t.criterios().cdsTipoPrato->recordCount(), linhas);
    QCOMPARE(m_env.prompter().prompts().size(), 0);
}

void TestCriterios::linhaNuncaAlterada()
{
    // Typing over a saved row changes nothing and says nothing.
    TfrmTesteProd &t = tela();
    abre(true, TesteManual);
    const QStringList antes = codigos(true);
    t.criterios().dbgMarca->setSelectedIndex(0);
    // The keys go straight to the grid because no cell editor is open. Neither typing nor F2 may
    // open one on a saved row, so the dataset stays in browse.
    QTest::keyClicks(t.criterios().dbgMarca, QStringLiteral("12"));
    QTest::keyClick(t.criterios().dbgMarca, Qt::Key_F2);
    QCOMPARE(t.criterios().cdsMarcTest->state(), host::DataSetState::Browse);
    QVERIFY(!t.criterios().dbgMarca->editorMode());
    QCOMPARE(codigos(true), antes);
    QCOMPARE(m_env.prompter().prompts().size(), 0);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestCriterios>(argc, argv);
}

#include "tst_criterios.moc"
