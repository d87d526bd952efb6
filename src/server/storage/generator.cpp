#include "server/storage/generator.h"

#include "server/storage/bulkinsert.h"
#include "server/storage/registrationnumber.h"
#include "server/storage/schema.h"
#include "server/storage/sqlexec.h"
#include "server/storage/sqlvalue.h"
#include "server/storage/testcolumns.h"
#include "server/storage/testcounter.h"
#include "server/storage/transaction.h"
#include "wire/databaseerror.h"

#include <array>
#include <memory>
#include <vector>

namespace server {

namespace {

using Kind = wire::DatabaseUrl::Kind;

// The ranges follow the digits of each level, with zero left out: groups 1 to 9, subgroups 01 to
// 99, items 001 to 999. products() uses them as the radices that split a product index into its
// three parts.
constexpr int Groups = 9;
constexpr int Subgroups = 99;
constexpr int Items = 999;
// The highest number that fits the five-digit brand code.
constexpr int MaxBrands = 99999;
constexpr int Suppliers = 1000;
constexpr int DishTypeCount = 20;
// Tests fall on the days of six years from 2020; validity dates up to a year later.
constexpr int TestDays = 2190;

// products() steps through the styles every 20 products and the packages every 160 (20 foods times
// 8 styles). Those divisors are written out there, so a change in the length of these lists has to
// be carried over to them.
const std::array<const char *, 20> Foods{"Arroz",  "Feijão", "Macarrão", "Farinha", "Açúcar",
                                         "Café",   "Óleo",   "Leite",    "Queijo",  "Iogurte",
                                         "Frango", "Carne",  "Peixe",    "Batata",  "Tomate",
                                         "Cebola", "Alho",   "Cenoura",  "Molho",   "Biscoito"};
const std::array<const char *, 8> Styles{"Tipo 1", "Integral", "Especial", "Tradicional",
                                         "Light",  "Orgânico", "Premium",  "Extra"};
const std::array<const char *, 8> Packages{"500 g", "1 kg",   "2 kg", "5 kg",
                                           "1 L",   "200 ml", "kg",   "caixa 12 un"};
const std::array<const char *, 8> People{
    "Ana Paula Ribeiro", "Marcos Vinícius Lima", "Juliana Costa",  "Roberto Alves",
    "Fernanda Souza",    "Carlos Eduardo Melo",  "Patrícia Gomes", "Luiz Henrique Dias"};
const std::array<const char *, 4> Dishes{"Saladas", "Sopas", "Carnes", "Massas"};

// Pads with zeros on the left: code(7, 5) gives "00007". A number with more digits than the width
// is not cut, so callers must keep within the width of the column.
QString code(qint64 number, int width)
{
    return QString::number(number).rightJustified(width, u'0');
}

// A cheap deterministic mix of a row number, for varied flags.
quint32 mix(qint64 i)
{
    // The product wraps modulo 2^64, and the shift brings high bits down into the low ones that
    // the callers test. Row 0 mixes to 0, so the first test takes the second choice in each pick()
    // and is not approved.
    quint64 x = quint64(i) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    return quint32(x);
}

// Reads the two bits at shift. Callers space their shifts by two, from 2 upwards, so that each
// flag has its own pair; bits 0 and 1 already decide the approval.
QString pick(quint32 bits, int shift, const char *a, const char *b)
{
    return QString::fromLatin1((bits >> shift) & 3 ? a : b); // three in four the first
}

// The text goes into the RTF body as it stands, so accented letters must come as RTF escapes such
// as \'e7, and a brace or backslash would be read as markup.
QByteArray note(const char *text, qint64 i)
{
    return QStringLiteral(
               R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}}\f0\fs20 %1 %2.\par})")
        .arg(QLatin1String(text))
        .arg(i)
        .toLatin1();
}

// Holds the state of one load. The counts and lists are only added to and not cleared, so an
// object serves for a single execute(). The database is held by reference and must outlive it.
class Run
{
public:
    Run(QSqlDatabase &db, const GeneratorOptions &options, const Generator::Progress &progress)
        : m_db(db), m_kind(wire::kindOf(db)), m_options(options), m_progress(progress)
    {}

