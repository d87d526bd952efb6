/*
 * Loads a fixed demonstration set of products, brands, suppliers, tests and their history into an
 * empty database. load() creates the schema, lets state() judge what is there, and runs the Loader
 * inside one write transaction. The constant tables name products by their tree code; the Loader
 * gives each an internal code and keeps the mapping for the later sections. Calendar dates and
 * history times move by the days between the making of the set and the loading. Rows go out
 * through BulkInsert, one inserter per table, flushed before rows that depend on them.
 */
#include "server/storage/demodata.h"

#include "server/storage/bulkinsert.h"
#include "server/storage/demotests.h"
#include "server/storage/registrationnumber.h"
#include "server/storage/schema.h"
#include "server/storage/sqlexec.h"
#include "server/storage/sqlvalue.h"
#include "server/storage/testcolumns.h"
#include "server/storage/testcounter.h"
#include "server/storage/transaction.h"
#include "wire/databaseerror.h"

#include <QDateTime>
#include <QHash>
#include <vector>

namespace server {

namespace {

using Kind = wire::DatabaseUrl::Kind;

// The dots of the code carry the tree level, and the position in Products decides the internal
// code.
struct Product
{
    const char *code; // CDARVPROD, with the picture's literals
    const char *name;
    bool stocked;
};

// Groups and subgroups are never stocked; they are the tree's inner nodes.
const Product Products[] = {
    {"1", "Mercearia", false},
    {"1.01", "Grãos e Cereais", false},
    {"1.01.001", "Arroz Branco Tipo 1 5 kg", true},
    {"1.01.002", "Feijão Carioca Tipo 1 1 kg", true},
    {"1.01.003", "Lentilha 500 g", false},
    {"1.02", "Óleos e Condimentos", false},
    {"1.02.001", "Óleo de Soja 900 ml", true},
    {"1.02.002", "Azeite de Oliva Extra Virgem 500 ml", true},
    {"1.02.003", "Sal Refinado Iodado 1 kg", true},
    {"1.02.004", "Vinagre de Maçã 750 ml", false},
    {"2", "Laticínios", false},
    {"2.01", "Leites", false},
    {"2.01.001", "Leite UHT Integral 1 L", true},
    {"2.01.002", "Leite em Pó Integral 400 g", true},
    {"2.02", "Queijos e Derivados", false},
    {"2.02.001", "Queijo Muçarela Fatiado kg", true},
    {"2.02.002", "Requeijão Cremoso 200 g", true},
    {"2.02.003", "Queijo Parmesão Ralado 100 g", false},
    {"3", "Carnes e Aves", false},
    {"3.01", "Bovinos", false},
    {"3.01.001", "Carne Moída de Patinho kg", true},
    {"3.01.002", "Alcatra em Bifes kg", true},
    {"3.02", "Aves", false},
    {"3.02.001", "Filé de Peito de Frango Congelado kg", true},
    {"3.02.002", "Coxa e Sobrecoxa de Frango kg", false},
};

// The codes are text with leading zeros. Other tables here repeat them literally and no lookup
// checks them, unlike product codes, so a changed code must be changed there as well.
const char *const Brands[][2] = {
    {"00001", "Bom Grão"},        {"00002", "Sabor do Campo"}, {"00003", "Vale Verde"},
    {"00004", "Fazenda Feliz"},   {"00005", "Estrela do Sul"}, {"00006", "Leiteria Serrana"},
    {"00007", "Granja Aurora"},   {"00008", "Mesa Farta"},     {"00009", "Dona Clara"},
    {"00010", "Recanto Mineiro"},
};

const char *const DishTypes[][2] = {
    {"01", "Saladas"},    {"02", "Sopas"},  {"03", "Carnes"},     {"04", "Massas"},
    {"05", "Sobremesas"}, {"06", "Molhos"}, {"07", "Guarnições"}, {"08", "Lanches"},
};

struct Supplier
{
    QString type;
    QString number;
    QString name;
    // For example type O and number EX20250001 give OEX20250001.
    QString code() const { return type + number; } // CDFORNECED: type and number, unique
};

// The order matters: a DemoTest names its supplier by index into this list, so a new entry belongs
// at the end, or existing tests would move to another supplier.
std::vector<Supplier> suppliers()
{
    return {
        {QStringLiteral("F"), RegistrationNumber::cpf(QStringLiteral("123456789")),
         QStringLiteral("José Carlos Pereira")},
        {QStringLiteral("J"), RegistrationNumber::cnpj(QStringLiteral("112223330001")),
         QStringLiteral("Distribuidora Bom Grão Ltda.")},
        {QStringLiteral("J"), RegistrationNumber::cnpj(QStringLiteral("457231980001")),
         QStringLiteral("Laticínios Serra Azul S.A.")},
        {QStringLiteral("I"), RegistrationNumber::cei(QStringLiteral("51234567890")),
         QStringLiteral("Granja Aurora Produtor Rural")},
        {QStringLiteral("O"), QStringLiteral("EX20250001"),
         QStringLiteral("Importadora Atlântico Sul")},
    };
}

// Puts the body inside the outer RTF group, which the last brace closes. The body must be ASCII
// with RTF escapes, such as gr\'e3os for grãos: QLatin1String would turn each byte of a UTF-8
// letter into a character of its own.
QString rtf(const char *body)
{
    return QStringLiteral(
               R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 )") +
           QLatin1String(body) + u'}';
}

// The first test, copied by automatic registration onto these products with its brand.
const char *const CopiedOnto[] = {"1.01.002", "1.02.001", "1.02.002"};

struct Qualification
{
    const char *brand;
    const char *product;
    const char *approved;
    const char *validUntil; // null: no validity date
};

const Qualification Qualifications[] = {
    {"00001", "1.01.001", "S", "2026-03-10"}, {"00002", "1.01.002", "N", nullptr},
    {"00006", "2.01.002", "S", "2026-05-15"}, {"00007", "3.02.001", "S", nullptr},
    {"00003", "1.02.001", "S", "2025-12-31"},
};

// Product first, then brand, the reverse of Qualification. It holds the five pairs of
// Qualifications and two without a qualification row: 1.01.001 with 00003 and 2.02.001 with 00009.
const char *const RegisteredBrands[][2] = {
    {"1.01.001", "00001"}, {"1.01.001", "00003"}, {"1.01.002", "00002"}, {"2.01.002", "00006"},
    {"3.02.001", "00007"}, {"2.02.001", "00009"}, {"1.02.001", "00003"},
};

// Tree codes, which must occur in Products: product() gives an empty string for an unknown one.
const char *const BarredProducts[] = {"1.02.003", "3.01.002"};

// Counts from one: index 0 gives 0000000001, index 24 gives 0000000025. state() relies on index 0
// being the first product.
QString internalCode(int index)
{
    return QString::number(index + 1).rightJustified(10, u'0');
}

// A null pointer becomes a typed NULL, while "" stays an empty string; the tables use null for a
// value that is absent.
QVariant text(const char *value)
{
    return value ? QVariant(QString::fromUtf8(value)) : QVariant(QMetaType::fromType<QString>());
}

// Stored as bytes, one per character, so that sizes and searches in noteVersion() work on the RTF
// source itself. A null body gives a typed NULL.
QVariant blob(const char *rtfBody)
{
    return rtfBody ? QVariant(rtf(rtfBody).toLatin1())
                   : QVariant(QMetaType::fromType<QByteArray>());
}

// Writes the whole set once, on a connection that must outlive it. It opens no transaction of its
// own; load() holds one around run().
class Loader
{
public:
    // The shift is negative when today lies before the day the set was made. A shift of 10 turns
    // 2026-03-10 into 2026-03-20.
    Loader(QSqlDatabase &db, const QDate &today)
        : m_db(db), m_kind(wire::kindOf(db)), m_shift(DemoData::madeOn().daysTo(today))
    {}

