#include "maintenance/partelista.h"

#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"
#include "host/widgets/widgetroutines.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/figuras.h"

#include <QLabel>
#include <QPainter>

ParteLista::ParteLista(TfrmTesteProd &tela) : t(tela) {}

void ParteLista::criaFiguras()
{
    m_sim = figuras::polegar(true);
    m_nao = figuras::polegar(false);
    m_conf = figuras::confirmacao();
    // Hidden on the toolbar: the list's pictures, for whoever looks for them by name.
    const std::pair<QLabel **, std::pair<const char *, const QPixmap *>> imagens[] = {
        {&imgSim, {"imgSim", &m_sim}},
        {&imgNao, {"imgNao", &m_nao}},
        {&imgConf, {"imgConf", &m_conf}},
    };
    for (const auto &[label, definicao] : imagens) {
        *label = new QLabel(t.pnlBotoes);
        (*label)->setObjectName(QLatin1String(definicao.first));
        (*label)->setPixmap(*definicao.second);
        (*label)->hide();
    }
}

// The dataset reads the row being drawn; the painter's brush is the cell's background and its
// pen the cell's text colour, selection included.
void ParteLista::pinta(QPainter *painter, const QRect &rect, host::TColumn &column)
{
    if (t.cdsTesteProd->isEmpty())
        return;
    const QString valor = t.cdsTesteProd->fieldByName(column.fieldName()).asString();
    if (column.fieldName() == u"IDMARCAPRTES") {
        // The picture stands for the letter, which is not shown under it.
        painter->fillRect(rect, painter->brush());
        const QPixmap figura = valor == u"S" ? m_sim : valor == u"N" ? m_nao : QPixmap();
        host::InsereImagem(t.dbgPadrao, painter, rect, figura, figuras::Oliva);
    } else if (column.fieldName() == u"IDDISPREND" && valor == u"S") {
        painter->fillRect(rect, painter->brush());
        const QRect figura(rect.left() + 1, rect.top(), m_conf.width(), rect.height());
        host::InsereImagem(t.dbgPadrao, painter, figura, m_conf, figuras::Oliva);
        const QRect texto(rect.left() + m_conf.width() + 5, rect.top() + 2,
                          rect.width() - m_conf.width() - 5, rect.height() - 2);
        painter->drawText(texto, Qt::AlignLeft | Qt::AlignTop,
                          t.msgPadrao.Msg(QStringLiteral("Sim")));
    }
}
