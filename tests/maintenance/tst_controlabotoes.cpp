// The enabling rules of the maintenance screen: for each data source, state and page, and for a
// copied test and one entered by hand, which commands, pages and menu items are enabled.

#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbnavigator.h"
#include "host/widgets/formatpanel.h"
#include "host/widgets/pagecontrol.h"
#include "telamanutencao.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace telamanutencao;

// Checks the enabling rules on the real screen, opened once for the whole suite and shared by its
// rows. A table-driven test moves to a test record, shows a page, forces a data set into a state,
// runs Controla_Botoes and compares a string of letters with the expected one. Another table
// enters the states through the screen's own buttons and checks pages, menu items and product
// controls. Two plain tests cover copied tests and the yield command. Rows leave open edits and
// emptied lists behind, so init must bring the screen back to a filled list before the next one.
class TestControlaBotoes : public QObject
{
    Q_OBJECT

public:
    explicit TestControlaBotoes(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void comandos_data();
    void comandos();
    void paginasEMenus_data();
    void paginasEMenus();
    void copiadoNaoAlteraNasPaginasPrincipais();
    void rendimentoSoNaLista();

private:
    // The letters of the enabled commands, in a fixed order, checking that each button mirrors
    // its menu item: I A E P V Confirmar(C) Cancelar(N) CadAuto(U) Filtrar(F) DispolRend(R).
    QString habilitados();
    void mostraPagina(const QString &pagina);
    void preparaEstado(data::ClientDataSet &d, const QString &estado);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

// A QSKIP or a failed check here keeps the test functions from running, which matters because
// tela() dereferences the screen that openScreen creates.
void TestControlaBotoes::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestControlaBotoes::init()
{
    TfrmTesteProd &t = tela();
    // These are the data sets a row may have left in edit or insert. They are cancelled first
    // because, while the test record is being edited, the list page and its menu item are
    // disabled, and triggering a disabled action does nothing.
    for (data::ClientDataSet *d :
         {t.cdsTesteProd, t.anotacoes().cdsObservacao, t.criterios().cdsTipoPrato,
          t.criterios().cdsMarcTest, t.anotacoes().cdsCustoBen}) {
        if (d->isEditing())
            d->cancel();
    }
    // An emptied list comes back as the filter runs again.
    if (t.cdsTesteProd->isEmpty())
        QVERIFY(host::guarded([] { Cli_krd00902::frmFilTesteProd->sbtConfirmaClick(); }));
    // Comes after the cancel and the new filter run, since with an empty list no page item is
    // enabled either.
    t.mnuFolhaDados->trigger();
    QVERIFY(!t.cdsTesteProd->isEmpty());
}

// Gives the enabled commands as one string that the data rows can spell out, for example CN while
// a record is edited. When a menu item and its button disagree, the text returned names the letter
// and matches no expected value, so the comparison fails and shows which command is at fault.
QString TestControlaBotoes::habilitados()
{
    TfrmTesteProd &t = tela();
    const ParteDisponibilidade &r = t.disponibilidade();
    // The order of this table is the order of the letters in each expected string: a command added
    // here must take the same place in the rows of comandos_data.
    const std::tuple<char, QAction *, QToolButton *> comandos[] = {
        {'I', t.mnuIncluir, t.sbtIncluir},
        {'A', t.mnuAlterar, t.sbtAlterar},
        {'E', t.mnuExcluir, t.sbtExcluir},
        {'P', t.mnuProcurar, t.sbtProcurar},
        {'V', t.mnuVerificar, t.sbtVerificar},
        {'C', t.mnuConfirmar, t.sbtConfirmar},
        {'N', t.mnuCancelar, t.sbtCancelar},
        {'U', t.lista().mnuCadAutomatico, t.lista().sbtCadAuto},
        {'F', t.lista().mnuFiltrar, t.lista().sbtFiltrar},
        {'R', r.mnuDispolRend, r.sbtDispolRend},
    };
    QString letras;
    for (const auto &[letra, item, botao] : comandos) {
        if (item->isEnabled() != botao->isEnabled())
            return QStringLiteral("%1: menu e botão diferem").arg(QLatin1Char(letra));
        if (item->isEnabled())
            letras += QLatin1Char(letra);
    }
    return letras;
}

// Changes page through the menu item, as a user does, instead of setting the page directly. The
// last branch takes every name not listed, and tshTipoPrat gets there that way, so a new page
// needs a branch of its own.
void TestControlaBotoes::mostraPagina(const QString &pagina)
{
    TfrmTesteProd &t = tela();
    QAction *item = pagina == u"tshFolhaDados"   ? t.mnuFolhaDados
                    : pagina == u"tshFormulario" ? t.mnuFormulario
                    : pagina == u"tshProduto"    ? t.paginas().mnuProduto
                    : pagina == u"tshObservacao" ? t.paginas().mnuObservacao
                    : pagina == u"tshMarcRef"    ? t.criterios().mnuMarcaRef
                                                 : t.criterios().mnuTipoPrato;
    item->trigger();
}

// Leaves d in the state asked for: vazio has no rows, linhas browses at least one row, edicao has
// a row being edited and inclusao has a new row open. Edits are left open for the caller to
// examine, and init cancels them.
void TestControlaBotoes::preparaEstado(data::ClientDataSet &d, const QString &estado)
{
    // The states are made in memory, past the guards and the saves of the detail records: a
    // copied test or a criteria row would refuse them, which other suites test.
    const auto guardas =
        std::tuple{d.BeforeEdit, d.BeforeInsert, d.AfterInsert, d.BeforePost, d.AfterPost};
    // The five handlers are put back at the end in the same order as they were saved. A return
    // added between the two points would leave the screen without its guards for the rest of the
    // suite.
    d.BeforeEdit = d.BeforeInsert = d.AfterInsert = d.BeforePost = d.AfterPost = nullptr;
    // Read before anything changes d, which may be the test list itself.
    const QString nrTeste = tela().cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
    if (estado == u"vazio") {
        d.createDataSet();
    } else {
        // Browsing and editing both need a row, and a test may have none in a detail set, such as
        // no observation yet. An insert opens its own row and skips this.
        if (estado != u"inclusao" && d.isEmpty()) {
            // A row of the test's own, only in memory: the next load replaces it.
            d.append();
            d.fieldByName(u"NRTESTEPROD").setAsString(nrTeste);
            d.post();
            // Makes the row count as loaded data, so that it isn't pending as an insert.
            d.mergeChangeLog();
        }
        if (estado == u"edicao")
            d.edit();
        else if (estado == u"inclusao")
            d.append();
    }
    std::tie(d.BeforeEdit, d.BeforeInsert, d.AfterInsert, d.BeforePost, d.AfterPost) = guardas;
}

void TestControlaBotoes::comandos_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("estado"); // linhas, vazio, edicao, inclusao
    QTest::addColumn<bool>("copiado");
    QTest::addColumn<QString>("esperado");

    // The row's name is made of its first four values, so two rows must differ in at least one of
    // them. The expected letters follow the order of the table in habilitados.
    const auto linha = [](const char *fonte, const char *pagina, const char *estado, bool copiado,
                          const char *esperado) {
        QTest::addRow("%s %s %s %s", fonte, pagina, estado, copiado ? "copiado" : "manual")
            << QString::fromLatin1(fonte) << QString::fromLatin1(pagina)
            << QString::fromLatin1(estado) << copiado << QString::fromLatin1(esperado);
    };
    // The test record: the page decides only Disponibilizar Rendimento; a copied test changes
    // nothing here.
    linha("dtsPadrao", "tshFolhaDados", "linhas", false, "IAEPVUFR");
    linha("dtsPadrao", "tshFolhaDados", "linhas", true, "IAEPVUFR");
    linha("dtsPadrao", "tshFormulario", "linhas", false, "IAEPVUF");
    linha("dtsPadrao", "tshProduto", "linhas", false, "IAEPVUF");
    // With no test in the list, the commands that need a record (A, E, P and V) drop out of
    // IAEPVUFR and leave IUFR.
    linha("dtsPadrao", "tshFolhaDados", "vazio", false, "IUFR");
    for (const char *pagina : {"tshFolhaDados", "tshFormulario", "tshProduto"}) {
        linha("dtsPadrao", pagina, "edicao", false, "CN");
        linha("dtsPadrao", pagina, "inclusao", false, "CN");
    }
    // The observation: never Incluir, Excluir or Procurar; Alterar and Verificar with no row.
    linha("dtsObservacao", "tshObservacao", "linhas", false, "AVUF");
    // A copied test loses just Alterar here: AVUF becomes VUF.
    linha("dtsObservacao", "tshObservacao", "linhas", true, "VUF");
    linha("dtsObservacao", "tshObservacao", "vazio", false, "AVUF");
    linha("dtsObservacao", "tshObservacao", "vazio", true, "VUF");
    // The criteria grids: never Alterar (rows are edited in the grid).
    for (const char *fonte : {"dtsTipoPrat", "dtsMarcRef"}) {
        const char *pagina = QByteArray(fonte) == "dtsTipoPrat" ? "tshTipoPrat" : "tshMarcRef";
        linha(fonte, pagina, "linhas", false, "IEPVUF");
        // A copied test loses Incluir and Excluir, so IEPVUF becomes PVUF; with no rows, IUF
        // becomes UF.
        linha(fonte, pagina, "linhas", true, "PVUF");
        linha(fonte, pagina, "vazio", false, "IUF");
        linha(fonte, pagina, "vazio", true, "UF");
    }
    // The cost-benefit note: never Incluir; Alterar with no note yet.
    linha("dtsCustoBen", "tshTipoPrat", "linhas", false, "AVUF");
    // The note is tried on both criteria pages, with a note on one and without on the other.
    linha("dtsCustoBen", "tshTipoPrat", "linhas", true, "VUF");
    linha("dtsCustoBen", "tshMarcRef", "vazio", false, "AVUF");
    linha("dtsCustoBen", "tshMarcRef", "vazio", true, "VUF");
    // Once a record is open, neither the source nor the copied test matters: only Confirmar and
    // Cancelar remain.
    for (const char *fonte : {"dtsObservacao", "dtsTipoPrat", "dtsMarcRef", "dtsCustoBen"}) {
        const char *pagina = QByteArray(fonte) == "dtsObservacao" ? "tshObservacao"
                             : QByteArray(fonte) == "dtsMarcRef"  ? "tshMarcRef"
                                                                  : "tshTipoPrat";
        for (bool copiado : {false, true}) {
            linha(fonte, pagina, "edicao", copiado, "CN");
            linha(fonte, pagina, "inclusao", copiado, "CN");
        }
    }
}

// The order counts: the move to the test and the page change come before the state is forced, as
// they are meant to run on a browsing screen with its handlers in place.
void TestControlaBotoes::comandos()
{
    QFETCH(QString, fonte);
    QFETCH(QString, pagina);
    QFETCH(QString, estado);
    QFETCH(bool, copiado);
    QFETCH(QString, esperado);

    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(copiado ? TesteCopiado : TesteManual));
    // Guards the demo data: if the test chosen weren't of the kind the row names, the expected
    // letters would mean nothing.
    QCOMPARE(t.testeCopiado(), copiado);
    mostraPagina(pagina);
    QCOMPARE(m_env.prompter().errors(), QStringList());
    auto *ds = t.findChild<host::DataSource *>(fonte);
    QVERIFY(ds);
    preparaEstado(*static_cast<data::ClientDataSet *>(ds->dataSet()), estado);
    // Called directly with the source under test, so the letters compared are those the rules give
    // for that source after the state was forced in memory.
    t.Controla_Botoes(ds);
    QCOMPARE(habilitados(), esperado);
    // The record navigator moves only while the source browses.
    QCOMPARE(t.dbnPadrao->isEnabled(), estado == u"linhas" || estado == u"vazio");
}

