#pragma once

#include "host/dataset/datasource.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace host {

class DataSet;

// The record navigator: buttons to the first, the prior, the next and the last record of a data
// source's dataset. A button is enabled when the move is possible from the current record; none
// takes the focus.
class TDBNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit TDBNavigator(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);

    QToolButton *firstButton() const { return m_first; }
    QToolButton *priorButton() const { return m_prior; }
    QToolButton *nextButton() const { return m_next; }
    QToolButton *lastButton() const { return m_last; }
    // Hints on the buttons ("Primeiro", "Anterior", "Próximo", "Último"), or none.
    void setShowHints(bool show);

private:
    QToolButton *addButton(const QString &hint, void (*move)(DataSet &));
    void updateButtons();

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QToolButton *m_first;
    QToolButton *m_prior;
    QToolButton *m_next;
    QToolButton *m_last;
};

} // namespace host
