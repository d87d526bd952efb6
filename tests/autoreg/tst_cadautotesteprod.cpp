// The automatic registration dialog driven as a user drives it, against a real application server:
// its start state, its checks in order with their focus (on confirmation and on leaving a field),
// the arguments of CadAuto as they leave the screen, the tests made, the reload of the maintenance
// screen's list, and what a failure leaves behind.

#include "../support/moduleenvironment.h"
#include "autoreg/Cli_krd00904.h"
#include "autoreg/cadautounit.h"
#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h" // before btnpesquisa.h, which needs it whole
#include "host/net/checkresultserv.h"
#include "host/pickers/btnpesquisa.h"
#include "host/widgets/maskedit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>
#include <functional>

using testsupport::ModuleEnvironment;
using Kind = host::ScriptedPrompter::Kind;

namespace {

const QString Modelo = QStringLiteral("0000000001"); // 1.01.001, brand 00001
const QString Copia = QStringLiteral("0000000007");  // copied from the first test

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Types the text into the field as a user does, the field having the focus.
void typeInto(host::MaskEdit *field, const QString &text)
{
    field->setFocus();
    QApplication::processEvents();
    field->clear();
    QTest::keyClicks(field, text);
}

// Moves the focus on, which runs the exit check of the field that had it.
void leaveTo(QWidget *next)
{
    next->setFocus();
    QApplication::processEvents();
}

} // namespace

class TestCadAutoTesteProd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutFitsTheDisplays();

    void startState();
    void newInstanceEveryTime();
    void checksInOrder_data();
    void checksInOrder();
    void checksOnLeavingTheFields();
    void argumentsAndTestsMade_data();
    void argumentsAndTestsMade();
    void failedRegistrationKeepsTheDialog_data();
    void failedRegistrationKeepsTheDialog();
    void failedReloadKeepsTheDialog();
    void nothingMadeIsNoSuccess();
    void searches();

private:
    using Drive = std::function<void(TfrmCadAutoTesteProd &)>;
    // CriaCadAutoTeste with the number, the dialog driven; one still open afterwards is left as
    // a user leaving it would.
    void runDialog(const QString &nrTeste, const Drive &drive);
    // Fills the product fields as given and confirms.
    void fillAndConfirm(TfrmCadAutoTesteProd &d, const QString &prodIni, const QString &prodFim);
    QStringList methods();

    ModuleEnvironment m_env;
};

void TestCadAutoTesteProd::initTestCase()
{
    if (!m_env.start())
        QSKIP(qPrintable(m_env.skipReason()));
}

void TestCadAutoTesteProd::init()
{
    QVERIFY(m_env.openScreen());
    m_env.prompter().clear();
    m_env.proxy().clear();
}

void TestCadAutoTesteProd::cleanup()
{
    m_env.proxy().cutCalls(QString());
    m_env.closeScreen();
    m_env.prompter().clear();
}

void TestCadAutoTesteProd::runDialog(const QString &nrTeste, const Drive &drive)
{
    m_env.prompter().queueModal(testsupport::drives<TfrmCadAutoTesteProd>(drive));
    QVERIFY(host::guarded([&] { Cli_krd00904::CriaCadAutoTeste(nrTeste); }));
}

void TestCadAutoTesteProd::fillAndConfirm(TfrmCadAutoTesteProd &d, const QString &prodIni,
                                          const QString &prodFim)
{
    // Set, not typed: the focus stays in the number field, where the dialog opens, and the
    // button does not take it, so only the confirmation's checks run.
    d.medCdProdIni->setText(prodIni);
    d.medCdProdFim->setText(prodFim);
    d.sbtConfirma->click();
}

QStringList TestCadAutoTesteProd::methods()
{
    static const QStringList ours{"GetNrTeste", "CadAuto", "GetTesteProd"};
    QStringList names;
    for (const auto &call : m_env.proxy().calls()) {
        if (ours.contains(call.method))
            names.append(call.method);
    }
    return names;
}

