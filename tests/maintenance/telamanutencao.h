#pragma once

// What the maintenance suites share: the screen opened on a real server of each database kind,
// and moving its test list to a given test.

#include "../support/moduleenvironment.h"
#include "data/clientdataset.h"
#include "host/dataset/field.h"
#include "maintenance/Cli_krd00900.h"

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

// Runs the suite once per database kind whose server is configured (scripts/dbservers).
template <typename Suite> int rodaPorBanco(int argc, char **argv)
{
    QApplication app(argc, argv);
    return testsupport::runOnEveryKind<Suite>(argc, argv);
}

} // namespace telamanutencao
