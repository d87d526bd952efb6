// Entering a test on the maintenance screen as the quality team does, on a real server: the
// daily path from Incluir to the stored test and a change of it, the refusals of the checks with
// their messages and focus, the yield keys, and a copied test that takes no edit.

#include "entradateste.h"
#include "host/base/routines.h"
#include "host/dataset/datasource.h"
#include "host/pickers/btnpesquisa.h"
#include "host/widgets/dbcheckbox.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/dbradiogroup.h"
#include "host/widgets/numberedit.h"
#include "host/widgets/pagecontrol.h"
#include "wire/datetime.h"

#include <QAction>
#include <QCheckBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

using namespace telamanutencao;
using namespace entradateste;
using host::DataSetState;

// Enters and changes tests on the maintenance screen through its own edits and buttons, and checks
// the fields, the focus, the messages and the recorded server calls. Most tests start with
// inclui() or produtoEMarca(), or move to a stored test with vaiPara(), then confirm and read the
// data again, or cancel. The checks depend on focus: leaving an edit runs its own check, leaving
// the product group runs those of the product and brand pair, and Confirmar runs what is still
// open. The database is shared by the whole run, so some tests and data rows rely on what earlier
// ones stored or left alone.
class TestEntrada : public QObject
{
    Q_OBJECT

public:
    explicit TestEntrada(Kind kind) : m_kind(kind) {}

private slots:
    void initTestCase();
    void init();
    void novoTesteComValoresIniciais();
    void caminhoDoDia();
    void recusas_data();
    void recusas();
    void produtoDaLista();
    void duplicadoAoSairDoGrupo();
    void duplicadoComOCodigoAindaNoCampo();
    void rendimentoGravado_data();
    void rendimentoGravado();
    void qualificacaoAoSairDoGrupo_data();
    void qualificacaoAoSairDoGrupo();
    void fornecedorLimpoLevaAChave();
    void teclasDoRendimento_data();
    void teclasDoRendimento();
    void copiadoNaoEntraEmEdicao();

private:
    host::ScriptedPrompter &prompter() { return m_env.prompter(); }
    // Incluir on the list page.
    void inclui();
    // A new test of the product and brand, typed, with the group left for the validity date.
    void produtoEMarca(const QString &produto, const QString &marca);
    // Reads the current row of the main dataset, not the text of an edit, so it shows what would
    // be stored. Some tests compare both to see that they agree.
    QString campo(const char *name) { return tela().cdsTesteProd->fieldByName(name).asString(); }

    Kind m_kind;
    testsupport::ModuleEnvironment m_env;
};

void TestEntrada::initTestCase()
{
    // Without a usable environment the suite is skipped with the reason, and no test function
    // runs.
    if (!m_env.start(m_kind))
        QSKIP(qPrintable(m_env.skipReason()));
    QVERIFY(m_env.openScreen());
}

void TestEntrada::init()
{
    TfrmTesteProd &t = tela();
    // An edit left open by a failed test is dropped before the list page is shown. The cancel goes
    // to the dataset, so no question has to be answered.
    if (t.cdsTesteProd->isEditing())
        t.cdsTesteProd->cancel();
    t.mnuFolhaDados->trigger();
    // Cleared last, so that messages or calls caused by the cancel and the page change above are
    // not counted in the next test.
    prompter().clear();
    m_env.proxy().clear();
}

// Checks the starting point the other tests rely on: the dataset in insert, the form page shown
// and the focus on the product code. It leaves all other fields at their initial values.
void TestEntrada::inclui()
{
    TfrmTesteProd &t = tela();
    // The window is made active each time, since hasFocus() below and the checks that run on
    // leaving an edit need real keyboard focus.
    QApplication::setActiveWindow(t.window());
    t.sbtIncluir->click();
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Insert);
    QCOMPARE(t.pgcPadrao->activePage(), t.tshFormulario);
    QVERIFY(t.produto().dbeCdProd->hasFocus());
}

// The product is left first, so its code is checked and its key filled before the brand is typed.
// Moving to the validity date then takes the focus out of the group, which starts the checks of
// the pair: the duplicate and the brand's qualification.
void TestEntrada::produtoEMarca(const QString &produto, const QString &marca)
{
    TfrmTesteProd &t = tela();
    inclui();
    QTest::keyClicks(t.produto().dbeCdProd, produto);
    sai(t.produto().dbeCdProd);
    digita(t.produto().dbeCdMarca, marca);
    foca(t.datas().dbdValidade);
}

