/*
 * Runs the search dialog over a dataset and brings the picked row back to the form. F9 in the
 * associated edit is caught by an event filter and turned into a click, so the key and the mouse
 * take the same path into Execute(). That prepares the dataset, shows the dialog and, on a pick,
 * leaves the result to OnAfterPesq or to putCode(), which reads the dataset's current row.
 */
#include "host/pickers/btnpesquisa.h"

#include "host/base/abort.h"
#include "host/base/mainwindow.h"
#include "host/base/prompter.h"
#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/searchdialog.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/maskedit.h"

#include <QKeyEvent>
#include <QPainter>

namespace host {

namespace {

QIcon magnifierIcon()
{
    return smallIcon([](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 70, 130), 2));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14, 14));
    });
}

} // namespace

TBtnPesquisa::TBtnPesquisa(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIcon(magnifierIcon());
    setToolTip(tr("Pesquisar"));
    // Execute() lets errors through to its caller, which here would be Qt's signal code; the click
    // therefore goes through guarded().
    connect(this, &QToolButton::clicked, this, [this] { guarded([this] { Execute(); }); });
}

void TBtnPesquisa::setAssociate(QWidget *edit)
{
    // The former edit gives up the filter first. If it has been destroyed, the QPointer is null
    // and there is nothing to remove.
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (edit)
        edit->installEventFilter(this);
}

bool TBtnPesquisa::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9) {
        // F9 is consumed even while the button is disabled, so the edit does not act on it.
        if (isEnabled())
            click();
        return true;
    }
    return QToolButton::eventFilter(watched, event);
}

bool TBtnPesquisa::Execute()
{
    // Runs before m_source is read, so the handler may still set the source or prepare its
    // dataset.
    if (OnBeforePesq)
        OnBeforePesq();
    DataSet *d = m_source ? m_source->dataSet() : nullptr;
    if (!d)
        throw Error(tr("O botão de pesquisa %1 não tem dados para pesquisar.").arg(objectName()));
    if (!d->isActive())
        d->open();
    // No rows is an ordinary outcome, shown and returned as false, whereas a missing dataset
    // throws.
    if (d->isEmpty()) {
        showError(EmptyError.isEmpty() ? tr("Não há registros para pesquisar.") : EmptyError);
        return false;
    }
    SearchDialog dialog(m_source, Title.isEmpty() ? tr("Pesquisa") : Title, dialogParent());
    if (!FieldCodigo.isEmpty())
        dialog.addColumn(FieldCodigo);
    if (!FieldNome.isEmpty())
        dialog.addColumn(FieldNome);
    const QString searched = PesqChave ? FieldCodigo : FieldNome;
    if (!searched.isEmpty())
        dialog.setSearchField(searched);
    dialog.setLevelField(FieldNivel, FieldNome);
    // A cancelled dialog leaves the edit and the focus alone, and OnAfterPesq does not run.
    if (prompter().runModal(&dialog) != QDialog::Accepted)
        return false;
    // The handler replaces putCode(), so it must fill the edit itself if the code is wanted there.
    if (OnAfterPesq)
        OnAfterPesq();
    else
        putCode();
    if (m_associate && m_associate->isEnabled())
        m_associate->setFocus(Qt::OtherFocusReason);
    return true;
}

void TBtnPesquisa::putCode()
{
    const DataSet *d = m_source ? m_source->dataSet() : nullptr;
    const Field *code = d && !FieldCodigo.isEmpty() ? d->FindField(FieldCodigo) : nullptr;
    if (!code)
        return;
    // A bound edit is changed through its field, and only if the source agrees to edit, so the
    // code reaches the record. The plain QLineEdit test stays last because it also matches classes
    // derived from it.
    if (auto *bound = qobject_cast<TDBEdit *>(m_associate.data())) {
        Field *target = bound->field();
        DataSource *source = bound->dataSource();
        if (target && source && source->edit())
            target->setText(code->asString());
    } else if (auto *masked = qobject_cast<MaskEdit *>(m_associate.data())) {
        masked->setText(code->asString());
    } else if (auto *line = qobject_cast<QLineEdit *>(m_associate.data())) {
        line->setText(code->asString());
    }
}

} // namespace host
