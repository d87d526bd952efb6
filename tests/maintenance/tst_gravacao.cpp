// Saving tests from the maintenance screen against a real server: a save that fails keeps its
// changes for the next one, each new test gets its own number, and a test another user changed
// meanwhile is refused with the user's values kept until Verificar brings the stored one back.

#include "autoreg/Cli_krd00904.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "data/testeprod.h"
#include "entradateste.h"
#include "host/base/showavi.h"
#include "host/net/netconnection.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"

#include <QAction>
#include <QToolButton>

using namespace telamanutencao;
using namespace entradateste;
using host::DataSetState;
using testsupport::ModuleEnvironment;

class TestGravacao : public QObject
{
    Q_OBJECT

public:
    explicit TestGravacao(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void falhaFicaPendenteEVaiNaProxima();
    void duasInclusoesPendentes();
    void alteradoPorOutroUsuario();
    void filtrarPerguntaAntesDeDescartar();
    void cadAutoPerguntaAntesDeRecarregar();
    // Last: it closes the screen.
    void fecharPerguntaAntesDeDescartar();

private:
    host::ScriptedPrompter &prompter() { return m_env.prompter(); }
    // A new test of the product and brand typed and confirmed.
    void novoTeste(const QString &produto, const QString &marca);
    // Another user, on a connection of their own, changes who is responsible for the test.
    void outroUsuarioAltera(const QString &nrTeste, const QString &responsavel);
    // Who is responsible for the first test, typed and confirmed while the server takes no save:
    // the change stays in the list, still to send.
    void alteracaoPendente(const QString &responsavel);
    QString campo(const char *name) { return tela().cdsTesteProd->fieldByName(name).asString(); }
    QString numeroDe(const QString &produto);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestGravacao::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
}

void TestGravacao::init()
{
    tela().mnuFolhaDados->trigger();
    prompter().clear();
    m_env.proxy().clear();
}

void TestGravacao::novoTeste(const QString &produto, const QString &marca)
{
    TfrmTesteProd &t = tela();
    QApplication::setActiveWindow(t.window());
    t.mnuFolhaDados->trigger();
    t.sbtIncluir->click();
    QTest::keyClicks(t.produto().dbeCdProd, produto);
    sai(t.produto().dbeCdProd);
    digita(t.produto().dbeCdMarca, marca);
    foca(t.datas().dbdValidade);
    t.sbtConfirmar->click();
}

QString TestGravacao::numeroDe(const QString &produto)
{
    data::ClientDataSet &d = *tela().cdsTesteProd;
    for (int row = 0; row < d.displayCount(); ++row) {
        const auto [codigo, numero] = d.atDisplayRow(row, [&d] {
            return std::pair(d.fieldByName(u"CDARVPROD").asString(),
                             d.fieldByName(u"NRTESTEPROD").asString());
        });
        if (codigo == produto)
            return numero;
    }
    return QStringLiteral("(não está na lista)");
}

void TestGravacao::outroUsuarioAltera(const QString &nrTeste, const QString &responsavel)
{
    host::TNetConnection net;
    net.setServerName(data::RdmTesteProd);
    net.useConfiguredServer();
    data::ClientDataSet d;
    data::declareTesteProd(d);
    data::loadInto(d, data::GetTesteProd(net, host::AviLoading, QStringLiteral("0"),
                                         QStringLiteral("ZZZZZZZZZZ"), QString(), nrTeste, 0, 99999,
                                         QString()));
    QCOMPARE(d.recordCount(), 1);
    d.edit();
    d.fieldByName(u"NMRESPTESTE").setAsString(responsavel);
    d.post();
    data::saveChanges(d, [&net](const QCborValue &delta) {
        return data::GravaTesteProd(net, host::AviWorking, delta);
    });
}

void TestGravacao::alteracaoPendente(const QString &responsavel)
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    t.mnuFormulario->trigger();
    t.sbtAlterar->click();
    apaga(t.dadosTeste().dbeResp);
    QTest::keyClicks(t.dadosTeste().dbeResp, responsavel);
    m_env.proxy().cutCalls(QStringLiteral("GravaTesteProd"));
    t.sbtConfirmar->click();
    m_env.proxy().cutCalls(QString());
    QCOMPARE(prompter().errors().size(), 1);
    QCOMPARE(t.cdsTesteProd->changeCount(), 1);
    prompter().clear();
    m_env.proxy().clear();
}