    void execute()
    {
        // Bad sizes are refused here, before the database is touched; the brand count found here
        // is used by referenceData() and tests().
        plan();
        const QDate start(2020, 1, 1);
        // The latest index used is 2189 + 365 = 2554, for an approved test on the last test day,
        // and the list holds 2556 days. Converting each day once saves doing it for every test
        // row.
        for (int d = 0; d < TestDays + 366; ++d)
            m_days.push_back(date(start.addDays(d)));
        // The tables must exist before refuseUnlessEmpty() can count their rows.
        Schema::create(m_db);
        refuseUnlessEmpty();
        const bool sqlite = m_kind == Kind::Sqlite;
        // Has to come before begin(), because SQLite ignores a change of foreign_keys inside a
        // transaction.
        if (sqlite)
            bulkPragmas(true);
        try {
            begin();
            // Inside the transaction, so that a failed run leaves the indexes as they were.
            if (m_kind != Kind::Firebird)
                dropSecondaryIndexes();
            products();
            referenceData();
            // At least 1, since a step of zero would keep the loop below from ending. On SQLite
            // the chunk only sets how often rows are flushed and progress is reported.
            const qint64 chunk = std::max<qint64>(1, m_options.testsPerTransaction);
            for (qint64 from = 0; from < m_options.tests; from += chunk) {
                // The first pass commits the products and reference data, and each later pass
                // commits the chunk before it. The last chunk is committed after the loop, as are
                // the products when no tests are asked for. With 250000 tests in chunks of 100000,
                // the loop starts at 0, 100000 and 200000, and the last chunk ends at 250000.
                if (!sqlite) {
                    m_transaction->commit();
                    begin();
                }
                const qint64 to = std::min(m_options.tests, from + chunk);
                tests(from, to);
                say(QStringLiteral("%1 testes").arg(to));
            }
            m_inserts.reset();
            m_transaction->commit();
            m_transaction.reset();
        } catch (...) {
            m_inserts.reset();
            m_transaction.reset();
            if (sqlite)
                bulkPragmas(false);
            throw;
        }
        say(QStringLiteral("índices e estatísticas"));
        Schema::create(m_db); // builds the indexes dropped above
        // Gives the query planner statistics on the loaded rows; Firebird has no ANALYZE
        // statement.
        if (m_kind != Kind::Firebird)
            exec(m_db, QStringLiteral("ANALYZE"));
        if (sqlite)
            bulkPragmas(false);
        // The tests were numbered 1 to m_options.tests without asking the counter, so it must be
        // moved past them or the next test entered would get a number already in use.
        TestCounter::advanceTo(m_db, m_options.tests);
    }

private:
    void say(const QString &text) const
    {
        if (m_progress)
            m_progress(text);
    }

    void plan()
    {
        if (m_options.products < 1 || m_options.products > Generator::maxProducts())
            throw wire::DatabaseError(QStringLiteral("O número de produtos deve ir de 1 a %1.")
                                          .arg(Generator::maxProducts()));
        // Test numbers run from 1 to the number of tests, so the highest the counter can hold is
        // also the limit here.
        if (m_options.tests < 0 || m_options.tests > TestCounter::Highest)
            throw wire::DatabaseError(
                QStringLiteral("O número de testes deve ir de 0 a %1.").arg(TestCounter::Highest));
        for (int k = 0; k < m_options.products; ++k) {
            if (stocked(k))
                ++m_stockedCount;
        }
        // Rounded up: 100000 products leave 90000 with stock, and 1000000 tests then need 12
        // rounds. The divisor is at least 1, because product 0 is always stocked.
        const qint64 perProduct = (m_options.tests + m_stockedCount - 1) / m_stockedCount;
        if (perProduct > MaxBrands)
            throw wire::DatabaseError(
                QStringLiteral("%1 testes não cabem em %2 produtos com estoque: cada par de "
                               "produto e marca tem um teste só e há no máximo %3 marcas.")
                    .arg(m_options.tests)
                    .arg(m_stockedCount)
                    .arg(MaxBrands));
        // One brand more than there are rounds, and at least 50. tests() relies on there being
        // more brands than rounds to keep each pair of product and brand unique.
        m_brands = int(std::max<qint64>(50, perProduct + 1));
    }

    // Products 9, 19, 29 and so on go without stock. plan() counts with this rule and products()
    // writes by it, so both must keep using the same function.
    static bool stocked(int k) { return k == 0 || k % 10 != 9; }

