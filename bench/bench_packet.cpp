// Loading a list of a million tests into cdsTesteProd, against three floors: our own packet reader
// handing every value to a sink that does nothing (the honest floor: loading is that walk plus
// the storing), a copy of the packet's bytes, and a walk with QCborStreamReader (several times
// slower than our reader, so a ratio to it flatters). Prints the ratios per run as min / median /
// max (of CPU time), and memory per row to packet bytes per row (goal <= 3).

#include "data/clientdataset.h"
#include "data/testeprod.h"
#include "wire/fieldlists.h"
#include "wire/packetreader.h"
#include "wire/packetsink.h"
#include "wire/packetwriter.h"

#include <QByteArray>
#include <QCborStreamReader>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const char *const kBrands[] = {
    "Sadia",    "Perdigão",   "Seara", "Aurora",     "Qualy", "Itambé", "Piracanjuba", "Camil",
    "Tio João", "Dona Benta", "Quero", "Predilecta", "Knorr", "Maggi",  "Hellmann's",  "Liza"};
const char *const kProducts[] = {"Arroz tipo 1 longo fino",     "Feijão carioca tipo 1",
                                 "Peito de frango congelado",   "Óleo de soja refinado",
                                 "Molho de tomate tradicional", "Leite UHT integral",
                                 "Farinha de trigo especial",   "Açúcar cristal",
                                 "Margarina com sal 80%",       "Macarrão espaguete nº 8"};
const char *const kSuppliers[] = {"Distribuidora Alimentos do Sul Ltda",
                                  "Comercial Atacadista Boa Mesa S.A.",
                                  "Frigorífico Vale Verde Ltda", "Cereais Campo Bom Ltda"};
const char *const kPeople[] = {"Maria Souza", "João Pereira", "Ana Lima", "Carlos Andrade"};
const char *const kPackages[] = {"Caixa 12 x 1 kg", "Fardo 10 x 5 kg", "Pacote 500 g", "Lata 18 L",
                                 "Saco 25 kg"};

