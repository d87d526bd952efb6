// The maintenance screen with three application servers on one database (WebURL lists them): a
// save whose answer was lost is not done twice, and when its server is stopped for an upgrade or
// killed the screen goes on on the next one with the test the user typed, saved once.

#include "entradateste.h"
#include "host/base/hostconfig.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/field.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"

#include <QToolButton>
#include <functional>

using namespace telamanutencao;
using namespace entradateste;
using host::DataSetState;

class TestServidores : public QObject
{
    Q_OBJECT

public:
    explicit TestServidores(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    // In this order: the screen moves from the first server to the second, then to the third,
    // then back to the first.
    void respostaPerdidaNaoRepeteAGravacao();
    void servidorParadoPassaAoProximo();
    void servidorMortoPassaAoProximo();

private:
    host::ScriptedPrompter &prompter() { return m_env.prompter(); }
    void novoTeste(const QString &produto, const QString &marca, const QString &responsavel);
    // Tests of the pair stored with m_responsavel, read straight from the database.
    int gravados(const QString &produto, const QString &marca);
    void confirmaNoProximo(const QString &produto, const std::function<void()> &gone,
                           testsupport::ServerProcess &next);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
    testsupport::ServerProcess m_segundo;
    testsupport::ServerProcess m_terceiro;
    QString m_responsavel;
};

void TestServidores::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    for (testsupport::ServerProcess *outro : {&m_segundo, &m_terceiro})
        QVERIFY2(outro->start(m_env.server().databaseUrl(),
                              {QStringLiteral("--token-file"), m_env.server().tokenFile()}),
                 qPrintable(outro->error()));
    // The relay to the first server, then the other two.
    host::hostConfig().webUrl = QStringLiteral("127.0.0.1:%1,127.0.0.1:%2,127.0.0.1:%3")
                                    .arg(host::hostConfig().webPort)
                                    .arg(m_segundo.port())
                                    .arg(m_terceiro.port());
    QVERIFY(m_env.openScreen());
}

void TestServidores::init()
{
    tela().mnuFolhaDados->trigger();
    prompter().clear();
    m_env.proxy().clear();
}

void TestServidores::novoTeste(const QString &produto, const QString &marca,
                               const QString &responsavel)
{
    TfrmTesteProd &t = tela();
    QApplication::setActiveWindow(t.window());
    t.mnuFolhaDados->trigger();
    t.sbtIncluir->click();
    QTest::keyClicks(t.produto().dbeCdProd, produto);
    sai(t.produto().dbeCdProd);
    digita(t.produto().dbeCdMarca, marca);
    t.mnuFormulario->trigger();
    apaga(t.dadosTeste().dbeResp);
    QTest::keyClicks(t.dadosTeste().dbeResp, responsavel);
    foca(t.datas().dbdValidade);
}

int TestServidores::gravados(const QString &produto, const QString &marca)
{
    host::TADOIBQuery q;
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD T JOIN PRODUTO P ON P.CDPRODUTO = "
                            "T.CDPRODUTO WHERE P.CDARVPROD = :P_PROD AND T.CDMARCA = :P_MARCA "
                            "AND T.NMRESPTESTE = :P_RESP"));
    q.ParamByName(QStringLiteral("P_PROD")).setAsString(produto);
    q.ParamByName(QStringLiteral("P_MARCA")).setAsString(marca);
    q.ParamByName(QStringLiteral("P_RESP")).setAsString(m_responsavel);
    q.open();
    return q.field(0)->asInteger();
}

void TestServidores::respostaPerdidaNaoRepeteAGravacao()
{
    TfrmTesteProd &t = tela();
    m_responsavel = QStringLiteral("Lia Prado");
    novoTeste(QStringLiteral("301001"), QStringLiteral("10"), m_responsavel);
    // The first server saves it; its answer never comes back.
    m_env.proxy().loseAnswers(QStringLiteral("GravaTesteProd"));
    t.sbtConfirmar->click();
    m_env.proxy().loseAnswers(QString());
    QVERIFY2(prompter().errors().isEmpty(), qPrintable(prompter().errors().join(u'\n')));
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GravaTesteProd")).size(), 1);
    QCOMPARE(gravados(QStringLiteral("3.01.001"), QStringLiteral("00010")), 1);
    // The number is the one it was stored with.
    const QString numero = t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
    QCOMPARE(numero.size(), 10);
}

// The screen's test typed, its server gone (as `gone` does it) before Confirmar: the test is saved
// once, through `next`, and stays current with what was typed.
void TestServidores::confirmaNoProximo(const QString &produto, const std::function<void()> &gone,
                                       testsupport::ServerProcess &next)
{
    TfrmTesteProd &t = tela();
    m_responsavel = QStringLiteral("Resp. ") + produto;
    novoTeste(produto, QStringLiteral("10"), m_responsavel);
    gone();
    const qsizetype from = next.log().size();
    t.sbtConfirmar->click();
    QVERIFY2(prompter().errors().isEmpty(), qPrintable(prompter().errors().join(u'\n')));
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    QCOMPARE(t.cdsTesteProd->fieldByName(u"NMRESPTESTE").asString(), m_responsavel);
    QCOMPARE(t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString().size(), 10);
    QCOMPARE(
        gravados(t.cdsTesteProd->fieldByName(u"CDARVPROD").asString(), QStringLiteral("00010")), 1);
    QVERIFY(next.waitForLog(QStringLiteral("GravaTesteProd terminou"), 10000, from));
}

void TestServidores::servidorParadoPassaAoProximo()
{
    // Stopped for an upgrade (SIGTERM) between two calls of the screen.
    confirmaNoProximo(
        QStringLiteral("302001"),
        [this] {
            m_segundo.stop();
            QCOMPARE(m_segundo.exitCode(), 0);
        },
        m_terceiro);
}

void TestServidores::servidorMortoPassaAoProximo()
{
    // Killed; the list goes round to the first server again.
    confirmaNoProximo(
        QStringLiteral("202002"), [this] { m_terceiro.kill(); }, m_env.server().process());
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestServidores>(argc, argv);
}

#include "tst_servidores.moc"
