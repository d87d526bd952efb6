// Saving the test record: the post with its checks, the change log to the server, the number a
// new test receives, and what a refusal by another user's change leaves on the screen.

#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "filter/filtesteprodunit.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/base/routines.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"
#include "host/net/checkresultserv.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/parteproduto.h"
#include "wire/wireerror.h"

#include <QScopedValueRollback>

namespace {

// Positions (1-based) of the tests stored locally but not yet given a number by the server.
QList<int> semNumero(const data::ClientDataSet &d)
{
    QList<int> posicoes;
    for (int row = 0; row < d.displayCount(); ++row) {
        if (d.atDisplayRow(row, [&d] { return d.fieldByName(u"NRTESTEPROD").asString(); })
                .trimmed()
                .isEmpty())
            posicoes.append(row + 1);
    }
    return posicoes;
}

// Changes the server has not taken yet. A deleted test is deleted on the server already; its
// removal only waits in the log for the next save.
bool pendente(const data::ClientDataSet &d)
{
    if (!d.isActive() || d.changeCount() == 0)
        return false;
    const wire::ChangePacket changes = d.changes();
    return std::any_of(changes.changes.cbegin(), changes.changes.cend(),
                       [](const wire::Change &c) { return c.op != wire::Change::Op::Delete; });
}

// Keeps the screen from painting while the rows are written, and back to the row it stood on.
class Congela
{
public:
    Congela(QWidget &tela, data::ClientDataSet &d) : m_tela(tela), m_d(d), m_recNo(d.recNo())
    {
        m_tela.setUpdatesEnabled(false);
    }
    ~Congela()
    {
        if (m_recNo > 0 && m_d.recNo() != m_recNo && m_recNo <= m_d.recordCount())
            m_d.setRecNo(m_recNo);
        m_tela.setUpdatesEnabled(true);
    }
    Congela(const Congela &) = delete;
    Congela &operator=(const Congela &) = delete;

private:
    QWidget &m_tela;
    data::ClientDataSet &m_d;
    int m_recNo;
};

} // namespace

void TfrmTesteProd::gravaTeste()
{
    host::TfrmPadrao::sbtConfirmarClick();
    QList<int> novos;
    try {
        data::saveChanges(
            *cdsTesteProd,
            [this](const QCborValue &delta) {
                return data::GravaTesteProd(*netTesteProd, host::AviWorking, delta);
            },
            host::ResultSaveTest,
            [this, &novos](const host::CallResult &gravado) {
                novos = semNumero(*cdsTesteProd);
                // The number answered is that of the one new test the save carried.
                const QString numero = gravado.toText();
                if (novos.size() == 1 && !numero.isEmpty())
                    numeraTestes(numero);
            });
    } catch (const host::ServerError &e) {
        // The typed values stay in the row and in the change log; Verificar brings the stored
        // test back, after asking.
        if (e.code() == wire::errc::Conflict)
            host::MensErro(msgPadrao.Msg(QStringLiteral("TESTE_ALTERADO")));
        throw;
    }
    // Several new tests went in one save (earlier saves of them had failed): the server
    // answers only the last number, and each of them is the one test of its product and brand.
    if (novos.size() > 1)
        numeraTestes(QString());
}

// Writes the number of a new test into its row without refusing what the server has stored:
// the checks of a post do not run for it, and the change log is merged with it. With no number
// given, each row still without one takes the number of its product and brand's test.
void TfrmTesteProd::numeraTestes(const QString &numero)
{
    const QList<int> linhas = semNumero(*cdsTesteProd);
    if (linhas.isEmpty() || (!numero.isEmpty() && linhas.size() != 1))
        return;
    const QScopedValueRollback gravando(m_gravandoNumero, true);
    const Congela congela(*this, *cdsTesteProd);
    for (const int linha : linhas) {
        cdsTesteProd->setRecNo(linha);
        QString dado = numero;
        if (dado.isEmpty()) {
            data::loadInto(*m_produto->cdsPesqTesteProd,
                           data::GetPesqTesteProd(
                               *netTesteProd, host::AviWorking,
                               cdsTesteProd->fieldByName(u"CDPRODUTO").asString(),
                               host::Ajusta(cdsTesteProd->fieldByName(u"CDMARCA").asString(), 5)));
            if (m_produto->cdsPesqTesteProd->isEmpty())
                continue;
            dado = m_produto->cdsPesqTesteProd->fieldByName(u"NRTESTEPROD").asString();
        }
        cdsTesteProd->edit();
        cdsTesteProd->fieldByName(u"NRTESTEPROD").setAsString(dado);
        cdsTesteProd->post();
        if (numero.isEmpty())
            cdsTesteProd->mergeChangeLog();
    }
}

// Verificar on the test's pages: the list again from the server, on the same test.
void TfrmTesteProd::recarregaTestes()
{
    const bool linhas = cdsTesteProd->isActive() && !cdsTesteProd->isEmpty();
    const QString atual = linhas ? cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() : QString();
    Cli_krd00902::ConfirmaFilTesteProd();
    if (!atual.isEmpty() && cdsTesteProd->fieldByName(u"NRTESTEPROD").asString() != atual)
        cdsTesteProd->locate(QStringLiteral("NRTESTEPROD"), atual);
}

void TfrmTesteProd::confirmaRecarga()
{
    confirmaDescarte(QStringLiteral("ALTER_PEND"));
}

// Reloading the list or closing the screen drops what the server has not taken: never without a
// question (the key says which).
void TfrmTesteProd::confirmaDescarte(const QString &chave)
{
    if (pendente(*cdsTesteProd) &&
        msgPadrao.ShowMsg(chave, host::MessageKind::DestructiveConfirmation) != host::mrYes)
        host::SilentAbort();
}
