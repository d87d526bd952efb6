#include "data/exportacao.h"

#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/field.h"
#include "wire/datetime.h"

#include <QFile>
#include <QLocale>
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
    return codigo == u"S" ? QStringLiteral("Sim") : codigo == u"N" ? QStringLiteral("Não") : codigo;
}

[[noreturn]] void falha(const QString &arquivo, const QString &motivo)
{
    QFile::remove(arquivo);
    throw host::Error(
        QStringLiteral("Não foi possível exportar para \"%1\": %2").arg(arquivo, motivo));
}

// One pass over the rows, with each row's fields in column order.
template <typename Linha>
void percorre(host::DataSet &linhas, const QList<ColunaExportacao> &colunas,
              const std::function<void(qint64, qint64)> &progresso, Linha linha)
{
    QList<host::Field *> campos;
    for (const ColunaExportacao &c : colunas)
        campos.append(&linhas.fieldByName(c.campo));
    const qint64 total = linhas.recordCount();
    qint64 feitas = 0;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        linha(++feitas, campos);
        if (progresso && (feitas % Bloco == 0 || feitas == total))
            progresso(feitas, total);
    }
    linhas.first();
}

void csv(host::DataSet &linhas, const QList<ColunaExportacao> &colunas, const QString &arquivo,
         const std::function<void(qint64, qint64)> &progresso)
{
    QFile file(arquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falha(arquivo, file.errorString());
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const auto campo = [](QString texto) {
        if (texto.contains(u';') || texto.contains(u'"') || texto.contains(u'\n') ||
            texto.contains(u'\r'))
            texto = u'"' + texto.replace(u'"', QStringLiteral("\"\"")) + u'"';
        return texto;
    };
    const auto escreve = [&](const QStringList &celulas) {
        if (file.write((celulas.join(u';') + QStringLiteral("\r\n")).toUtf8()) < 0)
            falha(arquivo, file.errorString());
    };
    file.write("\xEF\xBB\xBF");
    QStringList titulos;
    for (const ColunaExportacao &c : colunas)
        titulos << campo(c.titulo);
    escreve(titulos);
    percorre(linhas, colunas, progresso, [&](qint64, const QList<host::Field *> &campos) {
        QStringList celulas;
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const host::Field &f = *campos[i];
            switch (colunas[i].tipo) {
            case Tipo::Data:
                celulas
                    << wire::dateFromDays(f.asDateTime()).toString(QStringLiteral("dd/MM/yyyy"));
                break;
            case Tipo::Numero:
                celulas << (f.isNull() ? QString() : brasil.toString(f.asFloat(), 'f', 2));
                break;
            case Tipo::Inteiro:
                celulas << (f.isNull() ? QString() : QString::number(qint64(f.asFloat())));
                break;
            case Tipo::Flag:
                celulas << campo(flag(f.asString()));
                break;
            case Tipo::Texto:
                celulas << campo(f.asString());
                break;
            }
        }
        escreve(celulas);
    });
    if (!file.flush())
        falha(arquivo, file.errorString());
}

void xlsx(host::DataSet &linhas, const QList<ColunaExportacao> &colunas, const QString &arquivo,
          const std::function<void(qint64, qint64)> &progresso)
{
    if (linhas.recordCount() > MaxLinhasXlsx)
        falha(arquivo, QStringLiteral("a lista tem mais linhas do que uma planilha XLSX comporta; "
                                      "exporte para CSV."));
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE; // rows go to a temporary file as they are written
    const QByteArray nome = QFile::encodeName(arquivo);
    lxw_workbook *livro = workbook_new_opt(nome.constData(), &opcoes);
    if (!livro)
        falha(arquivo, QStringLiteral("o arquivo não pôde ser criado."));
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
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
    percorre(linhas, colunas, progresso, [&](qint64 linha, const QList<host::Field *> &campos) {
        const auto row = lxw_row_t(linha);
        for (qsizetype i = 0; i < colunas.size(); ++i) {
            const host::Field &f = *campos[i];
            const auto col = lxw_col_t(i);
            if (f.isNull())
                continue;
            switch (colunas[i].tipo) {
            case Tipo::Data:
                // Excel counts days from the same 30/12/1899.
                if (f.asDateTime() != 0)
                    worksheet_write_number(folha, row, col, f.asDateTime(), data);
                break;
            case Tipo::Numero:
                worksheet_write_number(folha, row, col, f.asFloat(), numero);
                break;
            case Tipo::Inteiro:
                worksheet_write_number(folha, row, col, f.asFloat(), nullptr);
                break;
            case Tipo::Flag:
                worksheet_write_string(folha, row, col, flag(f.asString()).toUtf8().constData(),
                                       nullptr);
                break;
            case Tipo::Texto:
                worksheet_write_string(folha, row, col, f.asString().toUtf8().constData(), nullptr);
                break;
            }
        }
    });
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        falha(arquivo, QString::fromUtf8(lxw_strerror(erro)));
}

} // namespace

QString filtroExportacao()
{
    return QStringLiteral("Planilha XLSX (*.xlsx);;CSV separado por ponto e vírgula (*.csv)");
}

FormatoExportacao formatoExportacao(QString &arquivo)
{
    if (arquivo.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return FormatoExportacao::Csv;
    if (!arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    return FormatoExportacao::Xlsx;
}

void exporta(host::DataSet &linhas, const QList<ColunaExportacao> &colunas, const QString &arquivo,
             FormatoExportacao formato, const std::function<void(qint64, qint64)> &progresso)
{
    if (formato == FormatoExportacao::Csv)
        csv(linhas, colunas, arquivo, progresso);
    else
        xlsx(linhas, colunas, arquivo, progresso);
}

} // namespace data
