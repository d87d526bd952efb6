/*
 * Drives ValidEx, Validacao_Produto and Dados_Produto against one SQLite file, built once per run
 * and opened through dtmDBGeral. A new prompter, query and data source surround each test row, so
 * neither recorded messages nor an open dataset pass from one row to the next. A reported refusal
 * shows up twice, as an Abort exception and as a text in the scripted prompter, and the tests
 * check both. An accepted code comes back through the caller's own string in its stored form.
 */
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/scriptedprompter.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/dbgeral.h"
#include "host/dataset/field.h"
#include "host/pickers/validex.h"
#include "wire/databaseurl.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace host;

// The code checks against a real (temporary) SQLite database made from the shared schema: a
// known code, an unknown one, codes typed in another form, barred products, product data.
class TestValidEx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void knownAndUnknownCodes_data();
    void knownAndUnknownCodes();
    void unknownCodeWithoutReport();
    void customMessageAndLastLevel();
    void opensClosedSourceAndPlainCodes();
    void validacaoProduto_data();
    void validacaoProduto();
    void dadosProduto();

private:
    // Holds krd.db and removes it when the test object is destroyed, which is after
    // cleanupTestCase has closed the database.
    QTemporaryDir dir;
    // These four are made in init and deleted in cleanup, so they are valid only while a test row
    // runs.
    ScriptedPrompter *prompts = nullptr;
    ScopedPrompter *scope = nullptr;
    TADOIBQuery *qryProduto = nullptr;
    DataSource *dtsProduto = nullptr;
};

void TestValidEx::initTestCase()
{
    QVERIFY(dir.isValid());
    const wire::DatabaseUrl url =
        wire::DatabaseUrl::parse(u"sqlite:"_qs + dir.filePath(u"krd.db"_qs));
    {
        // The handle and the query on it live in this inner block so that both are gone before
        // removeDatabase; Qt warns about a connection removed while still in use.
        QSqlDatabase setup =
            wire::openDatabase(url, u"setup"_qs, {}, wire::OpenMode::CreateMissing);
        // CTest names the source tree; run by hand, the tree this file is in.
        const QString sourceDir = qEnvironmentVariable(
            "KRD_SOURCE_DIR", QFileInfo(QStringLiteral(__FILE__)).absolutePath() + u"/../.."_qs);
        QFile schema(sourceDir + u"/db/sqlite/schema.sql"_qs);
        QVERIFY2(schema.open(QIODevice::ReadOnly), qPrintable(schema.fileName()));
        QString script;
        // Comment lines go first, because a semicolon inside one would cut a statement in two at
        // the split below. Only lines that start with the dashes are dropped; a comment after SQL
        // on the same line stays.
        for (const QString &line : QString::fromUtf8(schema.readAll()).split(u'\n')) {
            if (!line.trimmed().startsWith(u"--"))
                script += line + u'\n';
        }
        QSqlQuery query(setup);
        // Each exec gets a single statement. The blank text after the last semicolon is skipped,
        // since it would not run as SQL.
        for (const QString &statement : script.split(u';')) {
            if (!statement.trimmed().isEmpty())
                QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
        }
        // Codes 1 and 1.01 are groups with NULL in the last column; the two level 3 products have
        // a value there. The PRODBLOQ row bars 0000000004, which is code 1.01.002, at branch 001.
        const QStringList rows{
            "INSERT INTO PRODUTO VALUES ('0000000001', '1', '1', 'Cereais', NULL)",
            "INSERT INTO PRODUTO VALUES ('0000000002', '1.01', '2', 'Arroz', NULL)",
            "INSERT INTO PRODUTO VALUES ('0000000003', '1.01.001', '3', 'Arroz branco', 'E1')",
            "INSERT INTO PRODUTO VALUES ('0000000004', '1.01.002', '3', 'Arroz integral', 'E2')",
            "INSERT INTO PRODBLOQ VALUES ('001', '0000000004')",
        };
        for (const QString &statement : rows)
            QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(u"setup"_qs);
    dtmDBGeral().open(url);
    // The same picture as the edit mask given to CDARVPROD in init. The tests pass 0 to ValidEx to
    // use this slot and -1 where no picture applies.
    hostConfig().pictures[0] = QStringLiteral("9.99.999;1;_");
}

void TestValidEx::cleanupTestCase()
{
    dtmDBGeral().close();
}

void TestValidEx::init()
{
    prompts = new ScriptedPrompter;
    // Keeps a reference to the prompter, so the prompter has to outlive it.
    scope = new ScopedPrompter(*prompts);
    qryProduto = new TADOIBQuery;
    qryProduto->setObjectName(u"qryProduto"_qs);
    // The filter leaves just 1.01.001 and 1.01.002. The query is set up but not opened here;
    // ValidEx has to do that.
    qryProduto->setSql(u"SELECT CDARVPROD, CDPRODUTO, CDNVPRODUTO, NMPRODUTO FROM PRODUTO "
                       "WHERE CDPRODESTO IS NOT NULL ORDER BY CDARVPROD"_qs);
    qryProduto->addField({u"CDARVPROD"_qs, wire::FieldType::String, 20})
        .setEditMask(u"9.99.999;1;_"_qs);
    qryProduto->addField({u"NMPRODUTO"_qs, wire::FieldType::String, 50});
    qryProduto->addField({u"CDNVPRODUTO"_qs, wire::FieldType::String, 1});
    qryProduto->addField({u"CDPRODUTO"_qs, wire::FieldType::String, 10});
    dtsProduto = new DataSource(qryProduto);
}

void TestValidEx::cleanup()
{
    // Reverse order of creation: the source refers to the query and the scope to the prompter, so
    // each holder goes before what it holds.
    delete dtsProduto;
    delete qryProduto;
    delete scope;
    delete prompts;
}

void TestValidEx::knownAndUnknownCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("as stored") << "1.01.001"
                               << "1.01.001";
    // The digits fill 9.99.999 from the left: 1, then 01, then 002, giving 1.01.002.
    QTest::newRow("digits only") << "101002"
                                 << "1.01.002";
    QTest::newRow("blanks around") << " 1.01.001 "
                                   << "1.01.001";
    QTest::newRow("unknown") << "1.01.009"
                             << "";
    // 1.01 is in PRODUTO, but its CDPRODESTO is NULL and the query leaves it out.
    QTest::newRow("a group, not stocked") << "1.01"
                                          << "";
    // An empty code is refused like an unknown one, not let through as nothing entered.
    QTest::newRow("empty") << ""
                           << "";
}