void TestEntrada::novoTesteComValoresIniciais()
{
    TfrmTesteProd &t = tela();
    inclui();
    // The date edits give a day count as a double, so today is brought to the same scale. Both are
    // whole days, without a time of day.
    const double hoje = wire::toDays(QDate::currentDate());
    QCOMPARE(t.datas().dbdData->GetDate(), hoje);
    QCOMPARE(t.datas().dbdValidade->GetDate(), hoje);
    QCOMPARE(t.dadosTeste().drgAprovado->value(), QStringLiteral("S"));
    QCOMPARE(t.dadosTeste().DBRadioGroup1->value(), QStringLiteral("S"));
    QVERIFY(t.dadosTeste().drgRotulagem->isChecked());
    for (const char *sensorial :
         {"IDASPVISUAL", "IDASPCOR", "IDASPODOR", "IDASPSABOR", "IDASPTEXT"})
        QCOMPARE(campo(sensorial), QStringLiteral("A"));
    QCOMPARE(campo("IDPRATEMB"), QStringLiteral("B"));
    QCOMPARE(campo("IDPRATMANIP"), QStringLiteral("B"));
    QCOMPARE(campo("IDTESTBROM"), QStringLiteral("A"));
    QCOMPARE(campo("IDTPIJURFORN"), QStringLiteral("J"));
    // A new test has no number yet; it gets one from the server when it is saved.
    QCOMPARE(campo("NRTESTEPROD"), QString());
    // The small field beside the date shows the first three letters of the weekday name.
    QCOMPARE(t.datas().edtData->text(), t.datas().dbdData->NomeSemana().left(3));
}

