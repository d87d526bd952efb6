/*
 * Runs the export of a list from a window: it checks that there are rows, asks for the file name,
 * settles the format and calls exporta with a progress dialog fed by its callback. The errors
 * exporta throws pass through to the caller.
 */
#include "data/exportacaolista.h"

#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/dataset/dataset.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace data {

QString exportaLista(QWidget *janela, const host::DataSet &linhas,
                     const QList<ColunaExportacao> &colunas, const QString &titulo,
                     const QString &folha)
{
    if (!linhas.isActive() || linhas.recordCount() == 0)
        host::MensErro(QStringLiteral("Não há linhas para exportar."));
    QString arquivo = host::prompter().saveFileName(titulo, filtroExportacao());
    if (arquivo.isEmpty())
        return {};
    // May add ".xlsx" to arquivo, so it must run before the export; the name returned is the
    // completed one.
    const FormatoExportacao formato = formatoExportacao(arquivo);
    // No cancel: a file is either written whole or not at all.
    QProgressDialog progresso(QStringLiteral("Exportando %1 linhas...").arg(linhas.recordCount()),
                              QString(), 0, linhas.recordCount(), janela);
    progresso.setObjectName(QStringLiteral("prgExportacao"));
    progresso.setWindowTitle(titulo);
    progresso.setWindowModality(Qt::WindowModal);
    // An export expected to end within half a second shows no dialog.
    progresso.setMinimumDuration(500);
    exporta(
        linhas, colunas, arquivo, formato,
        [&progresso](qint64 feitas, qint64) {
            progresso.setValue(int(feitas));
            // Lets the dialog repaint during the loop but holds back clicks and keys, which could
            // otherwise start another command in mid-export.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        folha);
    return arquivo;
}

} // namespace data
