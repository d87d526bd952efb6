#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <functional>

class QPlainTextEdit;
class QTextBrowser;
class QTextEdit;
class QToolButton;

namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TDBGrid;
class TPageControl;
} // namespace host

// The page "Notas" of the history: every version of the test's two notes, newest first; for the
// change picked, the text before and after it (the RTF as the note editor reads it, its plain text
// beside), what changed between the two word by word, and the command that puts the text before
// back (a new save of the note, where the caller allows it).
class TVersoesNota : public QWidget
{
    Q_OBJECT

public:
    // Puts a note's text back: the note's table and the text.
    using Restauracao = std::function<void(const QString &tabela, const QByteArray &texto)>;

    explicit TVersoesNota(QWidget *parent = nullptr);

    // The versions (a packet of wire::histNotaFields, loaded into cdsHistNota by the caller),
    // shown from the first.
    void mostra();
    // None: the command stays disabled.
    void setRestauracao(const Restauracao &restauracao);

    data::ClientDataSet *cdsHistNota;
    host::DataSource *dtsHistNota;
    host::TDBGrid *dbgHistNota;
    host::TPageControl *pgcVersao;
    QWidget *tshAnterior;
    QWidget *tshNovo;
    QWidget *tshDiferenca;
    QTextEdit *dreAnterior;
    QPlainTextEdit *memAnterior;
    QTextEdit *dreNovo;
    QPlainTextEdit *memNovo;
    QTextBrowser *memDiferenca;
    QToolButton *sbtRestaurar;

private:
    void mostraVersao();
    void sbtRestaurarClick();

    Restauracao m_restauracao;
};
