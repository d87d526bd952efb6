#pragma once

#include "host/net/callresult.h"
#include "host/net/netconnection.h"
#include "wire/modulenames.h"

#include <QCborValue>
#include <QString>

namespace data {

class ClientDataSet;
class ListStream;

// The remote module of the product tests, the ServerName of netTesteProd.
using wire::RdmTesteProd;

// One function per method of the module, the arguments in the module's order. Each shows the
// busy animation of busyKind (host::AviCreating, AviWorking, AviLoading) for as long as its
// result lives (data/remotecall.h) and gives the result unchecked: pass it through
// host::CheckResultServ, or load it with data::loadInto. Failures of the connection throw
// host::Error. Text arguments go as they are given: codes already adjusted by the caller.
// Dates are day counts from 30/12/1899 (0 and 99999 for an open range).

// The tests the filter takes in; packet for cdsTesteProd. Lists are list texts ("" or "T" all).
host::CallResult GetTesteProd(host::TNetConnection &net, int busyKind, const QString &prodIni,
                              const QString &prodFim, const QString &marcas, const QString &numeros,
                              double dtIni, double dtFim, const QString &aprov);
// The same list loaded into cdsTesteProd as it arrives in parts: returns with its first rows in
// (data/liststream.h).
void GetTesteProd(ListStream &stream, host::TNetConnection &net, ClientDataSet &cdsTesteProd,
                  const QString &prodIni, const QString &prodFim, const QString &marcas,
                  const QString &numeros, double dtIni, double dtFim, const QString &aprov);
// Test numbers for the pickers: IDMARCADO and NRTESTEPROD (GetTeste, GetNumero); NRTESTEPROD of
// the tests that may be the model of an automatic registration (GetNrTeste).
host::CallResult GetTeste(host::TNetConnection &net, int busyKind);
host::CallResult GetNumero(host::TNetConnection &net, int busyKind);
host::CallResult GetNrTeste(host::TNetConnection &net, int busyKind);
// Detail packets of one test: cdsObservacao, cdsTipoPrato, cdsMarcTest, cdsCustoBen.
host::CallResult GetObservacao(host::TNetConnection &net, int busyKind, const QString &nrTeste);
host::CallResult GetTipoPrato(host::TNetConnection &net, int busyKind, const QString &nrTeste);
host::CallResult GetMarcTest(host::TNetConnection &net, int busyKind, const QString &nrTeste);
host::CallResult GetCustoBen(host::TNetConnection &net, int busyKind, const QString &nrTeste);
// The qualification of a brand for a product (cdsPznMarProd; empty: none), and the tests that
// already exist for the pair (cdsPesqTesteProd). cdMarca in its five-character form.
host::CallResult GetPznMarProd(host::TNetConnection &net, int busyKind, const QString &cdProduto,
                               const QString &cdMarca);
host::CallResult GetPesqTesteProd(host::TNetConnection &net, int busyKind, const QString &cdProduto,
                                  const QString &cdMarca);
// Whether a dish type is already on the test: the whole number 2 when it is.
host::CallResult GetTpPratTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                const QString &cdTipoPrat);
// How many tests were copied from this one (a whole number; 0: none).
host::CallResult GetCopiasTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste);
// Whether a reference brand is already on the test: the text "ERRO" when it is.
host::CallResult GetPesqMarcTestPr(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                   const QString &cdMarca);

// Saves. delta is the change packet of the dataset, or null when it has no changes
// (data::deltaOrNull). GravaTesteProd answers the number given to a new test, or "" (check it
// with host::ResultSaveTest); the others answer nothing of use.
host::CallResult GravaTesteProd(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                                const QString &flag = QStringLiteral("N"));
host::CallResult GravaObsTestProd(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                                  bool textBlank);
host::CallResult GravaCustoBen(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                               bool textBlank);
host::CallResult GravaTipoPrat(host::TNetConnection &net, int busyKind, const QCborValue &delta);
host::CallResult GravaMarcTest(host::TNetConnection &net, int busyKind, const QCborValue &delta);

// Deletions, at once on the server. DeletaTesteProd also removes the brand's qualification for
// the product and the brand registered for it when asked to.
host::CallResult DeletaTesteProd(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                 const QString &cdProduto, const QString &cdMarca,
                                 bool removeQualification, bool removeBrand);
host::CallResult DeletaTipoPrato(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                 const QString &cdTipoPrat);
host::CallResult DeletaMarcTest(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                const QString &cdMarca);

// Marks the yield of the listed tests available ("S") or not ("N") to the economic price.
host::CallResult GravaRendSup(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                              const QString &available);
// Copies the model test onto the products of the range (prodFim padded with "Z" to ten
// characters); answers the count of tests made.
host::CallResult CadAuto(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                         const QString &prodIni, const QString &prodFim, bool yieldAvailable);

// The approved tests whose validity ends within dias days or ended at most vencidas days ago
// (-1: every one that ended), packet of wire::aprovVencFields, by supplier, brand and product.
host::CallResult GetAprovVenc(host::TNetConnection &net, int busyKind, int dias, int vencidas);

// The history of a test, newest first (packet of wire::histTesteFields).
host::CallResult GetHistTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste);
// The versions of a test's two notes, newest first (packet of wire::histNotaFields).
host::CallResult GetHistNota(host::TNetConnection &net, int busyKind, const QString &nrTeste);
// History lines of every test by user, period (UTC ISO texts, de inclusive, ate exclusive),
// table and field, and operation; empty texts do not restrict (packet of wire::pesqHistFields).
struct PesqHist
{
    QString usuario;
    QString de;
    QString ate;
    QString tabela;
    QString campo;
    QString operacao;
};
host::CallResult GetPesqHist(host::TNetConnection &net, int busyKind, const PesqHist &pesquisa);

// The photos of a test (a copied test: its model's) with their thumbnails (packet of
// wire::fotosTesteFields), one photo with its image (wire::fotoTesteFields), and the save of
// photos added, captions changed and photos deleted: delta of wire::fotoTesteFields, answering the
// sequences given to the photos added.
host::CallResult GetFotosTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste);
host::CallResult GetFotoTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                              qint64 sequencia);
host::CallResult GravaFotoTeste(host::TNetConnection &net, int busyKind, const QCborValue &delta);

// Every test of a product with its yield (wire::rendProdutoFields), and how the suppliers' tests
// of a period went, with the approvals ending within prazoAviso days (wire::desempFornecFields).
host::CallResult GetRendProduto(host::TNetConnection &net, int busyKind, const QString &cdProduto);
host::CallResult GetDesempFornec(host::TNetConnection &net, int busyKind, double dtIni,
                                 double dtFim, int prazoAviso);

} // namespace data