// Builds the packet row by row. The add calls name no field, so they must follow the order of
// wire::testeProdFields(), one call per field: a call added, dropped or moved shifts the later
// values of the row.
QByteArray makePacket(int rows)
{
    // The fixed seed gives the same packet for the same row count, so figures of separate runs can
    // be compared. One more or one fewer draw changes the values drawn after it.
    QRandomGenerator random(900);
    wire::PacketWriter writer(wire::testeProdFields());
    // Taken by reference, the list keeps its array type, which std::size needs to find its length.
    const auto pick = [&](const auto &list) {
        return QString::fromUtf8(list[random.bounded(int(std::size(list)))]);
    };
    // Draws 0 to 9 and takes a for 0 to 7, so about eight rows in ten hold the first value.
    const auto flag = [&](const char *a, const char *b) {
        writer.addString(QString::fromLatin1(random.bounded(10) < 8 ? a : b));
    };
    for (int i = 0; i < rows; ++i) {
        const int product = random.bounded(20000);
        const int brand = random.bounded(900);
        // Test numbers start at 1 and are padded to ten digits: row 0 becomes 0000000001.
        writer.addString(QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')));
        writer.addDate(43000 + random.bounded(2500));
        // A tree code derived from the product, so equal products get equal codes: 12345 gives
        // 12345 / 4000 + 1 = 4, 123 % 40 = 03 and 45 as 045, together 4.03.045.
        writer.addString(QStringLiteral("%1.%2.%3")
                             .arg(product / 4000 + 1)
                             .arg(product / 100 % 40, 2, 10, QLatin1Char('0'))
                             .arg(product % 100, 3, 10, QLatin1Char('0')));
        writer.addString(pick(kBrands));
        writer.addString(pick(kProducts));
        flag("S", "N");
        writer.addString(pick(kSuppliers));
        writer.addString(
            QStringLiteral("%1").arg(random.bounded(99999999), 14, 10, QLatin1Char('0')));
        writer.addString(QStringLiteral("J"));
        writer.addString(QStringLiteral("%1").arg(product, 10, 10, QLatin1Char('0')));
        writer.addString(QStringLiteral("%1").arg(brand, 5, 10, QLatin1Char('0')));
        writer.addString(pick(kPeople));
        writer.addDate(44000 + random.bounded(900));
        writer.addFloat(random.bounded(2) ? 0.85 : 3.0);
        // About a third of the rows hold a text here and the others a null, so the load meets both
        // in one column.
        if (random.bounded(3) == 0)
            writer.addString(QStringLiteral("Rende bem"));
        else
            writer.addNull();
        writer.addString(
            QStringLiteral("%1").arg(random.bounded(99999999), 14, 10, QLatin1Char('0')));
        writer.addString(pick(kSuppliers).left(25));
        writer.addString(QStringLiteral("MA-%1").arg(random.bounded(999999)));
        writer.addString(pick(kPackages));
        flag("S", "N");
        for (int k = 0; k < 5; ++k)
            flag("A", "I");
        flag("B", "R");
        flag("B", "R");
        // QString::arg reads at most two digits after the percent sign, so the marker is %10 and
        // two zeros follow it: a draw of 3 gives 00300.
        writer.addString(QStringLiteral("00%1000").arg(random.bounded(6)));
        flag("A", "R");
        flag("P", "D");
        // About one row in five refers to a test number between 1 and rows, in the same ten-digit
        // form as the first field; the rest have a null.
        if (random.bounded(5) == 0)
            writer.addString(
                QStringLiteral("%1").arg(random.bounded(rows) + 1, 10, 10, QLatin1Char('0')));
        else
            writer.addNull();
        flag("S", "N");
        flag("N", "S");
        writer.endRow();
    }
    return writer.finish();
}

// Visits every item with the cheapest reads QCborStreamReader offers.
void walkItem(QCborStreamReader &reader, QByteArray &chunk, qint64 &items)
{
    // A container counts as one item besides its contents, so an array of two integers adds 3.
    ++items;
    switch (reader.type()) {
    case QCborStreamReader::Map:
    case QCborStreamReader::Array:
        reader.enterContainer();
        // The error check ends the loop on a malformed packet, where the reader cannot step past
        // the broken item.
        while (reader.lastError() == QCborError::NoError && reader.hasNext())
            walkItem(reader, chunk, items);
        reader.leaveContainer();
        break;
    case QCborStreamReader::String:
    case QCborStreamReader::ByteArray: {
        // Each Ok is one chunk read. The final call, which reports the end of the string, also
        // moves the reader to the next item, so there is no next() here as in the number cases.
        auto r = reader.readStringChunk(chunk.data(), chunk.size());
        while (r.status == QCborStreamReader::Ok)
            r = reader.readStringChunk(chunk.data(), chunk.size());
        break;
    }
    case QCborStreamReader::UnsignedInteger:
    case QCborStreamReader::NegativeInteger:
        reader.toInteger();
        reader.next();
        break;
    case QCborStreamReader::Double:
        reader.toDouble();
        reader.next();
        break;
    default:
        reader.next();
        break;
    }
}

// Returns the number of items, or -1 when the bytes do not parse. One buffer serves the whole
// recursion, so that allocating does not add to the walk's time.
qint64 walk(const QByteArray &bytes)
{
    QCborStreamReader reader(bytes);
    QByteArray chunk(4096, Qt::Uninitialized);
    qint64 items = 0;
    walkItem(reader, chunk, items);
    return reader.lastError() == QCborError::NoError ? items : -1;
}

// Takes every value and keeps none.
class NullSink : public wire::PacketSink
{
public:
    void begin(const wire::FieldList &) override {}
    // The count is the sink's only work; main compares it with the rows written, to know that the
    // reader went through the whole packet.
    void beginRow() override { ++rows; }
    void null(int) override {}
    void utf8(int, QByteArrayView) override {}
    void number(int, double) override {}
    void integer(int, qint64) override {}
    void boolean(int, bool) override {}
    void bytes(int, QByteArrayView) override {}
    void endRow() override {}

    qint64 rows = 0;
};

struct Spread
{
    double min, median, max;
};

// Sorts its own copy, because callers still need their list in run order. The list must not be
// empty; with seven values the median is index 3, the fourth smallest.
Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// Divides run by run and then takes the spread of the quotients, so each load is held against the
// floor measured next to it. Loads of 20 and 30 ms over floors of 10 and 20 ms give 2.00 and 1.50.
// Both lists must be in the same run order, with a floor for each load.
void printRatio(const char *label, const std::vector<double> &load,
                const std::vector<double> &floor, const char *goal)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < load.size(); ++i)
        ratios.push_back(load[i] / floor[i]);
    const Spread s = spread(ratios);
    std::printf("ratio %s: min %.2f / median %.2f / max %.2f (goal %s)\n", label, s.min, s.median,
                s.max, goal);
}