void TestEntrada::caminhoDoDia()
{
    TfrmTesteProd &t = tela();
    const auto [cnpj, razao] = fornecedor(QStringLiteral("J"));
    // The number of rows before Incluir, to show at the end that exactly one test was added.
    const int antes = t.cdsTesteProd->recordCount();
    inclui();
    digita(t.dadosTeste().dbeResp, QStringLiteral("Carla Mendes"));
    digita(t.produto().dbeCdProd, ProdutoDigitado);
    // Leaving the edit is what turns the typed code into its stored form and brings the name and
    // the product key. The three checks below depend on it.
    sai(t.produto().dbeCdProd);
    QCOMPARE(t.produto().dbeNmProd->text(), NomeProduto);
    QCOMPARE(campo("CDARVPROD"), Produto);
    QVERIFY(!campo("CDPRODUTO").isEmpty());
    // The brand from its search list, which shows every brand.
    escolheNaPesquisa(prompter(), Marca);
    // The pick was queued beforehand, because the search dialog opens and closes inside this
    // click.
    t.produto().btpMarca->click();
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Modal), QStringList{"Marca"});
    QCOMPARE(campo("CDMARCA"), Marca);
    QCOMPARE(t.produto().dbeNmMarca->text(), NomeMarca);
    QVERIFY(t.produto().dbeCdMarca->hasFocus());
    // Leaving the product group brings the brand's qualification for the product.
    t.dadosTeste().drgAprovado->setValue(QStringLiteral("N"));
    // The approval was set to N just before, so the S read after this move can only come from the
    // qualification and not from the initial value.
    foca(t.datas().dbdValidade);
    QCOMPARE(t.dadosTeste().drgAprovado->value(), QStringLiteral("S"));
    QCOMPARE(t.datas().dbdValidade->GetDate(), wire::toDays(ValidadeQualificacao));
    QCOMPARE(t.datas().edtValidade->text(), QStringLiteral("Qua"));
    // The supplier by its number, typed without the mask.
    digita(t.fornecedor().dbeNrInsc, cnpj);
    sai(t.fornecedor().dbeNrInsc);
    QCOMPARE(t.fornecedor().dbeRazSoc->text(), razao);
    QVERIFY(!campo("CDFORNECED").isEmpty());
    // 15 % of loss.
    digita(t.rendimento().nedPorcen, QStringLiteral("15"));
    // Percentage and dilution exclude each other: a filled percentage locks the dilution and
    // unlocks the loss box, which has a meaning only for a percentage.
    QVERIFY(!t.rendimento().nedDiluido->isEnabled());
    QVERIFY(t.rendimento().chbPerda->isEnabled());
    t.rendimento().chbPerda->click();
    QVERIFY(t.rendimento().chbPerda->isChecked());
    t.paginas().mnuProduto->trigger();
    digita(t.datas().dbeTempo, QStringLiteral("013000"));
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList());

    // The test has its number from the server; nothing is left to send.
    const QString numero = campo("NRTESTEPROD");
    QCOMPARE(numero.size(), 10);
    // Comparing as text is enough, since both numbers are ten characters wide with leading zeros.
    // The new number must come after 0000000009.
    QVERIFY(numero > QStringLiteral("0000000009"));
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    // The saved test must be merged into the dataset, number included, or the next save would send
    // it again.
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    QCOMPARE(t.cdsTesteProd->recordCount(), antes + 1);
    const auto gravacoes = m_env.proxy().calls(QStringLiteral("GravaTesteProd"));
    QCOMPARE(gravacoes.size(), 1);
    QCOMPARE(gravacoes.first().args.at(1).toString(), QStringLiteral("N"));
    QCOMPARE(campo("TESTERAZ"), numero + " - " + NomeProduto + " - " + NomeMarca);

    // What the server keeps, read again.
    t.mnuFolhaDados->trigger();
    // Reads the data from the server again, so the checks below see what was stored and not what
    // the screen still held.
    t.sbtVerificar->click();
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(campo("NRTESTEPROD"), numero);
    QCOMPARE(campo("NMRESPTESTE"), QStringLiteral("Carla Mendes"));
    QCOMPARE(campo("CDARVPROD"), Produto);
    QCOMPARE(campo("CDMARCA"), Marca);
    QCOMPARE(campo("NMMARCA"), NomeMarca);
    QCOMPARE(campo("NRINSJURFORN"), cnpj);
    QCOMPARE(campo("NMRAZSOCFORN"), razao);
    QCOMPARE(campo("IDMARCAPRTES"), QStringLiteral("S"));
    // The stored validity is that of the qualification, which replaced the initial date when the
    // product group was left.
    QCOMPARE(t.cdsTesteProd->fieldByName(u"DTVALAPRTEST").asDate(), ValidadeQualificacao);
    QCOMPARE(t.cdsTesteProd->fieldByName(u"DTTESTE").asDate(), QDate::currentDate());
    QCOMPARE(campo("HRTEMPOELAB"), QStringLiteral("013000"));
    QCOMPARE(campo("IDTIPREN"), QStringLiteral("P"));
    // A loss of 15 % is stored as the factor 1 - 0.15 = 0.85. The tolerance allows for 0.85 having
    // no exact binary form.
    QVERIFY(qAbs(t.cdsTesteProd->fieldByName(u"VRRENDATUTES").asFloat() - 0.85) < 1e-9);
    QCOMPARE(campo("IDEMBDATVAL"), QStringLiteral("S"));

    // Alterar: the yield as a dilution 1:3.
    t.mnuFormulario->trigger();
    // The factor is turned back for display: 0.85 gives 15 in the entry, and being below 1 it
    // ticks the loss box.
    QCOMPARE(t.rendimento().nedPorcen->GetNumber(), 15.0);
    QVERIFY(t.rendimento().chbPerda->isChecked());
    t.sbtAlterar->click();
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
    // The percentage must be emptied first, because the dilution stays locked as long as it is
    // filled.
    apaga(t.rendimento().nedPorcen);
    QVERIFY(t.rendimento().nedDiluido->isEnabled());
    QVERIFY(!t.rendimento().chbPerda->isEnabled());
    digita(t.rendimento().nedDiluido, QStringLiteral("3"));
    QVERIFY(!t.rendimento().nedPorcen->isEnabled());
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList());
    // Changing a test keeps its number; just the insert asks the server for a new one.
    QCOMPARE(campo("NRTESTEPROD"), numero);
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    t.mnuFolhaDados->trigger();
    t.sbtVerificar->click();
    QCOMPARE(campo("NRTESTEPROD"), numero);
    QCOMPARE(campo("IDTIPREN"), QStringLiteral("D"));
    // A dilution is stored as typed, so 1:3 is 3.0 and not a factor like the percentage. The type
    // D tells the two readings apart.
    QCOMPARE(t.cdsTesteProd->fieldByName(u"VRRENDATUTES").asFloat(), 3.0);
    t.mnuFormulario->trigger();
    QCOMPARE(t.rendimento().nedDiluido->GetNumber(), 3.0);
    // Under type D the 3.0 must not be read as a percentage: that entry shows zero and stays
    // locked.
    QCOMPARE(t.rendimento().nedPorcen->GetNumber(), 0.0);
    QVERIFY(!t.rendimento().nedPorcen->isEnabled());
}