    void refuseUnlessEmpty()
    {
        for (const char *table : {"PRODUTO", "MARCA", "FORNECEDOR", "TIPOPRAT", "TESTEPROD"}) {
            if (scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                    .toLongLong() > 0)
                throw wire::DatabaseError(
                    QStringLiteral("O banco de dados já tem dados (tabela %1); os dados gerados "
                                   "só vão para um banco vazio.")
                        .arg(QLatin1String(table)));
        }
    }

    // For SQLite only, and only outside a transaction. Switching off puts back fixed values, not
    // whatever the connection had before.
    void bulkPragmas(bool on)
    {
        if (on) {
            // References are not checked during the load, so the rows must be consistent by
            // construction.
            exec(m_db, QStringLiteral("PRAGMA foreign_keys = OFF"));
            // SQLite no longer waits for the disk, so a power cut during the load can damage the
            // database file.
            exec(m_db, QStringLiteral("PRAGMA synchronous = OFF"));
            // A negative size counts KiB: this is 256 MiB, against about 2 MB after the load.
            exec(m_db, QStringLiteral("PRAGMA cache_size = -262144"));
            exec(m_db, QStringLiteral("PRAGMA temp_store = MEMORY"));
        } else {
            // In WAL mode this moves the loaded pages into the database file and cuts the log back
            // to zero length.
            exec(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            exec(m_db, QStringLiteral("PRAGMA cache_size = -2000"));
            exec(m_db, QStringLiteral("PRAGMA temp_store = DEFAULT"));
            exec(m_db, QStringLiteral("PRAGMA synchronous = NORMAL"));
            exec(m_db, QStringLiteral("PRAGMA foreign_keys = ON"));
        }
    }

    // Indexes are faster built once over the loaded rows than kept up row by row.
    void dropSecondaryIndexes()
    {
        // IF EXISTS passes over a name that matches nothing, so a renamed index would go on being
        // kept up row by row without any error.
        for (const char *index :
             {"IX_TESTEPROD_DTTESTE", "IX_TESTEPROD_CDMARCA", "IX_TESTEPROD_NRTESPRDORIG",
              "IX_TESTEPROD_VALIDADE", "IX_TESTEPROD_DESEMPENHO"})
            exec(m_db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(index)));
    }

    void begin()
    {
        // The old object must be gone before the new one is built; a plain assignment would
        // construct the new transaction while the old one still existed.
        m_transaction.reset();
        m_transaction = std::make_unique<Transaction>(m_db, Transaction::Mode::Write);
    }

    QVariant date(const QDate &d) const { return dateValue(d, m_kind); }

    void products()
    {
        say(QStringLiteral("produtos"));
        BulkInsert insert(m_db, QStringLiteral("PRODUTO"),
                          {QStringLiteral("CDPRODUTO"), QStringLiteral("CDARVPROD"),
                           QStringLiteral("CDNVPRODUTO"), QStringLiteral("NMPRODUTO"),
                           QStringLiteral("CDPRODESTO")});
        // One counter numbers the rows of all three levels. The first group and subgroup take 1
        // and 2, so the first product gets 0000000003.
        qint64 row = 0;
        const QVariant noStock = textValue(QString());
        m_stocked.reserve(size_t(m_stockedCount));
        for (int k = 0; k < m_options.products; ++k) {
            // Product 1000 gives group 1, subgroup 1000 / 999 % 99 + 1 = 2 and item 1000 % 999 + 1
            // = 2, hence 1.02.002. Product 98901 is the first of group 2, 2.01.001.
            const int group = k / (Subgroups * Items) + 1;
            const int subgroup = (k / Items) % Subgroups + 1;
            const int item = k % Items + 1;
            const QString groupCode = QString::number(group);
            const QString subCode = groupCode + u'.' + code(subgroup, 2);
            // A group starts every 98901 products and a subgroup every 999. A group's first
            // product is also a subgroup's first, so each parent row is added ahead of its
            // children.
            if (k % (Subgroups * Items) == 0)
                insert.add({code(++row, 10), groupCode, QStringLiteral("1"),
                            QStringLiteral("Grupo %1").arg(groupCode), noStock});
            if (k % Items == 0)
                insert.add({code(++row, 10), subCode, QStringLiteral("2"),
                            QStringLiteral("Subgrupo %1").arg(subCode), noStock});
            const QString internal = code(++row, 10);
            // Names repeat after 20 * 8 * 8 = 1280 products; only the codes are unique. Product
            // 181 takes food 1, style 9 % 8 = 1 and package 1: "Feijão Integral 1 kg".
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(QString::fromUtf8(Foods[k % Foods.size()]),
                                          QString::fromUtf8(Styles[(k / 20) % Styles.size()]),
                                          QString::fromUtf8(Packages[(k / 160) % Packages.size()]));
            const QString arv = subCode + u'.' + code(item, 3);
            // The stock code is the tree code without its dots behind an E: 1.01.001 becomes
            // E101001.
            QString digits = arv;
            digits.remove(u'.');
            const bool inStock = stocked(k);
            insert.add({internal, arv, QStringLiteral("3"), name,
                        inStock ? QVariant(QStringLiteral("E") + digits) : noStock});
            // Kept in tree order; tests() and the barred products below pick from this list by
            // position.
            if (inStock)
                m_stocked.push_back(internal);
        }
        insert.flush();
    }

