// The report base and its engine: definitions read and refused, parameters asked of the screen
// and bound, real PDF files (checked with poppler's pdfinfo/pdftotext when installed), the missing
// definition message and the designer.

#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/dbgeral.h"
#include "host/report/reportdefinition.h"
#include "host/report/reportdesigner.h"
#include "host/report/reportdesignerdialog.h"
#include "host/report/reportfolder.h"
#include "host/report/reportrenderer.h"
#include "host/screens/tfrmdadosgerrel.h"
#include "wire/databaseurl.h"

#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace host;
using Kind = ScriptedPrompter::Kind;

namespace {

// A definition over the fixture table ITEM: one column per field, grouped by GRUPO, rows from
// :P_MIN to :P_MAX of NR, dates from :P_DATA on.
QByteArray definition(const QString &title)
{
    // P_MIN and P_MAX arrive as strings, so the query casts them to INTEGER. A NULL P_DATA
    // switches the date bound off. DT holds ISO text, whose alphabetical order is also date order,
    // so >= works on it. Sorting by GRUPO first keeps the rows of a group together under one
    // heading.
    const QString sql = u"SELECT NR, GRUPO, NOME, DT, VALOR FROM ITEM WHERE NR >= CAST(:P_MIN AS "
                        "INTEGER) AND NR <= CAST(:P_MAX AS INTEGER) AND (:P_DATA IS NULL OR DT "
                        ">= :P_DATA) ORDER BY GRUPO, NR"_qs;
    // P_DATA has no entry in "params", which is how the tests get a parameter without a default.
    // Tests needing another query replace the whole "sql" object and keep the columns and the
    // group.
    QJsonObject root{
        {u"title"_qs, title},
        {u"sql"_qs, QJsonObject{{u"sqlite"_qs, sql}}},
        {u"params"_qs, QJsonObject{{u"P_MIN"_qs, u"1"_qs}, {u"P_MAX"_qs, u"999999"_qs}}},
        {u"group"_qs, QJsonObject{{u"field"_qs, u"GRUPO"_qs}, {u"label"_qs, u"Grupo"_qs}}},
        {u"columns"_qs,
         QJsonArray{
             QJsonObject{{u"field"_qs, u"NR"_qs}, {u"title"_qs, u"Número"_qs}, {u"width"_qs, 8}},
             QJsonObject{{u"field"_qs, u"NOME"_qs}, {u"title"_qs, u"Nome"_qs}, {u"width"_qs, 30}},
             QJsonObject{
                 {u"field"_qs, u"DT"_qs}, {u"title"_qs, u"Data"_qs}, {u"format"_qs, u"date"_qs}},
             QJsonObject{{u"field"_qs, u"VALOR"_qs},
                         {u"title"_qs, u"Valor"_qs},
                         {u"format"_qs, u"number"_qs},
                         {u"align"_qs, u"right"_qs}},
         }},
    };
    return QJsonDocument(root).toJson();
}

// A report screen whose user input is replaced by a map: when the engine asks for parameters, the
// hook records the names and fills in the entries of values.
class TestReport : public TfrmDadosGerRel
{
public:
    // The layout combo box is already filled when construction ends, so a test must write or
    // remove its definition files before it creates a TestReport.
    TestReport()
    {
        setScreenCode(u"KRD99901"_qs);
        setReportCode(u"TST001"_qs);
        // The hook reads values when the engine calls it, not when it is installed, so tests may
        // fill the map after construction and before the click or queryParams().
        rpddPadrao->BeforeGetQueryParams = [this](ReportParams &params, bool &) {
            asked = params.names();
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                // A key that the loaded definition has no parameter for is passed over, and a
                // parameter missing from the map keeps the value it came with.
                if (params.contains(it.key()))
                    params.ParamByName(it.key()).value = it.value();
            }
        };
        initialize();
    }

