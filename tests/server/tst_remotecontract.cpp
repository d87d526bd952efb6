/*
 * Compares the methods registered in the server's standard module registry with the table
 * wire::remote::All, in both directions. One test walks the table and looks up each entry in the
 * registry, comparing arguments by position; the other takes each module's served names and
 * compares them with the table's. The last test builds a module of its own to show that add
 * refuses a method belonging to a different module.
 */
#include "server/appserver/moduleregistry.h"
#include "wire/remotemethods.h"

#include <QSet>
#include <QTest>

// Test data columns hold their values through Qt's meta types, so the pointer type is declared
// here, outside any namespace as the macro requires.
Q_DECLARE_METATYPE(const wire::RemoteMethod *)

namespace {

// Turns an argument into one line of text, so that a single QCOMPARE covers its properties and a
// failure prints both sides in full.
QString describe(const wire::RemoteArg &arg)
{
    // A field list enters by its length alone; -1 stands for an argument without a field list,
    // which keeps it apart from an empty list with 0.
    return QStringLiteral("%1 kind %2 width %3 fields %4 required %5 optional %6")
        .arg(QString::fromUtf8(arg.name))
        .arg(int(arg.kind))
        .arg(arg.maxLength)
        .arg(arg.fields ? arg.fields().size() : -1)
        .arg(arg.required)
        .arg(arg.optional);
}

// A set drops repeated names, which is why modulesServeNothingElse counts the table's entries
// separately.
QSet<QString> tableNames(wire::RemoteModuleId module)
{
    QSet<QString> names;
    for (const wire::RemoteMethod *method : wire::remote::All)
        if (method->module == module)
            names.insert(method->methodName());
    return names;
}

} // namespace

// The server offers exactly the methods of the table, each with the table's arguments, so that
// the typed client (whose calls are compiled against the same table) and the server agree.
class TestRemoteContract : public QObject
{
    Q_OBJECT

private slots:
    void everyMethodIsServedAsWritten_data();
    void everyMethodIsServedAsWritten();
    void modulesServeNothingElse_data();
    void modulesServeNothingElse();
    void registrationRefusesAnotherModulesMethod();
};

void TestRemoteContract::everyMethodIsServedAsWritten_data()
{
    QTest::addColumn<const wire::RemoteMethod *>("method");
    // Each row bears the method's name, so a failure says which method is out of step.
    for (const wire::RemoteMethod *method : wire::remote::All)
        QTest::newRow(method->name) << method;
}

void TestRemoteContract::everyMethodIsServedAsWritten()
{
    QFETCH(const wire::RemoteMethod *, method);
    const server::RemoteModule *module =
        server::ModuleRegistry::standard().find(wire::moduleName(method->module));
    QVERIFY(module);
    const server::RemoteModule::Method *served = module->find(method->methodName());
    QVERIFY2(served, "the server has no handler for the method");
    // The lengths must agree before the loop below, which indexes both lists with the served one's
    // size.
    QCOMPARE(qsizetype(served->args.size()), qsizetype(method->args.size()));
    for (qsizetype i = 0; i < served->args.size(); ++i)
        QCOMPARE(describe(served->args[i]), describe(method->args[i]));
    // Optional arguments close the list: a call may leave out only its tail.
    for (std::size_t i = method->requiredCount(); i < method->args.size(); ++i)
        QVERIFY(method->args[i].optional);
}

void TestRemoteContract::modulesServeNothingElse_data()
{
    // The modules are listed by hand: a further module is checked here only once it has a row.
    QTest::addColumn<wire::RemoteModuleId>("module");
    QTest::newRow("testeprod") << wire::RemoteModuleId::TesteProd;
    QTest::newRow("qualidfornec") << wire::RemoteModuleId::QualidFornec;
}

void TestRemoteContract::modulesServeNothingElse()
{
    QFETCH(wire::RemoteModuleId, module);
    const server::RemoteModule *served =
        server::ModuleRegistry::standard().find(wire::moduleName(module));
    QVERIFY(served);
    const QStringList names = served->methodNames();
    QCOMPARE(QSet<QString>(names.begin(), names.end()), tableNames(module));
    // No name twice in the table: the module's count is the count of its distinct names.
    qsizetype entries = 0;
    // The comparison adds 1 for each entry of the module. A name entered twice would give 2
    // entries but 1 distinct name.
    for (const wire::RemoteMethod *method : wire::remote::All)
        entries += method->module == module;
    QCOMPARE(entries, tableNames(module).size());
}

void TestRemoteContract::registrationRefusesAnotherModulesMethod()
{
    server::RemoteModule module(wire::RemoteModuleId::QualidFornec);
    // The handler is only there to satisfy the signature; add must throw before it stores
    // anything, as the lookup below confirms.
    QVERIFY_THROWS_EXCEPTION(
        std::logic_error,
        module.add(wire::remote::GetTesteProd,
                   [](server::CallContext &, const server::Arguments &) { return QByteArray(); }));
    QVERIFY(!module.find(QStringLiteral("GetTesteProd")));
}

QTEST_GUILESS_MAIN(TestRemoteContract)
#include "tst_remotecontract.moc"