// The column foco names the edit that has the focus when Confirmar is clicked, and campo the one
// that must have it afterwards. An empty date text leaves today's initial date in place, while the
// dash empties the edit. The rows show the order of the checks: the focused field is checked
// first, then product, brand and dates.
void TestEntrada::recusas_data()
{
    QTest::addColumn<QString>("foco");
    QTest::addColumn<QString>("produto");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("validade");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("campo");
    const QString sem = QStringLiteral("-"); // the date edit emptied
    const QString produtoNi = QStringLiteral("Produto deve ser informado.");
    const QString marcaNi = QStringLiteral("Marca deve ser informada.");
    // No test of it with the brand (the daily path took the other product).
    const QString OutroProduto = QStringLiteral("2.01.001");
    QTest::newRow("foco no produto, nada informado") << "dbeCdProd"
                                                     << ""
                                                     << ""
                                                     << ""
                                                     << "" << produtoNi << "dbeCdProd";
    // The product is missing too, but the brand has the focus, so its message comes first.
    QTest::newRow("foco na marca, nada informado") << "dbeCdMarca"
                                                   << ""
                                                   << ""
                                                   << ""
                                                   << "" << marcaNi << "dbeCdMarca";
    QTest::newRow("foco na data vazia") << "dbdData"
                                        << ""
                                        << "" << sem << ""
                                        << "Data deve ser informada."
                                        << "dbdData";
    QTest::newRow("foco na validade vazia") << "dbdValidade"
                                            << ""
                                            << ""
                                            << "" << sem << "Data de validade deve ser informada."
                                            << "dbdValidade";
    // The focus is on a field without a check of its own, so the fixed order applies. The product
    // is reported although both dates are empty as well.
    QTest::newRow("foco em outro campo") << "dbeResp"
                                         << ""
                                         << "" << sem << sem << produtoNi << "dbeCdProd";
    // The focused date still holds today and passes, and the product is valid, so the missing
    // brand is the first thing left to refuse.
    QTest::newRow("foco na data, marca vazia") << "dbdData" << OutroProduto << ""
                                               << ""
                                               << "" << marcaNi << "dbeCdMarca";
    QTest::newRow("validade vazia depois da data")
        << "dbeResp" << OutroProduto << Marca << "" << sem << "Data de validade deve ser informada."
        << "dbdValidade";
    // The digits fill the date mask as 31/02/2004, a day that does not exist. The message quotes
    // the text as it stands in the edit.
    QTest::newRow("data inválida") << "dbdData" << OutroProduto << Marca << "31022004"
                                   << ""
                                   << "'31/02/2004' não é uma data válida."
                                   << "dbdData";
    QTest::newRow("marca não cadastrada") << "dbeResp" << OutroProduto << "99"
                                          << ""
                                          << ""
                                          << "Marca não cadastrada."
                                          << "dbeCdMarca";
    QTest::newRow("produto não cadastrado") << "dbeCdMarca"
                                            << "9.99.999" << Marca << ""
                                            << ""
                                            << "Código não cadastrado."
                                            << "dbeCdProd";
    QTest::newRow("produto sem código de estoque")
        << "dbeCdMarca"
        << "1.01.003" << Marca << ""
        << ""
        << "Produto sem código de estoque: só um produto com estoque pode ser testado."
        << "dbeCdProd";
    // A code such as 1.01 names a group above the products, and a test can be made only of a code
    // of the last level.
    QTest::newRow("grupo de produtos") << "dbeResp"
                                       << "1.01" << Marca << ""
                                       << ""
                                       << "O código deve ser do último nível."
                                       << "dbeCdProd";
    QTest::newRow("produto bloqueado na filial") << "dbeResp"
                                                 << "1.02.003" << Marca << ""
                                                 << ""
                                                 << "Produto bloqueado para a filial 001."
                                                 << "dbeCdProd";
}

// Each check refuses the post with its message, the data page shown and the focus on its field;
// the new test stays being inserted and nothing goes to the server.
void TestEntrada::recusas()
{
    QFETCH(QString, foco);
    QFETCH(QString, produto);
    QFETCH(QString, marca);
    QFETCH(QString, data);
    QFETCH(QString, validade);
    QFETCH(QString, mensagem);
    // This local hides the method campo() in the rest of the function; here it is the name of the
    // edit that must end up with the focus.
    QFETCH(QString, campo);
    TfrmTesteProd &t = tela();
    inclui();
    // Codes straight into the fields (leaving their edits would run their own checks first),
    // dates typed.
    for (const auto &[nome, valor] : {std::pair("CDARVPROD", produto), std::pair("CDMARCA", marca)})
        t.cdsTesteProd->fieldByName(nome).setAsString(valor);
    // Handles three cases: the dash empties the edit, an empty text leaves the initial date alone,
    // and other text replaces the whole content key by key.
    const auto poe = [](QLineEdit *edit, const QString &texto) {
        if (texto == u"-") {
            apaga(edit);
        } else if (!texto.isEmpty()) {
            foca(edit);
            edit->selectAll();
            QTest::keyClicks(edit, texto);
        }
    };
    poe(t.datas().dbdData, data);
    poe(t.datas().dbdValidade, validade);
    prompter().clear();
    foca(t.findChild<QWidget *>(foco));
    // Typing the dates and moving the focus may already raise messages of their own. They are
    // dropped here, so that the first error found below comes from Confirmar.
    prompter().clear();
    t.sbtConfirmar->click();
    // Compares the first message. With no message at all, value(0) gives an empty text, so the
    // check fails cleanly instead of reading past the end of the list.
    QCOMPARE(prompter().errors().value(0), mensagem);
    QCOMPARE(t.pgcPadrao->activePage(), t.tshFormulario);
    QCOMPARE(QApplication::focusWidget(), t.findChild<QWidget *>(campo));
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Insert);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GravaTesteProd")).size(), 0);
    t.cdsTesteProd->cancel();
}

