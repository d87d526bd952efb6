// The data page reached every way a user reaches it (the page change, Alterar from the list,
// Incluir, moving to another test while it is shown), after each kind of test was on the screen,
// with each answer to Cancelar: what the entries show is the current test, and what the database
// holds afterwards is what the user saved, read with SQL.

#include "data/clientdataset.h"
#include "entradateste.h"
#include "filter/Cli_krd00902.h"
#include "host/base/dialogprompter.h"
#include "host/base/editmask.h"
#include "host/base/routines.h"
#include "host/dataset/dbgeral.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/numberedit.h"
#include "host/widgets/pagecontrol.h"

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <optional>

using namespace telamanutencao;
using namespace entradateste;
using host::DataSetState;

namespace {

// The demo tests by what they hold.
const QString Ganho = QStringLiteral("0000000001");        // 150 % gain, supplier of type J
const QString Perda = QStringLiteral("0000000002");        // 15 % loss, supplier of type F
const QString Diluicao = QStringLiteral("0000000003");     // 1:8, supplier of type J
const QString PerdaInsc = QStringLiteral("0000000004");    // 28 % loss, supplier of type I
const QString SemRendOutro = QStringLiteral("0000000005"); // no yield, supplier of type O

// What the database holds of a test.
struct Gravado
{
    bool existe = false;
    double valor = 0;
    QString tipo;
    QString fornecedor;
    QString inscricao;
    QString responsavel;
};

QSqlQuery consulta(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(host::dtmDBGeral().database());
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

Gravado gravado(const QString &nrTeste)
{
    QSqlQuery q =
        consulta(QStringLiteral("SELECT T.VRRENDATUTES, T.IDTIPREN, T.CDFORNECED, F.NRINSJURFORN, "
                                "T.NMRESPTESTE FROM TESTEPROD T LEFT JOIN FORNECEDOR F "
                                "ON F.CDFORNECED = T.CDFORNECED WHERE T.NRTESTEPROD = ?"),
                 {nrTeste});
    Gravado g;
    if (!q.next())
        return g;
    g.existe = true;
    g.valor = q.value(0).toDouble();
    g.tipo = q.value(1).toString().trimmed();
    g.fornecedor = q.value(2).toString().trimmed();
    g.inscricao = q.value(3).toString().trimmed();
    g.responsavel = q.value(4).toString();
    return g;
}

int testesGravados()
{
    QSqlQuery q = consulta(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD"), {});
    return q.next() ? q.value(0).toInt() : -1;
}

// Puts back what a row changed, behind the server (the list is read again afterwards).
void restaura(const QString &nrTeste, const Gravado &g)
{
    consulta(QStringLiteral("UPDATE TESTEPROD SET VRRENDATUTES = ?, IDTIPREN = ?, "
                            "NMRESPTESTE = ? WHERE NRTESTEPROD = ?"),
             {g.valor, g.tipo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : g.tipo,
              g.responsavel, nrTeste});
}

bool quase(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

} // namespace

class TestCaminhos : public QObject
{
    Q_OBJECT

public:
    explicit TestCaminhos(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void paginaDeDados_data();
    void paginaDeDados();
    void focoNaRecusa_data();
    void focoNaRecusa();
    void fornecedorRecusado();
    void copiadoNaoMudaComDelete();
    void verificarFicaNoTeste_data();
    void verificarFicaNoTeste();

private:
    host::ScriptedPrompter &prompter() { return m_env.prompter(); }
    // The entries of the data page show the current record.
    void confereTela();
    // A product and brand without a test, another one for every insert.
    std::pair<QString, QString> parNovo();

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
    int m_inclusoes = 0;
    int m_linhas = 0;
};

void TestCaminhos::initTestCase()
{
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
    // Every approval, so that the reproved tests are in the list.
    Cli_krd00902::frmFilTesteProd->rbtAAprov->setChecked(true);
    QVERIFY(host::guarded([] { Cli_krd00902::frmFilTesteProd->sbtConfirmaClick(); }));
}

void TestCaminhos::init()
{
    TfrmTesteProd &t = tela();
    QApplication::setActiveWindow(t.window());
    t.mnuFolhaDados->trigger();
    prompter().clear();
    m_env.proxy().clear();
}

void TestCaminhos::cleanup()
{
    TfrmTesteProd &t = tela();
    if (t.cdsTesteProd->isEditing())
        t.cdsTesteProd->cancel();
}

std::pair<QString, QString> TestCaminhos::parNovo()
{
    // Stocked products, none barred; brands no demo test uses.
    static const char *const produtos[] = {"101001", "101002", "102001", "102002", "201001",
                                           "201002", "202001", "202002", "301001", "302001"};
    static const char *const marcas[] = {"5", "10", "4"};
    const int i = m_inclusoes++;
    return {QLatin1String(produtos[i % 10]), QLatin1String(marcas[(i / 10) % 3])};
}

void TestCaminhos::confereTela()
{
    TfrmTesteProd &t = tela();
    host::DataSet &d = *t.cdsTesteProd;
    const double valor = d.fieldByName(u"VRRENDATUTES").asFloat();
    const bool porcentagem = d.fieldByName(u"IDTIPREN").asString() == u"P";
    const double esperadoPorcen = porcentagem && valor != 0 ? qAbs((valor - 1) * 100) : 0;
    QVERIFY2(quase(t.rendimento().nedPorcen->GetNumber(), esperadoPorcen),
             qPrintable(t.rendimento().nedPorcen->text()));
    QVERIFY2(quase(t.rendimento().nedDiluido->GetNumber(), porcentagem ? 0 : valor),
             qPrintable(t.rendimento().nedDiluido->text()));
    // A stored yield under 1 is a loss (none at all shows the box empty).
    QCOMPARE(t.rendimento().chbPerda->isChecked(),
             !d.fieldByName(u"VRRENDATUTES").isNull() && valor < 1);
    const QString numero = d.fieldByName(u"NRINSJURFORN").asString();
    QCOMPARE(t.fornecedor().dbeNrInsc->text().trimmed(), numero.trimmed());
    const QString tipo = d.fieldByName(u"IDTPIJURFORN").asString();
    if (!numero.trimmed().isEmpty())
        QCOMPARE(t.fornecedor().dbeNrInsc->displayText(),
                 host::EditMask(host::PictPess(tipo.isEmpty() ? QStringLiteral("J") : tipo))
                     .formatText(numero));
}

void TestCaminhos::paginaDeDados_data()
{
    QTest::addColumn<QString>("caminho");  // pagina, alterar, rolagem, incluir
    QTest::addColumn<QString>("anterior"); // the test shown on the data page before
    QTest::addColumn<QString>("alvo");     // the test changed (none for incluir)
    QTest::addColumn<QString>("resposta"); // to Cancelar: "" (not asked), nao, sim
    const QString copiado = TesteCopiado;
    const std::pair<const char *, std::pair<QString, QString>> anteriores[] = {
        {"perda", {Perda, Ganho}},
        {"ganho", {Ganho, Perda}},
        {"diluição", {Diluicao, Ganho}},
        {"fornecedor F", {Perda, Diluicao}},
        {"fornecedor I", {PerdaInsc, Ganho}},
        {"fornecedor J", {Ganho, SemRendOutro}},
        {"fornecedor O", {SemRendOutro, PerdaInsc}},
        {"copiado", {copiado, Perda}},
    };
    for (const char *caminho : {"pagina", "alterar", "rolagem", "incluir"}) {
        for (const auto &[nome, testes] : anteriores) {
            for (const char *resposta : {"", "nao", "sim"}) {
                const QString alvo =
                    QLatin1String(caminho) == u"incluir" ? QString() : testes.second;
                QTest::addRow("%s, depois de %s, cancelar %s", caminho, nome,
                              *resposta ? resposta : "-")
                    << QString::fromLatin1(caminho) << testes.first << alvo
                    << QString::fromLatin1(resposta);
            }
        }
    }
}

// Without a Cancelar the save stores the test as it was, with the responsible typed; Cancelar
// answered No keeps the yield typed (20 % loss) for the save; answered Yes brings the stored test
// back on the screen and a later save stores it unchanged (an insert is dropped).
void TestCaminhos::paginaDeDados()
{
    QFETCH(QString, caminho);
    QFETCH(QString, anterior);
    QFETCH(QString, alvo);
    QFETCH(QString, resposta);
    TfrmTesteProd &t = tela();
    const bool inclusao = caminho == u"incluir";
    const Gravado antes = inclusao ? Gravado() : gravado(alvo);
    QVERIFY(inclusao || antes.existe);
    const int quantos = testesGravados();

    // The previous test seen on the data page.
    QVERIFY(vaiPara(anterior));
    t.mnuFormulario->trigger();
    if (caminho != u"rolagem")
        t.mnuFolhaDados->trigger();

    std::pair<QString, QString> par;
    if (inclusao) {
        t.sbtIncluir->click();
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Insert);
        par = parNovo();
        digita(t.produto().dbeCdProd, par.first);
        sai(t.produto().dbeCdProd);
        digita(t.produto().dbeCdMarca, par.second);
        sai(t.produto().dbeCdMarca);
        QCOMPARE(prompter().errors(), QStringList());
    } else {
        QVERIFY(vaiPara(alvo));
        if (caminho == u"pagina")
            t.mnuFormulario->trigger();
        t.sbtAlterar->click();
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
    }
    QCOMPARE(t.pgcPadrao->activePage(), t.tshFormulario);
    confereTela();

    const QString responsavel = QStringLiteral("Conferido por %1").arg(++m_linhas);
    apaga(t.dadosTeste().dbeResp);
    QTest::keyClicks(t.dadosTeste().dbeResp, responsavel);
    sai(t.dadosTeste().dbeResp);
    // The yield typed: 20 %, a loss where Cancelar is asked, a gain otherwise.
    apaga(t.rendimento().nedDiluido);
    apaga(t.rendimento().nedPorcen);
    QTest::keyClicks(t.rendimento().nedPorcen, QStringLiteral("20"));
    const bool perda = !resposta.isEmpty();
    if (t.rendimento().chbPerda->isChecked() != perda)
        t.rendimento().chbPerda->click();
    if (!resposta.isEmpty()) {
        prompter().queueConfirmation(resposta == u"sim" ? host::mrYes : host::mrNo);
        t.sbtCancelar->click();
        QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Confirmation).size(), 1);
    }
    if (resposta == u"sim") {
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
        confereTela();
        if (inclusao) {
            QCOMPARE(testesGravados(), quantos);
            return;
        }
        // Saved again untouched: as it was.
        t.sbtAlterar->click();
        QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
        confereTela();
    } else {
        QCOMPARE(t.cdsTesteProd->state(), inclusao ? DataSetState::Insert : DataSetState::Edit);
        QCOMPARE(t.rendimento().nedPorcen->text(), QStringLiteral("20"));
        QCOMPARE(t.rendimento().chbPerda->isChecked(), perda);
    }
    foca(t.datas().dbdValidade);
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    confereTela();

    const QString nrTeste = t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString();
    QVERIFY(inclusao || nrTeste == alvo);
    const Gravado depois = gravado(nrTeste);
    QVERIFY(depois.existe);
    if (resposta == u"sim") {
        QVERIFY2(quase(depois.valor, antes.valor), qPrintable(QString::number(depois.valor)));
        QCOMPARE(depois.tipo, antes.tipo);
        QCOMPARE(depois.responsavel, antes.responsavel);
    } else {
        QVERIFY2(quase(depois.valor, perda ? 0.8 : 1.2), qPrintable(QString::number(depois.valor)));
        QCOMPARE(depois.tipo, QStringLiteral("P"));
        QCOMPARE(depois.responsavel, responsavel);
    }
    if (inclusao) {
        QCOMPARE(testesGravados(), quantos + 1);
        QCOMPARE(depois.fornecedor, QString());
    } else {
        QCOMPARE(depois.fornecedor, antes.fornecedor);
        QCOMPARE(depois.inscricao, antes.inscricao);
        // The next row starts from the demo's test again.
        restaura(alvo, antes);
        t.mnuFolhaDados->trigger();
        t.sbtVerificar->click();
        QVERIFY(quase(gravado(alvo).valor, antes.valor));
    }
}

void TestCaminhos::focoNaRecusa_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("confirmar"); // refused by Confirmar instead of by leaving
    QTest::addColumn<bool>("caixa");     // the real message box, answered with Enter
    QTest::newRow("data") << "mnuFormulario"
                          << "dbdData"
                          << "31022026"
                          << "'31/02/2026' não é uma data válida." << false << false;
    QTest::newRow("data, caixa") << "mnuFormulario"
                                 << "dbdData"
                                 << "31022026"
                                 << "'31/02/2026' não é uma data válida." << false << true;
    QTest::newRow("validade") << "mnuFormulario"
                              << "dbdValidade"
                              << "31022026"
                              << "'31/02/2026' não é uma data válida." << false << false;
    QTest::newRow("tempo") << "mnuProduto"
                           << "dbeTempo"
                           << "257099"
                           << "'25:70:99' não é um tempo válido." << false << false;
    QTest::newRow("tempo, caixa") << "mnuProduto"
                                  << "dbeTempo"
                                  << "257099"
                                  << "'25:70:99' não é um tempo válido." << false << true;
    QTest::newRow("data, confirmar") << "mnuFormulario"
                                     << "dbdData"
                                     << "31022026"
                                     << "'31/02/2026' não é uma data válida." << true << false;
    QTest::newRow("data, confirmar, caixa")
        << "mnuFormulario"
        << "dbdData"
        << "31022026"
        << "'31/02/2026' não é uma data válida." << true << true;
}

