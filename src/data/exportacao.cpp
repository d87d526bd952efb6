/*
 * Turns the rows of a dataset into a CSV or XLSX file. exporta checks the size limit, has
 * GravacaoSegura create a temporary file, lets csv or xlsx fill it and then puts it in place of
 * the target. Both writers get their rows from percorre, which hands them one row at a time
 * together with the fields looked up for the columns. Failures leave through falha as host::Error,
 * and the temporary file is then removed by GravacaoSegura's destructor.
 */
#include "data/exportacao.h"

#include "data/gravacaosegura.h"
#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/field.h"
#include "wire/datetime.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <xlsxwriter.h>

namespace data {

namespace {

using Tipo = ColunaExportacao::Tipo;

// Rows between two reports of progress.
constexpr qint64 Bloco = 2000;
// An XLSX sheet holds 1,048,576 rows, the header one of them.
constexpr qint64 MaxLinhasXlsx = 1048575;

QString flag(const QString &codigo)
{
    // A code other than S or N, the empty one included, goes out unchanged.
    return codigo == u"S" ? QStringLiteral("Sim") : codigo == u"N" ? QStringLiteral("Não") : codigo;
}

[[noreturn]] void falha(const QString &arquivo, const QString &motivo)
{
    // Both texts are filled in by a single arg call, so a "%2" inside the file name is not taken
    // for a place marker.
    throw host::Error(
        QStringLiteral("Não foi possível exportar para \"%1\": %2").arg(arquivo, motivo));
}

// The cell's text: the column's own or its field's, flags spelt out.
QString textoDaCelula(const ColunaExportacao &coluna, const host::Field *campo)
{
    // Tested first because campo is null for a column that makes its own text.
    if (coluna.texto)
        return coluna.texto();
    return coluna.tipo == Tipo::Flag ? flag(campo->asString()) : campo->asString();
}

// One pass over the rows, each read in place: the current record, and whatever is bound to it,
// stay where they are.
template <typename Linha>
void percorre(const host::DataSet &linhas, const QList<ColunaExportacao> &colunas,
              const std::function<void(qint64, qint64)> &progresso, Linha linha)
{
    // One entry per column, in column order, so a writer can use the same index for both lists.
    // The names are looked up once here instead of once per row; a column with its own text gets a
    // null entry.
    QList<const host::Field *> campos;
    for (const ColunaExportacao &c : colunas)
        campos.append(c.texto ? nullptr : &linhas.fieldByName(c.campo));
    const qint64 total = linhas.displayCount();
    for (qint64 feitas = 0; feitas < total;) {
        // Display rows count from 0, but the writer is given feitas + 1: the first data row is 1,
        // which leaves row 0 of a sheet to the header.
        linhas.atDisplayRow(int(feitas), [&] { linha(feitas + 1, campos); });
        ++feitas;
        // The last row reports even when it does not fill a block: 4500 rows report at 2000, 4000
        // and 4500, while 4000 rows report at 2000 and 4000, without a second call at the end. An
        // empty list reports nothing.
        if (progresso && (feitas % Bloco == 0 || feitas == total))
            progresso(feitas, total);
    }
}

void csv(const host::DataSet &linhas, const QList<ColunaExportacao> &colunas,
         const QString &arquivo, const QString &destino,
         const std::function<void(qint64, qint64)> &progresso)
{
    // arquivo is the temporary file being written; destino is the name the user chose and appears
    // only in messages.
    QFile file(arquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falha(destino, motivoDoSistema(errno));
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const auto campo = [](QString texto) {
        // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A;B becomes
        // "'=A;B". Inner quotes are doubled before the outer pair is added, or the outer pair
        // would be doubled too.
        texto = textoInerte(texto);
        if (texto.contains(u';') || texto.contains(u'"') || texto.contains(u'\n') ||
            texto.contains(u'\r'))
            texto = u'"' + texto.replace(u'"', QStringLiteral("\"\"")) + u'"';
        return texto;
    };
    QByteArray bytes;
    const auto escreve = [&](const QStringList &celulas) {
        bytes = (celulas.join(u';') + QStringLiteral("\r\n")).toUtf8();
        if (file.write(bytes) != bytes.size())
            falha(destino, motivoDoSistema(errno));
    };
    // Must be the first bytes of the file, ahead of the titles.
    if (file.write("\xEF\xBB\xBF") != 3)
        falha(destino, motivoDoSistema(errno));
    QStringList titulos;
    for (const ColunaExportacao &c : colunas)
        titulos << campo(c.titulo);
    escreve(titulos);
    QStringList celulas;
    percorre(linhas, colunas, progresso, [&](qint64, const QList<const host::Field *> &campos) {
        celulas.clear();
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const host::Field *f = campos[i];
            // A column with its own text counts as text whatever its tipo says. This keeps its
            // null field away from the cases that read f directly.
            switch (colunas[i].texto ? Tipo::Texto : colunas[i].tipo) {
            case Tipo::Data:
                celulas
                    << wire::dateFromDays(f->asDateTime()).toString(QStringLiteral("dd/MM/yyyy"));
                break;
            case Tipo::Numero:
                // Numbers skip campo on purpose: textoInerte would put an apostrophe before the
                // minus sign and turn -5,00 into text. The locale gives 1234.5 as 1.234,50, which
                // holds no ";" and needs no quotes.
                celulas << (f->isNull() ? QString() : brasil.toString(f->asFloat(), 'f', 2));
                break;
            case Tipo::Inteiro:
                // The conversion to qint64 drops any fraction, so 12.9 goes out as 12, with no
                // thousands separator.
                celulas << (f->isNull() ? QString() : QString::number(qint64(f->asFloat())));
                break;
            case Tipo::Flag:
            case Tipo::Texto:
                celulas << campo(textoDaCelula(colunas[i], f));
                break;
            }
        }
        escreve(celulas);
    });
    // QFile buffers its writes, so a full disk may show up only here. The check has to pass before
    // exporta renames the file over the target.
    if (!file.flush())
        falha(destino, motivoDoSistema(errno));
    file.close();
}

QString motivoXlsx(lxw_error erro)
{
    // Only errors with a plain explanation get their own text; the rest keep the library's number
    // so that they can be told apart.
    switch (erro) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("não há memória suficiente.");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("o arquivo não pôde ser criado.");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("não foi possível criar um arquivo temporário.");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("a gravação do arquivo falhou (o disco pode estar cheio).");
    default:
        return QStringLiteral("a gravação do arquivo falhou (erro %1 da biblioteca XLSX).")
            .arg(int(erro));
    }
}

void xlsx(const host::DataSet &linhas, const QList<ColunaExportacao> &colunas,
          const QString &arquivo, const QString &destino,
          const std::function<void(qint64, qint64)> &progresso, const QString &nomeFolha)
{
    lxw_workbook_options opcoes{};
    // In this mode a row is flushed once a later one is begun, so cells must be written in
    // ascending row order: the header first, then the rows as percorre delivers them.
    opcoes.constant_memory = LXW_TRUE; // rows go to a temporary file as they are written
    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook *livro = workbook_new_opt(nome.constData(), &opcoes);
    if (!livro)
        falha(destino, QStringLiteral("o arquivo não pôde ser criado."));
    lxw_worksheet *folha = workbook_add_worksheet(livro, nomeFolha.toUtf8().constData());
    if (!folha) {
        // falha throws, so the workbook is closed first; workbook_close also frees it.
        workbook_close(livro);
        falha(destino, QStringLiteral("o nome da folha \"%1\" não é aceito.").arg(nomeFolha));
    }
    // The formats belong to the workbook and are freed with it.
    lxw_format *negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    lxw_format *data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *numero = workbook_add_format(livro);
    format_set_num_format(numero, "#,##0.00");
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        worksheet_set_column(folha, lxw_col_t(i), lxw_col_t(i), colunas[i].largura, nullptr);
        worksheet_write_string(folha, 0, lxw_col_t(i), colunas[i].titulo.toUtf8().constData(),
                               negrito);
    }
    worksheet_freeze_panes(folha, 1, 0);
    percorre(linhas, colunas, progresso,
             [&](qint64 linha, const QList<const host::Field *> &campos) {
                 const auto row = lxw_row_t(linha);
                 for (qsizetype i = 0; i < colunas.size(); ++i) {
                     const host::Field *f = campos[i];
                     const auto col = lxw_col_t(i);
                     if (colunas[i].texto) {
                         const QString texto = colunas[i].texto();
                         // An empty text writes no cell, leaving it truly blank in the sheet.
                         if (!texto.isEmpty())
                             worksheet_write_string(folha, row, col, texto.toUtf8().constData(),
                                                    nullptr);
                         continue;
                     }
                     // Comes after the branch above because f is null for columns with their own
                     // text. A null field leaves its cell blank instead of showing 0.
                     if (f->isNull())
                         continue;
                     switch (colunas[i].tipo) {
                     case Tipo::Data:
                         // Excel counts days from the same 30/12/1899.
                         if (f->asDateTime() != 0)
                             worksheet_write_number(folha, row, col, f->asDateTime(), data);
                         break;
                     case Tipo::Numero:
                         worksheet_write_number(folha, row, col, f->asFloat(), numero);
                         break;
                     case Tipo::Inteiro:
                         worksheet_write_number(folha, row, col, f->asFloat(), nullptr);
                         break;
                     case Tipo::Flag:
                     case Tipo::Texto:
                         // Stored as a string cell, which a spreadsheet does not evaluate, so
                         // textoInerte is not needed and the text stays exactly as it is in the
                         // data.
                         worksheet_write_string(folha, row, col,
                                                textoDaCelula(colunas[i], f).toUtf8().constData(),
                                                nullptr);
                         break;
                     }
                 }
             });
    // The XLSX file is put together here, so errors such as a full disk surface in this result.
    // The workbook is freed in either case and must not be used afterwards.
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        falha(destino, motivoXlsx(erro));
}

} // namespace