void TestEntrada::produtoDaLista()
{
    TfrmTesteProd &t = tela();
    produtoEMarca(QStringLiteral("101001"), QStringLiteral("1"));
    // The pair typed above already has a stored test, so leaving the group asked the server and
    // kept the answer. The test needs this cache filled to see it dropped later.
    QVERIFY(t.produto().cdsPesqTesteProd->isActive());
    prompter().clear();
    // The list of every stocked product, searched by code; the pick fills code, key and name and
    // drops the answers cached for the old pair.
    escolheNaPesquisa(prompter(), QStringLiteral("1.02.002"));
    t.produto().btpProduto->click();
    QCOMPARE(prompter().texts(host::ScriptedPrompter::Kind::Modal), QStringList{"Produto"});
    QCOMPARE(campo("CDARVPROD"), QStringLiteral("1.02.002"));
    QCOMPARE(t.produto().dbeNmProd->text(), QStringLiteral("Azeite de Oliva Extra Virgem 500 ml"));
    QVERIFY(!campo("CDPRODUTO").isEmpty());
    // Both cached answers belong to the old pair. If they stayed open, the new product would be
    // judged by the duplicate and the qualification of the previous one.
    QVERIFY(!t.produto().cdsPesqTesteProd->isActive());
    QVERIFY(!t.produto().cdsPznMarProd->isActive());
    QVERIFY(t.produto().dbeCdProd->hasFocus());
    QCOMPARE(prompter().errors(), QStringList());
    t.cdsTesteProd->cancel();
}

void TestEntrada::duplicadoAoSairDoGrupo()
{
    TfrmTesteProd &t = tela();
    // The first demo test is of this pair.
    produtoEMarca(QStringLiteral("101001"), QStringLiteral("1"));
    // Typed as 101001 and 1, the pair is found once the group is left. The refusal takes the focus
    // back to the product code, although it had moved on to the validity date.
    QCOMPARE(prompter().errors(), QStringList{"Produto e marca já cadastrados."});
    QVERIFY(t.produto().dbeCdProd->hasFocus());
    QCOMPARE(campo("CDMARCA"), QStringLiteral("00001"));
    // The refusal on Confirmar as well, with the focus still in the group.
    prompter().clear();
    // The pair has not changed, so Confirmar must refuse it too; having seen the message once does
    // not let the test through.
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList{"Produto e marca já cadastrados."});
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Insert);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GravaTesteProd")).size(), 0);
    // The cached answer serves the next exit from the group: no second call.
    const int perguntas = int(m_env.proxy().calls(QStringLiteral("GetPesqTesteProd")).size());
    prompter().clear();
    foca(t.datas().dbdValidade);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetPesqTesteProd")).size(), perguntas);
    QCOMPARE(prompter().errors(), QStringList{"Produto e marca já cadastrados."});
    t.cdsTesteProd->cancel();
}

// The product's key is filled by the check of the code: a code typed and confirmed without
// leaving its edit still meets the refusal, and nothing goes to the server.
void TestEntrada::duplicadoComOCodigoAindaNoCampo()
{
    TfrmTesteProd &t = tela();
    inclui();
    digita(t.produto().dbeCdMarca, QStringLiteral("1"));
    // The product is typed last so that its edit still has the focus and its code is unchecked. No
    // message may have appeared up to here, since the group was not left.
    digita(t.produto().dbeCdProd, QStringLiteral("101001"));
    QCOMPARE(prompter().errors(), QStringList());
    // Calling click() in code moves no focus, so the edit is not left on the way. Confirmar itself
    // has to run the code check that fills the product key before it can find the duplicate.
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList{"Produto e marca já cadastrados."});
    QVERIFY(t.produto().dbeCdProd->hasFocus());
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Insert);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GravaTesteProd")).size(), 0);
    QCOMPARE(t.cdsTesteProd->changeCount(), 0);
    t.cdsTesteProd->cancel();
}

// A percentage is stored as 1 plus the gain or 1 minus the loss: 10 gives 1.1 or 0.9, and a loss
// of 150 gives -0.5, which reads back as 150,00. A loss of 100 gives 0.0, and that is shown as
// 0,00. A dilution is stored as typed and leaves the percentage at 0,00.
void TestEntrada::rendimentoGravado_data()
{
    QTest::addColumn<QString>("porcentagem");
    QTest::addColumn<bool>("perda");
    QTest::addColumn<QString>("diluicao");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("mostrado"); // the percentage read back
    QTest::newRow("ganho de 10 %") << "10" << false << "" << 1.1 << "P"
                                   << "10,00";
    QTest::newRow("perda de 10 %") << "10" << true << "" << 0.9 << "P"
                                   << "10,00";
    QTest::newRow("perda de 100 %") << "100" << true << "" << 0.0 << "P"
                                    << "0,00";
    QTest::newRow("perda de 150 %") << "150" << true << "" << -0.5 << "P"
                                    << "150,00";
    QTest::newRow("diluição 1:3") << "" << false << "3" << 3.0 << "D"
                                  << "0,00";
    // With nothing typed the value becomes 0.0 but the type is not touched. D is what the dilution
    // row before it stored, so this row cannot run alone or be moved.
    QTest::newRow("nenhum, o tipo fica") << "" << false << "" << 0.0 << "D"
                                         << "0,00";
}

