/*
 * Shows one photo of the page at a time, with commands to move between photos and to zoom. vaiPara
 * gets the picture from PaginaFotos and resets the zoom, and desenha scales it into the label
 * inside the scroll area. m_zoom holds the state the drawing depends on: 0 means fitted to the
 * window, recalculated by escala at each drawing, and a positive value is a fixed scale. Buttons,
 * keys and the wheel with Ctrl end in the same few methods.
 */
#include "photos/visualizafoto.h"

#include "host/base/abort.h"
#include "host/widgets/hosticons.h"
#include "photos/paginafotos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr double ZoomMinimo = 0.05;
constexpr double ZoomMaximo = 8.0;
// One step multiplies or divides, so zooming in and then out returns to the same scale (1.0, 1.25,
// 1.0) unless a limit was hit.
constexpr double Passo = 1.25;

QToolButton *botao(QWidget *parent, const char *nome, const QString &texto,
                   const std::function<void(QPainter &)> &desenho)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(texto);
    b->setIcon(host::commandIcon(desenho));
    b->setIconSize(QSize(24, 24));
    // Without focus on the buttons, arrows and space reach keyPressEvent instead of moving between
    // or pressing them.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

// Draws the head from x to ponta and the shaft behind it: to the right the tip is at 22 and the
// shaft covers 3 to 17, to the left the tip is at 2 and the shaft covers 7 to 21.
void seta(QPainter &p, bool direita)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 160));
    const double x = direita ? 17 : 7;
    const double ponta = direita ? 22 : 2;
    p.drawPolygon(QPolygonF{QPointF(x, 4), QPointF(ponta, 12), QPointF(x, 20)});
    p.drawRect(QRectF(direita ? 3 : 7, 9, 14, 6));
}

void lupa(QPainter &p, int sinal)
{
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(235, 245, 255));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.drawLine(QPointF(14, 14), QPointF(21, 21));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    // The horizontal stroke alone is the minus; this vertical one turns it into a plus.
    if (sinal > 0)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

} // namespace

TfrmVisualizaFoto::TfrmVisualizaFoto(QWidget *parent, PaginaFotos &pagina, int indice)
    : QDialog(parent), m_pagina(pagina)
{
    setObjectName(QStringLiteral("frmVisualizaFoto"));
    scrFoto = new QScrollArea(this);
    scrFoto->setObjectName(QStringLiteral("scrFoto"));
    scrFoto->setAlignment(Qt::AlignCenter);
    // A focused scroll area would use the arrow and page keys for scrolling.
    scrFoto->setFocusPolicy(Qt::NoFocus);
    scrFoto->setBackgroundRole(QPalette::Dark);
    // Resize and wheel events arrive at the viewport, not at the scroll area itself.
    scrFoto->viewport()->installEventFilter(this);
    imgFoto = new QLabel;
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the label, which was created without a parent.
    scrFoto->setWidget(imgFoto);
    // The label keeps the size desenha gives it; otherwise the scroll area would stretch it to the
    // viewport.
    scrFoto->setWidgetResizable(false);
    lblLegenda = new QLabel(this);
    lblLegenda->setObjectName(QStringLiteral("lblLegenda"));
    lblLegenda->setAlignment(Qt::AlignCenter);
    lblLegenda->setWordWrap(true);

    sbtAnterior = botao(this, "sbtAnterior", QStringLiteral("Anterior (←)"),
                        [](QPainter &p) { seta(p, false); });
    sbtProxima = botao(this, "sbtProxima", QStringLiteral("Próxima (→)"),
                       [](QPainter &p) { seta(p, true); });
    sbtDiminuir = botao(this, "sbtDiminuir", QStringLiteral("Diminuir (-)"),
                        [](QPainter &p) { lupa(p, -1); });
    sbtAumentar =
        botao(this, "sbtAumentar", QStringLiteral("Aumentar (+)"), [](QPainter &p) { lupa(p, 1); });
    sbtAjustar = botao(this, "sbtAjustar", QStringLiteral("Ajustar à janela (0)"), [](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawRect(QRectF(4, 4, 16, 16));
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
    });
    sbtFechar = host::makeCommandButton(this, QStringLiteral("sbtFechar"),
                                        QStringLiteral("&Fechar"), host::HostIcon::Fechar);
    connect(sbtAnterior, &QToolButton::clicked, this, [this] { vaiPara(m_indice - 1); });
    connect(sbtProxima, &QToolButton::clicked, this, [this] { vaiPara(m_indice + 1); });
    connect(sbtAumentar, &QToolButton::clicked, this, [this] { aumenta(); });
    connect(sbtDiminuir, &QToolButton::clicked, this, [this] { diminui(); });
    connect(sbtAjustar, &QToolButton::clicked, this, [this] { ajusta(); });
    connect(sbtFechar, &QToolButton::clicked, this, &QDialog::accept);

    auto *barra = new QHBoxLayout;
    for (QToolButton *b : {sbtAnterior, sbtProxima, sbtDiminuir, sbtAumentar, sbtAjustar})
        barra->addWidget(b);
    barra->addWidget(lblLegenda, 1);
    barra->addWidget(sbtFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scrFoto, 1);
    layout->addLayout(barra);

    const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // Leaves a margin on small displays: 1024 x 768 gives 900 x 680, and 800 x 600 gives 760 x
    // 540.
    resize(qMin(900, tela.width() - 40), qMin(680, tela.height() - 60));
    // Comes last because vaiPara uses the label, the buttons and the viewport.
    vaiPara(indice);
}

