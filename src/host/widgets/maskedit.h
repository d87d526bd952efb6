#pragma once

#include "host/base/editmask.h"

#include <QLineEdit>

class QKeyEvent;

namespace host {

// True for a key that would change the text of a line edit (characters, deletion, cut, paste).
bool isEditingKey(const QKeyEvent *event);

// The masked edit (the "med" controls): a line edit that shows and edits its text through an
// EditMask ("99999;0; ", "99:99:99;0; ", the product-code picture, a registration mask).
// Typing fills the places and skips the literals, Backspace and Delete empty places without
// moving the others, a paste is filtered through the mask, a selection is replaced. text()
// is the stored form (literals dropped when the save flag is 0), displayText() the shown one.
// With an empty mask it is a plain line edit.
class MaskEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY valueChanged USER true)
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)

public:
    explicit MaskEdit(QWidget *parent = nullptr);

    // Changing the mask keeps the stored text, shown through the new mask.
    void setEditMask(const QString &definition);
    QString editMask() const { return m_mask.definition(); }
    const EditMask &mask() const { return m_mask; }

    QString text() const;
    // True when every required place of the mask is filled (always true without a mask).
    bool isComplete() const;

public slots:
    void setText(const QString &text);
    void clear();

signals:
    // The stored text changed, by the user or by setText.
    void valueChanged(const QString &text);
    // The user changed the stored text.
    void valueEdited(const QString &text);

protected:
    // Asked before a key, an input-method text or a drop changes the text; a "no" drops the
    // change. Here always yes: the date edit and the data-bound edits answer for themselves (the
    // data-bound ones start the dataset's edit here).
    virtual bool allowChange() { return true; }

    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool masked() const { return !m_mask.isEmpty(); }
    void render(int cursor);
    void noteValue(bool edited);
    // Empties the places of the selection in content; returns where it started (or the cursor).
    int clearSelection(QString &content) const;
    void typeText(const QString &text);
    void insertText(const QString &text);
    void backspace();
    void deleteForward();
    void cutSelection();
    void deleteSelection();
    void pasteClipboard();
    int cursorAfterFilled() const;

    EditMask m_mask;
    QString m_content;
    QString m_value;
    bool m_rendering = false;
};

} // namespace host