    // Keyed by parameter name without the colon, for example P_MIN.
    QMap<QString, QVariant> values;
    // Names offered at the latest request. It stays empty while the hook has not run, which
    // missingDefinition() uses to show that no parameters were asked for.
    QStringList asked;
};

// Returns an empty string when the program is not on the PATH; callers then skip or leave out the
// checks that need it.
QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Blocks for up to 30 seconds and returns the standard output as text. The exit code is not looked
// at: a program that does not start gives an empty string, which the callers' text checks then
// refuse.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Qt Test runs initTestCase() once, then init() before each test and each data row. The database
// is therefore filled once and shared by tests that just read it, while the report folder and the
// prompter start afresh every time.
class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void definitionsRefused_data();
    void definitionsRefused();
    void layoutsListed();
    void parametersAskedAndBound();
    void savedAsPdf_data();
    void savedAsPdf();
    void cancelledSaveWritesNothing();
    void missingDefinition();
    void unsafeReportCodeFindsNothing();
    void designerShowsParametersAndSaves();
    void printGoesToThePrinter();
    void pagination_data();
    void pagination();
    void textCellsTrimmed();
    void listParameterOfAnyLength();
    void databaseErrorIsSaidClearly();
    void longTitleStaysInItsBox();

private:
    void writeDefinition(const QString &name, const QByteArray &text);
    // Saves the report as a PDF through the prompts; the file name.
    QString saveAs(TestReport &report, const QString &title = {});

    // Holds the report folder, the database file and the PDFs written by the tests; it is deleted
    // together with this object.
    QTemporaryDir m_dir;
    // The host is given a plain pointer to this member, so cleanupTestCase() takes it back before
    // the object goes away.
    ScriptedPrompter m_prompter;
};

void TestReportEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The folder's own name matters: unsafeReportCodeFindsNothing() builds the path "../reports/x"
    // from it.
    hostConfig().reportFolder = m_dir.filePath(u"reports"_qs);
    QVERIFY(QDir().mkpath(hostConfig().reportFolder));
    // The shared connection opens existing databases only: make the file first.
    const QString dbFile = m_dir.filePath(u"rel.db"_qs);
    {
        // The inner block destroys the connection handle and its query before removeDatabase()
        // runs; Qt warns that the connection is still in use if either is alive at that point.
        QSqlDatabase maker = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"maker"_qs);
        maker.setDatabaseName(dbFile);
        QVERIFY(maker.open());
        QSqlQuery create(maker);
        QVERIFY(create.exec(u"CREATE TABLE ITEM (NR INTEGER, GRUPO VARCHAR(10), NOME "
                            "VARCHAR(40), DT VARCHAR(10), VALOR REAL)"_qs));
        maker.close();
    }
    QSqlDatabase::removeDatabase(u"maker"_qs);
    dtmDBGeral().open(wire::DatabaseUrl::parse(u"sqlite:"_qs + dbFile));
    QSqlQuery query(dtmDBGeral().database());
    QVERIFY(query.prepare(u"INSERT INTO ITEM VALUES (?, ?, ?, ?, ?)"_qs));
    // Integer division makes the groups: 1 to 99 are G0, 100 to 199 G1, 200 to 299 G2, and 300
    // stands alone in G3. Row 7 gets the date 2025-01-08 and the value 10.5. The expected counts
    // in later tests rest on these numbers.
    for (int nr = 1; nr <= 300; ++nr) {
        query.addBindValue(nr);
        query.addBindValue(u"G%1"_qs.arg(nr / 100));
        query.addBindValue(u"Item número %1"_qs.arg(nr));
        query.addBindValue(QDate(2025, 1, 1).addDays(nr).toString(Qt::ISODate));
        query.addBindValue(nr * 1.5);
        QVERIFY(query.exec());
    }
    setPrompter(&m_prompter);
}

void TestReportEngine::cleanupTestCase()
{
    setPrompter(nullptr);
    dtmDBGeral().close();
}

