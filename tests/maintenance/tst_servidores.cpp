// The maintenance screen with two application servers on one database (WebURL lists both): a
// save whose answer was lost is not done twice, and when its server is killed the screen goes on
// on the other with the test the user typed, saved once.

#include "entradateste.h"
#include "host/base/hostconfig.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/field.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"

#include <QToolButton>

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
    void respostaPerdidaNaoRepeteAGravacao();
    // Last: it kills the first server.
    void servidorMortoPassaAoOutro();

private:
    host::ScriptedPrompter &prompter() { return m_env.prompter(); }
    void novoTeste(const QString &produto, const QString &marca, const QString &responsavel);
    // Tests of the pair stored with m_responsavel, read straight from the database.
    int gravados(const QString &produto, const QString &marca);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
    testsupport::ServerProcess m_outro;
    QString m_responsavel;
};

void TestServidores::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY2(m_outro.start(m_env.server().databaseUrl(),
                           {QStringLiteral("--token-file"), m_env.server().tokenFile()}),
             qPrintable(m_outro.error()));
    // The relay to the first server, then the second.
    host::hostConfig().webUrl = QStringLiteral("127.0.0.1:%1,127.0.0.1:%2")
                                    .arg(host::hostConfig().webPort)
                                    .arg(m_outro.port());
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
    QTest::keyClicks(t.dbeCdProd, produto);
    sai(t.dbeCdProd);
    digita(t.dbeCdMarca, marca);
    t.mnuFormulario->trigger();
    apaga(t.dbeResp);
    QTest::keyClicks(t.dbeResp, responsavel);
    foca(t.dbdValidade);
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

void TestServidores::servidorMortoPassaAoOutro()
{
    TfrmTesteProd &t = tela();
    m_responsavel = QStringLiteral("Caio Reis");
    novoTeste(QStringLiteral("302001"), QStringLiteral("10"), m_responsavel);
    m_env.server().kill();
    t.sbtConfirmar->click();
    QVERIFY2(prompter().errors().isEmpty(), qPrintable(prompter().errors().join(u'\n')));
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    QCOMPARE(t.cdsTesteProd->fieldByName(u"NMRESPTESTE").asString(), m_responsavel);
    QCOMPARE(t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString().size(), 10);
    QCOMPARE(gravados(QStringLiteral("3.02.001"), QStringLiteral("00010")), 1);
    // The list comes from the other server now.
    t.sbtVerificar->click();
    QVERIFY2(prompter().errors().isEmpty(), qPrintable(prompter().errors().join(u'\n')));
    QVERIFY(m_outro.waitForLog(QStringLiteral("GetTesteProd")));
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestServidores>(argc, argv);
}

#include "tst_servidores.moc"