void TestValidEx::knownAndUnknownCodes()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QString code = typed;
    bool refused = false;
    try {
        // With the last argument true, ValidEx must either return true or throw; a plain false
        // fails the test here.
        QVERIFY(ValidEx(dtsProduto, 0, code, ValidExOption::None, QString(), true));
    } catch (const Abort &) {
        refused = true;
    }
    QCOMPARE(refused, stored.isEmpty());
    if (refused) {
        QCOMPARE(prompts->errors(), QStringList{u"Código não cadastrado."_qs});
        // A refused code keeps exactly what was typed; only an accepted one is rewritten.
        QCOMPARE(code, typed);
    } else {
        QCOMPARE(code, stored);
        // The query must be left on the record found, so a caller can read its other fields
        // straight away.
        QCOMPARE(qryProduto->fieldByName(u"CDARVPROD").asString(), stored);
        QVERIFY(prompts->errors().isEmpty());
    }
}

void TestValidEx::unknownCodeWithoutReport()
{
    QString code = u"9.99.999"_qs;
    QVERIFY(!ValidEx(dtsProduto, 0, code, ValidExOption::None, QString(), false));
    // Looks at prompts of every kind, not just errors: a silent check may ask or tell nothing.
    QVERIFY(prompts->prompts().isEmpty());
}

