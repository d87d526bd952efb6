// The list page's Exportar as a user runs it: the save dialog, the file written in the format of
// its extension with every test of the filter, and when the command is on. Against a real server
// on each database kind.

#include "host/base/abort.h"
#include "host/widgets/pagecontrol.h"
#include "telamanutencao.h"

#include <QAction>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace telamanutencao;

class TestExportar : public QObject
{
    Q_OBJECT

public:
    explicit TestExportar(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void habilitado();
    void csvDaLista();
    void xlsxSemExtensao();
    void semArquivoNadaAcontece();

private:
    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
    QTemporaryDir m_dir;
};

void TestExportar::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    Cli_krd00902::frmFilTesteProd->rbtAAprov->setChecked(true);
    QVERIFY(host::guarded([] { Cli_krd00902::frmFilTesteProd->sbtConfirmaClick(); }));
}

void TestExportar::init()
{
    m_env.prompter().clear();
    tela().mnuFolhaDados->trigger();
}

void TestExportar::habilitado()
{
    TfrmTesteProd &t = tela();
    QCOMPARE(t.mnuExportar->text(), QStringLiteral("&Exportar"));
    QCOMPARE(t.sbtExportar->toolTip(), QStringLiteral("Exportar"));
    QVERIFY(t.mnuExportar->isEnabled() && t.sbtExportar->isEnabled());
    // Only on the list page.
    t.mnuFormulario->trigger();
    QVERIFY(!t.mnuExportar->isEnabled() && !t.sbtExportar->isEnabled());
    t.mnuFolhaDados->trigger();
    QVERIFY(t.sbtExportar->isEnabled());
}

void TestExportar::csvDaLista()
{
    TfrmTesteProd &t = tela();
    const QString arquivo = m_dir.filePath(QStringLiteral("testes.csv"));
    m_env.prompter().queueFileName(arquivo);
    t.sbtExportar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QFile file(arquivo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList linhas =
        QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), t.cdsTesteProd->recordCount() + 1);
    QCOMPARE(linhas.first(), QStringLiteral("Número;Data;Nome da Marca;Nome do Produto;Apr.;Nº "
                                            "Origem;Rend. Disponível;Validade"));
    // The row of a test as the list shows it.
    QVERIFY(vaiPara(TesteManual));
    data::ClientDataSet &d = *t.cdsTesteProd;
    const QString esperado =
        QStringList{TesteManual,
                    d.fieldByName(u"DTTESTE").displayText(),
                    d.fieldByName(u"NMMARCA").asString(),
                    d.fieldByName(u"NMPRODUTO").asString(),
                    d.fieldByName(u"IDMARCAPRTES").asString() == u"S" ? "Sim" : "Não",
                    "",
                    d.fieldByName(u"IDDISPREND").displayText(),
                    d.fieldByName(u"DTVALAPRTEST").displayText()}
            .join(u';');
    QVERIFY2(linhas.contains(esperado), qPrintable(esperado));
}

void TestExportar::xlsxSemExtensao()
{
    const QString arquivo = m_dir.filePath(QStringLiteral("testes"));
    m_env.prompter().queueFileName(arquivo);
    tela().mnuExportar->trigger();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QFile file(arquivo + QStringLiteral(".xlsx"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(2) == "PK"); // a zip container, as every XLSX file
}

void TestExportar::semArquivoNadaAcontece()
{
    m_env.prompter().queueFileName(QString());
    tela().sbtExportar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(m_env.prompter().texts(host::ScriptedPrompter::Kind::SaveFile).size(), 1);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestExportar>(argc, argv);
}

#include "tst_exportar.moc"
