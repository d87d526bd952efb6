// The history of a test as a user reads it: a change saved on the data page, then Histórico
// (Ctrl+H) lists it newest first, in local time, with the fields by their labels and the values
// as the screen shows them; the notes' versions and their restore; the history by number (a
// deleted test's too) and from Aprovações a Vencer; the search across tests and its export; the
// command's enabling. Against a real server on each database kind.

#include "../maintenance/telamanutencao.h"
#include "../support/offscreendisplay.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "expiry/Cli_krd00905.h"
#include "history/Cli_krd00906.h"
#include "history/Cli_krd00907.h"
#include "history/diferencapalavras.h"
#include "history/historicotextos.h"
#include "history/versoesnota.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/net/checkresultserv.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/numberedit.h"
#include "host/widgets/pagecontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimeZone>
#include <QToolButton>

using namespace telamanutencao;

// Drives the history dialogs of the test screen through their own commands and compares what they
// show with edits made through the screen, a remote call or direct SQL. Most cases queue a handler
// for the coming modal dialog, trigger the command that opens it, copy what they need into locals
// and compare after the dialog. Two data-driven cases call the time and word-difference functions
// directly. One environment and one database serve the whole object, and Qt Test runs the slots in
// the order declared here, so later cases see, and in places need, the rows earlier ones wrote.
class TestHistTeste : public QObject
{
    Q_OBJECT

public:
    explicit TestHistTeste(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    // Runs before each case and each data row, so that the error lists compared with an empty one
    // hold only what the case itself caused.
    void init() { m_env.prompter().clear(); }
    void comando();
    // Has to stay ahead of marcaDoRendimento, which writes a history line for every test of the
    // list and would leave no test without history.
    void testeSemHistorico();
    void alteracaoListada();
    void marcaDoRendimento();
    void todasAsColunas();
    void horaLocal_data();
    void horaLocal();
    void diferenca_data();
    void diferenca();
    void rendimentoComoNaTela();
    void versoesDaNota();
    void restauraRecusadaNaCopia();
    // Needs alteracaoListada to have run: its change of Aprovado on test 0000000004 is the one
    // line the search expects.
    void pesquisaEExportacao();
    void deAprovacoesAVencer();
    // Stays last because it deletes test 0000000003, which marcaDoRendimento looks up and marks.
    void testeExcluidoPorNumero();

private:
    // Saves the current test with the yield typed, as Confirmar and the save send it.
    void grava(double porcentagem, bool perda, double diluicao);
    // A version of a note written straight into the database.
    void versao(const QString &teste, const QByteArray &antes, const QByteArray &depois);
    // Runs a counting query whose single placeholder is the test's number. A query that fails or
    // gives no row returns -1, which no real count can equal.
    qint64 conta(const QString &sql, const QString &teste);
    // A test of the list for a case of its own.
    QString testeLivre(const QStringList &exceto);
    // Holds the exported CSV; Qt removes the directory and its contents when this object is
    // destroyed.
    QTemporaryDir m_dir;

    // Histórico over the current test; the rows as "operation | field | before | after".
    QStringList abreHistorico(QString *titulo = nullptr);

    Kind m_kind;
    // Shared by all the cases and never restarted between them, so what one case saves is still in
    // the database for the next.
    testsupport::ModuleEnvironment m_env;
};

// A QSKIP here skips every case of the object, so a database kind that can't be started on this
// machine is reported as skipped with its reason, not as failed.
void TestHistTeste::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
}