void TestCadAutoTesteProd::startState()
{
    bool ran = false;
    runDialog(QStringLiteral("0000000003"), [&](TfrmCadAutoTesteProd &d) {
        ran = true;
        QCOMPARE(Cli_krd00904::frmCadAutoTesteProd.data(), &d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Cadastramento Automático"));
        QCOMPARE(d.screenCode(), QStringLiteral("KRD00904"));
        QCOMPARE(d.medNrTeste->text(), QStringLiteral("0000000003"));
        QCOMPARE(d.medNrTeste->editMask(), QStringLiteral("9999999999;0; "));
        QCOMPARE(d.medCdProdIni->editMask(), host::DBPict(0));
        QCOMPARE(d.medCdProdFim->editMask(), host::DBPict(0));
        QCOMPARE(d.qryProdutoTodos->fieldByName(u"CDARVPROD").editMask(), host::DBPict(0));
        QVERIFY(d.chkAtuRend->isChecked());
        QVERIFY(!d.edtNmProdIni->isEnabled() && !d.edtNmProdFim->isEnabled());
        for (QToolButton *b : {static_cast<QToolButton *>(d.btnPesqNrTeste),
                               static_cast<QToolButton *>(d.btnPesqProdIni),
                               static_cast<QToolButton *>(d.btnPesqProdFin)}) {
            QCOMPARE(b->toolTip(), QStringLiteral("Pesquisar"));
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
        // Nothing is asked of the server before a check or a search needs it.
        QVERIFY(!d.cdsNrTeste->isActive());
        QVERIFY(m_env.proxy().calls().isEmpty());
        // Tab goes from field to field, past the search buttons; leaving the number checks it.
        QCOMPARE(focusName(), QStringLiteral("medNrTeste"));
        for (const char *next : {"medCdProdIni", "medCdProdFim", "chkAtuRend"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focusName(), QString::fromLatin1(next));
        }
        QVERIFY(d.cdsNrTeste->isActive());
    });
    QVERIFY(ran);
    QCOMPARE(m_env.prompter().errors(), QStringList());
    // Closed, the dialog is released by its base.
    ModuleEnvironment::settle();
    QVERIFY(!Cli_krd00904::frmCadAutoTesteProd);

    runDialog(QString(),
              [&](TfrmCadAutoTesteProd &d) { QCOMPARE(d.medNrTeste->text(), QString()); });
}

void TestCadAutoTesteProd::newInstanceEveryTime()
{
    QPointer<TfrmCadAutoTesteProd> first;
    runDialog(Modelo, [&](TfrmCadAutoTesteProd &d) {
        first = &d;
        d.chkAtuRend->setChecked(false);
    });
    QPointer<TfrmCadAutoTesteProd> second;
    runDialog(Modelo, [&](TfrmCadAutoTesteProd &d) {
        second = &d;
        QVERIFY(&d != first.data());
        QVERIFY(d.chkAtuRend->isChecked()); // nothing of the last use is kept
    });
    QVERIFY(second);
    ModuleEnvironment::settle();
    QVERIFY(!first && !second);
}

void TestCadAutoTesteProd::checksInOrder_data()
{
    QTest::addColumn<QString>("nrTeste");
    QTest::addColumn<QString>("prodIni");
    QTest::addColumn<QString>("prodFim");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("nrTesteAfter"); // the number field after the check

    const QString inf = QStringLiteral("Número do teste deve ser informado.");
    const QString cad =
        QStringLiteral("Teste de produto não cadastrado ou possui teste de origem.");
    const QString order =
        QStringLiteral("Produto inicial deve ser menor ou igual a produto final.");
    QTest::newRow("empty number") << ""
                                  << "1.01.001"
                                  << "1.01.002" << inf << "medNrTeste"
                                  << "";
    QTest::newRow("number before products") << ""
                                            << ""
                                            << "" << inf << "medNrTeste"
                                            << "";
    QTest::newRow("copied test") << Copia << "1.01.001"
                                 << "1.01.002" << cad << "medNrTeste" << Copia;
    QTest::newRow("unknown test, adjusted") << "9999"
                                            << "1.01.001"
                                            << "1.01.002" << cad << "medNrTeste"
                                            << "0000009999";
    QTest::newRow("only the last product")
        << "1"
        << ""
        << "1.01.002" << QStringLiteral("Produto inicial deve ser informado.") << "medCdProdIni"
        << Modelo;
    QTest::newRow("only the first product")
        << "1"
        << "1.01.001"
        << "" << QStringLiteral("Produto final deve ser informado.") << "medCdProdFim" << Modelo;
    QTest::newRow("no products") << Modelo << ""
                                 << "" << QStringLiteral("Produto inicial deve ser informado.")
                                 << "medCdProdIni" << Modelo;
    QTest::newRow("unknown first product") << Modelo << "9.99.999"
                                           << "1.01.002"
                                           << "Código não cadastrado."
                                           << "medCdProdIni" << Modelo;
    QTest::newRow("unknown last product") << Modelo << "1.01.001"
                                          << "9.99.999"
                                          << "Código não cadastrado."
                                          << "medCdProdFim" << Modelo;
    QTest::newRow("first after last") << Modelo << "2.01.001"
                                      << "1.01.001" << order << "medCdProdIni" << Modelo;
    QTest::newRow("a leading part sorts first") << Modelo << "1.01.001"
                                                << "1.01" << order << "medCdProdIni" << Modelo;
}

void TestCadAutoTesteProd::checksInOrder()
{
    QFETCH(QString, nrTeste);
    QFETCH(QString, prodIni);
    QFETCH(QString, prodFim);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, nrTesteAfter);

    QStringList errors;
    QString focused;
    QString nrTesteShown;
    bool stayedOpen = false;
    runDialog(nrTeste, [&](TfrmCadAutoTesteProd &d) {
        fillAndConfirm(d, prodIni, prodFim);
        errors = m_env.prompter().errors();
        focused = focusName();
        nrTesteShown = d.medNrTeste->text();
        stayedOpen = d.isVisible();
    });
    QCOMPARE(errors, QStringList{message});
    QCOMPARE(focused, focus);
    QCOMPARE(nrTesteShown, nrTesteAfter);
    QVERIFY(stayedOpen);
    QVERIFY(m_env.proxy().calls(QStringLiteral("CadAuto")).isEmpty());
    QVERIFY(m_env.prompter().texts(Kind::Information).isEmpty());
    QCOMPARE(host::busyDepth(), 0);
}

void TestCadAutoTesteProd::checksOnLeavingTheFields()
{
    runDialog(QString(), [&](TfrmCadAutoTesteProd &d) {
        // An empty number passes on leaving, and asks nothing of the server.
        typeInto(d.medNrTeste, QString());
        leaveTo(d.medCdProdIni);
        QCOMPARE(m_env.prompter().errors(), QStringList());
        QCOMPARE(focusName(), QStringLiteral("medCdProdIni"));
        QVERIFY(m_env.proxy().calls(QStringLiteral("GetNrTeste")).isEmpty());

        // A copied test is refused and the focus stays in the field.
        typeInto(d.medNrTeste, QStringLiteral("7"));
        leaveTo(d.medCdProdIni);
        QCOMPARE(m_env.prompter().errors(),
                 QStringList{"Teste de produto não cadastrado ou possui teste de origem."});
        QCOMPARE(focusName(), QStringLiteral("medNrTeste"));
        QCOMPARE(d.medNrTeste->text(), Copia);

        // A model is taken in its ten-character form; the list loaded by the first check serves
        // the next ones.
        m_env.prompter().clear();
        typeInto(d.medNrTeste, QStringLiteral("3"));
        leaveTo(d.medCdProdIni);
        QCOMPARE(m_env.prompter().errors(), QStringList());
        QCOMPARE(d.medNrTeste->text(), QStringLiteral("0000000003"));
        QCOMPARE(focusName(), QStringLiteral("medCdProdIni"));
        QCOMPARE(m_env.proxy().calls(QStringLiteral("GetNrTeste")).size(), 1);

        // The first product's name comes with a known code; the field keeps its text.
        typeInto(d.medCdProdIni, QStringLiteral("201001"));
        leaveTo(d.medCdProdFim);
        QCOMPARE(m_env.prompter().errors(), QStringList());
        QCOMPARE(d.medCdProdIni->text(), QStringLiteral("2.01.001"));
        QCOMPARE(d.edtNmProdIni->text(), QStringLiteral("Leite UHT Integral 1 L"));

        // A last code below the first is refused on leaving it, the focus going to the first.
        typeInto(d.medCdProdFim, QStringLiteral("101001"));
        leaveTo(d.chkAtuRend);
        QCOMPARE(m_env.prompter().errors(),
                 QStringList{"Produto inicial deve ser menor ou igual a produto final."});
        QCOMPARE(focusName(), QStringLiteral("medCdProdIni"));
        QCOMPARE(d.edtNmProdFim->text(), QStringLiteral("Arroz Branco Tipo 1 5 kg"));

        // An unknown code keeps the focus in its field.
        m_env.prompter().clear();
        typeInto(d.medCdProdIni, QStringLiteral("999999"));
        QVERIFY(d.edtNmProdIni->text().isEmpty()); // any change empties the name
        leaveTo(d.chkAtuRend);
        QCOMPARE(m_env.prompter().errors().size(), 1);
        QCOMPARE(focusName(), QStringLiteral("medCdProdIni"));

        m_env.prompter().clear();
        d.medCdProdIni->clear();
        typeInto(d.medNrTeste, QStringLiteral("4"));
        leaveTo(d.chkAtuRend);
        QCOMPARE(m_env.prompter().errors(), QStringList());
    });
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetNrTeste")).size(), 1);
    QVERIFY(m_env.proxy().calls(QStringLiteral("CadAuto")).isEmpty());
}

void TestCadAutoTesteProd::argumentsAndTestsMade_data()
{
    QTest::addColumn<QString>("prodIni");
    QTest::addColumn<QString>("prodFim");
    QTest::addColumn<bool>("rendimento");
    QTest::addColumn<QCborArray>("expected");
    QTest::addColumn<QStringList>("made"); // CDARVPROD of the tests made

    QTest::newRow("four-character last code, yield available")
        << "3"
        << "3.01" << true << QCborArray{Modelo, "3", "3.01ZZZZZZ", true}
        << QStringList{"3.01.001", "3.01.002"};
    // Another range: the suite's database keeps what the rows before made.
    QTest::newRow("whole last code, yield not available")
        << "3.02"
        << "3.02.001" << false << QCborArray{Modelo, "3.02", "3.02.001ZZ", false}
        << QStringList{"3.02.001"};
}

void TestCadAutoTesteProd::argumentsAndTestsMade()
{
    QFETCH(QString, prodIni);
    QFETCH(QString, prodFim);
    QFETCH(bool, rendimento);
    QFETCH(QCborArray, expected);
    QFETCH(QStringList, made);

    // The filter as init() confirmed it: every test, approved ones only.
    const QCborArray filterArgs{"0", "ZZZZZZZZZZ", "", "", 0.0, 99999.0, "S"};
    bool closed = false;
    runDialog(QStringLiteral("1"), [&](TfrmCadAutoTesteProd &d) {
        d.chkAtuRend->setChecked(rendimento);
        fillAndConfirm(d, prodIni, prodFim);
        closed = !d.isVisible() && d.result() == QDialog::Accepted;
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(
        m_env.prompter().texts(Kind::Information),
        QStringList{u"O cadastramento automático foi realizado com sucesso. Testes criados: "_qs +
                    QString::number(made.size()) + u'.'});
    QVERIFY(closed);
    QCOMPARE(host::busyDepth(), 0);

    // The registration, then the list again with the last filter (other calls left out).
    QCOMPARE(methods(), (QStringList{"GetNrTeste", "CadAuto", "GetTesteProd"}));
    QCOMPARE(m_env.proxy().calls(QStringLiteral("CadAuto")).first().args, expected);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTesteProd")).first().args, filterArgs);

    // The tests made are in the reloaded list, copies of the model with the yield flag asked.
    data::ClientDataSet &list = *Cli_krd00900::frmTesteProd->cdsTesteProd;
    QStringList copies;
    for (list.first(); !list.eof(); list.next()) {
        const QString code = list.fieldByName(u"CDARVPROD").asString();
        if (list.fieldByName(u"NRTESPRDORIG").asString() != Modelo ||
            code < expected.at(1).toString() || code > expected.at(2).toString())
            continue;
        copies.append(code);
        QCOMPARE(list.fieldByName(u"CDMARCA").asString(), QStringLiteral("00001"));
        QCOMPARE(list.fieldByName(u"IDDISPREND").asString(),
                 rendimento ? QStringLiteral("S") : QStringLiteral("N"));
    }
    copies.sort();
    QCOMPARE(copies, made);
}

void TestCadAutoTesteProd::failedRegistrationKeepsTheDialog_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("connectionLost");
    QTest::newRow("server refuses the model") << "0000000002" << false;
    QTest::newRow("connection lost") << "0000000003" << true;
}

void TestCadAutoTesteProd::failedRegistrationKeepsTheDialog()
{
    QFETCH(QString, number);
    QFETCH(bool, connectionLost);
    QStringList errors;
    bool stayedOpen = false;
    runDialog(number, [&](TfrmCadAutoTesteProd &d) {
        if (connectionLost) {
            m_env.proxy().cutCalls(QStringLiteral("CadAuto"));
        } else {
            // The model passes the check on the list loaded by it, then goes away on the server.
            typeInto(d.medNrTeste, number);
            leaveTo(d.chkAtuRend);
            QSqlQuery test(host::dtmDBGeral().database());
            test.prepare(
                QStringLiteral("SELECT CDPRODUTO, CDMARCA FROM TESTEPROD WHERE NRTESTEPROD = ?"));
            test.addBindValue(number);
            QVERIFY(test.exec() && test.next());
            host::CheckResultServ(data::DeletaTesteProd(
                *Cli_krd00900::frmTesteProd->netTesteProd, host::AviWorking, number,
                test.value(0).toString(), test.value(1).toString(), false, false));
        }
        m_env.prompter().clear();
        fillAndConfirm(d, QStringLiteral("3"), QStringLiteral("3"));
        errors = m_env.prompter().errors();
        stayedOpen = d.isVisible();
    });
    QCOMPARE(errors.size(), 1);
    if (connectionLost)
        QVERIFY2(errors.first().contains(QStringLiteral("servidor de aplicação")),
                 qPrintable(errors.first()));
    QVERIFY(stayedOpen);
    QVERIFY(m_env.prompter().texts(Kind::Information).isEmpty());
    QVERIFY(m_env.proxy().calls(QStringLiteral("GetTesteProd")).isEmpty());
    QCOMPARE(host::busyDepth(), 0);
}

void TestCadAutoTesteProd::failedReloadKeepsTheDialog()
{
    m_env.proxy().cutCalls(QStringLiteral("GetTesteProd"));
    bool stayedOpen = false;
    runDialog(Modelo, [&](TfrmCadAutoTesteProd &d) {
        // A range the rows before left without a copy.
        fillAndConfirm(d, QStringLiteral("2.01.001"), QStringLiteral("2.01.001"));
        stayedOpen = d.isVisible();
    });
    m_env.proxy().cutCalls(QString());
    // The registration was made and reported; the reload's failure is shown as well.
    QCOMPARE(m_env.prompter().texts(Kind::Information).size(), 1);
    QCOMPARE(m_env.prompter().errors().size(), 1);
    QVERIFY(stayedOpen);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("CadAuto")).size(), 1);
    QCOMPARE(host::busyDepth(), 0);
}

