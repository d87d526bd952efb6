#pragma once

#include <QString>
#include <QStringList>

namespace host {
class TNetConnection;
}

// The photos of the tests, each written to the folder as its full image under a name made of
// its test's number and its sequence ("0000000001-03.jpg"). A copied test's photos are its
// model's and are written once, under the model's number, when the model is among the tests.
// Gives the count of files written; a file that cannot be written stops with MensErro.
int exportaFotos(host::TNetConnection &net, const QStringList &testes, const QString &pasta);
