/*
 * Builds the date and time controls of a test and binds them to the current record through
 * t.dtsPadrao. Each create method keeps its controls in the public pointers and hands back the
 * label, row or group for the caller to place. Both dates share one wiring, which rewrites the box
 * beside a date whenever that date changes.
 */
#include "maintenance/partedatas.h"

#include "host/dataset/datasource.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbdateeditplus.h"
#include "host/widgets/dbedit.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using host::caixaInformativa;
using host::named;

namespace {

// The weekday box beside a date: the first three letters of the day's name.
void ligaDiaSemana(host::TDBDateEditPlus *data, QLineEdit *dia)
{
    // The box is the context object of the connection, so the connection ends when either widget
    // is destroyed. Connecting does not fill the box; its text waits for the first dateChanged.
    QObject::connect(data, &host::TDateEditPlus::dateChanged, dia,
                     [data, dia] { dia->setText(data->NomeSemana().left(3)); });
}

} // namespace

ParteDatas::ParteDatas(TfrmTesteProd &tela) : t(tela) {}

QLabel *ParteDatas::criaRotuloData(QWidget *grupo)
{
    lblData = named(new QLabel(QStringLiteral("Data"), grupo), "lblData");
    return lblData;
}

QHBoxLayout *ParteDatas::criaData(QWidget *grupo)
{
    dbdData = formulario::data(grupo, "dbdData", t.dtsPadrao, "DTTESTE");
    edtData = caixaInformativa(grupo, "edtData", 44);
    ligaDiaSemana(dbdData, edtData);
    formulario::destaca(dbdData);
    // The row has no parent yet: it belongs to the caller until it is added to a layout, while its
    // controls are already children of grupo.
    auto *data = new QHBoxLayout;
    data->addWidget(dbdData);
    data->addWidget(edtData);
    data->addStretch(1);
    return data;
}

QGroupBox *ParteDatas::criaValidade(QWidget *conteudo)
{
    grbValidade = named(new QGroupBox(QStringLiteral("Validade"), conteudo), "grbValidade");
    dbdValidade = formulario::data(grbValidade, "dbdValidade", t.dtsPadrao, "DTVALAPRTEST");
    formulario::destaca(dbdValidade);
    edtValidade = caixaInformativa(grbValidade, "edtValidade", 44);
    ligaDiaSemana(dbdValidade, edtValidade);
    auto *validade = new QHBoxLayout(grbValidade);
    validade->addWidget(dbdValidade);
    validade->addWidget(edtValidade);
    validade->addStretch(1);
    return grbValidade;
}

QGroupBox *ParteDatas::criaTempo(QWidget *grupo)
{
    grbTempo = named(new QGroupBox(QStringLiteral("Tempo de Elaboração"), grupo), "grbTempo");
    dbeTempo = formulario::edicao(grbTempo, "dbeTempo", t.dtsPadrao, "HRTEMPOELAB", 10);
    auto *tempo = new QVBoxLayout(grbTempo);
    tempo->addWidget(dbeTempo);
    // The stretch takes the spare height, so the edit stays at the top when the group is made
    // taller.
    tempo->addStretch(1);
    return grbTempo;
}