void TestCadAutoTesteProd::nothingMadeIsNoSuccess()
{
    // The model's own product is the whole range: the server makes no copy.
    bool stayedOpen = false;
    QString focus;
    runDialog(Modelo, [&](TfrmCadAutoTesteProd &d) {
        fillAndConfirm(d, QStringLiteral("1.01.001"), QStringLiteral("1.01.001"));
        stayedOpen = d.isVisible();
        focus = focusName();
    });
    QCOMPARE(m_env.prompter().errors(),
             QStringList{u"Nenhum teste foi criado: não há, na faixa de produtos informada, "
                         "produto em estoque sem teste da marca do teste modelo."_qs});
    QVERIFY(m_env.prompter().texts(Kind::Information).isEmpty());
    QVERIFY(stayedOpen);
    QCOMPARE(focus, u"medCdProdIni"_qs);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("CadAuto")).size(), 1);
    QVERIFY(m_env.proxy().calls(QStringLiteral("GetTesteProd")).isEmpty());
    QCOMPARE(host::busyDepth(), 0);
}

void TestCadAutoTesteProd::searches()
{
    QString number;
    QString code;
    QString name;
    runDialog(QString(), [&](TfrmCadAutoTesteProd &d) {
        // The search stands on its first row: the first model test, the first product.
        for (int round = 0; round < 2; ++round) {
            m_env.prompter().queueModal([](QDialog *search) {
                search->accept();
                return int(QDialog::Accepted);
            });
            d.btnPesqNrTeste->click();
        }
        number = d.medNrTeste->text();
        m_env.prompter().queueModal([](QDialog *search) {
            search->accept();
            return int(QDialog::Accepted);
        });
        d.btnPesqProdFin->click();
        code = d.medCdProdFim->text();
        name = d.edtNmProdFim->text();
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(number, Modelo);
    QCOMPARE(code, QStringLiteral("1"));
    QCOMPARE(name, QStringLiteral("Mercearia"));
    const QStringList titles = m_env.prompter().texts(Kind::Modal);
    QCOMPARE(titles.value(1), QStringLiteral("Teste de Produto"));
    QCOMPARE(titles.value(3), QStringLiteral("Produto"));
    // Every search asks the server again.
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetNrTeste")).size(), 2);
    QCOMPARE(host::busyDepth(), 0);
}

void TestCadAutoTesteProd::layoutFitsTheDisplays()
{
    QString fault;
    runDialog(QStringLiteral("0000000001"),
              [&](TfrmCadAutoTesteProd &d) { fault = testsupport::dialogLayoutFault(d); });
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

KRD_SCREEN_TEST_MAIN(TestCadAutoTesteProd)
#include "tst_cadautotesteprod.moc"