    // The order is fixed: products() fills the map that qualification() and testsAndCopies() read,
    // referenceData() stores the brands and suppliers they refer to, and history() reads back an
    // observation that testsAndCopies() has stored.
    void run()
    {
        products();
        referenceData();
        qualification();
        testsAndCopies();
        history();
    }

private:
    // A few changes of the first test, as the server writes them down.
    void history()
    {
        // Each line holds time, method, operation, table, field, old value and new value. The
        // first records the insertion, so it has no old value and its new value is the test
        // number.
        const char *const lines[][7] = {
            {"2025-03-10T14:02:11.000Z", "GravaTesteProd", "I", "TESTEPROD", "NRTESTEPROD", nullptr,
             "0000000001"},
            {"2025-03-12T09:15:40.000Z", "GravaTesteProd", "A", "TESTEPROD", "IDMARCAPRTES", "N",
             "S"},
            {"2025-03-12T09:15:40.000Z", "GravaTesteProd", "A", "TESTEPROD", "VRRENDATUTES", "1.1",
             "1.15"},
        };
        BulkInsert insert(m_db, QStringLiteral("HISTTESTPROD"),
                          {QStringLiteral("DTHISTORICO"), QStringLiteral("NMUSUARIO"),
                           QStringLiteral("NMMETODO"), QStringLiteral("IDOPERACAO"),
                           QStringLiteral("NMTABELA"), QStringLiteral("NMCAMPO"),
                           QStringLiteral("NRTESTEPROD"), QStringLiteral("DSVALORANT"),
                           QStringLiteral("DSVALORNOV")});
        // User and test number are the same for all lines. The number is written literally, so it
        // holds only as long as the first test stored receives 0000000001.
        for (const auto &l : lines)
            insert.add({timestamp(l[0]), QStringLiteral("qualidade"), QLatin1String(l[1]),
                        QLatin1String(l[2]), QLatin1String(l[3]), QLatin1String(l[4]),
                        QStringLiteral("0000000001"), text(l[5]), text(l[6])});
        insert.flush();
        noteVersion();
    }

