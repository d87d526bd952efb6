// Desempenho dos Fornecedores as a user works it: opened from its menu item over the demo's
// tests, the figures per supplier for a period typed, the sorting by a column's heading, the bar
// chart's values, a period the wrong way round refused. Against a real server on each database
// kind.

#include "../maintenance/dialogodatela.h"
#include "host/widgets/dateeditplus.h"
#include "performance/Cli_krd00909.h"
#include "wire/datetime.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QToolButton>

using namespace telamanutencao;

class TestDesempFornec : public SuiteDeDialogo
{
    Q_OBJECT

public:
    using SuiteDeDialogo::SuiteDeDialogo;

private slots:
    void initTestCase();
    void init() { m_env.prompter().clear(); }
    void figurasPorFornecedor();
    void ordenaPelaColuna();
    void periodoInvertido();

private:
    bool abre(const std::function<void(TfrmDesempFornec &)> &drive);
    static QStringList linhas(TfrmDesempFornec &d);
    static void periodo(TfrmDesempFornec &d, const QDate &inicio, const QDate &fim);
};

void TestDesempFornec::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
}

bool TestDesempFornec::abre(const std::function<void(TfrmDesempFornec &)> &drive)
{
    return SuiteDeDialogo::abre<TfrmDesempFornec>(
        [] { tela().analises().mnuDesempFornec->trigger(); }, drive);
}

QStringList TestDesempFornec::linhas(TfrmDesempFornec &d)
{
    QStringList out;
    data::ClientDataSet &c = *d.cdsDesempFornec;
    for (c.first(); !c.eof(); c.next()) {
        QStringList celulas;
        for (const char16_t *campo : {u"NMRAZSOCFORN", u"NRTESTES", u"NRAPROVADOS", u"NRREPROVADOS",
                                      u"VRTAXAAPROV", u"DTULTTESTE"})
            celulas << c.fieldByName(campo).displayText();
        out << celulas.join(u'|');
    }
    return out;
}

void TestDesempFornec::periodo(TfrmDesempFornec &d, const QDate &inicio, const QDate &fim)
{
    d.depInicio->SetDate(wire::toDays(inicio));
    d.depFim->SetDate(wire::toDays(fim));
    d.depFim->setFocus();
    QTest::keyClick(&d, Qt::Key_Return);
}

void TestDesempFornec::figurasPorFornecedor()
{
    // The demo's tests of March and April 2025 (as it writes them): the copies of test 1 and
    // test 2.
    const QDate inicio = demo(2025, 3, 1), fim = demo(2025, 4, 30);
    const QString dia1 = demo(2025, 3, 10).toString(QStringLiteral("dd/MM/yyyy"));
    const QString dia2 = demo(2025, 4, 2).toString(QStringLiteral("dd/MM/yyyy"));
    QStringList vistas;
    QList<qreal> barras;
    QVERIFY(abre([&](TfrmDesempFornec &d) {
        periodo(d, inicio, fim);
        vistas = linhas(d);
        for (QAbstractSeries *s : d.chtDesempFornec->series()) {
            const QBarSet *taxas = static_cast<QHorizontalBarSeries *>(s)->barSets().value(0);
            for (int i = 0; taxas && i < taxas->count(); ++i)
                barras << taxas->at(i);
        }
        d.reject();
    }));
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(vistas, (QStringList{"Distribuidora Bom Grão Ltda.|4|4|0|100|" + dia1,
                                  "José Carlos Pereira|1|0|1|0|" + dia2}));
    // From the top in the list's order: the last row is the first bar.
    QCOMPARE(barras, (QList<qreal>{0, 100}));
}

void TestDesempFornec::ordenaPelaColuna()
{
    const QDate inicio = demo(2025, 1, 1), fim = demo(2025, 12, 31);
    QStringList antes, porTestes, porTestesDesc;
    QVERIFY(abre([&](TfrmDesempFornec &d) {
        periodo(d, inicio, fim);
        antes = linhas(d);
        d.dbgDesempFornec->horizontalHeader()->sectionClicked(1); // Testes
        porTestes = linhas(d);
        d.dbgDesempFornec->horizontalHeader()->sectionClicked(1);
        porTestesDesc = linhas(d);
        d.reject();
    }));
    QCOMPARE(antes.size(), 6);
    QVERIFY(antes.first().startsWith(u"(sem fornecedor)"));
    QVERIFY(porTestes.last().startsWith(u"Distribuidora Bom Grão Ltda.|4"));
    QVERIFY(porTestesDesc.first().startsWith(u"Distribuidora Bom Grão Ltda.|4"));
}

void TestDesempFornec::periodoInvertido()
{
    const QDate maio = demo(2025, 5, 1), abril = demo(2025, 4, 1);
    QVERIFY(abre([&](TfrmDesempFornec &d) {
        periodo(d, maio, abril);
        d.reject();
    }));
    QCOMPARE(m_env.prompter().errors(),
             QStringList{"Informe um período válido: a data inicial até a data final."});
}

int main(int argc, char **argv)
{
    return rodaDialogo<TestDesempFornec>(argc, argv);
}

#include "tst_desempfornec.moc"