// After the refusal the focus is back on the refused control, the cursor at its start, so the
// next keys go there; typing a good value then passes.
void TestCaminhos::focoNaRecusa()
{
    QFETCH(QString, pagina);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(QString, mensagem);
    QFETCH(bool, confirmar);
    QFETCH(bool, caixa);
    TfrmTesteProd &t = tela();
    host::DialogPrompter real;
    QStringList caixas;
    QTimer responde;
    std::optional<host::ScopedPrompter> comCaixa;
    if (caixa) {
        comCaixa.emplace(real);
        connect(&responde, &QTimer::timeout, [&caixas] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caixas << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        responde.start(20);
    }
    QVERIFY(vaiPara(Ganho));
    t.findChild<QAction *>(pagina)->trigger();
    t.sbtAlterar->click();
    auto *edit = t.findChild<QLineEdit *>(campo);
    QVERIFY(edit);
    foca(edit);
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    if (confirmar)
        t.sbtConfirmar->click();
    else
        sai(edit);
    const QStringList erros = caixa ? caixas : prompter().errors();
    QCOMPARE(erros.size(), 1);
    QVERIFY2(erros.value(0).startsWith(mensagem.chopped(1)), qPrintable(erros.value(0)));
    if (caixa) {
        responde.stop();
        comCaixa.reset();
        // The window is active again as the box goes, as a window manager makes it.
        QApplication::setActiveWindow(t.window());
    }
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->cursorPosition(), 0);
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
}