    // The observation of the first test as it was before its last change, and that change.
    void noteVersion()
    {
        // One time for both rows below, so that the history line and the stored version can be
        // matched.
        const QString when = timestamp("2025-04-01T16:30:05.000Z");
        // Read back from the table, so that the new version in the history is exactly what the
        // test holds.
        const QByteArray now =
            scalar(m_db, QStringLiteral("SELECT DSOBSTEST FROM OBSTESTPROD WHERE NRTESTEPROD = ?"),
                   {QStringLiteral("0000000001")})
                .toByteArray();
        // The earlier text is derived from the present one by swapping a phrase. The phrase must
        // match the stored RTF byte for byte, escape included; without a match both versions would
        // be equal. Here 45 bytes give way to 33, so one replacement makes the earlier version 12
        // bytes shorter.
        QByteArray before = now;
        before.replace("gr\\'e3os soltos e inteiros, sem odor estranho",
                       "gr\\'e3os soltos, alguns quebrados");
        // The general history gets just the sizes of the two versions, as text; the versions
        // themselves go to HISTNOTATESTE below.
        BulkInsert line(m_db, QStringLiteral("HISTTESTPROD"),
                        {QStringLiteral("DTHISTORICO"), QStringLiteral("NMUSUARIO"),
                         QStringLiteral("NMMETODO"), QStringLiteral("IDOPERACAO"),
                         QStringLiteral("NMTABELA"), QStringLiteral("NMCAMPO"),
                         QStringLiteral("NRTESTEPROD"), QStringLiteral("DSVALORANT"),
                         QStringLiteral("DSVALORNOV")});
        line.add({when, QStringLiteral("qualidade"), QStringLiteral("GravaObsTestProd"),
                  QStringLiteral("A"), QStringLiteral("OBSTESTPROD"), QStringLiteral("DSOBSTEST"),
                  QStringLiteral("0000000001"), QStringLiteral("%1 bytes").arg(before.size()),
                  QStringLiteral("%1 bytes").arg(now.size())});
        line.flush();
        BulkInsert version(m_db, QStringLiteral("HISTNOTATESTE"),
                           {QStringLiteral("DTHISTORICO"), QStringLiteral("NMUSUARIO"),
                            QStringLiteral("NMMETODO"), QStringLiteral("IDOPERACAO"),
                            QStringLiteral("NRTESTEPROD"), QStringLiteral("NMTABELA"),
                            QStringLiteral("DSNOTAANT"), QStringLiteral("DSNOTANOV")});
        version.add({when, QStringLiteral("qualidade"), QStringLiteral("GravaObsTestProd"),
                     QStringLiteral("A"), QStringLiteral("0000000001"),
                     QStringLiteral("OBSTESTPROD"), blobValue(before), blobValue(now)});
        version.flush();
    }

