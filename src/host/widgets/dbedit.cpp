#include "host/widgets/dbedit.h"

#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/focuscheck.h"

#include <QKeyEvent>

namespace host {

TDBEdit::TDBEdit(QWidget *parent)
    : MaskEdit(parent), BoundText(
                            this, [this] { refresh(); }, [this](Field &f) { f.setText(text()); })
{
    // Masks change with the current row (a screen sets them on the field): follow at once, and
    // show the field again through the new mask, since the text shown was cut to the old one.
    connect(&link(), &FieldLink::fieldDescriptionChanged, this, [this] {
        if (isTextPending())
            syncMask();
        else
            refresh();
    });
    connect(this, &MaskEdit::valueEdited, this, [this] { userEdited(); });
    // Registered first, so the field holds the typed text before the screen's exit check reads it.
    onExit(this, [this] { updateRecord(); });
    refresh();
}

void TDBEdit::syncMask()
{
    const Field *f = field();
    const QString mask = f ? f->editMask() : QString();
    if (mask != editMask())
        quietly([&] { setEditMask(mask); });
    const int maxLength =
        f && f->dataType() == wire::FieldType::String && f->size() > 0 ? f->size() : 32767;
    if (mask.isEmpty() && maxLength != this->maxLength())
        setMaxLength(maxLength);
}

void TDBEdit::refresh()
{
    syncMask();
    const Field *f = field();
    showText(f ? f->text() : QString());
    setModified(false);
}

bool TDBEdit::allowChange()
{
    return !link().isBound() || allowBoundChange();
}

void TDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (!escape(event))
        MaskEdit::keyPressEvent(event);
}

} // namespace host
