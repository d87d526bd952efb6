#pragma once

// What the entry suites share: typing into the screen's controls as a user does, picking a row
// in a search list, and the demo's reference data the scenarios use.

#include "host/base/scriptedprompter.h"
#include "host/dataset/adoibquery.h"
#include "host/pickers/searchdialog.h"
#include "telamanutencao.h"

#include <QLineEdit>
#include <QPushButton>

namespace entradateste {

// A stocked product without a test of the brand below, and that brand, qualified for it until
// 31/12/2025 (demo data).
inline const QString Produto = QStringLiteral("1.02.001");
inline const QString ProdutoDigitado = QStringLiteral("102001");
inline const QString NomeProduto = QStringLiteral("Óleo de Soja 900 ml");
inline const QString Marca = QStringLiteral("00003");
inline const QString NomeMarca = QStringLiteral("Vale Verde");
inline const QDate ValidadeQualificacao(2025, 12, 31);

// Gives the control the focus as a click or Tab would, in the active window.
inline void foca(QWidget *w)
{
    QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::TabFocusReason);
}

// Focuses the control and types the text.
inline void digita(QWidget *w, const QString &text)
{
    foca(w);
    QTest::keyClicks(w, text);
}

// Leaves the control with Tab, as a user does.
inline void sai(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Tab);
}

// Clears a line edit as a user does: everything selected, then Delete.
inline void apaga(QLineEdit *w)
{
    foca(w);
    w->selectAll();
    QTest::keyClick(w, Qt::Key_Delete);
}

// Answers the next search dialog with the row whose searched column begins with text.
inline void escolheNaPesquisa(host::ScriptedPrompter &prompter, const QString &text)
{
    prompter.queueModal([text](QDialog *dialog) {
        auto *pesquisa = qobject_cast<host::SearchDialog *>(dialog);
        if (!pesquisa || !pesquisa->searchFor(text)) {
            dialog->reject();
            return int(QDialog::Rejected);
        }
        pesquisa->confirmButton()->click();
        return dialog->result();
    });
}

// The registration number and name of the first supplier of a type, from the shared database.
inline std::pair<QString, QString> fornecedor(const QString &tipo)
{
    host::TADOIBQuery q;
    q.setSql(QStringLiteral("SELECT NRINSJURFORN, NMRAZSOCFORN FROM FORNECEDOR "
                            "WHERE IDTPIJURFORN = :P_TIPO ORDER BY NRINSJURFORN"));
    q.ParamByName(QStringLiteral("P_TIPO")).setAsString(tipo);
    q.open();
    return {q.field(0)->asString(), q.field(1)->asString()};
}

} // namespace entradateste