    // The dates as written describe the set on the day it was made; they move with the day it
    // is loaded, so that it always has approvals expired, about to expire and valid.
    QVariant date(const char *iso) const
    {
        // A null text skips parsing and shifting and hands an invalid QDate to dateValue().
        return dateValue(iso ? QDate::fromString(QLatin1String(iso), Qt::ISODate).addDays(m_shift)
                             : QDate(),
                         m_kind);
    }

    // Moves by whole days, so the time of day and the order of the history lines stay as written.
    // The Z in the text makes it UTC on reading and comes back on writing.
    QString timestamp(const char *iso) const
    {
        return QDateTime::fromString(QLatin1String(iso), Qt::ISODateWithMs)
            .addDays(m_shift)
            .toString(Qt::ISODateWithMs);
    }

    // Works only after products() has filled the map; before that, or for an unknown code, the
    // result is an empty string.
    QString product(const char *code) const { return m_products.value(QLatin1String(code)); }

    void products()
    {
        BulkInsert insert(m_db, QStringLiteral("PRODUTO"),
                          {QStringLiteral("CDPRODUTO"), QStringLiteral("CDARVPROD"),
                           QStringLiteral("CDNVPRODUTO"), QStringLiteral("NMPRODUTO"),
                           QStringLiteral("CDPRODESTO")});
        int index = 0;
        for (const Product &p : Products) {
            const QString code = QLatin1String(p.code);
            // Numbers follow the order of Products, groups included, so a row inserted in the
            // middle renumbers all that come after it.
            const QString internal = internalCode(index++);
            m_products.insert(code, internal);
            // One more than the dots: 1 is level 1, 1.01 is level 2 and 1.01.001 is level 3.
            const QString level = QString::number(code.count(u'.') + 1);
            // The stock code is E and the tree code without dots: 1.01.001 gives E101001. Products
            // that are not stocked get none.
            QString digits = code;
            digits.remove(u'.');
            insert.add({internal, code, level, QString::fromUtf8(p.name),
                        p.stocked ? QVariant(QStringLiteral("E") + digits) : textValue(QString())});
        }
        // Without the flush rows would be lost, as the destructor of BulkInsert sends nothing.
        // These 25 rows of 5 columns fall short of the 200 that make a statement, so all of them
        // wait until here; on Firebird add() sends the first 20 and 5 remain. The other inserters
        // need their flush for the same reason.
        insert.flush();
    }

