// The list page: its columns, and the pictures of its two flag columns drawn over the cells.

#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"
#include "host/widgets/widgetroutines.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/figuras.h"
#include "maintenance/listatestes.h"

#include <QLabel>
#include <QPainter>

void TfrmTesteProd::criaFiguras()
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
        *label = new QLabel(pnlBotoes);
        (*label)->setObjectName(QLatin1String(definicao.first));
        (*label)->setPixmap(*definicao.second);
        (*label)->hide();
    }
}

void TfrmTesteProd::criaListaTestes()
{
    montaListaTestes(*dbgPadrao);
    cdsTesteProd->fieldByName(u"IDDISPREND").OnGetText = [this](host::Field &field, bool display) {
        return cdsTesteProdIDDISPRENDGetText(field, display);
    };
    dbgPadrao->OnDrawColumnCell = [this](QPainter *painter, const QRect &rect,
                                         host::TColumn &column, QStyle::State state) {
        pintaVencimento(painter, rect, state);
        dbgPadraoDrawColumnCell(painter, rect, column);
    };
}

// The dataset reads the row being drawn; the painter's brush is the cell's background and its
// pen the cell's text colour, selection included.
void TfrmTesteProd::dbgPadraoDrawColumnCell(QPainter *painter, const QRect &rect,
                                            host::TColumn &column)
{
    if (cdsTesteProd->isEmpty())
        return;
    const QString valor = cdsTesteProd->fieldByName(column.fieldName()).asString();
    if (column.fieldName() == u"IDMARCAPRTES") {
        // The picture stands for the letter, which is not shown under it.
        painter->fillRect(rect, painter->brush());
        const QPixmap figura = valor == u"S" ? m_sim : valor == u"N" ? m_nao : QPixmap();
        host::InsereImagem(dbgPadrao, painter, rect, figura, figuras::Oliva);
    } else if (column.fieldName() == u"IDDISPREND" && valor == u"S") {
        painter->fillRect(rect, painter->brush());
        const QRect figura(rect.left() + 1, rect.top(), m_conf.width(), rect.height());
        host::InsereImagem(dbgPadrao, painter, figura, m_conf, figuras::Oliva);
        const QRect texto(rect.left() + m_conf.width() + 5, rect.top() + 2,
                          rect.width() - m_conf.width() - 5, rect.height() - 2);
        painter->drawText(texto, Qt::AlignLeft | Qt::AlignTop,
                          msgPadrao.Msg(QStringLiteral("Sim")));
    }
}
