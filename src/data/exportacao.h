#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace host {
class DataSet;
}

// The export of a list to a spreadsheet: every row of a dataset, in its order, into an XLSX file
// (typed cells: dates as dates, numbers as numbers, the flags as "Sim"/"Não", the header bold and
// frozen, the columns sized) or a CSV file as spreadsheets in Brazil read it (UTF-8 with its byte
// order mark, ";" between fields, decimal comma, dates dd/mm/yyyy). Rows go out one by one, so
// the file grows, not the memory.
namespace data {

struct ColunaExportacao
{
    enum class Tipo
    {
        Texto,
        Data,   // a date field (day count), empty when 0
        Numero, // a number with two decimals
        Inteiro,
        Flag, // "S" shows as "Sim", "N" as "Não"
    };

    QString campo;
    QString titulo;
    Tipo tipo = Tipo::Texto;
    int largura = 12; // characters
};

enum class FormatoExportacao
{
    Xlsx,
    Csv,
};

// The filter of the save dialog, and the format of the file chosen: by its extension; a name
// without one of ours gets ".xlsx".
QString filtroExportacao();
FormatoExportacao formatoExportacao(QString &arquivo);

// Writes the rows; progresso(feitas, total) after every block of rows. Leaves the dataset on its
// first row. A file that cannot be written, or a list too long for one XLSX sheet, throws
// host::Error with a Portuguese message (and leaves no file behind).
void exporta(host::DataSet &linhas, const QList<ColunaExportacao> &colunas, const QString &arquivo,
             FormatoExportacao formato, const std::function<void(qint64, qint64)> &progresso = {});

} // namespace data