void TestControlaBotoes::paginasEMenus_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("paginas");
    QTest::addColumn<bool>("produtoEMarca");
    QTest::addColumn<bool>("filtrar");
    // These are object names, compared below with those of the page widgets.
    const QStringList todas{"tshFolhaDados", "tshFormulario", "tshProduto", "tshObservacao",
                            "tshRendimento"};
    QTest::newRow("lista") << "linhas" << todas << false << true;
    QTest::newRow("lista vazia") << "vazio" << QStringList() << false << true;
    QTest::newRow("alterando") << "edicao" << QStringList{"tshFormulario", "tshProduto"} << false
                               << false;
    QTest::newRow("incluindo") << "inclusao" << QStringList{"tshFormulario", "tshProduto"} << true
                               << false;
    // The first test of an empty list can be entered on both of its pages.
    QTest::newRow("incluindo na lista vazia")
        << "vazio-inclusao" << QStringList{"tshFormulario", "tshProduto"} << true << false;
}

// Unlike comandos, this goes through Alterar and Incluir themselves, with the screen's handlers in
// place. The state's name is read from both ends: vazio-inclusao first empties the list, then
// clicks Incluir, while vazio only empties it.
void TestControlaBotoes::paginasEMenus()
{
    QFETCH(QString, estado);
    QFETCH(QStringList, paginas);
    QFETCH(bool, produtoEMarca);
    QFETCH(bool, filtrar);

    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    t.mnuFormulario->trigger();
    if (estado.startsWith(u"vazio"))
        t.cdsTesteProd->createDataSet();
    if (estado == u"edicao")
        t.sbtAlterar->click();
    else if (estado.endsWith(u"inclusao"))
        t.sbtIncluir->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());

    // The yield page has no plain item of its own: it is paired with the action that opens the
    // criteria submenu.
    const std::pair<QWidget *, QAction *> itens[] = {
        {t.tshFolhaDados, t.mnuFolhaDados},
        {t.tshFormulario, t.mnuFormulario},
        {t.paginas().tshProduto, t.paginas().mnuProduto},
        {t.paginas().tshObservacao, t.paginas().mnuObservacao},
        {t.paginas().tshRendimento, t.paginas().mnuCriterio->menuAction()},
    };
    // Besides being enabled, an item must be checked exactly when its page is the active one.
    for (const auto &[pagina, item] : itens) {
        const bool esperado = paginas.contains(pagina->objectName());
        QVERIFY2(t.pgcPadrao->isPageEnabled(pagina) == esperado, qPrintable(pagina->objectName()));
        QCOMPARE(item->isEnabled(), esperado);
        QCOMPARE(item->isChecked(), t.pgcPadrao->activePage() == pagina);
    }
    // Product and brand, with their labels and search buttons, are open only while a test is being
    // inserted; an existing test keeps them fixed even in edit.
    for (QWidget *w : std::initializer_list<QWidget *>{
             t.produto().lblProduto, t.produto().lblMarca, t.produto().dbeCdProd,
             t.produto().dbeCdMarca, t.produto().btpProduto, t.produto().btpMarca})
        QVERIFY2(w->isEnabled() == produtoEMarca, qPrintable(w->objectName()));
    // Filtrar and CadAuto go off together while a record is open, which agrees with the missing U
    // and F in CN.
    QCOMPARE(t.lista().mnuFiltrar->isEnabled(), filtrar);
    QCOMPARE(t.lista().sbtFiltrar->isEnabled(), filtrar);
    QCOMPARE(t.lista().mnuCadAutomatico->isEnabled(), filtrar);
    QCOMPARE(t.lista().sbtCadAuto->isEnabled(), filtrar);
}

