#pragma once

#include "host/widgets/fieldlink.h"

#include <QByteArray>
#include <QTextEdit>
#include <optional>

namespace host {

class DataSource;
class Field;

// The data-bound rich-text editor (the "dre" controls): a note kept as RTF in a large-object
// field of a data source, edited under a TFormatPanel (bind it with TFormatPanel::setEditor).
//
// It shows the field's note whenever the record changes (scroll, new content, cancel) and is
// empty while the dataset is closed or empty. The editor is writable only while the dataset is
// in edit or insert state: a key, a paste, a drop or input-method text given while the record is
// browsed first puts the dataset into edit state through the data source (auto-edit, which
// inserts on an empty dataset); when that is refused (BeforeEdit or BeforeInsert throws
// host::Abort) or impossible, nothing changes and nothing is shown. Being read-only in browse
// state keeps the toolbar's tools from changing a note that the dataset has not agreed to edit.
// A post writes the note into the field as RTF, only when it was changed.
//
// Lines wrap at the editor's width (a note is prose); both scroll bars appear when needed. Tab
// moves on to the next control; Escape is left to the screen (its cancel asks first).
class TDBRichEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit TDBRichEdit(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource *source);
    QString dataField() const { return m_link.fieldName(); }
    void setDataField(const QString &fieldName);
    Field *field() const { return m_link.field(); }

    // True when the note holds no visible character: what saving a note tells the server.
    bool isBlank() const;
    // Changes made while editing that are not in the field yet.
    bool isTextPending() const;
    // Writes the note into the field as RTF when it was changed while editing. Throws what the
    // field throws; the changes then stay pending.
    void updateRecord();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void refresh();
    void showNote(const QByteArray &note);
    void updateReadOnly();
    // Answers whether the user may change the note now, starting the edit if needed.
    bool allowChange();
    // Read-only in browse state, but a change would start the edit.
    bool waitsForEdit() const;
    bool isChangingKey(const QKeyEvent *event) const;

    FieldLink m_link;
    // The note the document was loaded from or last written as; none forces the next load.
    std::optional<QByteArray> m_shown;
    bool m_writing = false;
};

} // namespace host
