#pragma once

#include <QObject>

class QGroupBox;
class QWidget;
class TfrmTesteProd;
namespace host {
class TDBRichEdit;
class TFormatPanel;
} // namespace host

// The two notes' controls: the observation's editor with its toolbar on "Observação", and the
// cost-benefit note's on "Critério de Análise", in the area whose focus makes the commands act on
// the note. Their guards and their save are the notes' routines (notas).
class ParteNotas : public QObject
{
public:
    explicit ParteNotas(TfrmTesteProd &tela);

    // The observation's toolbar and editor, filling its page.
    void criaObservacao(QWidget *pagina);
    // The cost-benefit group, laid out by the criteria page.
    QGroupBox *criaCustoBen(QWidget *conteudo);

    host::TFormatPanel *fpnObservacao = nullptr;
    host::TDBRichEdit *dreObservacao = nullptr;
    QGroupBox *grpCustoBen = nullptr;
    QWidget *ScrollBox5 = nullptr;
    host::TFormatPanel *FormatPanel2 = nullptr;
    host::TDBRichEdit *dreCustoBen = nullptr;

private:
    TfrmTesteProd &t;
};