// Drops the answers and messages of the previous test, and any definitions it left. A leftover
// TST001_resumo.json, for instance, would show up as one more layout in the next report.
void TestReportEngine::init()
{
    m_prompter.clear();
    QDir reports(hostConfig().reportFolder);
    for (const QString &name : reports.entryList(QDir::Files))
        reports.remove(name);
    writeDefinition(u"TST001.json"_qs, definition(u"Relatório de itens"_qs));
}

// Truncate lets a test replace the TST001.json that init() has just written.
void TestReportEngine::writeDefinition(const QString &name, const QByteArray &text)
{
    QFile file(QDir(hostConfig().reportFolder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The answers are queued before the click because the dialogs run inside it. The title dialog
// comes first and the file name second, in the order the screen asks for them.
QString TestReportEngine::saveAs(TestReport &report, const QString &title)
{
    m_prompter.queueModal([title](QDialog *dialog) {
        auto *ask = qobject_cast<QInputDialog *>(dialog);
        if (!ask)
            return int(QDialog::Rejected);
        // With no title given, the text proposed by the dialog is accepted as it stands.
        if (!title.isEmpty())
            ask->setTextValue(title);
        ask->accept();
        return ask->result();
    });
    // The name is given without an extension, and the screen adds ".pdf", hence the longer name
    // returned. The time in milliseconds keeps the files of separate data rows apart.
    const QString fileName =
        m_dir.filePath(u"saida-%1"_qs.arg(QDateTime::currentMSecsSinceEpoch()));
    m_prompter.queueFileName(fileName);
    report.sbtSalvarComo->click();
    return fileName + u".pdf"_qs;
}

void TestReportEngine::definitionsRefused_data()
{
    // message is a fragment to be found in the error, not the whole text.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("not json") << QByteArray("{ title: ") << u"Definição de relatório inválida"_qs;
    QTest::newRow("array") << QByteArray("[]") << u"deve ser um objeto JSON"_qs;
    QTest::newRow("no sql") << QByteArray(R"({"columns":[{"field":"A"}]})")
                            << u"não tem consulta"_qs;
    QTest::newRow("no columns") << QByteArray(R"({"sql":{"default":"SELECT 1"}})")
                                << u"não tem colunas"_qs;
    // The SQL "S" is no valid query, yet the expected error is about the column: parsing checks
    // the definition without running its SQL.
    QTest::newRow("bad width")
        << QByteArray(R"({"sql":{"default":"S"},"columns":[{"field":"A","width":0}]})")
        << u"Largura inválida na coluna 'A'"_qs;
    QTest::newRow("bad format")
        << QByteArray(R"({"sql":{"default":"S"},"columns":[{"field":"A","format":"x"}]})")
        << u"Formato inválido"_qs;
    QTest::newRow("bad orientation")
        << QByteArray(R"({"orientation":"up","sql":{"default":"S"},"columns":[{"field":"A"}]})")
        << u"Orientação"_qs;
}

// Checks the refusal twice: straight from the parser, then through the screen, where the click
// must lead to exactly one error carrying the same fragment.
void TestReportEngine::definitionsRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    ReportDefinition definition;
    QString error;
    QVERIFY(!definition.parse(text, &error));
    QVERIFY2(error.contains(message), qPrintable(error));

    // The same text in the report folder refuses every command with that message.
    writeDefinition(u"TST001.json"_qs, text);
    TestReport report;
    report.sbtPrint->click();
    QCOMPARE(m_prompter.errors().size(), 1);
    QVERIFY(m_prompter.errors().first().contains(message));
}

void TestReportEngine::layoutsListed()
{
    // The suffix "_resumo" makes a second layout of the same report. TST0011 merely begins with
    // the same letters and must not be listed. The entries show the titles of the definitions, not
    // their file names.
    writeDefinition(u"TST001_resumo.json"_qs, definition(u"Resumo de itens"_qs));
    writeDefinition(u"TST0011.json"_qs, definition(u"Outro relatório"_qs));
    TestReport report;
    QCOMPARE(report.cbbReportNames->count(), 2);
    QCOMPARE(report.cbbReportNames->itemText(0), u"Relatório de itens"_qs);
    QCOMPARE(report.cbbReportNames->itemText(1), u"Resumo de itens"_qs);
    QCOMPARE(report.lblRelatorio->text(), u"TST001"_qs);
    // isHidden() is used because the screen is never shown here: isVisible() would be false for
    // every button and prove nothing.
    QVERIFY(report.sbtConfirma->isHidden());
}

void TestReportEngine::parametersAskedAndBound()
{
    TestReport report;
    const ReportDefinition definition = report.loadDefinition(report.reportFile());
    // Two lower bounds compete: P_MIN lets rows in from 5, but the date 2025-01-08 belongs to row
    // 7, so the first row is 7.
    report.values = {{u"P_MIN"_qs, u"5"_qs}, {u"P_DATA"_qs, QDate(2025, 1, 8)}};
    ReportParams params = report.queryParams(definition);
    // P_DATA stands twice in the SQL but is asked for once.
    QCOMPARE(report.asked, (QStringList{u"P_MIN"_qs, u"P_MAX"_qs, u"P_DATA"_qs}));
    // The definition's default stays where the screen sets nothing; no default binds NULL.
    QCOMPARE(params.find(u"P_MAX"_qs)->value.toString(), u"999999"_qs);
    const ReportDocument document = report.prepareDocument(definition, params);
    // 7..99 in G0 (the date bound cuts 5 and 6), then G1, G2, G3.
    QCOMPARE(document.lines.first().heading, u"Grupo: G0"_qs);
    // Shows the column formats at work: the ISO date becomes day/month/year, and 7 * 1.5 is
    // written with a decimal comma and two places.
    QCOMPARE(document.lines.at(1).cells,
             (QStringList{u"7"_qs, u"Item número 7"_qs, u"08/01/2025"_qs, u"10,50"_qs}));
    // Headings are lines too: rows 7 to 300 make 294, and the four groups bring the total to 298.
    QCOMPARE(document.lines.size(), (300 - 6) + 4);

    // P_MIN is still 5 in this copy of the parameters, so rows 5 to 300 remain: 296 rows and 4
    // headings.
    params.setAsDateTime(u"P_DATA"_qs, 0); // the empty date: no bound
    QCOMPARE(report.prepareDocument(definition, params).lines.size(), (300 - 4) + 4);
}

void TestReportEngine::savedAsPdf_data()
{
    // max goes into P_MAX. A page count of -1 means that the exact number is left open and that
    // the row checks at the end of savedAsPdf() apply.
    QTest::addColumn<QString>("max");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("one row") << u"1"_qs << 1 << u"Item número 1"_qs;
    QTest::newRow("no rows") << u"0"_qs << 1 << u"Nenhum registro encontrado."_qs;
    QTest::newRow("every row") << u"300"_qs << -1 << u"Item número 300"_qs;
}

void TestReportEngine::savedAsPdf()
{
    QFETCH(QString, max);
    QFETCH(int, pages);
    QFETCH(QString, lastText);
    TestReport report;
    report.values = {{u"P_MAX"_qs, max}};
    // The title carries the limit, so the checks below can find it both in the PDF's properties
    // and on each page.
    const QString file = saveAs(report, u"Itens até %1"_qs.arg(max));
    QCOMPARE(m_prompter.errors(), QStringList());
    QCOMPARE(m_prompter.texts(Kind::Modal), QStringList{u"Título do relatório"_qs});

    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 1000);
    const QString pdfinfo = tool("pdfinfo");
    const QString pdftotext = tool("pdftotext");
    // The header and size checks above have already run, so skipping here still leaves something
    // tested.
    if (pdfinfo.isEmpty() || pdftotext.isEmpty())
        QSKIP("poppler-utils (pdfinfo, pdftotext) não instalado: só o cabeçalho foi conferido");
    const QString info = run(pdfinfo, {file});
    const QRegularExpressionMatch match = QRegularExpression(u"Pages:\\s+(\\d+)"_qs).match(info);
    QVERIFY2(match.hasMatch(), qPrintable(info));
    const int count = match.captured(1).toInt();
    if (pages > 0)
        QCOMPARE(count, pages);
    else
        QVERIFY(count > 2); // 300 rows and 4 headings do not fit on two pages
    QVERIFY(info.contains(u"Itens até "_qs + max));

    // The "-" sends the text to standard output. pdftotext ends each page with a form feed, so the
    // split gives one part per page, and skipping empty parts drops the remainder after the last
    // one.
    const QString text = run(pdftotext, {u"-layout"_qs, file, u"-"_qs});
    const QStringList pagesText = text.split(u'\f', Qt::SkipEmptyParts);
    QCOMPARE(pagesText.size(), count);
    for (int page = 0; page < count; ++page) {
        const QString &body = pagesText[page];
        QVERIFY(body.contains(u"Itens até "_qs + max));
        QVERIFY(body.contains(u"KRD99901 / TST001"_qs));
        QVERIFY(body.contains(u"Página %1 de %2"_qs.arg(page + 1).arg(count)));
        QVERIFY(body.contains(QDate::currentDate().toString(u"dd/MM/yyyy"_qs)));
    }
    QVERIFY(pagesText.last().contains(lastText));
    // No row is lost or repeated between pages.
    if (pages < 0) {
        // The numbers sit at the ends of the table and around group changes. The \b keeps "Item
        // número 1" from also matching 10 or 100.
        for (int nr : {1, 99, 100, 150, 299, 300})
            QCOMPARE(text.count(QRegularExpression(u"Item número %1\\b"_qs.arg(nr))), 1);
    }
}

void TestReportEngine::cancelledSaveWritesNothing()
{
    TestReport report;
    m_prompter.queueModal([](QDialog *dialog) {
        dialog->reject();
        return int(QDialog::Rejected);
    });
    report.sbtSalvarComo->click();
    // The title was refused: no file is asked for.
    QCOMPARE(m_prompter.texts(Kind::SaveFile), QStringList());

    m_prompter.clear();
    report.sbtSalvarComo->click(); // title dialog unanswered, then no file name
    QCOMPARE(m_prompter.errors(), QStringList());

    // A folder that cannot hold the file is reported.
    m_prompter.clear();
    // Accepting the dialog untouched keeps the proposed title, so the save gets as far as the file
    // name.
    m_prompter.queueModal([](QDialog *dialog) {
        dialog->accept();
        return int(QDialog::Accepted);
    });
    // The directory nao-existe is never created, so writing there must fail.
    m_prompter.queueFileName(m_dir.filePath(u"nao-existe/relatorio.pdf"_qs));
    report.sbtSalvarComo->click();
    QCOMPARE(m_prompter.errors().size(), 1);
    QVERIFY(m_prompter.errors().first().startsWith(u"Não foi possível gravar o arquivo"_qs));
}

void TestReportEngine::missingDefinition()
{
    // init() wrote this file, so it has to go before the report is constructed.
    QVERIFY(QFile::remove(QDir(hostConfig().reportFolder).filePath(u"TST001.json"_qs)));
    TestReport report;
    for (QToolButton *command :
         {report.sbtPrint, report.sbtPreview, report.sbtSalvarComo, report.sbtReportEdit})
        command->click();
    const QString expected =
        u"O arquivo contendo a definição do relatório de código 'TST001' "
        "não foi encontrado no diretório '%1'."_qs.arg(QDir::cleanPath(hostConfig().reportFolder));
    // Four clicks give four equal messages, so construction itself reports nothing, and neither a
    // dialog nor a parameter request comes before the check.
    QCOMPARE(m_prompter.errors(), QStringList(4, expected));
    QCOMPARE(m_prompter.texts(Kind::Modal), QStringList());
    QVERIFY(report.asked.isEmpty());
}

void TestReportEngine::unsafeReportCodeFindsNothing()
{
    // Pasted into a path, the code "../reports/x" would lead back to this very file, so an empty
    // result shows that the code is refused rather than the file absent. The TST001 lookup
    // confirms that ordinary codes are still found.
    writeDefinition(u"x.json"_qs, definition(u"Fora"_qs));
    QCOMPARE(ReportFolder::definitionFiles(u"../reports/x"_qs), QStringList());
    QCOMPARE(ReportFolder::definitionFiles(u"TST001"_qs).size(), 1);
}

void TestReportEngine::designerShowsParametersAndSaves()
{
    TestReport report;
    report.values = {{u"P_MIN"_qs, u"7"_qs}, {u"P_DATA"_qs, QDate(2025, 3, 1)}};
    const QString file = report.reportFile();
    QStringList shown;
    // Capturing by reference works because the click below runs this function before shown goes
    // out of scope.
    m_prompter.queueModal([&](QDialog *dialog) {
        auto *designer = qobject_cast<ReportDesignerDialog *>(dialog);
        if (!designer)
            return int(QDialog::Rejected);
        // The table has the name in column 0 and the value in column 1. Strings appear in quotes
        // and dates do not; P_MAX shows its default since the screen sets nothing for it.
        for (int row = 0; row < designer->tblParametros->rowCount(); ++row)
            shown << designer->tblParametros->item(row, 0)->text() + u'=' +
                         designer->tblParametros->item(row, 1)->text();
        // An invalid text is refused and stays; a valid one replaces the file.
        designer->memDefinicao->setPlainText(u"{ quebrado"_qs);
        designer->btnSalvar->click();
        // A refused save must leave the designer open. Had it closed, the rejection returned here
        // would leave the file without the new title and fail the checks below.
        if (!designer->isVisible())
            return int(QDialog::Rejected);
        designer->memDefinicao->setPlainText(QString::fromUtf8(definition(u"Novo título"_qs)));
        designer->btnSalvar->click();
        return designer->result();
    });
    report.sbtReportEdit->click();
    QCOMPARE(shown,
             (QStringList{u"P_MIN=\"7\""_qs, u"P_MAX=\"999999\""_qs, u"P_DATA=01/03/2025"_qs}));
    QCOMPARE(m_prompter.errors().size(), 1);
    QVERIFY(m_prompter.errors().first().startsWith(u"Definição de relatório inválida"_qs));
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("Novo título"));
    // The combo box picks up the new title after saving, although the file name has not changed.
    QCOMPARE(report.cbbReportNames->currentText(), u"Novo título"_qs);
}

