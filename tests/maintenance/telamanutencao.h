#pragma once

// What the maintenance suites share: the screen opened on a real server of each database kind,
// moving its test list to a given test, and the pixels of a cell of the list.

#include "../support/gridcell.h"
#include "../support/moduleenvironment.h"
#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/widgetroutines.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/parteacompanhamento.h"
#include "maintenance/parteanalises.h"
#include "maintenance/partecriterios.h"
#include "maintenance/partedadosteste.h"
#include "maintenance/partedatas.h"
#include "maintenance/partedisponibilidade.h"
#include "maintenance/partefornecedor.h"
#include "maintenance/partefotos.h"
#include "maintenance/partelista.h"
#include "maintenance/partenotas.h"
#include "maintenance/parteproduto.h"
#include "maintenance/parterendimento.h"
#include "maintenance/partesobreproduto.h"

#include <QApplication>
#include <QtTest>

namespace telamanutencao {

using Kind = testsupport::TestDatabase::Kind;

// Demo tests: one entered by hand (others were copied from it) and one copied from it.
inline const QString TesteManual = QStringLiteral("0000000001");
inline const QString TesteCopiado = QStringLiteral("0000000007");

inline TfrmTesteProd &tela()
{
    return *Cli_krd00900::frmTesteProd;
}

inline bool vaiPara(const QString &nrTeste)
{
    return tela().cdsTesteProd->locate(QStringLiteral("NRTESTEPROD"), nrTeste);
}

// The pixels of the list's cell of the field on the row of the test, as the grid drew it; empty
// when the list shows no such test or field.
inline QList<QRgb> celula(const QString &nrTeste, const QString &field)
{
    host::TDBGrid &grade = *tela().dbgPadrao;
    data::ClientDataSet &d = *tela().cdsTesteProd;
    const int coluna = host::IndiceCol(&grade, field);
    for (int i = 0; coluna >= 0 && i < d.displayCount(); ++i) {
        if (d.atDisplayRow(i, [&d] { return d.fieldByName(u"NRTESTEPROD").asString(); }) == nrTeste)
            return testsupport::cellPixels(grade, i, coluna);
    }
    return {};
}

// Runs the suite once per database kind whose server is configured (scripts/dbservers).
template <typename Suite> int rodaPorBanco(int argc, char **argv)
{
    QApplication app(argc, argv);
    return testsupport::runOnEveryKind<Suite>(argc, argv);
}

} // namespace telamanutencao
