// Deleting a test from the maintenance screen: the questions for a copied test and for one
// entered by hand, what the server is asked to remove, and a deletion that fails.

#include "host/base/tmessages.h"
#include "host/dataset/datasource.h"
#include "host/dataset/dbgeral.h"
#include "telamanutencao.h"

#include <QAction>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

using namespace telamanutencao;

class TestExclusao : public QObject
{
    Q_OBJECT

public:
    explicit TestExclusao(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void copiadoNaoExcluiNada();
    void copiadoComUmaPergunta();
    void manualSemCopiasPerguntaOPadrao();
    void manualComOsCopiados();
    void falhaMantemOTeste();

private:
    QStringList perguntas()
    {
        return m_env.prompter().texts(host::ScriptedPrompter::Kind::Confirmation);
    }
    QStringList numerosNaLista();
    // The tests the database holds, by number ("" when the query fails).
    static QStringList numerosGravados();

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestExclusao::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
}

void TestExclusao::init()
{
    m_env.prompter().clear();
    m_env.proxy().clear();
    tela().mnuFolhaDados->trigger();
}

QStringList TestExclusao::numerosNaLista()
{
    QStringList numeros;
    data::ClientDataSet &d = *tela().cdsTesteProd;
    for (d.first(); !d.eof(); d.next())
        numeros << d.fieldByName(u"NRTESTEPROD").asString();
    return numeros;
}

QStringList TestExclusao::numerosGravados()
{
    QSqlQuery q(host::dtmDBGeral().database());
    if (!q.exec(QStringLiteral("SELECT NRTESTEPROD FROM TESTEPROD ORDER BY NRTESTEPROD"))) {
        qWarning("%s", qPrintable(q.lastError().text()));
        return {};
    }
    QStringList numeros;
    while (q.next())
        numeros << q.value(0).toString().trimmed();
    return numeros;
}

void TestExclusao::copiadoNaoExcluiNada()
{
    QVERIFY(vaiPara(TesteCopiado));
    m_env.prompter().queueNo();
    tela().sbtExcluir->click();
    QCOMPARE(perguntas(), QStringList{host::msgMensagensPadroes().Msg(QStringLiteral("Excl"))});
    QCOMPARE(m_env.proxy().calls("DeletaTesteProd").size(), 0);
    QVERIFY(numerosNaLista().contains(TesteCopiado));
}

void TestExclusao::copiadoComUmaPergunta()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteCopiado));
    const QString produto = t.cdsTesteProd->fieldByName(u"CDPRODUTO").asString();
    const QString marca = t.cdsTesteProd->fieldByName(u"CDMARCA").asString();
    m_env.prompter().queueYes();
    m_env.prompter().queueNo();
    m_env.prompter().queueNo();
    t.sbtExcluir->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(
        perguntas(),
        (QStringList{host::msgMensagensPadroes().Msg(QStringLiteral("Excl")),
                     QStringLiteral("Deseja excluir a qualificação para este produto?"),
                     QStringLiteral("Deseja excluir a marca cadastrada para este produto'?")}));
    // Each question of a deletion answers No to Enter.
    for (const host::ScriptedPrompter::Prompt &p : m_env.prompter().prompts())
        QVERIFY2(p.presetNo, qPrintable(p.text));
    // Answering No to both still deletes the test.
    const auto calls = m_env.proxy().calls("DeletaTesteProd");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().args, (QCborArray{TesteCopiado, produto, marca, false, false}));
    QVERIFY(!numerosNaLista().contains(TesteCopiado));
    // The server has it no more either.
    t.sbtVerificar->click();
    QVERIFY(!numerosNaLista().contains(TesteCopiado));
}

void TestExclusao::manualSemCopiasPerguntaOPadrao()
{
    // A test entered by hand that nothing was copied from: no word of copies.
    const QString nrTeste = QStringLiteral("0000000006");
    QVERIFY(vaiPara(nrTeste));
    QStringList esperados = numerosGravados();
    QVERIFY(esperados.removeOne(nrTeste));
    m_env.prompter().queueYes();
    m_env.prompter().queueNo();
    m_env.prompter().queueNo();
    tela().sbtExcluir->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(perguntas().size(), 3);
    QCOMPARE(perguntas().first(), host::msgMensagensPadroes().Msg(QStringLiteral("Excl")));
    for (const host::ScriptedPrompter::Prompt &p : m_env.prompter().prompts())
        QVERIFY2(p.presetNo, qPrintable(p.text));
    // Only that test left the database.
    QCOMPARE(numerosGravados(), esperados);
}

void TestExclusao::manualComOsCopiados()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    QStringList esperados = numerosGravados();
    for (const QString &n :
         {TesteManual, QStringLiteral("0000000008"), QStringLiteral("0000000009")})
        QVERIFY2(esperados.removeOne(n), qPrintable(n));
    m_env.prompter().queueYes();
    m_env.prompter().queueYes();
    m_env.prompter().queueYes();
    t.sbtExcluir->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(perguntas().first(),
             QStringLiteral("Todos os testes originados deste serão excluídos.\r\n"
                            "Confirma exclusão?"));
    QCOMPARE(perguntas().size(), 3);
    const auto calls = m_env.proxy().calls("DeletaTesteProd");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().args.at(3).toBool(), true);
    QCOMPARE(calls.first().args.at(4).toBool(), true);
    // The next test, entered by hand, is current and may be changed.
    QCOMPARE(t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(), QStringLiteral("0000000003"));
    QVERIFY(t.sbtAlterar->isEnabled());
    QVERIFY(!numerosNaLista().contains(TesteManual));
    // The tests copied from it went with it.
    t.sbtVerificar->click();
    const QStringList numeros = numerosNaLista();
    QVERIFY(!numeros.contains(TesteManual));
    for (const QString &copia : {QStringLiteral("0000000008"), QStringLiteral("0000000009")})
        QVERIFY2(!numeros.contains(copia), qPrintable(copia));
    // The database lost the test and its copies, nothing else.
    QCOMPARE(numerosGravados(), esperados);
}

void TestExclusao::falhaMantemOTeste()
{
    TfrmTesteProd &t = tela();
    const QString nrTeste = QStringLiteral("0000000004");
    QVERIFY(vaiPara(nrTeste));
    const int antes = t.cdsTesteProd->recordCount();
    m_env.proxy().cutCalls(QStringLiteral("DeletaTesteProd"));
    for (int i = 0; i < 3; ++i)
        m_env.prompter().queueYes();
    t.sbtExcluir->click();
    m_env.proxy().cutCalls(QString());
    // The user is told, and the test stays in the list, current.
    QCOMPARE(m_env.prompter().errors().size(), 1);
    QCOMPARE(t.cdsTesteProd->recordCount(), antes);
    QCOMPARE(t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(), nrTeste);
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestExclusao>(argc, argv);
}

#include "tst_exclusao.moc"