void TestReportEngine::printGoesToThePrinter()
{
    TestReport report;
    report.values = {{u"P_MAX"_qs, u"3"_qs}};
    const QString file = m_dir.filePath(u"impresso.pdf"_qs);
    m_prompter.queueModal([&](QDialog *dialog) {
        auto *print = qobject_cast<QPrintDialog *>(dialog);
        if (!print)
            return int(QDialog::Rejected);
        // The printer of the dialog prints to a file here.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(file);
        return int(QDialog::Accepted);
    });
    report.sbtPrint->click();
    QCOMPARE(m_prompter.errors(), QStringList());
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    // No QSKIP here, since it would leave the function before the preview part is tested.
    if (const QString pdftotext = tool("pdftotext"); !pdftotext.isEmpty())
        QVERIFY(run(pdftotext, {file, u"-"_qs}).contains(u"Item número 3"_qs));

    // Preview paints through the same renderer; cancelled, nothing is printed.
    bool painted = false;
    // painted turns true when the dialog that opens is a print preview.
    m_prompter.queueModal([&](QDialog *dialog) {
        painted = qobject_cast<QPrintPreviewDialog *>(dialog) != nullptr;
        dialog->reject();
        return int(QDialog::Rejected);
    });
    report.sbtPreview->click();
    QVERIFY(painted);
    QCOMPARE(m_prompter.errors(), QStringList());
}