void TestGravacao::falhaFicaPendenteEVaiNaProxima()
{
    TfrmTesteProd &t = tela();
    m_env.proxy().cutCalls(QStringLiteral("GravaTesteProd"));
    novoTeste(QStringLiteral("202002"), QStringLiteral("4"));
    m_env.proxy().cutCalls(QString());
    // Told, the new test stays in the list without a number, its change still to send.
    QCOMPARE(prompter().errors().size(), 1);
    QCOMPARE(host::busyDepth(), 0);
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    QCOMPARE(t.cdsTesteProd->changeCount(), 1);
    QCOMPARE(numeroDe(QStringLiteral("2.02.002")), QString());

    // The next save, of another test, sends it along; the number goes to the new test.
    prompter().clear();
    QVERIFY(vaiPara(TesteManual));
    t.mnuFormulario->trigger();
    t.sbtAlterar->click();
    apaga(t.dadosTeste().dbeResp);
    QTest::keyClicks(t.dadosTeste().dbeResp, QStringLiteral("Rita Moura"));
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList());
    const auto gravacoes = m_env.proxy().calls(QStringLiteral("GravaTesteProd"));
    QCOMPARE(gravacoes.size(), 2);
    QCOMPARE(gravacoes.last().args.at(0).toMap().value(QStringLiteral("changes")).toArray().size(),
             2);
    QCOMPARE(campo("NRTESTEPROD"), TesteManual);
    QCOMPARE(campo("NMRESPTESTE"), QStringLiteral("Rita Moura"));
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    const QString novo = numeroDe(QStringLiteral("2.02.002"));
    QCOMPARE(novo.size(), 10);

    // Both are stored as the screen shows them.
    t.mnuFolhaDados->trigger();
    t.sbtVerificar->click();
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(numeroDe(QStringLiteral("2.02.002")), novo);
    QCOMPARE(campo("NRTESTEPROD"), TesteManual);
    QCOMPARE(campo("NMRESPTESTE"), QStringLiteral("Rita Moura"));
}

void TestGravacao::duasInclusoesPendentes()
{
    TfrmTesteProd &t = tela();
    m_env.proxy().cutCalls(QStringLiteral("GravaTesteProd"));
    novoTeste(QStringLiteral("301001"), QStringLiteral("10"));
    novoTeste(QStringLiteral("202001"), QStringLiteral("10"));
    m_env.proxy().cutCalls(QString());
    QCOMPARE(prompter().errors().size(), 2);
    QCOMPARE(t.cdsTesteProd->changeCount(), 2);
    prompter().clear();
    novoTeste(QStringLiteral("302001"), QStringLiteral("10"));
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    // Each has its own number, the one the server stored it with.
    QStringList numeros;
    for (const char *produto : {"3.01.001", "2.02.001", "3.02.001"})
        numeros << numeroDe(QLatin1String(produto));
    t.sbtVerificar->click();
    QStringList guardados;
    for (const char *produto : {"3.01.001", "2.02.001", "3.02.001"})
        guardados << numeroDe(QLatin1String(produto));
    for (const QString &numero : numeros)
        QCOMPARE(numero.size(), 10);
    QCOMPARE(numeros, guardados);
    QCOMPARE(QSet<QString>(numeros.cbegin(), numeros.cend()).size(), 3);
}

void TestGravacao::alteradoPorOutroUsuario()
{
    TfrmTesteProd &t = tela();
    const QString teste = QStringLiteral("0000000003");
    QVERIFY(vaiPara(teste));
    outroUsuarioAltera(teste, QStringLiteral("Outro Usuário"));
    t.mnuFormulario->trigger();
    t.sbtAlterar->click();
    apaga(t.dadosTeste().dbeResp);
    QTest::keyClicks(t.dadosTeste().dbeResp, QStringLiteral("Eu Mesma"));
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(),
             QStringList{"O teste foi alterado ou excluído por outro usuário desde que foi lido, "
                         "e não foi gravado.\nSuas alterações continuam na tela. Use Verificar "
                         "para recarregar o teste gravado (as alterações não gravadas serão "
                         "descartadas)."});
    // Nothing typed is lost: on the screen and still to send.
    QCOMPARE(t.dadosTeste().dbeResp->text(), QStringLiteral("Eu Mesma"));
    QCOMPARE(t.cdsTesteProd->changeCount(), 1);

    // Verificar asks before it drops the typed values; No keeps them.
    prompter().clear();
    m_env.proxy().clear();
    prompter().queueNo();
    t.sbtVerificar->click();
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Confirmation).size(), 1);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTesteProd")).size(), 0);
    QCOMPARE(campo("NMRESPTESTE"), QStringLiteral("Eu Mesma"));
    // Yes brings the stored test back, on the same test.
    prompter().queueYes();
    t.sbtVerificar->click();
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(campo("NRTESTEPROD"), teste);
    QCOMPARE(campo("NMRESPTESTE"), QStringLiteral("Outro Usuário"));
    QCOMPARE(t.dadosTeste().dbeResp->text(), QStringLiteral("Outro Usuário"));
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
}

