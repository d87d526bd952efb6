// The report parameter screen driven as a user drives it, against a real application server on
// the demo database: its checks in order with their focus, the report query's parameters, the
// pickers, and a real PDF of the product-test report.

#include "../support/moduleenvironment.h"
#include "../support/testimages.h"
#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h" // before btnpesquisa.h, which needs it whole
#include "host/net/checkresultserv.h"
#include "host/pickers/btnpesquisa.h"
#include "host/pickers/markedlistdialog.h"
#include "host/pickers/markedlistmodel.h"
#include "host/report/reportdesignerdialog.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/maskedit.h"
#include "maintenance/testeprodunit.h"
#include "report/Cli_krd00901.h"
#include "report/reltesteprodunit.h"
#include "wire/changepacket.h"
#include "wire/fotofields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>
#include <functional>

using testsupport::ModuleEnvironment;
using Kind = host::ScriptedPrompter::Kind;
using Params = QMap<QString, QString>;

class TestRelTesteProd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutFitsTheDisplays();
    void enterPreviewsEscapeCloses();

    void firstShowing();
    void newInstanceOnEveryCall();
    void checksInOrder_data();
    void checksInOrder();
    void parameters_data();
    void parameters();
    void editReportIsNotStoppedByRequiredChecks();
    void typingEmptiesTheNameBox();
    void brandListBackToAllIsEmpty();
    void pickersOpenWithF9();
    void savedAsPdfFromTheDemoDatabase();
    void photosPrintedWhenTicked_data();
    void photosPrintedWhenTicked();
    void longListsOnEveryDatabase_data();
    void longListsOnEveryDatabase();

private:
    using Drive = std::function<void(TfrmRelTesteProd &)>;
    // CriaRelTesteProd with the screen driven; a screen still open afterwards is closed.
    void runReport(const Drive &drive);
    // Answers the next picker: marks the keys and confirms.
    void queuePicker(const QStringList &keys);
    void fill(TfrmRelTesteProd &s, const QString &dtIni, const QString &dtFim,
              const QString &prodIni, const QString &prodFim);
    // The parameters as the screen gives them to the product-test report.
    static QMap<QString, QString> params(TfrmRelTesteProd &s);
    // The output of a poppler tool on the file; skips when poppler-utils is not installed.
    static QString poppler(const char *tool, const QStringList &arguments);

    ModuleEnvironment m_env;
    QString m_pickerTitle;
};

void TestRelTesteProd::initTestCase()
{
    if (!m_env.start())
        QSKIP(qPrintable(m_env.skipReason()));
}

void TestRelTesteProd::init()
{
    QVERIFY(m_env.openScreen());
    m_env.prompter().clear();
    m_env.proxy().clear();
}

void TestRelTesteProd::cleanup()
{
    m_env.closeScreen();
    m_env.prompter().clear();
}

void TestRelTesteProd::runReport(const Drive &drive)
{
    bool driven = false;
    m_env.prompter().queueModal(testsupport::drives<TfrmRelTesteProd>(drive, &driven));
    QVERIFY(host::guarded([] { Cli_krd00901::CriaRelTesteProd(); }));
    QVERIFY(driven);
    ModuleEnvironment::settle();
}

void TestRelTesteProd::queuePicker(const QStringList &keys)
{
    m_env.prompter().queueModal([this, keys](QDialog *dialog) {
        m_pickerTitle = dialog->windowTitle();
        auto *picker = qobject_cast<host::MarkedListDialog *>(dialog);
        if (!picker)
            return int(QDialog::Rejected);
        picker->model()->markKeys(QSet<QString>(keys.cbegin(), keys.cend()));
        picker->confirmButton()->click();
        return picker->result();
    });
}

void TestRelTesteProd::fill(TfrmRelTesteProd &s, const QString &dtIni, const QString &dtFim,
                            const QString &prodIni, const QString &prodFim)
{
    s.depDInicial->setText(dtIni);
    s.depDFinal->setText(dtFim);
    s.medInicial->setText(prodIni);
    s.medFinal->setText(prodFim);
}

QMap<QString, QString> TestRelTesteProd::params(TfrmRelTesteProd &s)
{
    const host::ReportParams list = s.queryParams(s.loadDefinition(s.reportFile()));
    QMap<QString, QString> values;
    for (const host::ReportParams::Param &param : list.params()) {
        values.insert(param.name, param.value.typeId() == QMetaType::QDate
                                      ? param.value.toDate().toString(Qt::ISODate)
                                      : param.value.toString());
    }
    return values;
}

