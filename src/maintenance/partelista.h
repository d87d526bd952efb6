#pragma once

#include <QObject>
#include <QPixmap>

class QAction;
class QLabel;
class QPainter;
class QRect;
class QToolButton;
class TfrmTesteProd;
namespace host {
class TColumn;
}

// The pictures of the list page: the thumbs up and down of the approval column and the check
// mark of the yield-availability column, drawn over the cells of the current row; and the three
// pictures hidden on the toolbar (imgSim, imgNao, imgConf), for whoever looks for them by name.
class ParteLista : public QObject
{
public:
    explicit ParteLista(TfrmTesteProd &tela);

    // The hidden pictures, on the screen's toolbar.
    void criaFiguras();
    // The picture of the cell being drawn, if its column has one.
    void pinta(QPainter *painter, const QRect &rect, host::TColumn &column);

    QLabel *imgSim = nullptr;
    QLabel *imgNao = nullptr;
    QLabel *imgConf = nullptr;
    // The commands that load the list: Filtrar and Cadastramento Automático, each an item of the
    // maintenance menu with its toolbar button (made by the screen's menus).
    QAction *mnuFiltrar = nullptr;
    QAction *mnuCadAutomatico = nullptr;
    QToolButton *sbtFiltrar = nullptr;
    QToolButton *sbtCadAuto = nullptr;

private:
    TfrmTesteProd &t;
    QPixmap m_sim;
    QPixmap m_nao;
    QPixmap m_conf;
};