    void referenceData()
    {
        say(QStringLiteral("marcas, fornecedores, tipos de prato"));
        BulkInsert brands(m_db, QStringLiteral("MARCA"),
                          {QStringLiteral("CDMARCA"), QStringLiteral("NMMARCA")});
        for (int b = 1; b <= m_brands; ++b)
            brands.add({code(b, 5), QStringLiteral("Marca %1").arg(b)});
        brands.flush();

        BulkInsert suppliers(m_db, QStringLiteral("FORNECEDOR"),
                             {QStringLiteral("CDFORNECED"), QStringLiteral("IDTPIJURFORN"),
                              QStringLiteral("NRINSJURFORN"), QStringLiteral("NMRAZSOCFORN")});
        for (int s = 0; s < Suppliers; ++s) {
            QString type;
            QString number;
            // Each base has exactly the digits its function expects: nine for a CPF, eight plus
            // "0001" for a CNPJ, eleven for a CEI. Two suppliers in five are of type J. Supplier 0
            // becomes F10000000019.
            switch (s % 5) {
            case 0:
                type = QStringLiteral("F");
                number = RegistrationNumber::cpf(code(100000000 + s, 9));
                break;
            case 1:
            case 2:
                type = QStringLiteral("J");
                number = RegistrationNumber::cnpj(code(10000000 + s, 8) + QStringLiteral("0001"));
                break;
            case 3:
                type = QStringLiteral("I");
                number = RegistrationNumber::cei(code(50000000000 + s, 11));
                break;
            default:
                type = QStringLiteral("O");
                number = QStringLiteral("EX") + code(s, 8);
                break;
            }
            // The key is the type followed by the number. The same string goes into m_suppliers,
            // so tests() refers to suppliers by their stored key.
            m_suppliers.push_back(type + number);
            suppliers.add(
                {type + number, type, number, QStringLiteral("Fornecedor %1").arg(s + 1)});
        }
        suppliers.flush();

        BulkInsert dishes(m_db, QStringLiteral("TIPOPRAT"),
                          {QStringLiteral("CDTIPOPRAT"), QStringLiteral("NMTIPOPRAT")});
        for (int d = 1; d <= DishTypeCount; ++d)
            dishes.add(
                {code(d, 2),
                 QStringLiteral("%1 %2").arg(QLatin1String(Dishes[d % Dishes.size()])).arg(d)});
        dishes.flush();

        BulkInsert parameters(m_db, QStringLiteral("PARAMPZN"),
                              {QStringLiteral("CDFILIAL"), QStringLiteral("IDBLPRCOMEST")});
        parameters.add({QStringLiteral("001"), QStringLiteral("S")});
        parameters.add({QStringLiteral("002"), QStringLiteral("N")});
        parameters.flush();

        BulkInsert barred(m_db, QStringLiteral("PRODBLOQ"),
                          {QStringLiteral("CDFILIAL"), QStringLiteral("CDPRODUTO")});
        // One stocked product in a hundred, at positions 50, 150, 250 and so on; with 50 or fewer
        // stocked products none is barred.
        for (size_t s = 50; s < m_stocked.size(); s += 100)
            barred.add({QStringLiteral("001"), m_stocked[s]});
        barred.flush();
    }

