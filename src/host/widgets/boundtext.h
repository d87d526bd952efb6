#pragma once

#include "host/widgets/fieldlink.h"

#include <functional>

class QKeyEvent;

namespace host {

class Field;
class MaskEdit;

// What the data-bound line edits (TDBEdit, TDBDateEditPlus) keep of their binding: the field link,
// the text typed and not yet in the field, and the edit started when the user changes the text.
//
// The edit gives two functions: refresh shows the field again (through show()), write puts the
// typed text into the field and may throw to refuse it.
class BoundText
{
public:
    BoundText(MaskEdit *edit, std::function<void()> refresh, std::function<void(Field &)> write);
    BoundText(const BoundText &) = delete;
    BoundText &operator=(const BoundText &) = delete;

    FieldLink &link() { return m_link; }
    const FieldLink &link() const { return m_link; }

    // Typed text not yet in the field.
    bool isPending() const { return m_pending; }
    // Shows the field's text (as the edit shows it), dropping typed text.
    void show(const QString &text);
    // Runs change, a change of the edit that is not the user's typing.
    void quietly(const std::function<void()> &change);
    // Drops typed text and shows the field again.
    void reset();
    // Writes typed text into the field (nothing when none is pending) and shows the field again.
    // What write throws goes on; the text then stays pending.
    void updateRecord();
    // Whether a bound edit may change now: not read-only, and the dataset in edit state (put
    // there now when it browses).
    bool allowChange();
    // The user changed the text. Changes by a path the key gate does not see (cut and paste from
    // the context menu) still need the edit state; refused, the field's text comes back.
    void userEdited();
    // Escape with typed text pending brings the field's text back; answers whether it took the key.
    bool escape(QKeyEvent *event);

private:
    MaskEdit *m_edit;
    FieldLink m_link;
    std::function<void()> m_refresh;
    std::function<void(Field &)> m_write;
    bool m_pending = false;
    bool m_showing = false;
};

} // namespace host
