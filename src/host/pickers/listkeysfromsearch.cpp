/*
 * Forwards the vertical movement keys from a line edit to an item view and consumes them; other
 * events stay with the box.
 */
#include "host/pickers/listkeysfromsearch.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace host {

// The list is not owned and must live as long as the box receives keys.
ListKeysFromSearch::ListKeysFromSearch(QLineEdit *box, QAbstractItemView *list)
    : QObject(box), m_list(list)
{
    box->installEventFilter(this);
}

bool ListKeysFromSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Some platforms set KeypadModifier on ordinary arrow keys. With Shift or Ctrl the key
            // stays with the box.
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
                // sendEvent() delivers at once and takes no ownership, so a local copy is enough.
                QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
                QCoreApplication::sendEvent(m_list, &copy);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace host