void TestRelTesteProd::firstShowing()
{
    runReport([&](TfrmRelTesteProd &s) {
        QCOMPARE(s.windowTitle(), QStringLiteral("Teste de Produto"));
        QCOMPARE(s.screenCode(), QStringLiteral("KRD00901"));
        QCOMPARE(s.reportCode(), QStringLiteral("KRD009"));
        QCOMPARE(s.lblRelatorio->text(), QStringLiteral("KRD009"));
        QCOMPARE(s.helpContext(), 12500901);
        QVERIFY(s.rbtTodas->isChecked() && s.rbtAllTeste->isChecked());
        QVERIFY(!s.sbtMarca->isEnabled() && !s.sbtTeste->isEnabled());
        QCOMPARE(s.stMarca, QStringLiteral(" "));
        QCOMPARE(s.stTeste, QStringLiteral(" "));
        QVERIFY(!s.boPrimeiraVez);
        QCOMPARE(s.medInicial->editMask(), host::DBPict(0));
        QCOMPARE(s.qryProduto->fieldByName(u"CDARVPROD").editMask(), host::DBPict(0));
        QVERIFY(!s.edtDInicial->isEnabled() && !s.edtPFinal->isEnabled());
        QCOMPARE(s.sbtMarca->toolTip(), QStringLiteral("Pesquisar"));
        QCOMPARE(s.btpPInicial->Title, QStringLiteral("Produto"));
        // The installed definition is listed.
        QCOMPARE(s.cbbReportNames->currentText(), QStringLiteral("Relatório de Teste de Produto"));
    });
}

void TestRelTesteProd::newInstanceOnEveryCall()
{
    QList<QPointer<TfrmRelTesteProd>> seen;
    for (int i = 0; i < 2; ++i)
        runReport([&](TfrmRelTesteProd &s) {
            seen << &s;
            QCOMPARE(Cli_krd00901::frmRelTesteProd.data(), &s);
        });
    QCOMPARE(seen.size(), 2);
    // Each closed screen was released; the second was a new one.
    QVERIFY(!seen[0] && !seen[1]);
    QCOMPARE(m_env.prompter().texts(Kind::Modal),
             (QStringList{QStringLiteral("Teste de Produto"), QStringLiteral("Teste de Produto")}));
}

void TestRelTesteProd::checksInOrder_data()
{
    QTest::addColumn<bool>("marcaLista");
    QTest::addColumn<QString>("dtIni");
    QTest::addColumn<QString>("dtFim");
    QTest::addColumn<QString>("prodIni");
    QTest::addColumn<QString>("prodFim");
    QTest::addColumn<QString>("typed");   // typed into medInicial, which keeps the focus
    QTest::addColumn<QString>("message"); // "" : accepted (the print dialog comes up)
    QTest::addColumn<QString>("focus");

    const QString d1 = QStringLiteral("10/03/2025");
    const QString d2 = QStringLiteral("11/03/2025");
    const QString p1 = QStringLiteral("1.01.001");
    const QString p2 = QStringLiteral("1.02.001");
    QTest::newRow("brand before dates") << true << ""
                                        << "" << p1 << p2 << ""
                                        << "Marca deve ser informada."
                                        << "rbtLista";
    QTest::newRow("initial date missing") << false << "" << d2 << p1 << p2 << ""
                                          << "Data do teste inicial deve ser informada."
                                          << "depDInicial";
    QTest::newRow("both dates missing") << false << ""
                                        << "" << p1 << p2 << ""
                                        << "Data do teste inicial deve ser informada."
                                        << "depDInicial";
    QTest::newRow("final date missing") << false << d1 << "" << p1 << p2 << ""
                                        << "Data do teste final deve ser informada."
                                        << "depDFinal";
    QTest::newRow("final before initial")
        << false << d2 << d1 << p1 << p2 << ""
        << "Data do teste inicial deve ser menor ou igual a data do teste final."
        << "depDInicial";
    QTest::newRow("initial product missing") << false << d1 << d2 << "" << p2 << ""
                                             << "Produto inicial deve ser informado."
                                             << "medInicial";
    QTest::newRow("final product missing") << false << d1 << d2 << p1 << ""
                                           << ""
                                           << "Produto final deve ser informado."
                                           << "medFinal";
    QTest::newRow("products reversed")
        << false << d1 << d2 << p2 << p1 << ""
        << "Produto inicial deve ser menor ou igual ao produto final."
        << "medInicial";
    QTest::newRow("typed unknown code first") << true << ""
                                              << ""
                                              << "" << p2 << "9.99.999"
                                              << "Código não cadastrado."
                                              << "medInicial";
    QTest::newRow("equal dates pass") << false << d1 << d1 << p1 << p2 << ""
                                      << ""
                                      << "";
    QTest::newRow("prefix passes") << false << d1 << d2 << "1.01" << p1 << ""
                                   << ""
                                   << "";
}

