// The history of a test as a user reads it: a change saved on the data page, then Histórico
// (Ctrl+H) lists it newest first, with the fields by their labels and the values as the screen
// shows them; the command's enabling. Against a real server on each database kind.

#include "../maintenance/telamanutencao.h"
#include "../support/offscreendisplay.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "historico/Cli_krd00906.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/pagecontrol.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

using namespace telamanutencao;

class TestHistTeste : public QObject
{
    Q_OBJECT

public:
    explicit TestHistTeste(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init() { m_env.prompter().clear(); }
    void comando();
    void testeSemHistorico();
    void alteracaoListada();
    void marcaDoRendimento();
    void todasAsColunas();

private:
    // Histórico over the current test; the rows as "operation | field | before | after".
    QStringList abreHistorico(QString *titulo = nullptr);

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestHistTeste::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
}

QStringList TestHistTeste::abreHistorico(QString *titulo)
{
    QStringList linhas;
    bool mostrada = false;
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>(
        [&](TfrmHistTeste &h) {
            if (titulo)
                *titulo = h.lblTeste->text();
            data::ClientDataSet &d = *h.cdsHistTeste;
            for (d.first(); !d.eof(); d.next()) {
                QStringList celulas;
                for (const char16_t *campo :
                     {u"IDOPERACAO", u"NMCAMPO", u"DSVALORANT", u"DSVALORNOV"})
                    celulas << d.fieldByName(campo).displayText();
                linhas << celulas.join(QStringLiteral(" | "));
            }
        },
        &mostrada));
    tela().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    if (!mostrada)
        linhas << QStringLiteral("(a tela não abriu)");
    return linhas;
}

void TestHistTeste::comando()
{
    TfrmTesteProd &t = tela();
    QCOMPARE(t.mnuHistorico->text(), QStringLiteral("&Histórico"));
    QCOMPARE(t.mnuHistorico->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(t.mnuHistorico->isEnabled());
    t.sbtIncluir->click();
    QVERIFY(!t.mnuHistorico->isEnabled());
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    QVERIFY(t.mnuHistorico->isEnabled());
}

void TestHistTeste::alteracaoListada()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(QStringLiteral("0000000004")));
    t.mnuFormulario->trigger();
    const QString responsavel = t.dbeResp->text();
    const QString aprovado = t.drgAprovado->value();
    t.sbtAlterar->click();
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Edit);
    t.dbeResp->setFocus();
    t.dbeResp->selectAll();
    QTest::keyClicks(t.dbeResp, QStringLiteral("Carla Mendes"));
    t.drgAprovado->button(aprovado == u"S" ? 1 : 0)->click();
    t.sbtConfirmar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
    // Confirmar posts; the posted change goes to the server as the screen's save sends it.
    QVERIFY(host::guarded([&t] {
        data::saveChanges(*t.cdsTesteProd, [&t](const QCborValue &delta) {
            return data::GravaTesteProd(*t.netTesteProd, host::AviWorking, delta);
        });
    }));

    QString titulo;
    const QStringList linhas = abreHistorico(&titulo);
    QCOMPARE(titulo, t.cdsTesteProd->fieldByName(u"TESTERAZ").asString());
    const QString sim = QStringLiteral("Sim"), nao = QStringLiteral("Não");
    QStringList esperado{
        QStringLiteral("Alteração | Responsável | %1 | Carla Mendes").arg(responsavel),
        QStringLiteral("Alteração | Aprovado | %1 | %2")
            .arg(aprovado == u"S" ? sim : nao, aprovado == u"S" ? nao : sim),
    };
    // Both fields of the one save, newest first: the later field comes first.
    QCOMPARE(linhas.mid(0, 2), esperado);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestHistTeste::marcaDoRendimento()
{
    // Disponibilizar Rendimento marks every test of the list; the history of each says so.
    TfrmTesteProd &t = tela();
    t.mnuFolhaDados->trigger();
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    const bool disponivel = t.cdsTesteProd->fieldByName(u"IDDISPREND").asString() == u"S";
    t.sbtDispolRend->click();
    m_env.prompter().queueYes();
    t.pmnRendimento->findChild<QAction *>(disponivel ? "mnuNaoDisp" : "mnuDisp")->trigger();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    QCOMPARE(abreHistorico().value(0),
             disponivel ? QStringLiteral("Alteração | Rend. Disponível | Sim | Não")
                        : QStringLiteral("Alteração | Rend. Disponível | Não | Sim"));
}

void TestHistTeste::testeSemHistorico()
{
    QVERIFY(vaiPara(TesteCopiado));
    QCOMPARE(abreHistorico(), QStringList());
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestHistTeste::todasAsColunas()
{
    QVERIFY(vaiPara(QStringLiteral("0000000001")));
    int linhas = 0, rolagem = -1, largura = 0;
    QString falha;
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) {
        QApplication::processEvents();
        linhas = h.cdsHistTeste->recordCount();
        falha = testsupport::dialogLayoutFault(h);
        rolagem = h.dbgHistTeste->horizontalScrollBar()->maximum();
        largura = h.width();
    }));
    tela().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    QVERIFY(linhas > 0);
    QCOMPARE(falha, QString());
    // The display is 1024 pixels wide: every column in view, and room for a window frame.
    QCOMPARE(rolagem, 0);
    QVERIFY2(largura <= 1024 - 16, qPrintable(QString::number(largura)));
}

int main(int argc, char **argv)
{
    // The display the screens are laid out for.
    if (!testsupport::useOffscreenDisplay(1024, 768))
        return 2;
    return rodaPorBanco<TestHistTeste>(argc, argv);
}

#include "tst_histteste.moc"