const QString PerguntaRecarga =
    QStringLiteral("Há alterações de testes que ainda não foram gravadas no servidor.\n"
                   "Recarregar os testes e descartar essas alterações?");

void TestGravacao::filtrarPerguntaAntesDeDescartar()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    const QString gravado = campo("NMRESPTESTE");
    alteracaoPendente(QStringLiteral("Rascunho"));
    QVERIFY(!QTest::currentTestFailed());
    bool abertoAposNao = false, fechadoAposSim = false;
    qsizetype leiturasAposNao = -1;
    prompter().queueNo();
    prompter().queueYes();
    prompter().queueModal(testsupport::drives<TfrmFilTesteProd>([&](TfrmFilTesteProd &filtro) {
        // No: the dialog stays, nothing is read, the change stays.
        filtro.sbtConfirma->click();
        abertoAposNao = filtro.isVisible();
        leiturasAposNao = m_env.proxy().calls(QStringLiteral("GetTesteProd")).size();
        if (campo("NMRESPTESTE") != u"Rascunho" || tela().cdsTesteProd->changeCount() != 1)
            abertoAposNao = false;
        filtro.sbtConfirma->click();
        fechadoAposSim = !filtro.isVisible();
    }));
    t.lista().sbtFiltrar->click();
    ModuleEnvironment::settle();
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Confirmation),
             QStringList(2, PerguntaRecarga));
    QCOMPARE(prompter().errors(), QStringList());
    QVERIFY(abertoAposNao);
    QCOMPARE(leiturasAposNao, 0);
    // Yes: the list read again, the change dropped, the dialog closed.
    QVERIFY(fechadoAposSim);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTesteProd")).size(), 1);
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    QVERIFY(vaiPara(TesteManual));
    QCOMPARE(campo("NMRESPTESTE"), gravado);
}

void TestGravacao::cadAutoPerguntaAntesDeRecarregar()
{
    TfrmTesteProd &t = tela();
    alteracaoPendente(QStringLiteral("Rascunho"));
    QVERIFY(!QTest::currentTestFailed());
    bool aberto = false;
    prompter().queueNo();
    prompter().queueModal(
        testsupport::drives<TfrmCadAutoTesteProd>([&aberto](TfrmCadAutoTesteProd &cadAuto) {
            // A range where the first test has no copy yet.
            cadAuto.medCdProdIni->setText(QStringLiteral("2.01.001"));
            cadAuto.medCdProdFim->setText(QStringLiteral("2.01.001"));
            cadAuto.sbtConfirma->click();
            aberto = cadAuto.isVisible();
        }));
    t.lista().sbtCadAuto->click();
    ModuleEnvironment::settle();
    // The copies made are told; the list is not read again over the change, which stays.
    QCOMPARE(m_env.proxy().calls(QStringLiteral("CadAuto")).size(), 1);
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Information).size(), 1);
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Confirmation),
             QStringList{PerguntaRecarga});
    QCOMPARE(prompter().errors(), QStringList());
    QVERIFY(aberto);
    QVERIFY(m_env.proxy().calls(QStringLiteral("GetTesteProd")).isEmpty());
    QCOMPARE(campo("NMRESPTESTE"), QStringLiteral("Rascunho"));
    QCOMPARE(t.cdsTesteProd->changeCount(), 1);
    // Verificar, answered Yes, drops the change for the tests that follow.
    prompter().queueYes();
    t.sbtVerificar->click();
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
}

void TestGravacao::fecharPerguntaAntesDeDescartar()
{
    alteracaoPendente(QStringLiteral("Rascunho"));
    QVERIFY(!QTest::currentTestFailed());
    // No keeps the screen and the change.
    prompter().queueNo();
    m_env.closeScreen();
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Confirmation),
             QStringList{"Há alterações de testes que ainda não foram gravadas no servidor.\n"
                         "Fechar a tela e descartar essas alterações?"});
    QVERIFY(Cli_krd00900::frmTesteProd);
    QCOMPARE(campo("NMRESPTESTE"), QStringLiteral("Rascunho"));
    prompter().queueYes();
    m_env.closeScreen();
    QVERIFY(!Cli_krd00900::frmTesteProd);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestGravacao>(argc, argv);
}

#include "tst_gravacao.moc"