void TestReportEngine::pagination_data()
{
    // Lines: H a heading, r a row, P a row of pictures; pages written as their lines, "+" before a
    // repeated heading.
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("fits") << "Hrr" << 4 << QStringList{"Hrr"};
    // Three rows leave one free line on the page, but a heading there would have no row below it,
    // so it moves to the next page.
    QTest::newRow("heading never ends a page") << "rrrHrr" << 4 << QStringList{"rrr", "Hrr"};
    // The repeated heading uses up a line: the second page holds it and two rows, three of its
    // four lines.
    QTest::newRow("continued group repeats its heading")
        << "Hrrrrr" << 4 << QStringList{"Hrrr", "+rr"};
    QTest::newRow("continuation, then a new group")
        << "HrrrrHr" << 4 << QStringList{"Hrrr", "+rHr"};
    // The second page has one line left, which the new heading may not take. The third page opens
    // with its own heading, so nothing is repeated there.
    QTest::newRow("continuation, heading moved over")
        << "HrrrrrHr" << 4 << QStringList{"Hrrr", "+rr", "Hr"};
    // An empty document still gets one page, which the "no rows" PDF needs for its message.
    QTest::newRow("empty") << "" << 4 << QStringList{""};
    QTest::newRow("no groups") << "rrrrr" << 2 << QStringList{"rr", "rr", "r"};
    // With one line each for a heading and a text row, these results fit a picture row of 14
    // lines: 1 + 1 + 14 + 14 fills the 30, and the last row goes over.
    QTest::newRow("pictures take their lines") << "HrPPr" << 30 << QStringList{"HrPP", "+r"};
    QTest::newRow("pictures never split") << "rPrP" << 20 << QStringList{"rPr", "P"};
    // A picture row that exceeds the page gets a page to itself instead of being split or holding
    // up the rows after it.
    QTest::newRow("pictures taller than a page") << "rPr" << 10 << QStringList{"r", "P", "r"};
}

