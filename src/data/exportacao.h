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
// order mark, ";" between fields, decimal comma, dates dd/mm/yyyy). CSV stays plain text: a text
// cell that a spreadsheet would run as a formula gets a leading apostrophe, nothing else is
// forced. Rows go out one by one, so the file grows, not the memory; they are read from the data
// without moving the dataset's current record, so the screens bound to it are not notified.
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
    // A text made from the row being written, in place of the field's value (campo unused).
    std::function<QString()> texto = {};
};

enum class FormatoExportacao
{
    Xlsx,
    Csv,
};

// The filter of the save dialog (each format says what it keeps), and the format of the file
// chosen: by its extension; a name without one of ours gets ".xlsx".
QString filtroExportacao();
FormatoExportacao formatoExportacao(QString &arquivo);

// Writes the rows into a temporary file beside arquivo and renames it over arquivo when whole;
// progresso(feitas, total) after every block of rows; folha names the XLSX sheet. The dataset's
// current record stays. A file that cannot be written, or a list too long for one XLSX sheet,
// throws host::Error with a Portuguese message, and arquivo stays as it was.
void exporta(const host::DataSet &linhas, const QList<ColunaExportacao> &colunas,
             const QString &arquivo, FormatoExportacao formato,
             const std::function<void(qint64, qint64)> &progresso = {},
             const QString &folha = QStringLiteral("Testes"));

// The text of a CSV cell that a spreadsheet would take as a formula, made inert.
QString textoInerte(const QString &texto);

} // namespace data