QString filtroExportacao()
{
    // Qt separates the entries of a filter list with ";;".
    return QStringLiteral("Planilha XLSX, mantém textos, números e datas (*.xlsx);;"
                          "CSV separado por ponto e vírgula, texto simples (*.csv)");
}

FormatoExportacao formatoExportacao(QString &arquivo)
{
    // The extension is compared without regard to case: "lista.CSV" gives CSV and keeps its name.
    // Another extension is kept and added to, so "lista.txt" becomes "lista.txt.xlsx". The
    // caller's string is changed and must be the one used from then on.
    if (arquivo.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return FormatoExportacao::Csv;
    if (!arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    return FormatoExportacao::Xlsx;
}

QString textoInerte(const QString &texto)
{
    // The characters by which spreadsheets start a formula, and the blanks before one.
    static const QString inicios = QStringLiteral("=+-@\t\r");
    // Only the first character decides: "-5" becomes "'-5" and "a=b" stays. The test for empty
    // comes first because front() needs at least one character.
    if (!texto.isEmpty() && inicios.contains(texto.front()))
        return u'\'' + texto;
    return texto;
}

void exporta(const host::DataSet &linhas, const QList<ColunaExportacao> &colunas,
             const QString &arquivo, FormatoExportacao formato,
             const std::function<void(qint64, qint64)> &progresso, const QString &folha)
{
    // Checked before GravacaoSegura creates anything, so a list that is too long costs no work and
    // leaves no file. CSV has no such limit.
    if (formato == FormatoExportacao::Xlsx && linhas.displayCount() > MaxLinhasXlsx)
        falha(arquivo, QStringLiteral("a lista tem mais linhas do que uma planilha XLSX comporta; "
                                      "exporte para CSV."));
    // Lives until the end of the function, so an exception from either writer also removes the
    // temporary file.
    GravacaoSegura gravacao(arquivo);
    if (const QString motivo = gravacao.prepara(); !motivo.isEmpty())
        falha(arquivo, motivo);
    if (formato == FormatoExportacao::Csv)
        csv(linhas, colunas, gravacao.temporario(), arquivo, progresso);
    else
        xlsx(linhas, colunas, gravacao.temporario(), arquivo, progresso, folha);
    // Reached only when the writer returned normally, having closed its file; a partial file
    // therefore does not replace the target.
    if (const QString motivo = gravacao.conclui(); !motivo.isEmpty())
        falha(arquivo, motivo);
}

} // namespace data
