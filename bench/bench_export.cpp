// The export of 100,000 tests of a list to XLSX (data::exporta over a data::ClientDataSet)
// against the floor of the same cells written bare with libxlsxwriter from plain arrays; and what
// the export adds to the resident memory.
//
//   bench_export

#include "data/clientdataset.h"
#include "data/exportacao.h"
#include "wire/datetime.h"
#include "wire/packetwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <xlsxwriter.h>

namespace {

// The count sizes both the plain arrays and the dataset built from them, so the floor and the
// export write the same number of rows.
constexpr int Rows = 100000;
// Rounds that count; main runs one more first and drops its times. With 3 values the median is the
// middle one.
constexpr int Rounds = 3;

using Tipo = data::ColunaExportacao::Tipo;
// Both sides share these columns: data::exporta gets the whole list, the bare writer takes only
// titles and widths from it. The bare writer fills cells by fixed positions 0 to 5, so a column
// added or moved here must be changed there and in carrega too.
const QList<data::ColunaExportacao> Colunas = {
    {QStringLiteral("NRTESTEPROD"), QStringLiteral("Número"), Tipo::Texto, 12},
    {QStringLiteral("DTTESTE"), QStringLiteral("Data"), Tipo::Data, 11},
    {QStringLiteral("NMMARCA"), QStringLiteral("Nome da Marca"), Tipo::Texto, 22},
    {QStringLiteral("NMPRODUTO"), QStringLiteral("Nome do Produto"), Tipo::Texto, 40},
    {QStringLiteral("IDMARCAPRTES"), QStringLiteral("Apr."), Tipo::Flag, 6},
    {QStringLiteral("VRRENDATUTES"), QStringLiteral("Rendimento"), Tipo::Numero, 10},
};

// One row in the form the bare writer needs: UTF-8 strings ready for c_str(), so the floor spends
// no time converting text.
struct Linha
{
    std::string numero, marca, produto, aprovado;
    double dia, rendimento;
};

// The values depend on the index alone, so each run writes the same cells.
std::vector<Linha> linhas()
{
    std::vector<Linha> result;
    result.reserve(Rows);
    const double primeiro = wire::toDays(QDate(2024, 1, 1));
    // For i = 0 this gives number 0000000001, "Não" (0 % 3 is 0), the first day and 1.00; i = 39
    // gives 1.39 and i = 40 is back at 1.00. The days repeat after 700 rows, the brands after 500.
    for (int i = 0; i < Rows; ++i)
        result.push_back({QString::number(i + 1).rightJustified(10, u'0').toStdString(),
                          "Marca " + std::to_string(i % 500),
                          "Produto de teste número " + std::to_string(i), i % 3 ? "Sim" : "Não",
                          primeiro + i % 700, 1 + (i % 40) / 100.0});
    return result;
}

// Puts the same rows into the dataset through a packet, as the list would receive them.
void carrega(data::ClientDataSet &lista, const std::vector<Linha> &dados)
{
    wire::FieldList campos = {
        {QStringLiteral("NRTESTEPROD"), wire::FieldType::String, 10},
        {QStringLiteral("DTTESTE"), wire::FieldType::Date, 0},
        {QStringLiteral("NMMARCA"), wire::FieldType::String, 20},
        {QStringLiteral("NMPRODUTO"), wire::FieldType::String, 50},
        {QStringLiteral("IDMARCAPRTES"), wire::FieldType::String, 1},
        {QStringLiteral("VRRENDATUTES"), wire::FieldType::Float, 0},
    };
    // The writer takes values without names, so the add calls below must follow the order and
    // types of campos, one value per field, before endRow.
    wire::PacketWriter writer(campos);
    for (const Linha &l : dados) {
        writer.addString(QString::fromStdString(l.numero));
        writer.addDate(l.dia);
        writer.addString(QString::fromStdString(l.marca));
        writer.addString(QString::fromStdString(l.produto));
        // The dataset holds the flag as S or N, while the arrays hold the text shown in the cell.
        writer.addString(l.aprovado == "Sim" ? u"S" : u"N");
        writer.addFloat(l.rendimento);
        writer.endRow();
    }
    lista.addFields(campos);
    lista.loadPacket(writer.finish());
}

// The floor: the same cells, formats and sheet settings, from plain arrays.
void bare(const std::vector<Linha> &dados, const QString &arquivo)
{
    lxw_workbook_options opcoes{};
    // In this mode libxlsxwriter keeps only the current row in memory, so cells must be written
    // row by row, downwards; a cell of an earlier row would be lost.
    opcoes.constant_memory = LXW_TRUE;
    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook *livro = workbook_new_opt(nome.constData(), &opcoes);
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    lxw_format *negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format *data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *numero = workbook_add_format(livro);
    format_set_num_format(numero, "#,##0.00");
    for (int i = 0; i < Colunas.size(); ++i) {
        worksheet_set_column(folha, lxw_col_t(i), lxw_col_t(i), Colunas[i].largura, nullptr);
        worksheet_write_string(folha, 0, lxw_col_t(i), Colunas[i].titulo.toUtf8().constData(),
                               negrito);
    }
    worksheet_freeze_panes(folha, 1, 0);
    lxw_row_t row = 1;
    for (const Linha &l : dados) {
        worksheet_write_string(folha, row, 0, l.numero.c_str(), nullptr);
        // The day goes in as a number; only the cell format makes it show as a date.
        worksheet_write_number(folha, row, 1, l.dia, data);
        worksheet_write_string(folha, row, 2, l.marca.c_str(), nullptr);
        worksheet_write_string(folha, row, 3, l.produto.c_str(), nullptr);
        worksheet_write_string(folha, row, 4, l.aprovado.c_str(), nullptr);
        worksheet_write_number(folha, row, 5, l.rendimento, numero);
        ++row;
    }
    // Closing writes the file and frees the workbook with its sheet and formats, so none of these
    // pointers may be used afterwards.
    workbook_close(livro);
}

// Reads the kB figure from a line such as "VmRSS:   123456 kB", which gives 123456. Where /proc or
// that line is absent it returns -1.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Sorts its own copy, so the caller's list keeps its order. The list must not be empty; an even
// count gives the upper of the two middle values.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const std::vector<Linha> dados = linhas();
    data::ClientDataSet lista;
    carrega(lista, dados);
    const QString arquivo = dir.filePath(QStringLiteral("lista.xlsx"));
    QList<double> floorMs, exportMs;
    long growthKb = 0;
    for (int round = 0; round < Rounds + 1; ++round) {
        QElapsedTimer timer;
        timer.start();
        bare(dados, arquivo);
        const double floor = timer.nsecsElapsed() / 1e6;
        // Taken after the bare write, so memory that the floor leaves resident is not charged to
        // the export, and outside both timed stretches.
        const long before = residentKb();
        timer.restart();
        data::exporta(lista, Colunas, arquivo, data::FormatoExportacao::Xlsx);
        const double exported = timer.nsecsElapsed() / 1e6;
        // Updated before the warm-up round is skipped, because the first export may be the one
        // that takes new memory and later ones reuse it. The figure is what stays resident after
        // the export returns, and a drop leaves it at 0.
        growthKb = std::max(growthKb, residentKb() - before);
        if (round == 0)
            continue; // warming up
        floorMs.append(floor);
        exportMs.append(exported);
    }
    const double floor = median(floorMs);
    const double exported = median(exportMs);
    // Both writers use the same path and the export runs second, so this is the size of the
    // exported file.
    std::printf("Export of %d rows to XLSX, file %.1f MB\n", Rows, QFile(arquivo).size() / 1e6);
    std::printf("  the same cells bare with libxlsxwriter:  %8.1f ms\n", floor);
    std::printf("  data::exporta over the list:             %8.1f ms\n", exported);
    std::printf("  resident memory added by the export:     %8ld kB\n", growthKb);
    std::printf("ratio export / bare libxlsxwriter: %.2f\n", exported / floor);
    return 0;
}
