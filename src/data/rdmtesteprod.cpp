#include "data/rdmtesteprod.h"

#include "data/liststream.h"
#include "data/remotecall.h"

namespace data {

host::CallResult GetTesteProd(host::TNetConnection &net, int busyKind, const QString &prodIni,
                              const QString &prodFim, const QString &marcas, const QString &numeros,
                              double dtIni, double dtFim, const QString &aprov)
{
    return remoteCall(net, busyKind, QStringLiteral("GetTesteProd"),
                      {prodIni, prodFim, marcas, numeros, dtIni, dtFim, aprov});
}

void GetTesteProd(ListStream &stream, host::TNetConnection &net, ClientDataSet &cdsTesteProd,
                  const QString &prodIni, const QString &prodFim, const QString &marcas,
                  const QString &numeros, double dtIni, double dtFim, const QString &aprov)
{
    stream.start(net, cdsTesteProd, QStringLiteral("GetTesteProd"),
                 {prodIni, prodFim, marcas, numeros, dtIni, dtFim, aprov});
}

host::CallResult GetTeste(host::TNetConnection &net, int busyKind)
{
    return remoteCall(net, busyKind, QStringLiteral("GetTeste"));
}

host::CallResult GetNumero(host::TNetConnection &net, int busyKind)
{
    return remoteCall(net, busyKind, QStringLiteral("GetNumero"));
}

host::CallResult GetNrTeste(host::TNetConnection &net, int busyKind)
{
    return remoteCall(net, busyKind, QStringLiteral("GetNrTeste"));
}

host::CallResult GetObservacao(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetObservacao"), {nrTeste});
}

host::CallResult GetTipoPrato(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetTipoPrato"), {nrTeste});
}

host::CallResult GetMarcTest(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetMarcTest"), {nrTeste});
}

host::CallResult GetCustoBen(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetCustoBen"), {nrTeste});
}

host::CallResult GetPznMarProd(host::TNetConnection &net, int busyKind, const QString &cdProduto,
                               const QString &cdMarca)
{
    return remoteCall(net, busyKind, QStringLiteral("GetPznMarProd"), {cdProduto, cdMarca});
}

host::CallResult GetPesqTesteProd(host::TNetConnection &net, int busyKind, const QString &cdProduto,
                                  const QString &cdMarca)
{
    return remoteCall(net, busyKind, QStringLiteral("GetPesqTesteProd"), {cdProduto, cdMarca});
}

host::CallResult GetTpPratTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                const QString &cdTipoPrat)
{
    return remoteCall(net, busyKind, QStringLiteral("GetTpPratTeste"), {nrTeste, cdTipoPrat});
}

host::CallResult GetCopiasTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetCopiasTeste"), {nrTeste});
}

host::CallResult GetPesqMarcTestPr(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                   const QString &cdMarca)
{
    return remoteCall(net, busyKind, QStringLiteral("GetPesqMarcTestPr"), {nrTeste, cdMarca});
}

host::CallResult GravaTesteProd(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                                const QString &flag)
{
    return remoteCall(net, busyKind, QStringLiteral("GravaTesteProd"), {delta, flag});
}

host::CallResult GravaObsTestProd(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                                  bool textBlank)
{
    return remoteCall(net, busyKind, QStringLiteral("GravaObsTestProd"), {delta, textBlank});
}

host::CallResult GravaCustoBen(host::TNetConnection &net, int busyKind, const QCborValue &delta,
                               bool textBlank)
{
    return remoteCall(net, busyKind, QStringLiteral("GravaCustoBen"), {delta, textBlank});
}

host::CallResult GravaTipoPrat(host::TNetConnection &net, int busyKind, const QCborValue &delta)
{
    return remoteCall(net, busyKind, QStringLiteral("GravaTipoPrat"), {delta});
}

host::CallResult GravaMarcTest(host::TNetConnection &net, int busyKind, const QCborValue &delta)
{
    return remoteCall(net, busyKind, QStringLiteral("GravaMarcTest"), {delta});
}

host::CallResult DeletaTesteProd(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                 const QString &cdProduto, const QString &cdMarca,
                                 bool removeQualification, bool removeBrand)
{
    return remoteCall(net, busyKind, QStringLiteral("DeletaTesteProd"),
                      {nrTeste, cdProduto, cdMarca, removeQualification, removeBrand});
}

host::CallResult DeletaTipoPrato(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                 const QString &cdTipoPrat)
{
    return remoteCall(net, busyKind, QStringLiteral("DeletaTipoPrato"), {nrTeste, cdTipoPrat});
}

host::CallResult DeletaMarcTest(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                                const QString &cdMarca)
{
    return remoteCall(net, busyKind, QStringLiteral("DeletaMarcTest"), {nrTeste, cdMarca});
}

host::CallResult GravaRendSup(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                              const QString &available)
{
    return remoteCall(net, busyKind, QStringLiteral("GravaRendSup"), {nrTeste, available});
}

host::CallResult CadAuto(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                         const QString &prodIni, const QString &prodFim, bool yieldAvailable)
{
    return remoteCall(net, busyKind, QStringLiteral("CadAuto"),
                      {nrTeste, prodIni, prodFim, yieldAvailable});
}

host::CallResult GetAprovVenc(host::TNetConnection &net, int busyKind, int dias)
{
    return remoteCall(net, busyKind, QStringLiteral("GetAprovVenc"), {dias});
}

host::CallResult GetHistTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetHistTeste"), {nrTeste});
}

host::CallResult GetHistNota(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetHistNota"), {nrTeste});
}

host::CallResult GetPesqHist(host::TNetConnection &net, int busyKind, const PesqHist &pesquisa)
{
    return remoteCall(net, busyKind, QStringLiteral("GetPesqHist"),
                      {pesquisa.usuario, pesquisa.de, pesquisa.ate, pesquisa.tabela, pesquisa.campo,
                       pesquisa.operacao});
}

host::CallResult GetFotosTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste)
{
    return remoteCall(net, busyKind, QStringLiteral("GetFotosTeste"), {nrTeste});
}

host::CallResult GetFotoTeste(host::TNetConnection &net, int busyKind, const QString &nrTeste,
                              qint64 sequencia)
{
    return remoteCall(net, busyKind, QStringLiteral("GetFotoTeste"), {nrTeste, sequencia});
}

host::CallResult GravaFotoTeste(host::TNetConnection &net, int busyKind, const QCborValue &delta)
{
    return remoteCall(net, busyKind, QStringLiteral("GravaFotoTeste"), {delta});
}

host::CallResult GetRendProduto(host::TNetConnection &net, int busyKind, const QString &cdProduto)
{
    return remoteCall(net, busyKind, QStringLiteral("GetRendProduto"), {cdProduto});
}

host::CallResult GetDesempFornec(host::TNetConnection &net, int busyKind, double dtIni,
                                 double dtFim, int prazoAviso)
{
    return remoteCall(net, busyKind, QStringLiteral("GetDesempFornec"), {dtIni, dtFim, prazoAviso});
}

} // namespace data
