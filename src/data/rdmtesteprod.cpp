/*
 * Gives remote methods a typed C++ function each, so that callers need neither method names nor
 * argument arrays. Apart from the streamed GetTesteProd, each function hands its arguments to
 * remoteCall, whose template argument selects the method, and returns the CallResult as it came.
 * No state is kept between calls and no argument is checked here. Many neighbouring parameters
 * have the same type, so a swapped pair compiles without complaint; the order has to be right at
 * every call.
 */
#include "data/rdmtesteprod.h"

#include "data/liststream.h"
#include "data/remotecall.h"
#include "wire/remotemethods.h"

namespace data {

namespace remote = wire::remote;

// Returns the list in a single CallResult, while the overload below loads it in parts. The first
// four filters are all strings: first product, last product, brands, numbers.
host::CallResult GetTesteProd(host::TNetConnection &net, int busyKind, const QString &prodIni,
                              const QString &prodFim, const QString &marcas, const QString &numeros,
                              double dtIni, double dtFim, const QString &aprov)
{
    return remoteCall<remote::GetTesteProd>(net, busyKind, prodIni, prodFim, marcas, numeros, dtIni,
                                            dtFim, aprov);
}

// Takes the same filters in the same order as the overload above, so both ask for the same list.
// There is no busyKind and no CallResult: the rows go straight into cdsTesteProd and a failure on
// the first part is thrown as host::Error. On return only the first rows may be in, so code that
// needs the whole list calls waitForEnd() on the stream first. A list the stream is still loading
// is cancelled by this call.
void GetTesteProd(ListStream &stream, host::TNetConnection &net, ClientDataSet &cdsTesteProd,
                  const QString &prodIni, const QString &prodFim, const QString &marcas,
                  const QString &numeros, double dtIni, double dtFim, const QString &aprov)
{
    // The name and the arguments are both taken from the same remote::GetTesteProd descriptor; a
    // change of method must touch both places, or the arguments would be built for another method.
    stream.start(net, cdsTesteProd, remote::GetTesteProd.methodName(),
                 wire::remoteArgs<remote::GetTesteProd>(prodIni, prodFim, marcas, numeros, dtIni,
                                                        dtFim, aprov));
}

host::CallResult GetTeste(host::TNetConnection &net, int busyKind)
{
    return remoteCall<remote::GetTeste>(net, busyKind);
}

host::CallResult GetNumero(host::TNetConnection &net, int busyKind)
{
    return remoteCall<remote::GetNumero>(net, busyKind);
}

host::CallResult GetNrTeste(host::TNetConnection &net, int busyKind)
{
    return remoteCall<remote::GetNrTeste>(net, busyKind);
}

// The test number travels as text here and in the other calls that take nrTeste, so leading zeros
// reach the server.
host::CallResult GetObservacao(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetObservacao>(net, busyKind, nrTeste);
}

host::CallResult GetTipoPrato(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetTipoPrato>(net, busyKind, nrTeste);
}

host::CallResult GetMarcTest(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetMarcTest>(net, busyKind, nrTeste);
}

host::CallResult GetCustoBen(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetCustoBen>(net, busyKind, nrTeste);
}

// The product comes before the brand, as in GetPesqTesteProd and DeletaTesteProd; both are
// strings, so the compiler cannot catch an exchange.
host::CallResult GetPznMarProd(host::TNetConnection &net, int busyKind, const QString &cdProduto,
                               const QString &cdMarca)
{
    return remoteCall<remote::GetPznMarProd>(net, busyKind, cdProduto, cdMarca);
}

host::CallResult GetPesqTesteProd(host::TNetConnection &net, int busyKind, const QString &cdProduto,
                                  const QString &cdMarca)
{
    return remoteCall<remote::GetPesqTesteProd>(net, busyKind, cdProduto, cdMarca);
}

host::CallResult GetTpPratTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                const QString &cdTipoPrat)
{
    return remoteCall<remote::GetTpPratTeste>(net, busyKind, nrTeste, cdTipoPrat);
}

host::CallResult GetCopiasTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetCopiasTeste>(net, busyKind, nrTeste);
}

host::CallResult GetPesqMarcTestPr(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                   const QString &cdMarca)
{
    return remoteCall<remote::GetPesqMarcTestPr>(net, busyKind, nrTeste, cdMarca);
}

// The delta is passed on without being looked into, and flag is a string, where the next two
// functions take a bool in the same position.
host::CallResult GravaTesteProd(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                                const QString &flag)
{
    return remoteCall<remote::GravaTesteProd>(net, busyKind, delta, flag);
}