// The yield typed, saved, and read back from the server.
void TestEntrada::rendimentoGravado()
{
    QFETCH(QString, porcentagem);
    QFETCH(bool, perda);
    QFETCH(QString, diluicao);
    QFETCH(double, valor);
    QFETCH(QString, tipo);
    QFETCH(QString, mostrado);
    TfrmTesteProd &t = tela();
    // The rows run in order: the last keeps the type the one before stored.
    const QString teste = TesteManual;
    QVERIFY(vaiPara(teste));
    t.mnuFormulario->trigger();
    t.sbtAlterar->click();
    // Both entries are emptied first, because a filled one locks the other and the keys typed
    // below would be lost.
    apaga(t.rendimento().nedDiluido);
    apaga(t.rendimento().nedPorcen);
    QTest::keyClicks(t.rendimento().nedPorcen, porcentagem);
    // A click toggles the box, so it is made only when the state left by the previous data row
    // differs from the wanted one.
    if (t.rendimento().chbPerda->isChecked() != perda)
        t.rendimento().chbPerda->click();
    digita(t.rendimento().nedDiluido, diluicao);
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList());
    t.mnuFolhaDados->trigger();
    t.sbtVerificar->click();
    QCOMPARE(campo("NRTESTEPROD"), teste);
    // The tolerance covers factors such as 1.1 and 0.9, which have no exact binary form. On
    // failure the stored text is printed.
    QVERIFY2(qAbs(t.cdsTesteProd->fieldByName(u"VRRENDATUTES").asFloat() - valor) < 1e-9,
             qPrintable(campo("VRRENDATUTES")));
    QCOMPARE(campo("IDTIPREN"), tipo);
    t.mnuFormulario->trigger();
    QCOMPARE(t.rendimento().nedPorcen->text(), mostrado);
    // The box follows the stored factor alone: 0.9 and -0.5 tick it, 1.1 and 3.0 do not. The value
    // 0.0 ticks it as well, although the percentage then shows 0,00.
    QCOMPARE(t.rendimento().chbPerda->isChecked(), valor < 1);
}

// Without a qualification row the new test keeps its initial S and today's date. With one, its
// approval is taken over even when it is empty, and its date when it has one; without a date
// today's stays.
void TestEntrada::qualificacaoAoSairDoGrupo_data()
{
    QTest::addColumn<QString>("aprovado"); // "x": no qualification row
    QTest::addColumn<QDate>("validade");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QDate>("validadeEsperada");
    const QDate data(2027, 6, 30);
    QTest::newRow("sem qualificação") << "x" << QDate() << "S" << QDate::currentDate();
    QTest::newRow("reprovada com validade") << "N" << data << "N" << data;
    QTest::newRow("sem aprovação, com validade") << "" << data << "" << data;
    QTest::newRow("reprovada sem validade") << "N" << QDate() << "N" << QDate::currentDate();
}