// Returns the rows in the order the dialog lists them. The handler must be queued before the
// command is triggered, since the dialog is modal and the trigger doesn't come back while it is
// open. The title is copied only when the caller passes a place for it.
QStringList TestHistTeste::abreHistorico(QString *titulo)
{
    QStringList linhas;
    bool mostrada = false;
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>(
        [&](TfrmHistTeste &h) {
            if (titulo)
                *titulo = h.lblTeste->text();
            data::ClientDataSet &d = *h.cdsHistTeste;
            // Walks the dialog's own dataset and takes displayText, not the stored value, so the
            // rows carry the words the user reads, such as "Alteração" for the operation and "Sim"
            // for a mark.
            for (d.first(); !d.eof(); d.next()) {
                QStringList celulas;
                for (const char16_t *campo :
                     {u"IDOPERACAO", u"NMCAMPO", u"DSVALORANT", u"DSVALORNOV"})
                    celulas << d.fieldByName(campo).displayText();
                linhas << celulas.join(QStringLiteral(" | "));
            }
        },
        &mostrada));
    tela().acompanhamento().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    // Without this marker a dialog that never opened would give an empty list, and
    // testeSemHistorico, which expects exactly that, would pass for the wrong reason.
    if (!mostrada)
        linhas << QStringLiteral("(a tela não abriu)");
    return linhas;
}

// The command is on while browsing, off while a new test is being entered, and on again once the
// entry is cancelled.
void TestHistTeste::comando()
{
    TfrmTesteProd &t = tela();
    QCOMPARE(t.acompanhamento().mnuHistorico->text(), QStringLiteral("&Histórico"));
    QCOMPARE(t.acompanhamento().mnuHistorico->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(t.acompanhamento().mnuHistorico->isEnabled());
    t.sbtIncluir->click();
    QVERIFY(!t.acompanhamento().mnuHistorico->isEnabled());
    // Cancelling asks for confirmation, so the answer has to be waiting before the click.
    m_env.prompter().queueYes();
    t.sbtCancelar->click();
    QVERIFY(t.acompanhamento().mnuHistorico->isEnabled());
}

// Changes two fields in a single save and expects one history line for each. The change stays in
// the database, and pesquisaEExportacao finds it again later.
void TestHistTeste::alteracaoListada()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(QStringLiteral("0000000004")));
    t.mnuFormulario->trigger();
    // Both values are read before the edit, since they become the "before" column of the expected
    // lines and depend on the data the test starts with.
    const QString responsavel = t.dadosTeste().dbeResp->text();
    const QString aprovado = t.dadosTeste().drgAprovado->value();
    t.sbtAlterar->click();
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Edit);
    t.dadosTeste().dbeResp->setFocus();
    t.dadosTeste().dbeResp->selectAll();
    QTest::keyClicks(t.dadosTeste().dbeResp, QStringLiteral("Carla Mendes"));
    // Picks the button opposite to the present value so that the field really changes: from "S" it
    // clicks button 1 (Não), from anything else button 0 (Sim).
    t.dadosTeste().drgAprovado->button(aprovado == u"S" ? 1 : 0)->click();
    t.sbtConfirmar->click();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(t.cdsTesteProd->state(), host::DataSetState::Browse);
    // Confirmar posts; the posted change goes to the server as the screen's save sends it.
    QVERIFY(host::guarded([&t] {
        // The pending changes of the dataset are handed to the lambda as one delta, so both fields
        // reach the server in a single call.
        data::saveChanges(*t.cdsTesteProd, [&t](const QCborValue &delta) {
            return data::GravaTesteProd(*t.netTesteProd, host::AviWorking, delta);
        });
    }));

    QString titulo;
    const QStringList linhas = abreHistorico(&titulo);
    QCOMPARE(titulo, t.cdsTesteProd->fieldByName(u"TESTERAZ").asString());
    const QString sim = QStringLiteral("Sim"), nao = QStringLiteral("Não");
    // The second line follows the toggle above: a test that was "S" must read "Sim | Não", any
    // other "Não | Sim". Only the two newest rows are compared, so history from before this case
    // doesn't matter.
    QStringList esperado{
        QStringLiteral("Alteração | Responsável | %1 | Carla Mendes").arg(responsavel),
        QStringLiteral("Alteração | Aprovado | %1 | %2")
            .arg(aprovado == u"S" ? sim : nao, aprovado == u"S" ? nao : sim),
    };
    // Both fields of the one save, newest first: the later field comes first.
    QCOMPARE(linhas.mid(0, 2), esperado);
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

