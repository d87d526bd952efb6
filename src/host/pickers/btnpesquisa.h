#pragma once

#include "host/dataset/datasource.h"

#include <QPointer>
#include <QToolButton>
#include <functional>

namespace host {

// The search button (the "btp"/"btn" controls): a flat button beside an edit that opens the
// search dialog over its data source (run through the prompter).
//
// A click, or F9 in the associated edit, runs Execute: OnBeforePesq (throwing stops the search),
// the dataset opened if it is closed, the message EmptyError (or a general one) when it has no
// rows, then the dialog with the code and name columns (FieldCodigo, FieldNome; without them the
// visible fields), the search box on the code when PesqChave is set and on the name otherwise,
// names indented by the tree level in FieldNivel. On a pick the dataset stands on the chosen row
// and OnAfterPesq runs; without OnAfterPesq the code goes into the associated edit. Either way the
// associated edit gets the focus. The button never takes the focus itself.
class TBtnPesquisa : public QToolButton
{
    Q_OBJECT

public:
    explicit TBtnPesquisa(QWidget *parent = nullptr);

    QWidget *Associate() const { return m_associate; }
    void setAssociate(QWidget *edit);
    QString Title;
    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source) { m_source = source; }
    QString FieldNivel;
    QString FieldCodigo;
    QString FieldNome;
    QString EmptyError;
    bool PesqChave = false;

    std::function<void()> OnBeforePesq;
    std::function<void()> OnAfterPesq;

    // The search; true when a row was picked. What the handlers throw goes on to the caller.
    bool Execute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void putCode();

    QPointer<QWidget> m_associate;
    QPointer<DataSource> m_source;
};

} // namespace host
