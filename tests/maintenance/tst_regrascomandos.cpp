// The enabling rule of the maintenance screen's commands, alone: a situation in, the commands out,
// without a screen or a server.

#include "maintenance/regrascomandos.h"

#include <QtTest>

using host::DataSetState;
using regrascomandos::Fonte;

namespace {

// The enabled commands as letters, in a fixed order, so that a row reads at a glance:
// I incluir, A alterar, E excluir, P procurar, V verificar, C confirmar, N cancelar,
// U cadAuto, F filtrar, D dispolRend, O aprovVenc, H historico, X exportar, G navegador.
QString letras(const regrascomandos::Comandos &c)
{
    const std::pair<bool, char> todos[] = {
        {c.incluir, 'I'},   {c.alterar, 'A'},    {c.excluir, 'E'},   {c.procurar, 'P'},
        {c.verificar, 'V'}, {c.confirmar, 'C'},  {c.cancelar, 'N'},  {c.cadAuto, 'U'},
        {c.filtrar, 'F'},   {c.dispolRend, 'D'}, {c.aprovVenc, 'O'}, {c.historico, 'H'},
        {c.exportar, 'X'},  {c.navegador, 'G'},
    };
    QString s;
    for (const auto &[ligado, letra] : todos) {
        if (ligado)
            s += QLatin1Char(letra);
    }
    return s;
}

} // namespace

class TestRegrasComandos : public QObject
{
    Q_OBJECT

private slots:
    void comandos_data();
    void comandos();
};

void TestRegrasComandos::comandos_data()
{
    QTest::addColumn<Fonte>("fonte");
    QTest::addColumn<DataSetState>("estado");
    QTest::addColumn<bool>("linhas");
    QTest::addColumn<bool>("lista");
    QTest::addColumn<bool>("copiado");
    QTest::addColumn<bool>("teste");
    QTest::addColumn<QString>("ligados");
    const auto B = DataSetState::Browse;
    const auto E = DataSetState::Edit;
    const auto N = DataSetState::Insert;
    // The test record.
    QTest::newRow("lista com testes")
        << Fonte::Padrao << B << true << true << false << true << "IAEPVUFDOHXG";
    QTest::newRow("lista vazia") << Fonte::Padrao << B << false << true << false << false
                                 << "IUFDOG";
    QTest::newRow("dados do teste")
        << Fonte::Padrao << B << true << false << false << true << "IAEPVUFOHG";
    QTest::newRow("teste em alteração")
        << Fonte::Padrao << E << true << false << false << true << "CN";
    QTest::newRow("teste em inclusão, lista")
        << Fonte::Padrao << N << false << true << false << false << "CN";
    QTest::newRow("teste copiado")
        << Fonte::Padrao << B << true << false << true << true << "IAEPVUFOHG";
    // The criteria grids.
    QTest::newRow("tipos de prato")
        << Fonte::TipoPrato << B << true << false << false << true << "IEPVUFOHG";
    QTest::newRow("tipos de prato vazio")
        << Fonte::TipoPrato << B << false << false << false << true << "IUFOHG";
    QTest::newRow("marcas, copiado")
        << Fonte::MarcaRef << B << true << false << true << true << "PVUFOHG";
    QTest::newRow("marcas em inclusão")
        << Fonte::MarcaRef << N << true << false << false << true << "CN";
    // The notes: one record each, changed or refreshed without a row.
    QTest::newRow("custo-benefício vazio")
        << Fonte::CustoBen << B << false << false << false << true << "AVUFOHG";
    QTest::newRow("custo-benefício, copiado")
        << Fonte::CustoBen << B << true << false << true << true << "VUFOHG";
    QTest::newRow("observação") << Fonte::Observacao << B << true << false << false << true
                                << "AVUFOHG";
    QTest::newRow("observação em alteração")
        << Fonte::Observacao << E << true << false << false << true << "CN";
}

void TestRegrasComandos::comandos()
{
    QFETCH(Fonte, fonte);
    QFETCH(DataSetState, estado);
    QFETCH(bool, linhas);
    QFETCH(bool, lista);
    QFETCH(bool, copiado);
    QFETCH(bool, teste);
    QFETCH(QString, ligados);
    QCOMPARE(letras(regrascomandos::comandos({fonte, estado, linhas, lista, copiado, teste})),
             ligados);
}

QTEST_GUILESS_MAIN(TestRegrasComandos)

#include "tst_regrascomandos.moc"
