#include "host/widgets/dbedit.h"

#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/focuscheck.h"

#include <QKeyEvent>

namespace host {

TDBEdit::TDBEdit(QWidget *parent)
    : MaskEdit(parent), m_bound(
                            this, [this] { refresh(); }, [this](Field &f) { f.setText(text()); })
{
    // Masks change with the current row (a screen sets them on the field): follow at once.
    connect(&m_bound.link(), &FieldLink::fieldDescriptionChanged, this, &TDBEdit::syncMask);
    connect(this, &MaskEdit::valueEdited, this, [this] { m_bound.userEdited(); });
    // Registered first, so the field holds the typed text before the screen's exit check reads it.
    onExit(this, [this] { updateRecord(); });
    refresh();
}

void TDBEdit::setDataSource(DataSource *source)
{
    m_bound.link().setDataSource(source);
}

void TDBEdit::setDataField(const QString &fieldName)
{
    m_bound.link().setFieldName(fieldName);
}

void TDBEdit::syncMask()
{
    const Field *f = m_bound.link().field();
    const QString mask = f ? f->editMask() : QString();
    if (mask != editMask())
        m_bound.quietly([&] { setEditMask(mask); });
    const int maxLength =
        f && f->dataType() == wire::FieldType::String && f->size() > 0 ? f->size() : 32767;
    if (mask.isEmpty() && maxLength != this->maxLength())
        setMaxLength(maxLength);
}

void TDBEdit::refresh()
{
    syncMask();
    const Field *f = m_bound.link().field();
    m_bound.show(f ? f->text() : QString());
    setModified(false);
}

void TDBEdit::reset()
{
    m_bound.reset();
}

void TDBEdit::updateRecord()
{
    m_bound.updateRecord();
}

bool TDBEdit::allowChange()
{
    return !m_bound.link().isBound() || m_bound.allowChange();
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (!m_bound.escape(event))
        MaskEdit::keyPressEvent(event);
}

} // namespace host