// Chooses the menu action that reverses the current mark, so a change is written whatever the
// starting value: an available test gets mnuNaoDisp and must list "Sim | Não".
void TestHistTeste::marcaDoRendimento()
{
    // Disponibilizar Rendimento marks every test of the list; the history of each says so.
    TfrmTesteProd &t = tela();
    t.mnuFolhaDados->trigger();
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    const bool disponivel = t.cdsTesteProd->fieldByName(u"IDDISPREND").asString() == u"S";
    t.disponibilidade().sbtDispolRend->click();
    m_env.prompter().queueYes();
    t.disponibilidade()
        .pmnRendimento->findChild<QAction *>(disponivel ? "mnuNaoDisp" : "mnuDisp")
        ->trigger();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // Selects the test again after the action on the whole list, so that the history opened next
    // is surely this one's.
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    // value(0) gives an empty string for an empty list, so a missing line fails the comparison
    // instead of reading past the end.
    QCOMPARE(abreHistorico().value(0),
             disponivel ? QStringLiteral("Alteração | Rend. Disponível | Sim | Não")
                        : QStringLiteral("Alteração | Rend. Disponível | Não | Sim"));
}

// An empty list here means the dialog opened and had no rows; had it not opened, abreHistorico
// would have returned its marker line.
void TestHistTeste::testeSemHistorico()
{
    QVERIFY(vaiPara(TesteCopiado));
    QCOMPARE(abreHistorico(), QStringList());
    QCOMPARE(m_env.prompter().errors(), QStringList());
}

void TestHistTeste::todasAsColunas()
{
    QVERIFY(vaiPara(QStringLiteral("0000000001")));
    // The starting values of linhas and rolagem fail the checks below, so a handler that never ran
    // can't pass as a good layout.
    int linhas = 0, rolagem = -1, largura = 0;
    QString falha;
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) {
        // Lets the pending show and layout events run first; sizes read before that would not be
        // those on the screen.
        QApplication::processEvents();
        linhas = h.cdsHistTeste->recordCount();
        falha = testsupport::dialogLayoutFault(h);
        // A scroll bar whose maximum is 0 has nothing to scroll to, which means all the columns
        // fit in the grid.
        rolagem = h.dbgHistTeste->horizontalScrollBar()->maximum();
        largura = h.width();
    }));
    tela().acompanhamento().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    QVERIFY(linhas > 0);
    QCOMPARE(falha, QString());
    // The display is 1024 pixels wide: every column in view, and room for a window frame.
    QCOMPARE(rolagem, 0);
    // Leaves 16 pixels for the frame, so the dialog may be at most 1008 wide.
    QVERIFY2(largura <= 1024 - 16, qPrintable(QString::number(largura)));
}

// Each row gives a UTC instant, a zone and the text expected, which ends with the zone's offset
// from UTC.
void TestHistTeste::horaLocal_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QByteArray>("fuso");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("Brasília") << "2025-03-12T09:15:40.000Z" << QByteArray("America/Sao_Paulo")
                              << "12/03/2025 06:15:40 -03";
    // Three hours back from 01:00 on the 12th is 22:00 on the 11th, so the date has to move along
    // with the hour.
    QTest::newRow("virada do dia") << "2025-03-12T01:00:00.000Z" << QByteArray("America/Sao_Paulo")
                                   << "11/03/2025 22:00:00 -03";
    QTest::newRow("UTC") << "2025-03-12T09:15:40.000Z" << QByteArray("UTC")
                         << "12/03/2025 09:15:40 +00";
    // 09:15:40 plus five and a half hours is 14:45:40. The minutes of the offset are written only
    // when there are some: "+05:30" here, but "-03" and "+00" above.
    QTest::newRow("meia hora") << "2025-03-12T09:15:40.000Z" << QByteArray("Asia/Kolkata")
                               << "12/03/2025 14:45:40 +05:30";
    // Text that can't be read as a time comes back unchanged, not empty.
    QTest::newRow("não é hora") << "ontem" << QByteArray("UTC") << "ontem";
}