void TestValidEx::customMessageAndLastLevel()
{
    QString code = u"7"_qs;
    QVERIFY_THROWS_EXCEPTION(Abort, ValidEx(dtsProduto, 0, code, ValidExOption::None,
                                            u"Produto não cadastrado."_qs, true));
    QCOMPARE(prompts->errors(), QStringList{u"Produto não cadastrado."_qs});

    // All products, groups included: a group passes unless the last level is required.
    qryProduto->close();
    // Without the CDPRODESTO filter the groups 1 and 1.01 are found too. The query was opened by
    // the call above, hence the close before its SQL changes.
    qryProduto->setSql(u"SELECT CDARVPROD, CDPRODUTO, CDNVPRODUTO, NMPRODUTO FROM PRODUTO "
                       "ORDER BY CDARVPROD"_qs);
    code = u"1.01"_qs;
    QVERIFY(ValidEx(dtsProduto, 0, code, ValidExOption::None, QString(), true));
    // Drops the earlier message, so the comparison below sees only the one about the last level.
    prompts->clear();
    QVERIFY_THROWS_EXCEPTION(
        Abort, ValidEx(dtsProduto, 0, code, ValidExOption::LastLevelOnly, QString(), true));
    QCOMPARE(prompts->errors(), QStringList{u"O código deve ser do último nível."_qs});
    code = u"1.01.001"_qs;
    QVERIFY(ValidEx(dtsProduto, 0, code, ValidExOption::LastLevelOnly, QString(), true));
}

void TestValidEx::opensClosedSourceAndPlainCodes()
{
    QVERIFY(!qryProduto->isActive());
    QString code = u"1.01.002"_qs;
    QVERIFY(ValidEx(dtsProduto, 0, code, ValidExOption::None, QString(), true));
    QVERIFY(qryProduto->isActive());
    // No picture: plain texts, the first field.
    TADOIBQuery brands;
    brands.setSql(u"SELECT CDPRODUTO, NMPRODUTO FROM PRODUTO"_qs);
    // Declared after the query it points to, so it is destroyed first.
    DataSource source(&brands);
    // The leading blank is trimmed even without a picture, while the zeros stay: the code is
    // compared as text, not as a number.
    code = u" 0000000003"_qs;
    QVERIFY(ValidEx(&source, -1, code, ValidExOption::None, QString(), true));
    QCOMPARE(code, u"0000000003"_qs);
    QCOMPARE(brands.fieldByName(u"NMPRODUTO").asString(), u"Arroz branco"_qs);
}

void TestValidEx::validacaoProduto_data()
{
    QTest::addColumn<QString>("branch");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("enforced");
    QTest::addColumn<bool>("barred");
    // The one row where all conditions meet: the product is listed for that branch and the
    // parameter is "S". Each later row changes a single value and must pass.
    QTest::newRow("barred at the branch") << "001"
                                          << "1.01.002"
                                          << "S" << true;
    QTest::newRow("not enforced") << "001"
                                  << "1.01.002"
                                  << "N" << false;
    QTest::newRow("no parameter") << "001"
                                  << "1.01.002"
                                  << "" << false;
    QTest::newRow("other branch") << "002"
                                  << "1.01.002"
                                  << "S" << false;
    QTest::newRow("not barred") << "001"
                                << "1.01.001"
                                << "S" << false;
}

void TestValidEx::validacaoProduto()
{
    QFETCH(QString, branch);
    QFETCH(QString, code);
    QFETCH(QString, enforced);
    QFETCH(bool, barred);
    bool refused = false;
    try {
        Validacao_Produto(branch, code, enforced);
    } catch (const Abort &) {
        refused = true;
    }
    QCOMPARE(refused, barred);
    if (barred)
        QCOMPARE(prompts->errors(), QStringList{u"Produto bloqueado para a filial 001."_qs});
}

void TestValidEx::dadosProduto()
{
    // The list holds name, level and CDPRODUTO, in that order.
    QCOMPARE(Dados_Produto(u"1.01.001"_qs),
             (QStringList{u"Arroz branco"_qs, u"3"_qs, u"0000000003"_qs}));
    // An unknown code throws; it does not give back an empty list.
    QVERIFY_THROWS_EXCEPTION(Abort, Dados_Produto(u"5.55.555"_qs));
    QCOMPARE(prompts->errors(), QStringList{u"Produto não cadastrado."_qs});
}

QTEST_MAIN(TestValidEx)
#include "tst_validex.moc"
