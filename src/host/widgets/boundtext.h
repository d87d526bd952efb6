#pragma once

#include "host/widgets/fieldlink.h"

#include <functional>

class QKeyEvent;

namespace host {

class DataSource;
class Field;
class MaskEdit;

// What the data-bound line edits (TDBEdit, TDBDateEditPlus) share, as a second base beside their
// edit: the binding to a field of a data source, the text typed and not yet in the field, and the
// edit started when the user changes the text.
class BoundText
{
public:
    BoundText(const BoundText &) = delete;
    BoundText &operator=(const BoundText &) = delete;

    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource *source) { m_link.setDataSource(source); }
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &fieldName) { m_link.setFieldName(fieldName); }
    Field *field() const { return m_link.field(); }

    // Typed text not yet in the field.
    bool isTextPending() const { return m_pending; }
    // Writes typed text into the field (nothing when none is pending) and shows the field again.
    // Throws what the field throws (the date edit: its message for a text that is no date); the
    // text then stays pending.
    void updateRecord();
    // Shows the field's text again, dropping typed text.
    void reset();

protected:
    // refresh shows the field again (through showText()); write puts the typed text into the field.
    BoundText(MaskEdit *edit, std::function<void()> refresh, std::function<void(Field &)> write);
    ~BoundText() = default;

    FieldLink &link() { return m_link; }
    const FieldLink &link() const { return m_link; }

    // Shows the field's text (as the edit shows it), dropping typed text.
    void showText(const QString &text);
    // Runs change, a change of the edit that is not the user's typing.
    void quietly(const std::function<void()> &change);
    // Whether a bound edit may change now: not read-only, and the dataset in edit state (put
    // there now when it browses).
    bool allowBoundChange();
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