void TestRelTesteProd::checksInOrder()
{
    QFETCH(bool, marcaLista);
    QFETCH(QString, dtIni);
    QFETCH(QString, dtFim);
    QFETCH(QString, prodIni);
    QFETCH(QString, prodFim);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    runReport([&](TfrmRelTesteProd &s) {
        if (marcaLista)
            s.rbtLista->click();
        fill(s, dtIni, dtFim, prodIni, prodFim);
        if (!typed.isEmpty()) {
            s.medInicial->setFocus();
            QTest::keyClicks(s.medInicial, QString(typed).remove(u'.'));
            QCOMPARE(QApplication::focusWidget(), s.medInicial);
        }
        m_env.prompter().clear();
        s.sbtPrint->click();
        if (message.isEmpty()) {
            QVERIFY2(m_env.prompter().errors().isEmpty(),
                     qPrintable(m_env.prompter().errors().join(u'\n')));
            QCOMPARE(m_env.prompter().prompts().size(), 1); // the print dialog, unanswered
            QCOMPARE(m_env.prompter().prompts().first().kind, Kind::Modal);
            return;
        }
        QCOMPARE(m_env.prompter().errors(), QStringList{message});
        QCOMPARE(m_env.prompter().prompts().size(), 1); // the report command did not run
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    });
}

void TestRelTesteProd::parameters_data()
{
    QTest::addColumn<QStringList>("marcas"); // empty: "Todas"
    QTest::addColumn<bool>("testes");        // "Lista" of tests, first two picked
    QTest::addColumn<QString>("prodFim");
    QTest::addColumn<Params>("expected");

    const QString z10 = QStringLiteral("ZZZZZZZZZZ");
    QTest::newRow("all brands, all tests")
        << QStringList() << false << "1.02.001"
        << QMap<QString, QString>{{"P_CDTODAS", "T"},          {"P_CDMARCA", ""},
                                  {"P_CDPRODINI", "1.01.001"}, {"P_CDPRODFIN", "1.02.001" + z10},
                                  {"P_DATAINI", "2025-03-01"}, {"P_DATAFIN", "2025-03-31"},
                                  {"P_TNRTESTEPROD", "T"},     {"P_NRTESTEPROD", " "}};
    QTest::newRow("brand and test lists")
        << QStringList{"00001", "00003"} << true << "2"
        << QMap<QString, QString>{
               {"P_CDTODAS", ""},           {"P_CDMARCA", "00001,00003"},
               {"P_CDPRODINI", "1.01.001"}, {"P_CDPRODFIN", "2" + z10},
               {"P_DATAINI", "2025-03-01"}, {"P_DATAFIN", "2025-03-31"},
               {"P_TNRTESTEPROD", " "},     {"P_NRTESTEPROD", "0000000001,0000000002"}};
}

void TestRelTesteProd::parameters()
{
    QFETCH(QStringList, marcas);
    QFETCH(bool, testes);
    QFETCH(QString, prodFim);
    QFETCH(Params, expected);
    runReport([&](TfrmRelTesteProd &s) {
        if (!marcas.isEmpty()) {
            s.rbtLista->click();
            queuePicker(marcas);
            s.sbtMarca->click();
            QCOMPARE(m_pickerTitle, QStringLiteral("Marca"));
        }
        if (testes) {
            s.rbtLTeste->click();
            queuePicker({QStringLiteral("0000000001"), QStringLiteral("0000000002")});
            s.sbtTeste->click();
            QCOMPARE(m_pickerTitle, QStringLiteral("Teste de Produto"));
            QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTeste")).size(), 1);
        }
        fill(s, QStringLiteral("01/03/2025"), QStringLiteral("31/03/2025"),
             QStringLiteral("1.01.001"), prodFim);
        QCOMPARE(m_env.prompter().errors(), QStringList());
        QCOMPARE(params(s), expected);
    });
}

