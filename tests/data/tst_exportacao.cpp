// The export of a list: an XLSX file read back with openpyxl (types, values, the bold and frozen
// header, the widths) and a CSV file byte by byte (separators, quoting, decimal comma, dates).

#include "data/clientdataset.h"
#include "data/exportacao.h"
#include "host/base/abort.h"
#include "wire/datetime.h"
#include "wire/packetwriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The fields of the test packet. The values written in init must follow this order and these
// types.
const wire::FieldList Campos = {
    {QStringLiteral("NRTESTEPROD"), wire::FieldType::String, 10},
    {QStringLiteral("NMPRODUTO"), wire::FieldType::String, 50},
    {QStringLiteral("DTTESTE"), wire::FieldType::Date, 0},
    {QStringLiteral("VRRENDATUTES"), wire::FieldType::Float, 0},
    {QStringLiteral("NRDIASVENC"), wire::FieldType::Integer, 0},
    {QStringLiteral("IDMARCAPRTES"), wire::FieldType::String, 1},
};

using Tipo = data::ColunaExportacao::Tipo;
// The exported columns: field name, heading, kind and width. The kind decides how a value is
// written: a Flag turns S and N into Sim and Não, a Data column writes a date, and in the CSV a
// Numero column turns 0.8 into 0,80 while an Inteiro column has no decimals.
const QList<data::ColunaExportacao> Colunas = {
    {QStringLiteral("NRTESTEPROD"), QStringLiteral("Número"), Tipo::Texto, 12},
    {QStringLiteral("NMPRODUTO"), QStringLiteral("Produto"), Tipo::Texto, 30},
    {QStringLiteral("DTTESTE"), QStringLiteral("Data"), Tipo::Data, 11},
    {QStringLiteral("VRRENDATUTES"), QStringLiteral("Rendimento"), Tipo::Numero, 10},
    {QStringLiteral("NRDIASVENC"), QStringLiteral("Dias"), Tipo::Inteiro, 6},
    {QStringLiteral("IDMARCAPRTES"), QStringLiteral("Aprovado"), Tipo::Flag, 9},
};

// Reads a workbook: the header's boldness, the frozen cell, the widths, every cell's type and
// value.
const char *const Leitor = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cells = [[[type(c.value).__name__, c.value.date().isoformat() if hasattr(c.value, 'date') else c.value]
          for c in row] for row in ws.iter_rows()]
print(json.dumps({"sheet": ws.title, "bold": [c.font.bold for c in ws[1]], "freeze": ws.freeze_panes,
                  "widths": [ws.column_dimensions[l].width for l in "ABCDEF"],
                  "formats": [c.number_format for c in ws[2]], "cells": cells}))
)";

} // namespace

// Qt Test calls init before each test function and again before each row of a table, so an edit
// made by one test does not reach the next. The folder m_dir lasts as long as the test object, and
// files in it are overwritten when a name is used again.
class TestExportacao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void xlsxLidoDeVolta();
    void csvComoNoBrasil();
    void formatoPelaExtensao_data();
    void formatoPelaExtensao();
    void arquivoQueNaoPodeSerGravado();
    void arquivoProtegidoFicaIntacto();
    void substituiOArquivoComSuasPermissoes();
    void formulasNeutralizadasNoCsv_data();
    void formulasNeutralizadasNoCsv();

private:
    std::unique_ptr<data::ClientDataSet> m_dataSet;
    // Valid only after init has created the dataset, and the reference must not be kept beyond one
    // test, because the next init replaces the object.
    data::ClientDataSet &lista() { return *m_dataSet; }
    QTemporaryDir m_dir;
};