// A number of no supplier is told once: later attempts to leave with it keep the focus there
// without the message again, a number typed anew is checked anew, and Cancelar asks only its own
// question.
void TestCaminhos::fornecedorRecusado()
{
    TfrmTesteProd &t = tela();
    const QString aviso = QStringLiteral("Fornecedor deve estar cadastrado.");
    QVERIFY(vaiPara(Ganho));
    t.mnuFormulario->trigger();
    t.sbtAlterar->click();
    apaga(t.fornecedor().dbeNrInsc);
    QTest::keyClicks(t.fornecedor().dbeNrInsc, QStringLiteral("99888777000166"));
    prompter().clear();
    sai(t.fornecedor().dbeNrInsc);
    QCOMPARE(prompter().errors(), QStringList{aviso});
    QCOMPARE(QApplication::focusWidget(), t.fornecedor().dbeNrInsc);
    sai(t.fornecedor().dbeNrInsc);
    foca(t.dadosTeste().dbeResp);
    QCOMPARE(prompter().errors(), QStringList{aviso});
    QCOMPARE(QApplication::focusWidget(), t.fornecedor().dbeNrInsc);
    apaga(t.fornecedor().dbeNrInsc);
    QTest::keyClicks(t.fornecedor().dbeNrInsc, QStringLiteral("99888777000247"));
    sai(t.fornecedor().dbeNrInsc);
    QCOMPARE(prompter().errors(), (QStringList{aviso, aviso}));
    prompter().clear();
    prompter().queueYes();
    t.sbtCancelar->click();
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Confirmation).size(), 1);
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    QCOMPARE(t.fornecedor().dbeNrInsc->text(),
             t.cdsTesteProd->fieldByName(u"NRINSJURFORN").asString());
}