// textBlank is not worked out from the delta; the caller has to supply a value that agrees with
// it. The same holds for GravaCustoBen.
host::CallResult GravaObsTestProd(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                                  bool textBlank)
{
    return remoteCall<remote::GravaObsTestProd>(net, busyKind, delta, textBlank);
}

host::CallResult GravaCustoBen(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                               bool textBlank)
{
    return remoteCall<remote::GravaCustoBen>(net, busyKind, delta, textBlank);
}

host::CallResult GravaTipoPrat(host::TNetConnection &net, int busyKind, const QCborValue &delta)
{
    return remoteCall<remote::GravaTipoPrat>(net, busyKind, delta);
}

host::CallResult GravaMarcTest(host::TNetConnection &net, int busyKind, const QCborValue &delta)
{
    return remoteCall<remote::GravaMarcTest>(net, busyKind, delta);
}

// The two trailing switches are plain bools: a call ending in true, false sets removeQualification
// and leaves removeBrand off.
host::CallResult DeletaTesteProd(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                 const QString &cdProduto, const QString &cdMarca,
                                 bool removeQualification, bool removeBrand)
{
    return remoteCall<remote::DeletaTesteProd>(net, busyKind, nrTeste, cdProduto, cdMarca,
                                               removeQualification, removeBrand);
}

host::CallResult DeletaTipoPrato(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                 const QString &cdTipoPrat)
{
    return remoteCall<remote::DeletaTipoPrato>(net, busyKind, nrTeste, cdTipoPrat);
}

host::CallResult DeletaMarcTest(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                const QString &cdMarca)
{
    return remoteCall<remote::DeletaMarcTest>(net, busyKind, nrTeste, cdMarca);
}

// available is text, whereas CadAuto takes its yieldAvailable as a bool.
host::CallResult GravaRendSup(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                              const QString &available)
{
    return remoteCall<remote::GravaRendSup>(net, busyKind, nrTeste, available);
}

host::CallResult CadAuto(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                         const QString &prodIni, const QString &prodFim, bool yieldAvailable)
{
    return remoteCall<remote::CadAuto>(net, busyKind, nrTeste, prodIni, prodFim, yieldAvailable);
}

// Both numbers are ints, days first. vencidas is not a bool, so a caller passing true sends 1.
host::CallResult GetAprovVenc(host::TNetConnection &net, int busyKind, int dias, int vencidas)
{
    return remoteCall<remote::GetAprovVenc>(net, busyKind, dias, vencidas);
}

host::CallResult GetHistTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetHistTeste>(net, busyKind, nrTeste);
}

host::CallResult GetHistNota(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetHistNota>(net, busyKind, nrTeste);
}

// Unpacks the search into six separate arguments in the order the remote method expects. A member
// added to PesqHist does not reach the server until it is listed here and the remote method takes
// it.
host::CallResult GetPesqHist(host::TNetConnection &net, int busyKind, const PesqHist &pesquisa)
{
    return remoteCall<remote::GetPesqHist>(net, busyKind, pesquisa.usuario, pesquisa.de,
                                           pesquisa.ate, pesquisa.tabela, pesquisa.campo,
                                           pesquisa.operacao);
}

host::CallResult GetFotosTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall<remote::GetFotosTeste>(net, busyKind, nrTeste);
}

// Needs both the test number and sequencia, where GetFotosTeste needs the test number alone.
// sequencia stays 64 bits wide all the way into the call.
host::CallResult GetFotoTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                              qint64 sequencia)
{
    return remoteCall<remote::GetFotoTeste>(net, busyKind, nrTeste, sequencia);
}

host::CallResult GravaFotoTeste(host::TNetConnection &net, int busyKind, const QCborValue &delta)
{
    return remoteCall<remote::GravaFotoTeste>(net, busyKind, delta);
}

host::CallResult GetRendProduto(host::TNetConnection &net, int busyKind, const QString &cdProduto)
{
    return remoteCall<remote::GetRendProduto>(net, busyKind, cdProduto);
}

// The numeric types convert into each other silently: passing 30 first, followed by the two dates,
// would compile, with 30 taken as dtIni and the last date cut down to an int as prazoAviso.
host::CallResult GetDesempFornec(host::TNetConnection &net, int busyKind, double dtIni,
                                 double dtFim, int prazoAviso)
{
    return remoteCall<remote::GetDesempFornec>(net, busyKind, dtIni, dtFim, prazoAviso);
}

} // namespace data