void TestHistTeste::horaLocal()
{
    QFETCH(QString, iso);
    QFETCH(QByteArray, fuso);
    QFETCH(QString, esperado);
    QCOMPARE(historico::horaLocal(iso, QTimeZone(fuso)), esperado);
}

// The rows fix how the text is cut: the space or line break after a word belongs to that word, and
// neighbouring words with the same fate come out as one piece.
void TestHistTeste::diferenca_data()
{
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("depois");
    QTest::addColumn<QString>("esperado"); // [-removed-] {+added+}
    QTest::newRow("iguais") << "arroz soltinho"
                            << "arroz soltinho"
                            << "arroz soltinho";
    // The space goes with the replaced word, so it stands inside both marks, and the removed piece
    // comes before the added one.
    QTest::newRow("uma palavra") << "arroz soltinho e macio"
                                 << "arroz empapado e macio"
                                 << "arroz [-soltinho -]{+empapado +}e macio";
    // "arroz" at the end of the old text still matches "arroz " in the new one. The space that the
    // new word brought along is shown as unchanged text, not as an addition.
    QTest::newRow("incluída no fim") << "arroz"
                                     << "arroz soltinho"
                                     << "arroz {+soltinho+}";
    QTest::newRow("removida no início") << "muito bom arroz"
                                        << "bom arroz"
                                        << "[-muito -]bom arroz";
    // With nothing before, the whole text is a single addition; the next row is the mirror case, a
    // single removal.
    QTest::newRow("de nada") << ""
                             << "nota nova"
                             << "{+nota nova+}";
    QTest::newRow("para nada") << "nota velha"
                               << ""
                               << "[-nota velha-]";
    // A line break behaves as the space does: "dois" and "quatro" each carry their own.
    QTest::newRow("linhas") << "um\ndois\ntrês"
                            << "um\nquatro\ntrês"
                            << "um\n[-dois\n-]{+quatro\n+}três";
}

// Writes the pieces back to back in the notation of the data rows, so one comparison checks their
// kind, their text and their order together.
void TestHistTeste::diferenca()
{
    QFETCH(QString, antes);
    QFETCH(QString, depois);
    QFETCH(QString, esperado);
    QString escrito;
    for (const historico::Trecho &t : historico::diferencaPalavras(antes, depois)) {
        switch (t.tipo) {
        case historico::Trecho::Tipo::Igual:
            escrito += t.texto;
            break;
        case historico::Trecho::Tipo::Removido:
            escrito += QStringLiteral("[-%1-]").arg(t.texto);
            break;
        case historico::Trecho::Tipo::Incluido:
            escrito += QStringLiteral("{+%1+}").arg(t.texto);
            break;
        }
    }
    QCOMPARE(escrito, esperado);
}

// Gives the first test of the list that has no origin test and is not among the numbers other
// cases use, or an empty string if there is none. The walk moves the screen's own dataset and
// steps once more after the match, so the caller has to go to the returned test before using it.
QString TestHistTeste::testeLivre(const QStringList &exceto)
{
    // Made by hand, not copied from, and read by no other case.
    data::ClientDataSet &lista = *tela().cdsTesteProd;
    QString teste;
    for (lista.first(); !lista.eof() && teste.isEmpty(); lista.next()) {
        const QString numero = lista.fieldByName(u"NRTESTEPROD").asString();
        if (lista.fieldByName(u"NRTESPRDORIG").asString().isEmpty() &&
            !(QStringList{TesteManual, "0000000003", "0000000004"} + exceto).contains(numero))
            teste = numero;
    }
    return teste;
}