// Counts only the calling thread, so work handed to another thread would not show up in the times.
// 2 s and 500,000,000 ns give 2500 ms.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The second number in statm is the resident set in pages, counted here as 4096 bytes each: 1000
// pages give 4,096,000 bytes. Returns 0 when the file cannot be opened.
long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4096 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Must be above zero, as the figures per row divide by it.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;

    const QByteArray packet = makePacket(rows);
    const double packetPerRow = double(packet.size()) / rows;
    std::printf("packet: %d rows of cdsTesteProd, %.1f MB, %.1f bytes per row\n", rows,
                packet.size() / 1e6, packetPerRow);

    // The floors and the load take turns, so that a busy moment of the machine weighs on all
    // alike; only the load is timed (building the dataset and freeing the previous one are not).
    qint64 items = 0;
    std::vector<double> walkMs, readMs, copyMs, loadMs;
    long rssDelta = 0;
    std::size_t storage = 0;
    // Time on this thread's CPU, page faults included: on a shared machine, waiting for a core
    // would weigh on whichever measure it happened to hit.
    const auto timed = [](auto work) {
        const double start = threadCpuMs();
        work();
        return threadCpuMs() - start;
    };
    // An odd number of runs gives the median a true middle value.
    for (int run = 0; run < 7; ++run) {
        walkMs.push_back(timed([&] { items = walk(packet); }));
        // A new sink for each run, so that its row count starts from zero.
        NullSink sink;
        readMs.push_back(timed([&] { wire::readPacket(packet, sink); }));
        if (sink.rows != rows)
            std::printf("the reader saw %lld rows\n", static_cast<long long>(sink.rows));
        QByteArray copy;
        // Copying from pointer and size forces a real copy of the bytes; assigning packet itself
        // would only share its data and time next to nothing.
        copyMs.push_back(timed([&] { copy = QByteArray(packet.constData(), packet.size()); }));

        auto ds = std::make_unique<data::ClientDataSet>();
        // The fields are declared before memory is first read, so their cost is in neither the
        // time nor the memory figure.
        data::declareTesteProd(*ds);
        const long before = residentBytes();
        loadMs.push_back(timed([&] { ds->loadPacket(packet); }));
        // Overwritten in each run, like storage, so the last run's figures are the ones printed.
        // Memory the allocator still holds from earlier datasets is already counted in before.
        rssDelta = residentBytes() - before;
        storage = ds->storageBytes();
        // A wrong count is reported but does not stop the benchmark.
        if (ds->recordCount() != rows)
            std::printf("wrong record count %d\n", ds->recordCount());
    }
    const auto show = [](const char *label, const std::vector<double> &ms) {
        const Spread s = spread(ms);
        std::printf("  %-38s %8.1f / %8.1f / %8.1f ms\n", label, s.min, s.median, s.max);
    };
    // The column widths match those in show, to keep the headings above their figures.
    std::printf("  %-38s %8s / %8s / %8s\n", "", "min", "median", "max");
    show("copy of the packet's bytes:", copyMs);
    show("our reader into a do-nothing sink:", readMs);
    std::printf("  (%lld CBOR items)\n", static_cast<long long>(items));
    show("QCborStreamReader walk:", walkMs);
    show("load into cdsTesteProd:", loadMs);
    printRatio("load / our reader into a do-nothing sink", loadMs, readMs, "<= 2");
    printRatio("load / copy of the bytes", loadMs, copyMs, "as low as it goes");
    printRatio("load / QCborStreamReader walk", loadMs, walkMs, "flatters: slower floor");
    // Storage of 300 bytes per row against a packet of 150 bytes per row prints a ratio of 2.00.
    std::printf("dataset storage: %.1f bytes per row, ratio %.2f (goal <= 3)\n",
                double(storage) / rows, double(storage) / rows / packetPerRow);
    std::printf("resident memory added: %.1f bytes per row, ratio %.2f (goal <= 3)\n",
                double(rssDelta) / rows, double(rssDelta) / rows / packetPerRow);
    return 0;
}