// Builds a packet with two rows and loads it into a new dataset.
void TestExportacao::init()
{
    wire::PacketWriter writer(Campos);
    // Writes one row. The calls have to match Campos one for one, and endRow closes the row before
    // the next one starts.
    const auto linha = [&](const char *numero, const char *produto, double dia, double rendimento,
                           qint64 dias, const char *aprovado) {
        writer.addString(QString::fromUtf8(numero));
        writer.addString(QString::fromUtf8(produto));
        writer.addDate(dia);
        writer.addFloat(rendimento);
        writer.addInteger(dias);
        writer.addString(QString::fromUtf8(aprovado));
        writer.endRow();
    };
    const double dia = wire::toDays(QDate(2025, 3, 10));
    // The product holds the CSV separator, quotes and accented letters, and the day count is
    // negative, so this one row exercises quoting, encoding and the sign.
    linha("0000000001", "Açúcar; \"Cristal\"", dia, 1.15, -1, "S");
    // Day 0 stands for no date here: the exports are expected to leave that cell empty.
    linha("0000000002", "Feijão", 0, 0.8, 10, "N");
    m_dataSet = std::make_unique<data::ClientDataSet>();
    m_dataSet->addFields(Campos);
    m_dataSet->loadPacket(writer.finish());
}

// Exports to XLSX and has Python open the file, so the workbook is judged by a reader independent
// of the code that wrote it. The test is skipped where Python or openpyxl is not installed.
void TestExportacao::xlsxLidoDeVolta()
{
    // Debian's interpreter, for which python3-openpyxl is installed.
    const QString debian = QStringLiteral("/usr/bin/python3");
    const QString python =
        QFile::exists(debian) ? debian : QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 não está instalado");
    const QString arquivo = m_dir.filePath(QStringLiteral("lista.xlsx"));
    QList<qint64> progresso;
    QVERIFY(host::guarded([&] {
        data::exporta(lista(), Colunas, arquivo, data::FormatoExportacao::Xlsx,
                      [&](qint64 feitas, qint64 total) { progresso << feitas << total; });
    }));
    // Each call of the progress function adds two numbers, so this list means exactly one call,
    // reporting 2 of 2 rows.
    QCOMPARE(progresso, (QList<qint64>{2, 2}));
    QProcess leitor;
    // The script is plain ASCII, so fromLatin1 is enough for it. With -c the file name that
    // follows becomes sys.argv[1] in the script.
    leitor.start(python, {QStringLiteral("-c"), QString::fromLatin1(Leitor), arquivo});
    QVERIFY(leitor.waitForFinished(60000));
    // Only a missing module leads to a skip. Another failure of the script falls through to the
    // exit code check below and fails the test.
    if (leitor.exitCode() != 0 && leitor.readAllStandardError().contains("No module named"))
        QSKIP("python3-openpyxl não está instalado");
    QCOMPARE(leitor.exitCode(), 0);
    // json.dumps writes non-ASCII characters as escapes by default, so the accents survive
    // whatever encoding Python uses for its output.
    const QJsonObject lido = QJsonDocument::fromJson(leitor.readAllStandardOutput()).object();
    QCOMPARE(lido["sheet"].toString(), QStringLiteral("Testes"));
    QCOMPARE(lido["bold"].toArray(), QJsonArray({true, true, true, true, true, true}));
    // Panes frozen at A2 keep the rows above it in place, which is the heading row alone.
    QCOMPARE(lido["freeze"].toString(), QStringLiteral("A2"));
    // Compares only the order of the widths, 30 for the product against 12 for the number, and not
    // the exact values stored in the file.
    QCOMPARE(lido["widths"].toArray().at(1).toDouble() > lido["widths"].toArray().at(0).toDouble(),
             true);
    // The formats are taken from the first data row; index 2 is the date column.
    QCOMPARE(lido["formats"].toArray().at(2).toString(), QStringLiteral("dd/mm/yyyy"));
    const QJsonArray celulas = lido["cells"].toArray();
    // The heading and the two data rows.
    QCOMPARE(celulas.size(), 3);
    // Gives a cell as its Python type, a space and its value, with rows and columns counted from
    // 0. An empty cell has a null value and so yields "NoneType" with a trailing space.
    const auto celula = [&](int linha, int coluna) {
        const QJsonArray c = celulas.at(linha).toArray().at(coluna).toArray();
        return c.at(0).toString() + u' ' + c.at(1).toVariant().toString();
    };
    QCOMPARE(celula(0, 0), QStringLiteral("str Número"));
    // The number is a text column: as a numeric cell it would lose its leading zeros.
    QCOMPARE(celula(1, 0), QStringLiteral("str 0000000001"));
    QCOMPARE(celula(1, 1), QStringLiteral("str Açúcar; \"Cristal\""));
    QCOMPARE(celula(1, 2), QStringLiteral("datetime 2025-03-10"));
    QCOMPARE(celula(1, 3), QStringLiteral("float 1.15"));
    QCOMPARE(celula(1, 4), QStringLiteral("int -1"));
    QCOMPARE(celula(1, 5), QStringLiteral("str Sim"));
    QCOMPARE(celula(2, 2), QStringLiteral("NoneType ")); // an empty date stays empty
    QCOMPARE(celula(2, 5), QStringLiteral("str Não"));
}