    // The inserters of the tests and their detail rows.
    struct TestInserts
    {
        explicit TestInserts(QSqlDatabase &db)
            : tests(db, QStringLiteral("TESTEPROD"), testColumns()),
              observations(db, QStringLiteral("OBSTESTPROD"),
                           {QStringLiteral("NRTESTEPROD"), QStringLiteral("DSOBSTEST")}, &tests),
              costs(db, QStringLiteral("CUSBENTEST"),
                    {QStringLiteral("NRTESTEPROD"), QStringLiteral("DSCUSBENTEST")}, &tests),
              dishes(db, QStringLiteral("TPPRATTEST"),
                     {QStringLiteral("NRTESTEPROD"), QStringLiteral("CDTIPOPRAT")}, &tests),
              references(db, QStringLiteral("MARCTESTPR"),
                         {QStringLiteral("NRTESTEPROD"), QStringLiteral("CDMARCA")}, &tests),
              qualifications(db, QStringLiteral("PZNMARPROD"),
                             {QStringLiteral("CDMARCA"), QStringLiteral("CDPRODUTO"),
                              QStringLiteral("IDAPRMARPRO"), QStringLiteral("DTVALAPROVA")}),
              registered(db, QStringLiteral("MARCPROD"),
                         {QStringLiteral("CDPRODUTO"), QStringLiteral("CDMARCA")})
        {}

        void flush()
        {
            // The tests go first because the detail rows carry their numbers, and a database that
            // checks foreign keys needs the test row in place.
            for (BulkInsert *insert : {&tests, &observations, &costs, &dishes, &references,
                                       &qualifications, &registered})
                insert->flush();
        }

        // Members are built in the order declared here, so tests must stay first: four of the
        // others are given its address. It is also destroyed last.
        BulkInsert tests, observations, costs, dishes, references, qualifications, registered;
    };