TfrmVisualizaFoto::~TfrmVisualizaFoto() = default;

void TfrmVisualizaFoto::vaiPara(int indice)
{
    const int total = m_pagina.quantidade();
    if (total == 0)
        return;
    // Out-of-range requests stop at the ends, so callers may pass m_indice - 1 or + 1 unchecked.
    indice = qBound(0, indice, total - 1);
    host::guarded([&] {
        m_imagem = m_pagina.imagem(indice);
        // Set only after the image arrived: when the fetch fails, the previous picture and its
        // number stay together.
        m_indice = indice;
    });
    const QString legenda = m_pagina.legenda(m_indice);
    setWindowTitle(QStringLiteral("Foto %1 de %2 do teste %3")
                       .arg(m_indice + 1)
                       .arg(total)
                       .arg(m_pagina.teste()));
    lblLegenda->setText(legenda.isEmpty() ? QStringLiteral("(sem legenda)") : legenda);
    sbtAnterior->setEnabled(m_indice > 0);
    sbtProxima->setEnabled(m_indice < total - 1);
    m_zoom = 0;
    desenha();
}

double TfrmVisualizaFoto::escala() const
{
    // A fixed zoom is used as it stands; without a picture 1.0 avoids dividing by its zero size.
    if (m_zoom > 0 || m_imagem.isNull())
        return m_zoom > 0 ? m_zoom : 1.0;
    // The small margin keeps a fitted photo from raising scroll bars, which would shrink the
    // viewport and change the fit again.
    const QSize area = scrFoto->viewport()->size() - QSize(4, 4);
    // The tighter side decides: a 4000 x 3000 photo in an area of 880 x 600 gives 0.22 and 0.2, so
    // it is drawn at 0.2 as 800 x 600.
    const double ajuste =
        qMin(double(area.width()) / m_imagem.width(), double(area.height()) / m_imagem.height());
    // A small photo fitted is not blown up.
    return qBound(ZoomMinimo, qMin(1.0, ajuste), ZoomMaximo);
}

void TfrmVisualizaFoto::desenha()
{
    if (m_imagem.isNull()) {
        imgFoto->setText(QStringLiteral("A foto não pôde ser lida."));
        imgFoto->adjustSize();
        return;
    }
    // Keeps both sides at one pixel or more: 100 x 4 at 0.05 would round to 5 x 0 and becomes 5 x
    // 1.
    const QSize tamanho = (QSizeF(m_imagem.size()) * escala()).toSize().expandedTo(QSize(1, 1));
    // Scaled from the full picture at each drawing, so repeated zooming does not add up losses.
    imgFoto->setPixmap(QPixmap::fromImage(
        m_imagem.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    imgFoto->resize(tamanho);
}

void TfrmVisualizaFoto::defineZoom(double zoom)
{
    m_zoom = qBound(ZoomMinimo, zoom, ZoomMaximo);
    desenha();
}

void TfrmVisualizaFoto::aumenta()
{
    // Starts from the scale on screen, also when fitted: a photo fitted at 0.2 goes to a fixed
    // 0.25. From 7.0 the step would give 8.75 and stops at 8.0.
    defineZoom(escala() * Passo);
}

void TfrmVisualizaFoto::diminui()
{
    defineZoom(escala() / Passo);
}

void TfrmVisualizaFoto::ajusta()
{
    m_zoom = 0;
    desenha();
}

void TfrmVisualizaFoto::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        vaiPara(m_indice - 1);
        return;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        vaiPara(m_indice + 1);
        return;
    case Qt::Key_Home:
        vaiPara(0);
        return;
    case Qt::Key_End:
        vaiPara(m_pagina.quantidade() - 1);
        return;
    case Qt::Key_Plus:
    // On many keyboards plus is Shift with the equals key, so the key works without Shift too.
    case Qt::Key_Equal:
        aumenta();
        return;
    case Qt::Key_Minus:
        diminui();
        return;
    case Qt::Key_0:
        ajusta();
        return;
    case Qt::Key_1:
        defineZoom(1.0);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    default:
        break;
    }
    // Keys not used here keep the dialog's own meaning, such as Esc to close.
    QDialog::keyPressEvent(event);
}

void TfrmVisualizaFoto::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A fixed zoom does not depend on the window's size, so only a fitted photo is drawn again.
    if (m_zoom == 0)
        desenha();
}

bool TfrmVisualizaFoto::eventFilter(QObject *watched, QEvent *event)
{
    // Fitted to the room the viewport has once it is laid out.
    if (watched == scrFoto->viewport() && event->type() == QEvent::Resize && m_zoom == 0)
        desenha();
    if (watched == scrFoto->viewport() && event->type() == QEvent::Wheel) {
        auto *roda = static_cast<QWheelEvent *>(event);
        if (roda->modifiers() & Qt::ControlModifier) {
            if (roda->angleDelta().y() > 0)
                aumenta();
            else if (roda->angleDelta().y() < 0)
                diminui();
            // Consumed so that zooming does not scroll as well; the wheel without Ctrl scrolls as
            // usual.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