void TestReportEngine::pagination()
{
    QFETCH(QString, lines);
    QFETCH(int, perPage);
    QFETCH(QStringList, pages);
    QList<ReportDocument::Line> document;
    for (const QChar c : lines) {
        // Every line is given a heading text here; the flag in front is what marks it as a
        // heading.
        ReportDocument::Line line{c == u'H', u"Grupo %1"_qs.arg(document.size()), {}, {}};
        // The images are null, so the space reserved for pictures cannot depend on their content.
        if (c == u'P')
            line.pictures = {{QImage(), u"Foto"_qs}, {QImage(), u"Foto"_qs}};
        document.append(line);
    }
    QStringList got;
    for (const ReportRenderer::Page &page : ReportRenderer::paginate(document, perPage)) {
        QString text = page.continued.isEmpty() ? QString() : u"+"_qs;
        if (!page.continued.isEmpty())
            QVERIFY(page.continued.endsWith(u" (continuação)"_qs));
        // A page covers the lines from first up to, but not including, last.
        for (qsizetype i = page.first; i < page.last; ++i)
            text += document[i].groupHeading ? u'H' : document[i].pictures.isEmpty() ? u'r' : u'P';
        got.append(text);
    }
    QCOMPARE(got, pages);
}

void TestReportEngine::textCellsTrimmed()
{
    // Firebird pads CHAR columns and CASE results with blanks.
    QCOMPARE(ReportDocument::formatValue(u"Sim         "_qs, ReportColumn::Format::Text),
             u"Sim"_qs);
    // Blanks are cut at the end alone; leading ones stay, as they may be indentation.
    QCOMPARE(ReportDocument::formatValue(u"  Não  "_qs, ReportColumn::Format::Text), u"  Não"_qs);
}

