#pragma once

#include <QObject>
#include <QStyle>

class QAction;
class QLabel;
class QLineEdit;
class QPainter;
class QRect;
class QString;
class QToolButton;
class TfrmTesteProd;

// The follow-up commands of the list: approvals that expire (the row colours, their legend under
// the list and the screen "Aprovações a Vencer"), the item of the history of a test, and the
// export of the list.
class ParteAcompanhamento : public QObject
{
public:
    explicit ParteAcompanhamento(TfrmTesteProd &tela);

    // The menu items, the toolbar button, the legend and Exportar under the list.
    void cria();
    // Colours the row being drawn by its approval's validity (not a selected row).
    void pintaVencimento(QPainter *painter, const QRect &rect, QStyle::State state);
    // Makes the test current in the list; false when the list does not hold it.
    bool mostraTeste(const QString &nrTeste);

    QAction *mnuAprovVenc = nullptr;
    QAction *mnuHistorico = nullptr;
    QAction *mnuExportar = nullptr;
    QToolButton *sbtAprovVenc = nullptr;
    QToolButton *sbtExportar = nullptr;
    QLabel *lblLegenda = nullptr;
    // The history of any test by its number, under the list, and the search across the history of
    // every test (made by the screen's historicobusca).
    QLineEdit *edtNrHistorico = nullptr;
    QToolButton *sbtHistNumero = nullptr;
    QAction *mnuPesqHistorico = nullptr;

private:
    void sbtAprovVencClick();
    void mnuHistoricoClick();
    // Writes the tests of the list to a spreadsheet file.
    void sbtExportarClick();

    TfrmTesteProd &t;
};