// Works on whichever test is current. The callers pass 0 for the figure that doesn't apply: a
// dilution of 0 with a percentage, a percentage of 0 with a dilution.
void TestHistTeste::grava(double porcentagem, bool perda, double diluicao)
{
    // The yield entries of the data page, which Confirmar turns into the stored figure.
    TfrmTesteProd &t = tela();
    t.sbtAlterar->click();
    t.rendimento().nedPorcen->SetNumber(porcentagem);
    t.rendimento().nedDiluido->SetNumber(diluicao);
    t.rendimento().chbPerda->setChecked(perda);
    t.sbtConfirmar->click();
    // Confirmar only posts to the local dataset; this sends the change to the server. A QVERIFY
    // that fails in a helper leaves just the helper, so the case calling it goes on with the
    // failure already recorded.
    QVERIFY(host::guarded([&t] {
        data::saveChanges(*t.cdsTesteProd, [&t](const QCborValue &delta) {
            return data::GravaTesteProd(*t.netTesteProd, host::AviWorking, delta);
        });
    }));
}

// The yield as the data page shows it (the percentage with the loss, the dilution), every decimal
// that changed, the kind in words, the call in the user's words, the time in local time.
void TestHistTeste::rendimentoComoNaTela()
{
    const QString teste = testeLivre({});
    QVERIFY(vaiPara(teste));
    tela().mnuFormulario->trigger();
    // This first save only sets a known starting point: what it replaces depends on the data, so
    // its line is not compared. The next three saves change the percentage alone and give one line
    // each; the last one also changes the kind and gives two, which makes the five lines checked
    // below.
    grava(15, true, 0);
    grava(12, true, 0);
    grava(5, true, 0);
    grava(12.4, false, 0);
    grava(0, false, 3);
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // The label is taken from the field itself, so the expected lines follow the screen if its
    // wording changes.
    const QString rotulo = tela().cdsTesteProd->fieldByName(u"VRRENDATUTES").displayLabel();
    const QStringList linhas = abreHistorico();
    // Checked first so that a short list is reported with the rows it does have.
    QVERIFY2(linhas.size() >= 5, qPrintable(linhas.join(u'\n')));
    // Newest first: 12,4 to 1:3 with its change of kind, then 5 to 12,4, 12 to 5 and 15 to 12. The
    // loss box decides between "perda" and "ganho", and the decimal of 12,4 must not be rounded
    // away.
    QCOMPARE(
        linhas.mid(0, 5),
        (QStringList{QStringLiteral("Alteração | Tipo de Rendimento | Percentual | Diluição"),
                     QStringLiteral("Alteração | %1 | 12,4 % ganho | diluição 1:3").arg(rotulo),
                     QStringLiteral("Alteração | %1 | 5 % perda | 12,4 % ganho").arg(rotulo),
                     QStringLiteral("Alteração | %1 | 12 % perda | 5 % perda").arg(rotulo),
                     QStringLiteral("Alteração | %1 | 15 % perda | 12 % perda").arg(rotulo)}));
    QString chamada, hora;
    // Opens the dialog a second time for two columns that abreHistorico doesn't collect, read from
    // the row it opens on.
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) {
        chamada = h.cdsHistTeste->fieldByName(u"NMMETODO").displayText();
        hora = h.cdsHistTeste->fieldByName(u"DTHISTORICO").displayText();
    }));
    tela().acompanhamento().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    QCOMPARE(chamada, QStringLiteral("Gravação do teste"));
    // The suite runs in Brasília's time zone.
    QVERIFY2(hora.endsWith(QStringLiteral(" -03")), qPrintable(hora));
    // The first 19 characters are the date and time, 10 + 1 + 8; the " -03" after them is left
    // out, as the format has no place for it.
    const QDateTime local =
        QDateTime::fromString(hora.left(19), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The parsed value counts as local time, so this holds only because main sets the process to
    // the same zone. Ten minutes either way leave room for a slow run.
    QVERIFY(qAbs(local.secsTo(QDateTime::currentDateTime())) < 600);
}