void TestReportEngine::listParameterOfAnyLength()
{
    // The fixture creates no LISTACODIGO table, so the engine has to supply it from the "lists"
    // entry, which ties P_NUMEROS to the type N filtered here. The codes are text, hence the cast
    // of NR.
    const QString sql = u"SELECT NR, GRUPO, NOME, DT, VALOR FROM ITEM WHERE CAST(NR AS TEXT) IN "
                        "(SELECT L.CDLISTA FROM LISTACODIGO L WHERE L.TPLISTA = 'N') ORDER BY "
                        "GRUPO, NR"_qs;
    QJsonObject root = QJsonDocument::fromJson(definition(u"Lista"_qs)).object();
    root[u"sql"_qs] = QJsonObject{{u"sqlite"_qs, sql}};
    root[u"lists"_qs] = QJsonObject{{u"P_NUMEROS"_qs, u"N"_qs}};
    writeDefinition(u"TST001.json"_qs, QJsonDocument(root).toJson());
    TestReport report;
    // Five thousand codes, most of them unknown, one repeated.
    QStringList codes;
    // Even numbers stay as they are and odd ones move above 100000, where ITEM has no rows. The
    // repeated 10 must not double its row.
    for (int i = 0; i < 5000; ++i)
        codes.append(QString::number(i % 2 ? 100000 + i : i));
    codes.append(u"10"_qs);
    report.values = {{u"P_NUMEROS"_qs, codes.join(u',')}};
    const ReportDefinition loaded = report.loadDefinition(report.reportFile());
    const ReportParams params = report.queryParams(loaded);
    QVERIFY(report.asked.contains(u"P_NUMEROS"_qs)); // asked of the screen, though not in the SQL
    const ReportDocument document = report.prepareDocument(loaded, params);
    // The even numbers 2..300 that exist, under the headings G0 to G3.
    QCOMPARE(document.lines.size(), 150 + 4);
}

