// The export of 100,000 tests from a list as the maintenance screen holds it (cdsTesteProd bound
// to a data source, a shown grid and a scroll handler) against the floor of the same export from
// a detached copy of the same rows, in XLSX and in CSV; and whether the current test stayed.
//
//   bench_export_screen

#include "data/clientdataset.h"
#include "data/exportacao.h"
#include "data/testeprod.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "maintenance/exportacaoteste.h"
#include "wire/datetime.h"
#include "wire/fieldlists.h"
#include "wire/packetwriter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rows = 100000;
constexpr int Rounds = 3;

// Builds one packet with a value for every field of wire::testeProdFields(), so a field added to
// that list gets a value from its type without a change here.
QByteArray pacote()
{
    const wire::FieldList campos = wire::testeProdFields();
    wire::PacketWriter writer(campos);
    const double primeiro = wire::toDays(QDate(2024, 1, 1));
    for (int i = 0; i < Rows; ++i) {
        // The type is tested first, then the name. Among strings the exact names must come before
        // the ID prefix: IDTIPREN would otherwise get S or N instead of P. Remaining strings are
        // cut to the field size, at least one character: i = 1234 gives "234", or "2" in a field
        // of size 1.
        for (const wire::FieldSpec &f : campos) {
            const QString &n = f.name;
            if (f.type == wire::FieldType::Date)
                writer.addDate(primeiro + i % 700);
            else if (f.type == wire::FieldType::Float)
                writer.addFloat(n == u"VRRENDATUTES" ? 1 + (i % 40) / 100.0 : i % 7);
            else if (f.type == wire::FieldType::Integer)
                writer.addInteger(i % 9);
            else if (n == u"NRTESTEPROD")
                writer.addString(QString::number(i + 1).rightJustified(10, u'0'));
            else if (n == u"NMPRODUTO")
                writer.addString(QStringLiteral("Produto de teste número %1").arg(i));
            else if (n == u"NMMARCA")
                writer.addString(QStringLiteral("Marca %1").arg(i % 500));
            else if (n == u"IDTIPREN")
                writer.addString(QStringLiteral("P"));
            else if (n.startsWith(u"ID"))
                writer.addString(i % 3 ? QStringLiteral("S") : QStringLiteral("N"));
            else
                writer.addString(QString::number(i % 1000).left(std::max(1, f.size)));
        }
        writer.endRow();
    }
    return writer.finish();
}

// Takes a copy to sort; the list must hold at least one value.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin when the QApplication is constructed, so this must come first.
    // The grid then works without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Both datasets load this one packet, so they hold the same rows.
    const QByteArray dados = pacote();

    // Declared before the data source and the grid that refer to it, so it is destroyed after
    // them.
    data::ClientDataSet tela;
    data::declareTesteProd(tela);
    tela.loadPacket(dados);
    qint64 rolagens = 0;
    tela.AfterScroll = [&rolagens](host::DataSet &) { ++rolagens; };
    host::DataSource fonte(&tela);
    host::TDBGrid grade;
    grade.setDataSource(&fonte);
    for (const char *campo : {"NRTESTEPROD", "DTTESTE", "NMMARCA", "NMPRODUTO", "IDMARCAPRTES",
                              "NRTESPRDORIG", "IDDISPREND"})
        grade.addColumn(QString::fromLatin1(campo));
    grade.resize(1000, 600);
    // Shown and given its pending events now, so that the first layout and paint do not fall into
    // a timed export.
    grade.show();
    QCoreApplication::processEvents();
    // A row in the middle: an export that left the list at its first or last row would show up in
    // the final comparison.
    tela.setRecNo(Rows / 2);
    const QString atual = tela.fieldByName(u"NRTESTEPROD").asString();
    // Loading and positioning may have scrolled the list; from here on only what the exports cause
    // is counted.
    rolagens = 0;

    // The floor's list has no data source, grid or scroll handler, so the difference in time comes
    // from what is bound to the other one.
    data::ClientDataSet solta;
    data::declareTesteProd(solta);
    solta.loadPacket(dados);

    // Both column lists are made from the same grid, each against its own dataset, so the two
    // exports can be compared.
    const QList<data::ColunaExportacao> colunasTela = exportacaoteste::colunas(tela, grade);
    const QList<data::ColunaExportacao> colunasSolta = exportacaoteste::colunas(solta, grade);
    const struct
    {
        const char *nome;
        data::FormatoExportacao formato;
        const char *arquivo;
    } formatos[] = {{"XLSX", data::FormatoExportacao::Xlsx, "lista.xlsx"},
                    {"CSV", data::FormatoExportacao::Csv, "lista.csv"}};
    std::printf("Export of %d tests with %lld columns from the screen's list\n", Rows,
                qint64(colunasTela.size()));
    for (const auto &f : formatos) {
        const QString arquivo = dir.filePath(QString::fromLatin1(f.arquivo));
        QList<double> floorMs, telaMs;
        // Each format has its own warm-up round, as the two may run different code the first time.
        for (int round = 0; round < Rounds + 1; ++round) {
            QElapsedTimer timer;
            timer.start();
            data::exporta(solta, colunasSolta, arquivo, f.formato);
            const double floor = timer.nsecsElapsed() / 1e6;
            timer.restart();
            data::exporta(tela, colunasTela, arquivo, f.formato);
            // Inside the timed stretch on purpose: repaints and other events the export leaves
            // queued for the grid are part of its cost to the screen.
            QCoreApplication::processEvents();
            const double medido = timer.nsecsElapsed() / 1e6;
            if (round == 0)
                continue; // warming up
            floorMs.append(floor);
            telaMs.append(medido);
        }
        const double floor = median(floorMs);
        const double medido = median(telaMs);
        std::printf("%s:\n", f.nome);
        std::printf("  detached copy of the rows:          %8.1f ms\n", floor);
        std::printf("  the screen's bound list:            %8.1f ms\n", medido);
        std::printf("ratio %s screen / detached: %.2f\n", f.nome, medido / floor);
    }
    // Compares the test number rather than the position. The scroll count covers both formats and
    // their warm-ups, 2 x 4 = 8 exports of the bound list.
    std::printf("current test kept: %s; scrolls during the exports: %lld\n",
                tela.fieldByName(u"NRTESTEPROD").asString() == atual ? "yes" : "NO", rolagens);
    return 0;
}
