// The chart of the yield over time as a user opens it: Ctrl+G on a test of the demo's product
// with two brands, its series read as values (gain and loss in percent, the approved and the
// current test marked), the hover text, and a click on a point making that test current.
// Against a real server on each database kind.

#include "../maintenance/dialogodatela.h"
#include "host/dataset/dbgeral.h"
#include "wire/databaseurl.h"
#include "yieldchart/Cli_krd00908.h"

#include <QAction>
#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSqlQuery>
#include <QToolButton>

using namespace telamanutencao;

class TestGrafRend : public SuiteDeDialogo
{
    Q_OBJECT

public:
    using SuiteDeDialogo::SuiteDeDialogo;

private slots:
    void initTestCase();
    void init() { m_env.prompter().clear(); }
    void comando();
    void seriesDoProduto();
    void cliqueTornaAtual();

private:
    // Opens the chart over the current test (Ctrl+G) and runs drive on it.
    bool abre(const std::function<void(TfrmGrafRend &)> &drive);
};

void TestGrafRend::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    {
        // The screen lists the approved tests: test 2 becomes one, so both brands are listed.
        QSqlDatabase db = wire::openDatabase(host::dtmDBGeral().url(), QStringLiteral("ajuste"));
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral(
            "UPDATE TESTEPROD SET IDMARCAPRTES = 'S' WHERE NRTESTEPROD = '0000000002'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ajuste"));
    QVERIFY(m_env.openScreen());
}

bool TestGrafRend::abre(const std::function<void(TfrmGrafRend &)> &drive)
{
    return SuiteDeDialogo::abre<TfrmGrafRend>(
        [] { QTest::keyClick(&tela(), Qt::Key_G, Qt::ControlModifier); }, drive);
}

void TestGrafRend::comando()
{
    TfrmTesteProd &t = tela();
    QCOMPARE(t.analises().mnuGrafRend->text(), QStringLiteral("&Gráfico de Rendimento"));
    QCOMPARE(t.analises().mnuGrafRend->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    QVERIFY(t.analises().sbtGrafRend->isEnabled());
    t.sbtIncluir->click();
    QVERIFY(!t.analises().mnuGrafRend->isEnabled());
    QVERIFY(!t.analises().sbtGrafRend->isEnabled());
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    QVERIFY(t.analises().mnuGrafRend->isEnabled());
}

void TestGrafRend::seriesDoProduto()
{
    // Product 0000000004: test 2 (Sabor do Campo, loss of 15 %) and test 7 (Bom Grão, gain of
    // 150 %).
    const QDate data7 = demo(2025, 3, 10), data2 = demo(2025, 4, 2);
    QVERIFY(vaiPara(QStringLiteral("0000000002")));
    QStringList series;
    QStringList dica;
    QString atual;
    QVERIFY(abre([&](TfrmGrafRend &g) {
        for (const seriesrendimento::Serie &s : g.series()) {
            QStringList pontos;
            for (const seriesrendimento::Ponto &p : s.pontos)
                pontos << QStringLiteral("%1 %2 %3 %4")
                              .arg(p.nrTeste, p.data.toString(Qt::ISODate))
                              .arg(p.valor, 0, 'f', 2)
                              .arg(p.aprovado ? "aprovado" : "-");
            series << s.marca + QStringLiteral(": ") + pontos.join(u',');
        }
        for (QAbstractSeries *s : g.chtRendimento->series()) {
            if (s->name() == u"Teste atual") {
                auto *marcas = static_cast<QScatterSeries *>(s);
                if (marcas->count() == 1)
                    atual = g.testeDoPonto(marcas, marcas->at(0));
            }
            if (s->name() == u"Bom Grão") {
                auto *linha = static_cast<QLineSeries *>(s);
                dica << g.dica(linha, linha->at(0)).split(u'\n');
            }
        }
        g.reject();
    }));
    QCOMPARE(series, (QStringList{QStringLiteral("Bom Grão: 0000000007 %1 150.00 aprovado")
                                      .arg(data7.toString(Qt::ISODate)),
                                  QStringLiteral("Sabor do Campo: 0000000002 %1 -15.00 aprovado")
                                      .arg(data2.toString(Qt::ISODate))}));
    QCOMPARE(atual, QStringLiteral("0000000002"));
    QCOMPARE(dica, (QStringList{"Teste 0000000007", data7.toString(QStringLiteral("dd/MM/yyyy")),
                                "Bom Grão", "ganho de 150,00%", "Aprovado"}));
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestGrafRend::cliqueTornaAtual()
{
    QVERIFY(vaiPara(QStringLiteral("0000000002")));
    QString marcado;
    QVERIFY(abre([&](TfrmGrafRend &g) {
        for (QAbstractSeries *s : g.chtRendimento->series()) {
            if (s->name() == u"Bom Grão") {
                auto *linha = static_cast<QLineSeries *>(s);
                emit linha->clicked(linha->at(0));
            }
        }
        marcado = g.testeAtual();
        g.reject();
    }));
    QCOMPARE(marcado, QStringLiteral("0000000007"));
    QCOMPARE(tela().cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(),
             QStringLiteral("0000000007"));
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

int main(int argc, char **argv)
{
    return rodaDialogo<TestGrafRend>(argc, argv);
}

#include "tst_grafrend.moc"
