#pragma once

#include <QObject>

class QGroupBox;
class QWidget;
class TfrmTesteProd;
namespace data {
class ClientDataSet;
}
namespace host {
class DataSource;
class TDBRichEdit;
class TFormatPanel;
} // namespace host

// The two notes' controls: the observation's editor with its toolbar on "Observação", and the
// cost-benefit note's on "Critério de Análise", in the area whose focus makes the commands act on
// the note; the notes' datasets with their guards and the pages they lock while edited. Their
// save is the notes' routine (notas).
class ParteNotas : public QObject
{
public:
    explicit ParteNotas(TfrmTesteProd &tela);

    // The observation's toolbar and editor, filling its page.
    void criaObservacao(QWidget *pagina);
    // The cost-benefit group, laid out by the criteria page.
    QGroupBox *criaCustoBen(QWidget *conteudo);
    // The datasets' guards and state changes, and the focus entering the cost-benefit area.
    void liga();

    host::TFormatPanel *fpnObservacao = nullptr;
    host::TDBRichEdit *dreObservacao = nullptr;
    QGroupBox *grpCustoBen = nullptr;
    QWidget *ScrollBox5 = nullptr;
    host::TFormatPanel *FormatPanel2 = nullptr;
    host::TDBRichEdit *dreCustoBen = nullptr;
    // The notes of the current test.
    data::ClientDataSet *cdsObservacao = nullptr;
    data::ClientDataSet *cdsCustoBen = nullptr;
    host::DataSource *dtsObservacao = nullptr;
    host::DataSource *dtsCustoBen = nullptr;

private:
    void cdsObservacaoBeforeEdit();
    void cdsObservacaoBeforeInsert();
    void cdsObservacaoBeforePost();
    void cdsCustoBenBeforeEdit();
    void cdsCustoBenBeforeInsert();
    void cdsCustoBenBeforePost();
    void dtsObservacaoStateChange();
    void dtsCustoBenStateChange();
    void ScrollBox5Enter();

    TfrmTesteProd &t;
};