void TestEntrada::qualificacaoAoSairDoGrupo()
{
    QFETCH(QString, aprovado);
    QFETCH(QDate, validade);
    QFETCH(QString, esperado);
    QFETCH(QDate, validadeEsperada);
    TfrmTesteProd &t = tela();
    // The brand "00005" has no qualification and no test for the product in the demo.
    const QString produto = QStringLiteral("2.01.001");
    // Takes the connection that the host's own queries use, so rows written here are found by the
    // screen's lookup.
    QSqlDatabase db = host::TADOIBQuery().database();
    QSqlQuery q(db);
    // Clears what an earlier data row may have left, so that the "x" case really has no
    // qualification and the insert below meets no older row.
    q.exec(QStringLiteral("DELETE FROM PZNMARPROD WHERE CDMARCA = '00005'"));
    if (aprovado != u"x") {
        host::TADOIBQuery chave;
        // The qualification is stored under the product key, not under the code the user types, so
        // the key has to be looked up first.
        chave.setSql(QStringLiteral("SELECT CDPRODUTO FROM PRODUTO WHERE CDARVPROD = :P"));
        chave.ParamByName(QStringLiteral("P")).setAsString(produto);
        chave.open();
        q.prepare(QStringLiteral("INSERT INTO PZNMARPROD (CDMARCA, CDPRODUTO, IDAPRMARPRO, "
                                 "DTVALAPROVA) VALUES ('00005', ?, ?, ?)"));
        q.addBindValue(chave.field(0)->asString());
        // An empty approval is written as null, which is the case of a brand with a validity but
        // no decision.
        q.addBindValue(aprovado.isEmpty() ? QVariant() : QVariant(aprovado));
        const bool texto = m_kind == Kind::Sqlite;
        // On SQLite the date is bound as ISO text such as 2027-06-30, and on the other databases
        // as a real date. An invalid date becomes null.
        q.addBindValue(validade.isValid()
                           ? (texto ? QVariant(validade.toString(Qt::ISODate)) : QVariant(validade))
                           : QVariant());
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    produtoEMarca(QStringLiteral("201001"), QStringLiteral("5"));
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(campo("IDMARCAPRTES"), esperado);
    QCOMPARE(t.cdsTesteProd->fieldByName(u"DTVALAPRTEST").asDate(), validadeEsperada);
    // Changed by hand and the group left again: the qualification's answer once more.
    t.dadosTeste().drgAprovado->setValue(QStringLiteral("N") == esperado ? QStringLiteral("S")
                                                                         : QStringLiteral("N"));
    // The focus has to go back into the product group first, since only leaving it applies the
    // qualification again.
    foca(t.produto().dbeCdMarca);
    foca(t.datas().dbdValidade);
    QCOMPARE(campo("IDMARCAPRTES"), esperado);
    t.cdsTesteProd->cancel();
    // Takes the row out again, so that later tests find brand 00005 without a qualification, as in
    // the demo data.
    q.exec(QStringLiteral("DELETE FROM PZNMARPROD WHERE CDMARCA = '00005'"));
}

void TestEntrada::fornecedorLimpoLevaAChave()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteManual));
    t.mnuFormulario->trigger();
    // The test must have a supplier at the start, or clearing it would prove nothing.
    QVERIFY(!campo("CDFORNECED").isEmpty());
    t.sbtAlterar->click();
    // An unregistered number is refused, the focus kept, its text normalised.
    apaga(t.fornecedor().dbeNrInsc);
    QTest::keyClicks(t.fornecedor().dbeNrInsc, QStringLiteral("111.111.111-11"));
    sai(t.fornecedor().dbeNrInsc);
    QCOMPARE(prompter().errors(), QStringList{"Fornecedor deve estar cadastrado."});
    QVERIFY(t.fornecedor().dbeNrInsc->hasFocus());
    // The refused text stays in the edit with its punctuation removed, eleven digits in all, ready
    // to be corrected.
    QCOMPARE(t.fornecedor().dbeNrInsc->text(), QStringLiteral("11111111111"));
    // Cleared: no supplier at all, also in the stored test.
    apaga(t.fornecedor().dbeNrInsc);
    // An empty number is no error: leaving the edit clears the key and the name along with it,
    // while the person type keeps its J.
    sai(t.fornecedor().dbeNrInsc);
    QCOMPARE(campo("CDFORNECED"), QString());
    QCOMPARE(t.fornecedor().dbeRazSoc->text(), QString());
    QCOMPARE(campo("IDTPIJURFORN"), QStringLiteral("J"));
    prompter().clear();
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList());
    t.mnuFolhaDados->trigger();
    t.sbtVerificar->click();
    QCOMPARE(campo("NRTESTEPROD"), TesteManual);
    // The key must be empty on the server too; clearing just the number on the screen would leave
    // the test tied to its old supplier.
    QCOMPARE(campo("CDFORNECED"), QString());
    QCOMPARE(campo("NRINSJURFORN"), QString());
    // A supplier from the list, while only browsing: the test goes into edit.
    t.mnuFormulario->trigger();
    const auto [cpf, nome] = fornecedor(QStringLiteral("F"));
    escolheNaPesquisa(prompter(), QStringLiteral("F"));
    t.fornecedor().btpFornecedor->click();
    // Picking from the list starts the edit by itself, without Alterar, so the key, number and
    // name chosen have a row in edit to go into.
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
    QCOMPARE(campo("NRINSJURFORN"), cpf);
    QCOMPARE(t.fornecedor().dbeRazSoc->text(), nome);
    // The number is shown through its type's mask once the edit is left.
    QVERIFY(t.fornecedor().dbeNrInsc->hasFocus());
    sai(t.fornecedor().dbeNrInsc);
    // While the edit has the focus it holds the plain digits; once left, it shows them through the
    // mask that belongs to type F.
    QCOMPARE(t.fornecedor().dbeNrInsc->displayText(),
             host::EditMask(host::PictPess("F")).formatText(cpf));
    QCOMPARE(t.fornecedor().dbeRazSoc->text(), nome);
    QCOMPARE(t.fornecedor().qryFornecedorTodos->fieldByName(u"IDTPIJURFORN").displayText(),
             QStringLiteral("Física"));
    QCOMPARE(t.fornecedor().qryFornecedorTodos->fieldByName(u"NRINSJURFORN").displayText(),
             host::EditMask(host::PictPess("F")).formatText(cpf));
    t.sbtConfirmar->click();
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(campo("IDTPIJURFORN"), QStringLiteral("F"));
    const QString chave = campo("CDFORNECED");

    // On another test, typed over its supplier while browsing: the number of the supplier last
    // picked brings that supplier's key and name, never keeps the old key.
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    // The two suppliers must differ here, or the check of the key below would pass even if the old
    // key had been kept.
    QVERIFY(campo("CDFORNECED") != chave);
    foca(t.fornecedor().dbeNrInsc);
    t.fornecedor().dbeNrInsc->selectAll();
    // The old number was selected, so the first key replaces it, and typing alone takes the
    // browsed test into edit.
    QTest::keyClicks(t.fornecedor().dbeNrInsc, cpf);
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
    sai(t.fornecedor().dbeNrInsc);
    QCOMPARE(prompter().errors(), QStringList());
    QCOMPARE(campo("CDFORNECED"), chave);
    QCOMPARE(campo("NRINSJURFORN"), cpf);
    QCOMPARE(t.fornecedor().dbeRazSoc->text(), nome);
    prompter().queueYes();
    // The change is dropped, so test 0000000003 keeps its stored supplier. The yes was queued
    // because Cancelar asks first.
    t.sbtCancelar->click();
}

