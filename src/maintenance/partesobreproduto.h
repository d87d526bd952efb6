#pragma once

#include <QObject>

class QGroupBox;
class QWidget;
class TfrmTesteProd;
namespace host {
class TDBRadioGroup;
}

// The page "Sobre o Produto": the sensory analysis, the practicality with the preparation time
// (partedatas) and the bromatological test, each an option group bound to the test.
class ParteSobreProduto : public QObject
{
public:
    explicit ParteSobreProduto(TfrmTesteProd &tela);

    // The page's content, in pagina.
    void cria(QWidget *pagina);

    QGroupBox *grbAnalise = nullptr;
    host::TDBRadioGroup *drgAspecto = nullptr;
    host::TDBRadioGroup *drgOdor = nullptr;
    host::TDBRadioGroup *drgCor = nullptr;
    host::TDBRadioGroup *drgSabor = nullptr;
    host::TDBRadioGroup *drgTextura = nullptr;
    QGroupBox *grbPraticidade = nullptr;
    host::TDBRadioGroup *drgEmbalagem = nullptr;
    host::TDBRadioGroup *drgManipulacao = nullptr;
    host::TDBRadioGroup *drgTeste = nullptr;

private:
    TfrmTesteProd &t;
};
