/*
 * Connects the date edit's hooks to BoundText. A change first passes allowChange(), which starts
 * the dataset's edit when needed, then dateEditedByUser() marks the text as pending, and leaving
 * the edit or posting writes it through the function given to the constructor.
 */
#include "host/widgets/dbdateeditplus.h"

#include "host/dataset/dataset.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "wire/datetime.h"

#include <QKeyEvent>

namespace host {

TDBDateEditPlus::TDBDateEditPlus(QWidget *parent)
    : TDateEditPlus(parent), BoundText(
                                 this, [this] { refresh(); },
                                 [this](Field &f) {
                                     // Must come first: it throws for a bad text, which
                                     // typedDate() would otherwise turn into an empty date.
                                     CheckValidDate();
                                     f.setAsDate(typedDate());
                                 })
{
    refresh();
}

void TDBDateEditPlus::refresh()
{
    const Field *f = field();
    const QDate wanted = wire::dateFromDays(f ? f->asDateTime() : 0);
    showText(wanted.isValid() ? wanted.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

bool TDBDateEditPlus::allowChange()
{
    if (!link().isBound())
        return TDateEditPlus::allowChange();
    return allowBoundChange();
}

void TDBDateEditPlus::dateEditedByUser()
{
    userEdited();
}

void TDBDateEditPlus::exitCheck()
{
    // The refresh after the write also spells out a two-digit year, so the base check is needed
    // only when unbound.
    if (link().isBound())
        updateRecord();
    else
        TDateEditPlus::exitCheck();
}

void TDBDateEditPlus::keyPressEvent(QKeyEvent *event)
{
    if (!escape(event))
        TDateEditPlus::keyPressEvent(event);
}

} // namespace host
