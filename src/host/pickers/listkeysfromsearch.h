#pragma once

#include <QObject>

class QAbstractItemView;
class QLineEdit;

namespace host {

// The search box of a picker lends its list the keys that move through it: Up, Down, Page Up
// and Page Down typed in the box move the list's current row, so the clerk need not leave the
// box to choose among what the text found.
class ListKeysFromSearch : public QObject
{
    Q_OBJECT

public:
    // Watches box for as long as box lives (it owns this).
    ListKeysFromSearch(QLineEdit *box, QAbstractItemView *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_list;
};

} // namespace host
