#pragma once

#include <QDialog>
#include <QImage>

class PaginaFotos;
class QLabel;
class QScrollArea;
class QToolButton;

// The viewer of the photos (frmVisualizaFoto): one photo at full size with its caption, fetched
// when shown. Zoom with + and - (or the buttons, or Ctrl and the wheel), 0 fits the photo to the
// window, 1 shows it pixel for pixel; the arrow keys (and Page Up / Down, Home, End) go to the
// other photos of the test. Escape or Enter closes it.
class TfrmVisualizaFoto : public QDialog
{
    Q_OBJECT

public:
    TfrmVisualizaFoto(QWidget *parent, PaginaFotos &pagina, int indice);
    ~TfrmVisualizaFoto() override;

    int indice() const { return m_indice; }
    // The scale shown: 0 while the photo is fitted to the window.
    double zoom() const { return m_zoom; }
    // The scale the photo is drawn at now.
    double escala() const;
    const QImage &imagem() const { return m_imagem; }

    void vaiPara(int indice);
    void aumenta();
    void diminui();
    void ajusta();

    QScrollArea *scrFoto;
    QLabel *imgFoto;
    QLabel *lblLegenda;
    QToolButton *sbtAnterior;
    QToolButton *sbtProxima;
    QToolButton *sbtAumentar;
    QToolButton *sbtDiminuir;
    QToolButton *sbtAjustar;
    QToolButton *sbtFechar;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void desenha();
    void defineZoom(double zoom);

    PaginaFotos &m_pagina;
    int m_indice = 0;
    double m_zoom = 0;
    QImage m_imagem;
};