void TestRelTesteProd::editReportIsNotStoppedByRequiredChecks()
{
    QStringList shown;
    runReport([&](TfrmRelTesteProd &s) {
        s.rbtLista->click(); // nothing picked: print would stop with MARCA_ni
        m_env.prompter().queueModal([&](QDialog *dialog) {
            if (auto *designer = qobject_cast<host::ReportDesignerDialog *>(dialog)) {
                for (int row = 0; row < designer->tblParametros->rowCount(); ++row)
                    shown << designer->tblParametros->item(row, 0)->text() + u'=' +
                                 designer->tblParametros->item(row, 1)->text();
            }
            dialog->reject();
            return int(QDialog::Rejected);
        });
        s.sbtReportEdit->click();
        QCOMPARE(m_env.prompter().errors(), QStringList());
        // Neither brand parameter is set: they keep the report's own values.
        QCOMPARE(params(s).value(QStringLiteral("P_CDTODAS")), QStringLiteral("T"));
        QCOMPARE(params(s).value(QStringLiteral("P_CDMARCA")), QString());
    });
    QVERIFY(shown.contains(QStringLiteral("P_CDPRODINI=\"\"")));
    QVERIFY(shown.contains(QStringLiteral("P_CDPRODFIN=\"ZZZZZZZZZZ\"")));
    QVERIFY(shown.contains(QStringLiteral("P_DATAINI=(nulo)")));
    QVERIFY(shown.contains(QStringLiteral("P_TNRTESTEPROD=\"T\"")));
}

void TestRelTesteProd::typingEmptiesTheNameBox()
{
    runReport([&](TfrmRelTesteProd &s) {
        s.medInicial->setFocus();
        QTest::keyClicks(s.medInicial, QStringLiteral("101001"));
        s.medFinal->setFocus(); // leaving checks the code and shows its name
        QCOMPARE(s.edtPInicial->text(), QStringLiteral("Arroz Branco Tipo 1 5 kg"));
        s.medInicial->setFocus();
        QTest::keyClick(s.medInicial, Qt::Key_Backspace);
        QVERIFY(s.edtPInicial->text().isEmpty());
    });
}

void TestRelTesteProd::brandListBackToAllIsEmpty()
{
    runReport([&](TfrmRelTesteProd &s) {
        s.rbtLista->click();
        QVERIFY(s.sbtMarca->isEnabled());
        queuePicker({QStringLiteral("00002")});
        s.sbtMarca->click();
        QCOMPARE(s.stMarca, QStringLiteral("00002"));
        s.rbtTodas->click();
        QVERIFY(!s.sbtMarca->isEnabled());
        s.rbtLista->click();
        QCOMPARE(s.stMarca, QStringLiteral(" "));
        m_env.prompter().clear();
        s.sbtPrint->click();
        QCOMPARE(m_env.prompter().errors(),
                 QStringList{QStringLiteral("Marca deve ser informada.")});
    });
}

void TestRelTesteProd::pickersOpenWithF9()
{
    runReport([&](TfrmRelTesteProd &s) {
        s.rbtLista->click();
        s.rbtLista->setFocus();
        queuePicker({QStringLiteral("00004")});
        QTest::keyClick(s.rbtLista, Qt::Key_F9);
        QCOMPARE(s.stMarca, QStringLiteral("00004"));
        s.rbtLTeste->click();
        s.rbtLTeste->setFocus();
        queuePicker({QStringLiteral("0000000003")});
        QTest::keyClick(s.rbtLTeste, Qt::Key_F9);
        QCOMPARE(s.stTeste, QStringLiteral("0000000003"));
        QCOMPARE(m_env.proxy().calls(QStringLiteral("GetTeste")).size(), 1);
    });
}

