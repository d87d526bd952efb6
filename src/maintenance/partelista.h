#pragma once

#include <QObject>
#include <QPixmap>

class QLabel;
class QPainter;
class QRect;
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

private:
    TfrmTesteProd &t;
    QPixmap m_sim;
    QPixmap m_nao;
    QPixmap m_conf;
};