// Compares the complete CSV text. The first product is quoted because it contains a semicolon, and
// its inner quotes are doubled; the missing date leaves nothing between two separators; the last
// row ends in a line break as well.
void TestExportacao::csvComoNoBrasil()
{
    const QString arquivo = m_dir.filePath(QStringLiteral("lista.csv"));
    QVERIFY(host::guarded(
        [&] { data::exporta(lista(), Colunas, arquivo, data::FormatoExportacao::Csv); }));
    QFile file(arquivo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF")); // the byte order mark, by which Excel reads UTF-8
    // Skips the three bytes of the byte order mark.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QStringLiteral("Número;Produto;Data;Rendimento;Dias;Aprovado\r\n"
                            "0000000001;\"Açúcar; \"\"Cristal\"\"\";10/03/2025;1,15;-1;Sim\r\n"
                            "0000000002;Feijão;;0,80;10;Não\r\n"));
}

// A spreadsheet may evaluate a text cell that begins with one of these characters as a formula, so
// the export puts an apostrophe in front. A sign further inside the text, or an empty text, is
// left alone.
void TestExportacao::formulasNeutralizadasNoCsv_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("celula");
    // The apostrophe is part of the text before it is quoted: it stands inside the outer quotes,
    // and the inner quotes are doubled as usual.
    QTest::newRow("igual") << "=HYPERLINK(\"http://x\")"
                           << "\"'=HYPERLINK(\"\"http://x\"\")\"";
    QTest::newRow("mais") << "+1+2"
                          << "'+1+2";
    QTest::newRow("menos") << "-3"
                           << "'-3";
    QTest::newRow("arroba") << "@SUM(A1)"
                            << "'@SUM(A1)";
    QTest::newRow("tabulação") << "\t=1"
                               << "'\t=1";
    // A carriage return causes quoting as well as the apostrophe, whereas the tab in the row above
    // gets the apostrophe only.
    QTest::newRow("retorno") << "\r=1"
                             << "\"'\r=1\"";
    QTest::newRow("sinal no meio") << "Arroz=Feijão"
                                   << "Arroz=Feijão";
    QTest::newRow("vazio") << ""
                           << "";
}

void TestExportacao::formulasNeutralizadasNoCsv()
{
    QFETCH(QString, texto);
    QFETCH(QString, celula);
    // Records count from 1, so this is the row of Feijão. The typed text becomes part of the row
    // through the edit and post around it.
    lista().setRecNo(2);
    lista().edit();
    lista().fieldByName(u"NMPRODUTO").setAsString(texto);
    lista().post();
    const QString arquivo = m_dir.filePath(QStringLiteral("formulas.csv"));
    QVERIFY(host::guarded(
        [&] { data::exporta(lista(), Colunas, arquivo, data::FormatoExportacao::Csv); }));
    QFile file(arquivo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // After the split, index 0 is the heading and indexes 1 and 2 are the data rows. The lone
    // carriage return of one test value does not split its row, since no line feed follows it.
    const QStringList linhas =
        QString::fromUtf8(file.readAll().mid(3)).split(QStringLiteral("\r\n"));
    // The number of the row and its negative count stay numbers.
    QCOMPARE(linhas.at(2), QStringLiteral("0000000002;%1;;0,80;10;Não").arg(celula));
    // The -1 comes from an integer column and gets no apostrophe, while the text -3 in the product
    // column does.
    QVERIFY2(linhas.at(1).endsWith(u";1,15;-1;Sim"), qPrintable(linhas.at(1)));
    // The current record stays where it was.
    QCOMPARE(lista().recNo(), 2);
}

// The expected name is the one left after the call. The extension is recognised whatever its case,
// and an unknown one is kept with .xlsx added behind it, so lista.txt becomes lista.txt.xlsx.
void TestExportacao::formatoPelaExtensao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("csv");
    QTest::newRow("xlsx") << "a.xlsx"
                          << "a.xlsx" << false;
    QTest::newRow("csv") << "a.CSV"
                         << "a.CSV" << true;
    QTest::newRow("sem extensão") << "lista"
                                  << "lista.xlsx" << false;
    QTest::newRow("outra") << "lista.txt"
                           << "lista.txt.xlsx" << false;
}