    void referenceData()
    {
        BulkInsert brands(m_db, QStringLiteral("MARCA"),
                          {QStringLiteral("CDMARCA"), QStringLiteral("NMMARCA")});
        for (const auto &b : Brands)
            brands.add({QString::fromLatin1(b[0]), QString::fromUtf8(b[1])});
        brands.flush();

        BulkInsert dishes(m_db, QStringLiteral("TIPOPRAT"),
                          {QStringLiteral("CDTIPOPRAT"), QStringLiteral("NMTIPOPRAT")});
        for (const auto &d : DishTypes)
            dishes.add({QString::fromLatin1(d[0]), QString::fromUtf8(d[1])});
        dishes.flush();

        BulkInsert insert(m_db, QStringLiteral("FORNECEDOR"),
                          {QStringLiteral("CDFORNECED"), QStringLiteral("IDTPIJURFORN"),
                           QStringLiteral("NRINSJURFORN"), QStringLiteral("NMRAZSOCFORN")});
        // The key is the joined code, while type and number are stored again in columns of their
        // own.
        for (const Supplier &s : suppliers())
            insert.add({s.code(), s.type, s.number, s.name});
        insert.flush();
    }

    void qualification()
    {
        BulkInsert pzn(m_db, QStringLiteral("PZNMARPROD"),
                       {QStringLiteral("CDMARCA"), QStringLiteral("CDPRODUTO"),
                        QStringLiteral("IDAPRMARPRO"), QStringLiteral("DTVALAPROVA")});
        for (const Qualification &q : Qualifications)
            pzn.add({QLatin1String(q.brand), product(q.product), QLatin1String(q.approved),
                     date(q.validUntil)});
        pzn.flush();

        BulkInsert registered(m_db, QStringLiteral("MARCPROD"),
                              {QStringLiteral("CDPRODUTO"), QStringLiteral("CDMARCA")});
        for (const auto &r : RegisteredBrands)
            registered.add({product(r[0]), QLatin1String(r[1])});
        registered.flush();

        BulkInsert parameters(m_db, QStringLiteral("PARAMPZN"),
                              {QStringLiteral("CDFILIAL"), QStringLiteral("IDBLPRCOMEST")});
        // The barred products below are entered for the same branch as this parameter row.
        parameters.add({DemoData::branch(), QStringLiteral("S")});
        parameters.flush();

        BulkInsert barred(m_db, QStringLiteral("PRODBLOQ"),
                          {QStringLiteral("CDFILIAL"), QStringLiteral("CDPRODUTO")});
        for (const char *code : BarredProducts)
            barred.add({DemoData::branch(), product(code)});
        barred.flush();
    }

    // Stores the tests, then the copies of the first.
    void testsAndCopies()
    {
        // Built once and handed to each store() call, which picks from it by index.
        const std::vector<Supplier> supplierList = suppliers();
        const std::vector<DemoTest> list = demoTests();
        QString model;
        for (const DemoTest &t : list) {
            const QString number = store(t, product(t.product), QString(), supplierList);
            // Keeps the number of the first test, which the copies then name as their origin.
            if (model.isEmpty())
                model = number;
        }
        // A copy repeats all of the first test, its brand, observation and lists included; the
        // product, the number and the origin differ. The list of tests must not be empty, as
        // front() has no meaning then.
        for (const char *code : CopiedOnto)
            store(list.front(), product(code), model, supplierList);
    }