void TestControlaBotoes::copiadoNaoAlteraNasPaginasPrincipais()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteCopiado));
    t.mnuFormulario->trigger();
    QVERIFY(!t.sbtAlterar->isEnabled());
    QVERIFY(!t.mnuAlterar->isEnabled());
    QVERIFY(!t.anotacoes().fpnObservacao->buttonsEnabled());
    // Alterar is refused without a word: the record stays browsed.
    m_env.prompter().clear();
    // A disabled action ignores trigger, so the item is enabled by hand to reach the refusal
    // behind it.
    t.mnuAlterar->setEnabled(true);
    t.mnuAlterar->trigger();
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
    QCOMPARE(m_env.prompter().prompts().size(), 0);

    // Back on a test entered by hand the commands must return, which shows that they follow the
    // current record.
    QVERIFY(vaiPara(TesteManual));
    QVERIFY(t.sbtAlterar->isEnabled());
    QVERIFY(t.anotacoes().fpnObservacao->buttonsEnabled());
    // On the criteria page the copied test's grids take no new, changed or deleted rows.
    QVERIFY(vaiPara(TesteCopiado));
    t.criterios().mnuTipoPrato->trigger();
    // Incluir's letter comes first whenever it is enabled, so the start of the string is enough:
    // for this page the rows above expect PVUF, whose first three letters are PVU.
    QCOMPARE(habilitados().left(3).contains(QLatin1Char('I')), false);
    QVERIFY(!t.sbtExcluir->isEnabled());
}

// Visits the other pages one after another without returning to the list, so the command must stay
// off from page to page.
void TestControlaBotoes::rendimentoSoNaLista()
{
    TfrmTesteProd &t = tela();
    t.mnuFolhaDados->trigger();
    const ParteDisponibilidade &r = t.disponibilidade();
    QVERIFY(r.mnuDispolRend->isEnabled());
    for (QAction *item : {t.mnuFormulario, t.paginas().mnuProduto, t.paginas().mnuObservacao,
                          t.criterios().mnuTipoPrato}) {
        item->trigger();
        QVERIFY2(!r.mnuDispolRend->isEnabled(), qPrintable(item->objectName()));
        QVERIFY(!r.sbtDispolRend->isEnabled());
    }
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestControlaBotoes>(argc, argv);
}

#include "tst_controlabotoes.moc"
