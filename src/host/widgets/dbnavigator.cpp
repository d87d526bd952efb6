/*
 * Shows four buttons that move a dataset to its first, prior, next or last record. A click runs
 * its move on the dataset the data source has at that moment and then refreshes the buttons. The
 * source's state and data signals lead to the same updateButtons, so moves made elsewhere are
 * followed too. The buttons work only while the dataset is browsing.
 */
#include "host/widgets/dbnavigator.h"

#include "host/base/abort.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/widgets/hosticons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace host {

namespace {

// Triangles pointing left or right, with a bar for the first and the last record.
QIcon arrowIcon(bool right, bool bar)
{
    return smallIcon([&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 70, 130));
        // The left arrow mirrors the right one about x = 8: tips at 12 and 4, bases at 5 and 11.
        const int tip = right ? 12 : 4;
        const int base = right ? 5 : 11;
        p.drawPolygon(QPolygon({QPoint(base, 3), QPoint(tip, 8), QPoint(base, 13)}));
        if (bar)
            p.drawRect(right ? 12 : 2, 3, 2, 10);
    });
}

} // namespace

TDBNavigator::TDBNavigator(QWidget *parent) : QWidget(parent)
{
    // The layout must exist before the first addButton, which adds to it through layout().
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_first = addButton(tr("Primeiro"), [](DataSet &d) { d.first(); });
    m_prior = addButton(tr("Anterior"), [](DataSet &d) { d.prior(); });
    m_next = addButton(tr("Próximo"), [](DataSet &d) { d.next(); });
    m_last = addButton(tr("Último"), [](DataSet &d) { d.last(); });
    m_first->setIcon(arrowIcon(false, true));
    m_prior->setIcon(arrowIcon(false, false));
    m_next->setIcon(arrowIcon(true, false));
    m_last->setIcon(arrowIcon(true, true));
    updateButtons();
}

QToolButton *TDBNavigator::addButton(const QString &hint, void (*move)(DataSet &))
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus in the control the user was working in.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    // Keeps the text apart from the tooltip, so that setShowHints can clear the tooltip and later
    // restore it.
    button->setProperty("hint", hint);
    layout()->addWidget(button);
    // The lambda keeps the move, not a dataset, so a source set after construction or replaced
    // later is the one that moves.
    connect(button, &QToolButton::clicked, this, [this, move] {
        if (m_source && m_source->dataSet())
            guarded([&] { move(*m_source->dataSet()); });
        updateButtons();
    });
    return button;
}

void TDBNavigator::setShowHints(bool show)
{
    for (QToolButton *button : {m_first, m_prior, m_next, m_last})
        button->setToolTip(show ? button->property("hint").toString() : QString());
}

void TDBNavigator::setDataSource(DataSource *source)
{
    // Without this, a replaced source would go on triggering updates here. A null source is
    // accepted and leaves the buttons disabled.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::stateChanged, this,
                                 &TDBNavigator::updateButtons);
        m_connections << connect(source, &DataSource::dataChanged, this,
                                 &TDBNavigator::updateButtons);
        m_connections << connect(source, &QObject::destroyed, this, &TDBNavigator::updateButtons);
    }
    updateButtons();
}

void TDBNavigator::updateButtons()
{
    const DataSet *d = m_source ? m_source->dataSet() : nullptr;
    const bool browsing = d && m_source->state() == DataSetState::Browse;
    // Outside Browse both numbers stay 0 and no button is enabled, so a record being edited or
    // inserted cannot be left from here.
    const int count = browsing ? d->recordCount() : 0;
    const int recNo = browsing ? d->recNo() : 0;
    // At record 1 of 5 only next and last are enabled, at 5 of 5 only first and prior; with a
    // single record, neither pair is.
    const bool back = browsing && recNo > 1;
    const bool ahead = browsing && recNo < count;
    m_first->setEnabled(back);
    m_prior->setEnabled(back);
    m_next->setEnabled(ahead);
    m_last->setEnabled(ahead);
}

} // namespace host