    // Tests from..to-1 with their detail rows, all sent before returning. The inserters are
    // prepared once, except on Firebird: a statement prepared by its driver stays bound to the
    // transaction it was prepared in.
    void tests(qint64 from, qint64 to)
    {
        if (!m_inserts || m_kind == Kind::Firebird)
            m_inserts = std::make_unique<TestInserts>(m_db);
        BulkInsert &tests = m_inserts->tests;
        BulkInsert &observations = m_inserts->observations;
        BulkInsert &costs = m_inserts->costs;
        BulkInsert &dishes = m_inserts->dishes;
        BulkInsert &references = m_inserts->references;
        BulkInsert &qualifications = m_inserts->qualifications;
        BulkInsert &registered = m_inserts->registered;

        const QVariant none = textValue(QString());
        const qint64 stockedCount = qint64(m_stocked.size());
        for (qint64 i = from; i < to; ++i) {
            // Each round gives every stocked product one test, and the next round moves each
            // product on to its next brand. The factor 7 makes neighbouring products start at
            // different brands. With 90000 stocked products and 50 brands, test index 90001 has s
            // = 1 and round = 1, so brand (1 + 7) % 50 + 1 = 9.
            const qint64 s = i % stockedCount;
            const qint64 round = i / stockedCount;
            // Distinct for one product while round < m_brands: one test per product and brand.
            const int brand = int((round + s * 7) % m_brands) + 1;
            const QString number = code(i + 1, 10);
            const QString product = m_stocked[size_t(s)];
            const QString brandCode = code(brand, 5);
            const quint32 bits = mix(i);
            // 7919 shares no factor with 2190, so any 2190 tests in a row fall on 2190 different
            // days.
            const int day = int((i * 7919) % TestDays);
            const bool approved = bits % 4 != 0;

            QVariant yield = 0.0;
            QVariant yieldKind = none;
            QVariant yieldText = none;
            switch (i % 3) {
            case 0:
                // From 0.80 to 1.20 in steps of 0.01. The cast comes before the subtraction
                // because bits is unsigned and would wrap below 20.
                yield = 1.0 + double(int(bits % 41) - 20) / 100.0;
                yieldKind = QStringLiteral("P");
                yieldText = QStringLiteral("Rendimento medido");
                break;
            case 1:
                yield = double(2 + bits % 8);
                yieldKind = QStringLiteral("D");
                yieldText = QStringLiteral("Diluição");
                break;
            default:
                break;
            }
            // Values are matched by position and must keep the order of testColumns(). One test in
            // eleven has no supplier. Validity ends 365 days after an approved test and 180 after
            // another. The time is HHMMSS with up to 2 hours 59 minutes: bits of 125 give 2 *
            // 10000 + 5 * 100, "020500". The last test of each ten names the first of that ten as
            // its origin, so index 19 (number 20) points to number 11, which is always an earlier
            // row.
            tests.add({number,
                       m_days[size_t(day)],
                       product,
                       brandCode,
                       i % 11 == 0 ? none : QVariant(m_suppliers[size_t(i % Suppliers)]),
                       approved ? QStringLiteral("S") : QStringLiteral("N"),
                       QString::fromUtf8(People[i % People.size()]),
                       m_days[size_t(day + (approved ? 365 : 180))],
                       yield,
                       yieldText,
                       QStringLiteral("Fabricante %1").arg(brand),
                       QStringLiteral("REG %1").arg(i % 100000),
                       QString::fromUtf8(Packages[i % Packages.size()]),
                       pick(bits, 2, "S", "N"),
                       pick(bits, 4, "A", "I"),
                       pick(bits, 6, "A", "I"),
                       pick(bits, 8, "A", "I"),
                       pick(bits, 10, "A", "I"),
                       pick(bits, 12, "A", "I"),
                       pick(bits, 14, "B", "R"),
                       pick(bits, 16, "B", "R"),
                       code(bits % 3 * 10000 + bits % 60 * 100, 6),
                       pick(bits, 18, "A", "R"),
                       yieldKind,
                       i % 10 == 9 ? QVariant(code(i - 8, 10)) : none,
                       pick(bits, 20, "S", "N"),
                       i % 2 ? QStringLiteral("S") : QStringLiteral("N")});
            if (i % 16 == 0)
                observations.add({number, note("Observa\\'e7\\'e3o do teste", i + 1)});
            if (i % 32 == 0)
                costs.add({number, note("Custo x benef\\'edcio do teste", i + 1)});
            if (i % 4 == 0) {
                // The second dish type is the one after the first, wrapping round, so the two
                // never clash: index 156 gets 20 and 01.
                dishes.add({number, code((i / 4) % DishTypeCount + 1, 2)});
                if (i % 12 == 0)
                    dishes.add({number, code((i / 4 + 1) % DishTypeCount + 1, 2)});
            }
            // The brand after the tested one, with the last wrapping to 1; with at least 50 brands
            // it is never the tested brand itself.
            if (i % 8 == 0)
                references.add({number, code(brand % m_brands + 1, 5)});
            // Every pair of brand and product occurs in one test only, so neither this table nor
            // MARCPROD receives a pair twice. Every second qualification has no validity date.
            if (i % 5 == 0)
                qualifications.add({brandCode, product,
                                    approved ? QStringLiteral("S") : QStringLiteral("N"),
                                    i % 10 == 0 ? date(QDate()) : m_days[size_t(day + 365)]});
            if (i % 3 == 0)
                registered.add({product, brandCode});
        }
        // The caller may commit as soon as this returns, so no row may stay buffered.
        m_inserts->flush();
    }

    QSqlDatabase &m_db;
    Kind m_kind;
    GeneratorOptions m_options;
    Generator::Progress m_progress;
    std::unique_ptr<Transaction> m_transaction;
    // Declared after m_transaction and so destroyed before it, the same order execute() keeps.
    std::unique_ptr<TestInserts> m_inserts;
    qint64 m_stockedCount = 0;
    int m_brands = 0;
    // Internal codes (CDPRODUTO) of the products with stock, m_stockedCount of them once
    // products() is done.
    std::vector<QString> m_stocked;
    std::vector<QString> m_suppliers;
    std::vector<QVariant> m_days; // bound date values by day from the first test day
};

} // namespace

int Generator::maxProducts()
{
    // 9 * 99 * 999 = 890109.
    return Groups * Subgroups * Items;
}

void Generator::run(QSqlDatabase &db, const GeneratorOptions &options, const Progress &progress)
{
    Run(db, options, progress).execute();
}

} // namespace server