// The row is signed 'qualidade', not the 'teste' under which the screen saves, so versoesDaNota
// can tell a version planted here from one the restore wrote.
void TestHistTeste::versao(const QString &teste, const QByteArray &antes, const QByteArray &depois)
{
    QSqlQuery q(host::TADOIBQuery().database());
    QVERIFY(q.prepare(QStringLiteral(
        "INSERT INTO HISTNOTATESTE (DTHISTORICO, NMUSUARIO, NMMETODO, IDOPERACAO, NRTESTEPROD, "
        "NMTABELA, DSNOTAANT, DSNOTANOV) VALUES ('2025-04-01T16:30:05.000Z', 'qualidade', "
        "'GravaObsTestProd', 'A', ?, 'OBSTESTPROD', ?, ?)")));
    // The values fill the placeholders by position: the test, then the earlier text, then the
    // later one.
    q.addBindValue(teste);
    q.addBindValue(antes);
    q.addBindValue(depois);
    QVERIFY(q.exec());
}

qint64 TestHistTeste::conta(const QString &sql, const QString &teste)
{
    QSqlQuery q(host::TADOIBQuery().database());
    q.prepare(sql);
    q.addBindValue(teste);
    return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
}

// Each version's text (the RTF read, its plain text beside), what changed word by word, and an
// earlier text put back: a save of the note, written down as one.
void TestHistTeste::versoesDaNota()
{
    const QString teste = TesteManual;
    const QByteArray antes("{\\rtf1\\ansi Arroz soltinho e macio\\par}");
    const QByteArray depois("{\\rtf1\\ansi Arroz empapado e macio\\par}");
    // The version has to be in the table before the dialog opens, since the dialog is what reads
    // it.
    versao(teste, antes, depois);
    QVERIFY(vaiPara(teste));
    QString anterior, novo, diferenca;
    bool habilitado = false;
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) {
        h.pgcHistorico->setCurrentWidget(h.tshNotas);
        TVersoesNota &v = *h.tshNotas;
        v.cdsHistNota->first();
        anterior = v.memAnterior->toPlainText();
        novo = v.dreNovo->toPlainText();
        // Taken as HTML because the removed words are told apart by their formatting, which plain
        // text would lose.
        diferenca = v.memDiferenca->toHtml();
        // Read before the click, so that it tells whether the command was offered for this version
        // and not what became of it afterwards.
        habilitado = v.sbtRestaurar->isEnabled();
        v.sbtRestaurar->click();
    }));
    tela().acompanhamento().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // Trimmed because the closing \par of the RTF may leave a line break at the end of the plain
    // text.
    QCOMPARE(anterior.trimmed(), QStringLiteral("Arroz soltinho e macio"));
    QCOMPARE(novo.trimmed(), QStringLiteral("Arroz empapado e macio"));
    QVERIFY2(diferenca.contains(QStringLiteral("line-through")), qPrintable(diferenca));
    QVERIFY(habilitado);
    // Stored byte for byte, and written down as a save of the observation.
    QSqlQuery q(host::TADOIBQuery().database());
    q.prepare(QStringLiteral("SELECT DSOBSTEST FROM OBSTESTPROD WHERE NRTESTEPROD = ?"));
    q.addBindValue(teste);
    QVERIFY(q.exec() && q.next());
    // Compares the raw RTF and not its plain text, so a restore that wrote the note out again in
    // other markup would fail.
    QCOMPARE(q.value(0).toByteArray(), antes);
    // Counts only saves by 'teste': the planted row carries another user and stays out, which
    // leaves the single one made by the restore.
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM HISTNOTATESTE WHERE NRTESTEPROD = ? AND "
                                  "NMMETODO = 'GravaObsTestProd' AND NMUSUARIO = 'teste'"),
                   teste),
             1);
    // Keeps the first two columns, operation and field, and leaves the note's texts out of the
    // comparison.
    QCOMPARE(abreHistorico().value(0).section(QStringLiteral(" | "), 0, 1),
             QStringLiteral("Alteração | Observação"));
}