void TestCaminhos::copiadoNaoMudaComDelete()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteCopiado));
    t.mnuFormulario->trigger();
    for (host::TNumberEdit *edit : {t.rendimento().nedPorcen, t.rendimento().nedDiluido}) {
        const QString antes = edit->text();
        foca(edit);
        edit->setCursorPosition(0);
        for (const auto tecla : {Qt::Key_Delete, Qt::Key_Backspace})
            QTest::keyClick(edit, tecla);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), antes);
    }
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
}

void TestCaminhos::verificarFicaNoTeste_data()
{
    QTest::addColumn<QString>("pagina");
    QTest::newRow("Teste") << "mnuFolhaDados";
    QTest::newRow("Dados do Teste") << "mnuFormulario";
    QTest::newRow("Sobre o Produto") << "mnuProduto";
    QTest::newRow("Observação") << "mnuObservacao";
    QTest::newRow("Critério de Análise") << "mnuTipoPrato";
}

void TestCaminhos::verificarFicaNoTeste()
{
    QFETCH(QString, pagina);
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(Diluicao));
    t.findChild<QAction *>(pagina)->trigger();
    t.sbtVerificar->click();
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(t.cdsTesteProd->fieldByName(u"NRTESTEPROD").asString(), Diluicao);
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestCaminhos>(argc, argv);
}

#include "tst_caminhos.moc"
