#pragma once

#include <QObject>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class TfrmTesteProd;
namespace host {
class TDBDateEditPlus;
class TDBEdit;
} // namespace host

// The dates and the time of a test: the test's date with its weekday (in the product group), the
// validity of the approval with its weekday, and the preparation time (on "Sobre o Produto").
class ParteDatas : public QObject
{
public:
    explicit ParteDatas(TfrmTesteProd &tela);

    QLabel *criaRotuloData(QWidget *grupo);
    // The date and its weekday, in the row the product group lays out.
    QHBoxLayout *criaData(QWidget *grupo);
    QGroupBox *criaValidade(QWidget *conteudo);
    QGroupBox *criaTempo(QWidget *grupo);

    QLabel *lblData = nullptr;
    host::TDBDateEditPlus *dbdData = nullptr;
    QLineEdit *edtData = nullptr;
    QGroupBox *grbValidade = nullptr;
    host::TDBDateEditPlus *dbdValidade = nullptr;
    QLineEdit *edtValidade = nullptr;
    QGroupBox *grbTempo = nullptr;
    host::TDBEdit *dbeTempo = nullptr;

private:
    TfrmTesteProd &t;
};
