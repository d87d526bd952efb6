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

// Scripts the answer to the save dialog, fires Exportar from the button or the menu, then reads
// the file back and compares it with the dataset and the form's controls. The slots share one
// environment, one open screen and one temporary directory, so init() clears the prompts and
// returns to the list page before each. The filter confirmed in initTestCase() decides which tests
// the list holds, and no slot changes it.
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
    // Removed with its files when the object is destroyed.
    QTemporaryDir m_dir;
};

void TestExportar::initTestCase()
{
    // A skip or failure in initTestCase() keeps Qt Test from running the other slots.
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    Cli_krd00902::frmFilTesteProd->rbtAAprov->setChecked(true);
    QVERIFY(host::guarded([] { Cli_krd00902::frmFilTesteProd->sbtConfirmaClick(); }));
}

void TestExportar::init()
{
    m_env.prompter().clear();
    // csvDaLista() ends on another page, and a click on a disabled Exportar would do nothing.
    tela().mnuFolhaDados->trigger();
}

void TestExportar::habilitado()
{
    TfrmTesteProd &t = tela();
    QCOMPARE(t.acompanhamento().mnuExportar->text(), QStringLiteral("E&xportar"));
    QCOMPARE(t.acompanhamento().sbtExportar->toolTip(), QStringLiteral("Exportar"));
    QVERIFY(t.acompanhamento().mnuExportar->isEnabled() &&
            t.acompanhamento().sbtExportar->isEnabled());
    // Only on the list page.
    t.mnuFormulario->trigger();
    QVERIFY(!t.acompanhamento().mnuExportar->isEnabled() &&
            !t.acompanhamento().sbtExportar->isEnabled());
    t.mnuFolhaDados->trigger();
    QVERIFY(t.acompanhamento().sbtExportar->isEnabled());
}

void TestExportar::csvDaLista()
{
    TfrmTesteProd &t = tela();
    const QString arquivo = m_dir.filePath(QStringLiteral("testes.csv"));
    QVERIFY(vaiPara(TesteManual));
    // Queued before the click, because the dialog asks for its answer while the click is being
    // handled.
    m_env.prompter().queueFileName(arquivo);
    t.acompanhamento().sbtExportar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // The export reads the data in place: the current test stays.
    data::ClientDataSet &d = *t.cdsTesteProd;
    QCOMPARE(d.fieldByName(u"NRTESTEPROD").asString(), TesteManual);
    QFile file(arquivo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // mid(3) drops the three-byte UTF-8 byte order mark, which would otherwise stick to the first
    // title. The empty part after the last line break is skipped.
    const QStringList linhas =
        QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One title line plus one per record: 5 records give 6 lines.
    QCOMPARE(linhas.size(), d.recordCount() + 1);
    // The list's columns first, then the fields of the pages.
    const QStringList titulos = linhas.first().split(u';');
    QCOMPARE(titulos.mid(0, 7), (QStringList{"Número", "Data", "Nome da Marca", "Nome do Produto",
                                             "Apr.", "Nº Origem", "Rend. Disponível"}));
    for (const char *titulo : {"Responsável", "Validade", "Rendimento/Perdas", "Fornecedor",
                               "Aspecto Visual", "Textura", "Teste Bromatológico"})
        QVERIFY2(titulos.contains(QString::fromUtf8(titulo)), titulo);
    // The lookup by title below finds just the first match, so a repeated title could hide a wrong
    // column.
    QCOMPARE(titulos.count(QStringLiteral("Validade")), 1);
    QStringList celulas;
    for (const QString &linha : linhas) {
        // The separator is part of the match, so a longer number with the same beginning doesn't
        // pass.
        if (linha.startsWith(TesteManual + u';'))
            celulas = linha.split(u';');
    }
    // Also fails when no line matched, as celulas is then empty.
    QCOMPARE(celulas.size(), titulos.size());
    const auto celula = [&](const char *titulo) {
        // An unknown title gives index -1, for which value() returns an empty string.
        return celulas.value(titulos.indexOf(QString::fromUtf8(titulo)));
    };
    QCOMPARE(celula("Nome do Produto"), d.fieldByName(u"NMPRODUTO").asString());
    QCOMPARE(celula("Apr."), d.fieldByName(u"IDMARCAPRTES").asString() == u"S" ? "Sim" : "Não");
    QCOMPARE(celula("Nº Origem"), QString());
    QCOMPARE(celula("Validade"), d.fieldByName(u"DTVALAPRTEST").displayText());
    QCOMPARE(celula("Fornecedor"), d.fieldByName(u"NMRAZSOCFORN").asString());
    // The answers as the pages caption them.
    t.paginas().mnuProduto->trigger();
    const auto marcado = [&](const char *grupo) {
        for (QRadioButton *b :
             t.findChild<QWidget *>(QLatin1String(grupo))->findChildren<QRadioButton *>()) {
            if (b->isChecked())
                return b->text();
        }
        return QString();
    };
    QCOMPARE(celula("Aspecto Visual"), marcado("drgAspecto"));
    QCOMPARE(celula("Teste Bromatológico"), marcado("drgTeste"));
    // Without this, an empty cell and a group with nothing checked would compare equal.
    QVERIFY(!celula("Aspecto Visual").isEmpty());
}

void TestExportar::xlsxSemExtensao()
{
    const QString arquivo = m_dir.filePath(QStringLiteral("testes"));
    m_env.prompter().queueFileName(arquivo);
    tela().acompanhamento().mnuExportar->trigger();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // The name was given without an extension, so the export has to add this one.
    QFile file(arquivo + QStringLiteral(".xlsx"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(2) == "PK"); // a zip container, as every XLSX file
}

void TestExportar::semArquivoNadaAcontece()
{
    // An empty name is what a cancelled dialog returns.
    m_env.prompter().queueFileName(QString());
    tela().acompanhamento().sbtExportar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // Proves the dialog was shown; a click that did nothing would also leave no errors.
    QCOMPARE(m_env.prompter().texts(host::ScriptedPrompter::Kind::SaveFile).size(), 1);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestExportar>(argc, argv);
}

#include "tst_exportar.moc"