void TestExportacao::formatoPelaExtensao()
{
    QFETCH(QString, nome);
    QFETCH(QString, arquivo);
    QFETCH(bool, csv);
    // The call may change nome in place, so it has to come before the comparison of the name
    // below.
    QCOMPARE(data::formatoExportacao(nome) == data::FormatoExportacao::Csv, csv);
    QCOMPARE(nome, arquivo);
}

// Exports into a folder that does not exist, once per format. The format is passed explicitly, so
// the name needs no extension.
void TestExportacao::arquivoQueNaoPodeSerGravado()
{
    for (const auto formato : {data::FormatoExportacao::Csv, data::FormatoExportacao::Xlsx}) {
        const QString arquivo = m_dir.filePath(QStringLiteral("não/existe/lista"));
        try {
            data::exporta(lista(), Colunas, arquivo, formato);
            // Reached only if the export does not throw. The macro records the failure and leaves
            // the test function.
            QFAIL("gravou numa pasta que não existe");
        } catch (const host::Error &e) {
            QVERIFY2(e.message().startsWith(u"Não foi possível exportar"), e.what());
        }
        QVERIFY(!QFile::exists(arquivo));
    }
}

// A read-only target must be refused with its own message, and its content, its permissions and
// the folder must stay as they were.
void TestExportacao::arquivoProtegidoFicaIntacto()
{
    const QTemporaryDir dir;
    for (const auto formato : {data::FormatoExportacao::Csv, data::FormatoExportacao::Xlsx}) {
        const QString arquivo = dir.filePath(QStringLiteral("protegido"));
        // The length is given in bytes: the text has 19 characters but takes 20 bytes in UTF-8
        // because of the á, and the line break and two control bytes make 23.
        const QByteArray antes("planilha do usuário\n\x01\x02", 23);
        {
            // The inner block closes the file, so its content is on disk before the permissions
            // change and the export starts.
            QFile file(arquivo);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(antes);
        }
        QVERIFY(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::ReadGroup));
        try {
            data::exporta(lista(), Colunas, arquivo, formato);
            QFAIL("gravou sobre um arquivo protegido");
        } catch (const host::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Não foi possível exportar para \"%1\": o arquivo "
                                                 "está protegido contra gravação.")
                                      .arg(arquivo));
        }
        QFile file(arquivo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), antes);
        // Besides the owner bits, Qt also reports what the current user may do. Those User bits
        // were not set here, so they are masked out before comparing.
        QCOMPARE(QFile::permissions(arquivo) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::ReadGroup);
        // Nothing of the attempt stays in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("protegido")});
        // Makes the file writable again and removes it, because the next format starts by creating
        // a file of the same name.
        QVERIFY(QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(QFile::remove(arquivo));
    }
}

// Exporting over an existing writable file replaces its content but must keep its permissions.
void TestExportacao::substituiOArquivoComSuasPermissoes()
{
    const QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("existente.csv"));
    {
        QFile file(arquivo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("antigo");
    }
    // Group read access without group write access serves as the mode to recognise afterwards.
    const auto modo = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(arquivo, modo));
    QVERIFY(host::guarded(
        [&] { data::exporta(lista(), Colunas, arquivo, data::FormatoExportacao::Csv); }));
    QFile file(arquivo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A row of the list shows that the new content took the place of the old.
    QVERIFY(file.readAll().contains("0000000002;Feijão"));
    QCOMPARE(QFile::permissions(arquivo) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             modo);
    // Hidden files are listed too, so a temporary file left over from the replacement would make
    // this fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("existente.csv")});
}

// No GUI application is needed to export either format, so a QCoreApplication is enough to run
// these tests.
QTEST_GUILESS_MAIN(TestExportacao)
#include "tst_exportacao.moc"