void TestHistTeste::restauraRecusadaNaCopia()
{
    versao(TesteCopiado, QByteArray("{\\rtf1 texto antigo}"), QByteArray("{\\rtf1 texto}"));
    QVERIFY(vaiPara(TesteCopiado));
    // Counted after the planted version is in, so the number already includes it and any further
    // row can only come from the restore.
    const qint64 antes = conta(
        QStringLiteral("SELECT COUNT(*) FROM HISTNOTATESTE WHERE NRTESTEPROD = ?"), TesteCopiado);
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) {
        h.tshNotas->cdsHistNota->first();
        h.tshNotas->sbtRestaurar->click();
    }));
    tela().acompanhamento().mnuHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    // Refused without a word, as typing in a copied test's note is.
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM HISTNOTATESTE WHERE NRTESTEPROD = ?"),
                   TesteCopiado),
             antes);
}

// Every approval changed in the period by the user, the lines exported as shown.
void TestHistTeste::pesquisaEExportacao()
{
    QVERIFY(m_dir.isValid());
    const QString arquivo = m_dir.filePath(QStringLiteral("historico.csv"));
    QStringList linhas;
    // The export asks for a file name while the search dialog is still open, so the answer is
    // queued ahead of everything else.
    m_env.prompter().queueFileName(arquivo);
    QString falha;
    m_env.prompter().queueModal(testsupport::drives<TfrmPesqHist>([&](TfrmPesqHist &p) {
        QApplication::processEvents();
        falha = testsupport::dialogLayoutFault(p);
        // The three filters together leave one line: the marking and the yield saves of earlier
        // cases changed other fields.
        p.edtUsuario->setText(QStringLiteral("teste"));
        p.cmbCampo->setCurrentIndex(p.cmbCampo->findText(QStringLiteral("Aprovado")));
        p.cmbOperacao->setCurrentIndex(p.cmbOperacao->findText(QStringLiteral("Alteração")));
        p.sbtConfirma->click();
        data::ClientDataSet &d = *p.cdsPesqHist;
        for (d.first(); !d.eof(); d.next())
            linhas << d.fieldByName(u"NRTESTEPROD").asString() + u' ' +
                          d.fieldByName(u"NMCAMPO").displayText();
        // Exported after the search has filled the list, as the file is to hold the lines found.
        p.sbtExportar->click();
    }));
    tela().acompanhamento().mnuPesqHistorico->trigger();
    testsupport::ModuleEnvironment::settle();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(falha, QString());
    // Compares the whole list, so an extra line that slipped past a filter fails as surely as a
    // missing one.
    QCOMPARE(linhas, QStringList{QStringLiteral("0000000004 Aprovado")});
    QFile csv(arquivo);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(csv.readAll());
    QVERIFY2(texto.contains(QStringLiteral("0000000004;")), qPrintable(texto));
    // The file carries the call in the user's words, as the grid does, and not the method name
    // stored in the table.
    QVERIFY(texto.contains(QStringLiteral("Gravação do teste")));
    QVERIFY(texto.contains(QStringLiteral(";Aprovado;")));
}

// Two dialogs open one inside the other: the history comes up from the click made in the first
// handler. Both handlers must therefore be queued, in that order, before the first dialog is
// opened.
void TestHistTeste::deAprovacoesAVencer()
{
    QString escolhido, aberto;
    m_env.prompter().queueModal(testsupport::drives<TfrmAprovVenc>([&](TfrmAprovVenc &a) {
        // Every ended approval: the demo's may have ended before the default period.
        a.chkTodasVencidas->setChecked(true);
        a.sbtConfirma->click();
        a.cdsAprovVenc->first();
        // Noted before the click, to be compared with the title of the history that the click
        // opens.
        escolhido = a.cdsAprovVenc->fieldByName(u"NRTESTEPROD").asString();
        a.sbtHistorico->click();
    }));
    m_env.prompter().queueModal(
        testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) { aberto = h.windowTitle(); }));
    tela().acompanhamento().sbtAprovVenc->click();
    testsupport::ModuleEnvironment::settle();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // With no approval listed the number would be empty and the title check would say nothing
    // about the test chosen.
    QVERIFY(!escolhido.isEmpty());
    QCOMPARE(aberto, QStringLiteral("Histórico - %1").arg(escolhido));
}