void TestRelTesteProd::savedAsPdfFromTheDemoDatabase()
{
    const QString file = m_env.server().folder() + QStringLiteral("/relatorio.pdf");
    runReport([&](TfrmRelTesteProd &s) {
        s.rbtLista->click();
        queuePicker({QStringLiteral("00001")});
        s.sbtMarca->click();
        fill(s, QStringLiteral("01/01/2000"), QStringLiteral("31/12/2030"), QStringLiteral("1"),
             QStringLiteral("3"));
        m_env.prompter().queueModal([](QDialog *dialog) {
            dialog->accept(); // the title as the report gives it
            return int(QDialog::Accepted);
        });
        m_env.prompter().queueFileName(file);
        s.sbtSalvarComo->click();
        QVERIFY2(m_env.prompter().errors().isEmpty(),
                 qPrintable(m_env.prompter().errors().join(u'\n')));
    });
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) não instalado: só o cabeçalho foi conferido");
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY(text.contains(QStringLiteral("Relatório de Teste de Produto")));
    QVERIFY(text.contains(QStringLiteral("KRD00901 / KRD009")));
    QVERIFY(text.contains(QStringLiteral("Página 1 de 1")));
    QVERIFY(text.contains(QStringLiteral("Arroz Branco Tipo 1 5 kg")));
    QVERIFY(text.contains(QStringLiteral("Bom Grão")));
    // Only the picked brand is listed.
    QVERIFY(!text.contains(QStringLiteral("Sabor do Campo")));
}

QString TestRelTesteProd::poppler(const char *tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestRelTesteProd::photosPrintedWhenTicked_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

void TestRelTesteProd::photosPrintedWhenTicked()
{
    QFETCH(bool, ticked);
    const QString teste = QStringLiteral("0000000001");
    const QStringList legendas{QStringLiteral("Rótulo da embalagem"),
                               QStringLiteral("Prato pronto servido")};
    QSqlQuery conta(host::dtmDBGeral().database());
    QVERIFY(conta.exec(
        QStringLiteral("SELECT COUNT(*) FROM FOTOTESTEPROD WHERE NRTESTEPROD = '%1'").arg(teste)));
    QVERIFY(conta.next());
    if (conta.value(0).toInt() == 0) {
        wire::ChangePacket pacote{wire::fotoTesteFields(), {}};
        const QColor cores[] = {QColor(200, 40, 40), QColor(40, 160, 60)};
        for (int i = 0; i < 2; ++i)
            pacote.changes.append({wire::Change::Op::Insert,
                                   {},
                                   QCborArray{teste, 0, legendas[i], QStringLiteral("image/jpeg"),
                                              testimages::encoded("jpeg", 640, 480, cores[i])}});
        QVERIFY(host::guarded([&] {
            host::CheckResultServ(data::GravaFotoTeste(Cli_krd00900::netTesteProd(),
                                                       host::AviWorking, wire::toCbor(pacote)),
                                  true, host::ResultPlain);
        }));
    }
    const QString file = m_env.server().folder() + QStringLiteral("/fotos.pdf");
    QFile::remove(file);
    runReport([&](TfrmRelTesteProd &s) {
        QCOMPARE(s.chkFotos->text(), QStringLiteral("Imprimir as fotos"));
        QVERIFY(!s.chkFotos->isChecked());
        s.rbtLTeste->click();
        queuePicker({teste});
        s.sbtTeste->click();
        if (ticked) {
            s.chkFotos->setFocus();
            QTest::keyClick(s.chkFotos, Qt::Key_Space);
        }
        QCOMPARE(s.chkFotos->isChecked(), ticked);
        fill(s, QStringLiteral("01/01/2000"), QStringLiteral("31/12/2030"), QStringLiteral("1"),
             QStringLiteral("3"));
        m_env.prompter().clear();
        m_env.proxy().clear();
        m_env.prompter().queueModal([](QDialog *dialog) {
            dialog->accept();
            return int(QDialog::Accepted);
        });
        m_env.prompter().queueFileName(file);
        s.sbtSalvarComo->click();
        QVERIFY2(m_env.prompter().errors().isEmpty(),
                 qPrintable(m_env.prompter().errors().join(u'\n')));
    });
    // One call for the test's photos, and only when they are asked for.
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetFotosTeste")).size(), ticked ? 1 : 0);
    QCOMPARE(m_env.proxy().calls(QStringLiteral("GetFotoTeste")).size(), 0);
    QVERIFY(QFile::exists(file));
    const QString lista = poppler("pdfimages", {QStringLiteral("-list"), file});
    if (lista.isEmpty())
        QSKIP("pdfimages (poppler-utils) não instalado");
    int imagens = 0;
    for (const QString &linha : lista.split(u'\n')) {
        const QStringList colunas = linha.simplified().split(u' ');
        if (colunas.size() > 4 && colunas.at(2) == u"image") {
            ++imagens;
            // The thumbnail, at its size.
            QCOMPARE(colunas.at(3), QString::number(wire::LadoMiniatura));
        }
    }
    QCOMPARE(imagens, ticked ? 2 : 0);
    const QString text =
        poppler("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")});
    QVERIFY(text.contains(teste));
    for (const QString &legenda : legendas)
        QCOMPARE(text.contains(legenda), ticked);
}