// Keys that do not fit are refused one by one and the rest is kept. The percentage takes five
// whole digits and the dilution two, both with two decimals that are cut and not rounded: 2,555
// gives 2,55. Signs and exponent letters are dropped, so -1e+2E leaves 12.
void TestEntrada::teclasDoRendimento_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("texto");
    QTest::newRow("porcentagem, cinco dígitos") << "nedPorcen"
                                                << "123456"
                                                << "12345";
    QTest::newRow("porcentagem, dois decimais") << "nedPorcen"
                                                << "1,234"
                                                << "1,23";
    QTest::newRow("porcentagem, sinais e expoente") << "nedPorcen"
                                                    << "-1e+2E"
                                                    << "12";
    QTest::newRow("diluição, dois dígitos") << "nedDiluido"
                                            << "123"
                                            << "12";
    QTest::newRow("diluição, dois decimais") << "nedDiluido"
                                             << "2,555"
                                             << "2,55";
}

void TestEntrada::teclasDoRendimento()
{
    QFETCH(QString, edit);
    QFETCH(QString, teclas);
    QFETCH(QString, texto);
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(QStringLiteral("0000000003")));
    t.mnuFormulario->trigger();
    auto *numero = t.findChild<host::TNumberEdit *>(edit);
    // The demo test holds a dilution; a key starts the edit of a browsed test.
    QVERIFY(t.rendimento().nedDiluido->GetNumber() != 0);
    apaga(t.rendimento().nedDiluido);
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Edit);
    // Emptying the dilution unlocks the percentage; without that, the rows that type into the
    // percentage would find it disabled.
    QVERIFY(t.rendimento().nedPorcen->isEnabled());
    apaga(numero);
    QTest::keyClicks(numero, teclas);
    QCOMPARE(numero->text(), texto);
    // Cancelar brings the stored yield back into the entries.
    prompter().queueYes();
    t.sbtCancelar->click();
    // Nothing was saved, so the stored 8.0 returns and each data row starts from the same test. It
    // also shows that the entries are filled again on cancel and do not keep the typed text.
    QCOMPARE(t.rendimento().nedDiluido->GetNumber(), 8.0);
}

// Tries each way into an edit on a copied test: Alterar, a key in the yield, the loss box and a
// data-bound edit. After each one the dataset must still be in browse, without an error message.
void TestEntrada::copiadoNaoEntraEmEdicao()
{
    TfrmTesteProd &t = tela();
    QVERIFY(vaiPara(TesteCopiado));
    t.mnuFormulario->trigger();
    const QString porcentagem = t.rendimento().nedPorcen->text();
    t.sbtAlterar->click();
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    foca(t.rendimento().nedPorcen);
    QTest::keyClicks(t.rendimento().nedPorcen, QStringLiteral("7"));
    QTest::keyClick(t.rendimento().nedPorcen, Qt::Key_Left);
    // The typed 7 must not appear in the entry either, since the text would then differ from the
    // stored yield while nothing could be saved.
    QCOMPARE(t.rendimento().nedPorcen->text(), porcentagem);
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    // The loss box may be locked, depending on the yield this test holds, so it is tried only when
    // a user could click it.
    if (t.rendimento().chbPerda->isEnabled())
        t.rendimento().chbPerda->click();
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    digita(t.dadosTeste().dbeResp, QStringLiteral("x"));
    QCOMPARE(t.cdsTesteProd->state(), DataSetState::Browse);
    // The edit must show the stored name again and not the typed x, so that screen and dataset
    // agree.
    QCOMPARE(t.dadosTeste().dbeResp->text(), campo("NMRESPTESTE"));
    QCOMPARE(prompter().errors(), QStringList());
}

int main(int argc, char **argv)
{
    return rodaPorBanco<TestEntrada>(argc, argv);
}

#include "tst_entrada.moc"