void TestReportEngine::databaseErrorIsSaidClearly()
{
    QJsonObject root = QJsonDocument::fromJson(definition(u"Relatório quebrado"_qs)).object();
    // The columns are kept, so the definition itself is accepted and the failure comes from the
    // database when the query runs.
    root[u"sql"_qs] = QJsonObject{{u"sqlite"_qs, u"SELECT NR FROM TABELA_AUSENTE"_qs}};
    writeDefinition(u"TST001.json"_qs, QJsonDocument(root).toJson());
    TestReport report;
    report.sbtPreview->click();
    QCOMPARE(m_prompter.errors().size(), 1);
    const QString error = m_prompter.errors().first();
    QVERIFY2(error.startsWith(u"Não foi possível gerar o relatório \"Relatório quebrado\""_qs),
             qPrintable(error));
    QVERIFY(error.contains(u"TABELA_AUSENTE"_qs));
    QVERIFY(m_prompter.texts(Kind::Modal).isEmpty()); // no preview of nothing
}

void TestReportEngine::longTitleStaysInItsBox()
{
    TestReport report;
    // The phrase has 45 characters, so the title comes to 270.
    const QString title = u"Relatório de itens com um título muito longo "_qs.repeated(6);
    const QString file = saveAs(report, title);
    QCOMPARE(m_prompter.errors(), QStringList());
    const QString pdftotext = tool("pdftotext");
    if (pdftotext.isEmpty())
        QSKIP("poppler-utils (pdftotext) não instalado");
    const QString first = run(pdftotext, {u"-layout"_qs, file, u"-"_qs}).split(u'\f').first();
    // The codes and the date stand whole beside the cut title.
    QVERIFY(first.contains(u"KRD99901 / TST001"_qs));
    QVERIFY(first.contains(QDate::currentDate().toString(u"dd/MM/yyyy"_qs)));
    // The ellipsis is the sign that the title was cut to fit.
    QVERIFY(first.contains(u"…"_qs));
}

// QTEST_MAIN supplies the application object the widgets need. The class with Q_OBJECT is declared
// in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