void TestRelTesteProd::longListsOnEveryDatabase_data()
{
    QTest::addColumn<bool>("tests"); // a list of tests, or else of brands
    QTest::newRow("two thousand tests") << true;
    QTest::newRow("two thousand brands") << false;
}

void TestRelTesteProd::longListsOnEveryDatabase()
{
    QFETCH(bool, tests);
    // Far more codes than a text parameter of the query would hold; most of them unknown.
    QStringList codes;
    for (int i = 1; i <= 2000; ++i)
        codes.append(tests ? QString::number(i).rightJustified(10, u'0')
                           : QString::number(i).rightJustified(5, u'0'));
    host::ReportDocument document;
    runReport([&](TfrmRelTesteProd &s) {
        if (tests) {
            s.rbtLTeste->click();
            s.stTeste = codes.join(u',');
        } else {
            s.rbtLista->click();
            s.stMarca = codes.join(u',');
        }
        fill(s, QStringLiteral("01/01/2000"), QStringLiteral("31/12/2030"), QStringLiteral("1"),
             QStringLiteral("3"));
        host::guarded([&] {
            const host::ReportDefinition definition = s.loadDefinition(s.reportFile());
            document = s.prepareDocument(definition, s.queryParams(definition));
        });
    });
    QVERIFY2(m_env.prompter().errors().isEmpty(),
             qPrintable(m_env.prompter().errors().join(u'\n')));
    // Every test of the demo is among the codes: each one is listed once, "Aprovado" trimmed.
    QStringList numbers;
    QSet<QString> approved;
    for (const host::ReportDocument::Line &line : std::as_const(document.lines)) {
        if (line.groupHeading)
            continue;
        numbers.append(line.cells.at(0));
        approved.insert(line.cells.at(6));
    }
    QSqlQuery all(host::dtmDBGeral().database());
    QVERIFY(all.exec(QStringLiteral("SELECT COUNT(*) FROM TESTEPROD")) && all.next());
    QCOMPARE(numbers.size(), all.value(0).toInt());
    QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size());
    QVERIFY(approved.contains(QStringLiteral("Sim")));
    for (const QString &value : std::as_const(approved))
        QVERIFY2(value == value.trimmed(), qPrintable(value));
}

void TestRelTesteProd::layoutFitsTheDisplays()
{
    QString fault;
    int sideways = -1;
    bool oneRow = false;
    runReport([&](TfrmRelTesteProd &d) {
        fault = testsupport::dialogLayoutFault(d);
        auto *scroll = d.findChild<QScrollArea *>();
        sideways = scroll ? scroll->horizontalScrollBar()->maximum() +
                                scroll->verticalScrollBar()->maximum()
                          : -1;
        oneRow = d.depDInicial->y() == d.depDFinal->y();
    });
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // The whole group in view, unscrolled, on any display; the dates in one row where there is
    // room.
    QCOMPARE(sideways, 0);
    QCOMPARE(oneRow, QGuiApplication::primaryScreen()->availableSize().width() >= 800);
}

void TestRelTesteProd::enterPreviewsEscapeCloses()
{
    QStringList modals;
    bool closedByEscape = false;
    runReport([&](TfrmRelTesteProd &s) {
        fill(s, QStringLiteral("01/01/2000"), QStringLiteral("31/12/2030"), QStringLiteral("1"),
             QStringLiteral("3"));
        s.depDFinal->setFocus();
        m_env.prompter().clear();
        QTest::keyClick(s.depDFinal, Qt::Key_Enter); // the preview, left unanswered
        modals = m_env.prompter().texts(Kind::Modal);
        QTest::keyClick(s.depDFinal, Qt::Key_Escape);
        closedByEscape = !s.isVisible();
    });
    QCOMPARE(m_env.prompter().errors(), QStringList());
    QCOMPARE(modals.size(), 1);
    QVERIFY2(modals.first().startsWith(QStringLiteral("Visualizar")), qPrintable(modals.first()));
    QVERIFY(closedByEscape);
}

KRD_SCREEN_TEST_MAIN(TestRelTesteProd)
#include "tst_reltesteprod.moc"