    // Stores one test with its dependent rows and returns the number it took. An empty origin
    // marks a test that is no copy.
    QString store(const DemoTest &t, const QString &productCode, const QString &origin,
                  const std::vector<Supplier> &supplierList)
    {
        // Taken on the same connection, inside the transaction that load() opened.
        const QString number = TestCounter::take(m_db);
        BulkInsert test(m_db, QStringLiteral("TESTEPROD"), testColumns());
        // The values must stand in the order of testColumns(). BulkInsert compares only their
        // count, so two text values swapped would go into the wrong columns unnoticed.
        test.add({number,
                  date(t.date),
                  productCode,
                  QLatin1String(t.brand),
                  t.supplier < 0 ? textValue(QString()) : QVariant(supplierList[t.supplier].code()),
                  text(t.approved),
                  text(t.responsible),
                  date(t.validUntil),
                  t.yield,
                  text(t.yieldText),
                  text(t.maker),
                  text(t.registration),
                  text(t.package),
                  text(t.labelDate),
                  text(t.visual),
                  text(t.colour),
                  text(t.smell),
                  text(t.taste),
                  text(t.texture),
                  text(t.packagePractical),
                  text(t.handlingPractical),
                  text(t.time),
                  text(t.laboratory),
                  text(t.yieldKind),
                  textValue(origin.isEmpty() ? QString() : origin),
                  text(t.legislation),
                  text(t.yieldAvailable)});
        // Sent before the rows below, which carry its number. Their inserters name no parent, so
        // this order is kept by the flushes alone.
        test.flush();

        // A test without an observation gets no row at all, not a row with NULL; the cost-benefit
        // text is treated likewise.
        if (t.observation) {
            BulkInsert obs(m_db, QStringLiteral("OBSTESTPROD"),
                           {QStringLiteral("NRTESTEPROD"), QStringLiteral("DSOBSTEST")});
            obs.add({number, blob(t.observation)});
            obs.flush();
        }
        if (t.costBenefit) {
            BulkInsert cost(m_db, QStringLiteral("CUSBENTEST"),
                            {QStringLiteral("NRTESTEPROD"), QStringLiteral("DSCUSBENTEST")});
            cost.add({number, blob(t.costBenefit)});
            cost.flush();
        }
        if (!t.dishTypes.empty()) {
            BulkInsert dishes(m_db, QStringLiteral("TPPRATTEST"),
                              {QStringLiteral("NRTESTEPROD"), QStringLiteral("CDTIPOPRAT")});
            for (const char *code : t.dishTypes)
                dishes.add({number, QLatin1String(code)});
            dishes.flush();
        }
        if (!t.referenceBrands.empty()) {
            BulkInsert brands(m_db, QStringLiteral("MARCTESTPR"),
                              {QStringLiteral("NRTESTEPROD"), QStringLiteral("CDMARCA")});
            for (const char *code : t.referenceBrands)
                brands.add({number, QLatin1String(code)});
            brands.flush();
        }
        return number;
    }

    QSqlDatabase &m_db;
    Kind m_kind;
    qint64 m_shift; // days from the day the set was made to the day it is loaded
    QHash<QString, QString> m_products; // CDARVPROD -> CDPRODUTO
};

} // namespace

// The first product stands for the whole set: internal code 0000000001, tree code 1 and the name
// Mercearia together mean Loaded. One row is enough because load() commits everything at once.
// Changes to other rows do not matter, but renaming that product makes the answer Other.
DemoData::State DemoData::state(QSqlDatabase &db)
{
    const QVariant first = scalar(
        db, QStringLiteral("SELECT NMPRODUTO FROM PRODUTO WHERE CDPRODUTO = ? AND CDARVPROD = ?"),
        {internalCode(0), QLatin1String(Products[0].code)});
    if (first.toString() == QString::fromUtf8(Products[0].name))
        return State::Loaded;
    // A single row in one of these tables is enough for Other. A table name cannot be a bound
    // value, so it is put into the text, from this fixed list.
    for (const char *table : {"PRODUTO", "MARCA", "FORNECEDOR", "TIPOPRAT", "TESTEPROD"}) {
        if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                .toLongLong() > 0)
            return State::Other;
    }
    return State::Empty;
}

// False means that the set was there already and nothing was loaded; a database with other data
// throws. The given day decides how far the dates move.
bool DemoData::load(QSqlDatabase &db, const QDate &today)
{
    // Comes first because state() queries tables that must exist. It runs before the transaction
    // below is opened.
    Schema::create(db);
    switch (state(db)) {
    case State::Loaded:
        return false;
    case State::Other:
        throw wire::DatabaseError(QStringLiteral(
            "O banco de dados já tem produtos, marcas, fornecedores ou testes; o conjunto de "
            "demonstração só é carregado num banco vazio."));
    case State::Empty:
        break;
    }
    Transaction transaction(db, Transaction::Mode::Write);
    Loader(db, today).run();
    // Reached only when every section has gone through, which is what lets state() judge by one
    // row.
    transaction.commit();
    return true;
}

} // namespace server