// A deleted test: out of every list, its history opens by its number and says what it was.
void TestHistTeste::testeExcluidoPorNumero()
{
    TfrmTesteProd &t = tela();
    // Read by an earlier case only.
    const QString teste = QStringLiteral("0000000003");
    QVERIFY(vaiPara(teste));
    // The deletion call wants the product and the brand as well, and both can only be read while
    // the test is still in the list.
    const QString produto = t.cdsTesteProd->fieldByName(u"CDPRODUTO").asString();
    const QString marca = t.cdsTesteProd->fieldByName(u"CDMARCA").asString();
    QVERIFY(host::guarded([&] {
        host::CheckResultServ(data::DeletaTesteProd(*t.netTesteProd, host::AviWorking, teste,
                                                    produto, marca, false, false),
                              true, host::ResultPlain);
    }));
    QString titulo;
    QStringList linhas;
    m_env.prompter().queueModal(testsupport::drives<TfrmHistTeste>([&](TfrmHistTeste &h) {
        titulo = h.lblTeste->text();
        data::ClientDataSet &d = *h.cdsHistTeste;
        for (d.first(); !d.eof(); d.next())
            linhas << d.fieldByName(u"IDOPERACAO").displayText() + u' ' +
                          d.fieldByName(u"NMCAMPO").displayText() + u' ' +
                          d.fieldByName(u"DSVALORANT").displayText();
    }));
    t.acompanhamento().edtNrHistorico->setFocus();
    // Types the number without its leading zeros, "3" for 0000000003. The title checked below must
    // hold all ten digits, so the short form has to lead to the same test.
    QTest::keyClicks(t.acompanhamento().edtNrHistorico, QString::number(teste.toLongLong()));
    QTest::keyClick(t.acompanhamento().edtNrHistorico, Qt::Key_Return);
    testsupport::ModuleEnvironment::settle();
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // The suffix is how the title tells a deleted test from one still in the list.
    QVERIFY2(titulo.contains(teste) && titulo.endsWith(QStringLiteral(" (excluído)")),
             qPrintable(titulo));
    // The deletion leaves a line for each of these fields with the value it had, which is why the
    // handler collects the "before" column.
    QVERIFY2(linhas.contains(QStringLiteral("Exclusão Número ") + teste),
             qPrintable(linhas.join(u'\n')));
    QVERIFY(!linhas.filter(QStringLiteral("Exclusão Responsável ")).isEmpty());
    // The yield as the data page showed it, its kind read from the deletion's own lines.
    const QString rendimento =
        linhas
            .filter(QStringLiteral("Exclusão %1 ")
                        .arg(t.cdsTesteProd->fieldByName(u"VRRENDATUTES").displayLabel()))
            .value(0);
    // Either form is accepted, because whether this test's yield was a percentage or a dilution
    // depends on the data it came with.
    QVERIFY2(rendimento.contains(QStringLiteral(" % ")) ||
                 rendimento.contains(QStringLiteral("diluição 1:")),
             qPrintable(linhas.join(u'\n')));
}

int main(int argc, char **argv)
{
    // Times show in the zone of the users who read them three hours behind UTC.
    qputenv("TZ", "America/Sao_Paulo");
    // The display the screens are laid out for.
    if (!testsupport::useOffscreenDisplay(1024, 768))
        return 2;
    // Called after the time zone and the display are set, since the cases rely on both; its result
    // is the exit code, while 2 above means that no display could be had.
    return rodaPorBanco<TestHistTeste>(argc, argv);
}

#include "tst_histteste.moc"
