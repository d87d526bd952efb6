/*
 * Keeps the supplier of a test consistent: number, key, kind of person and name are written
 * together from one lookup row. A supplier arrives either by a pick in the search list or by a
 * typed number, which is checked when the focus leaves the edit. Both ways end in
 * copiaFornecedor(). The number's mask depends on the kind of person; it is dropped while the user
 * types and put back afterwards. A change of the number during editing clears the name, so a name
 * never stays beside a number it was not fetched for.
 */
#include "maintenance/partefornecedor.h"

#include "data/clientdataset.h"
#include "data/lookupqueries.h"
#include "host/base/abort.h"
#include "host/base/routines.h"
#include "host/dataset/adoibquery.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/pickers/btnpesquisa.h"
#include "host/screens/screenparts.h"
#include "host/widgets/dbedit.h"
#include "host/widgets/focuscheck.h"
#include "maintenance/Cli_krd00900.h"
#include "maintenance/formulario.h"

#include <QLabel>

using host::named;

ParteFornecedor::ParteFornecedor(TfrmTesteProd &tela) : t(tela)
{
    // Owned by the screen, where whoever looks for them by name finds them.
    qryFornecedorTodos = new host::TADOIBQuery(&t);
    qryFornecedorUm = new host::TADOIBQuery(&t);
    data::declareQryFornecedorTodos(*qryFornecedorTodos);
    data::declareQryFornecedorUm(*qryFornecedorUm);
    dtsFornecedorTodos = new host::DataSource(qryFornecedorTodos, &t);
    dtsFornecedorTodos->setObjectName(QStringLiteral("dtsFornecedorTodos"));
    // These two handlers format the rows of the search list only; the lookup of a single supplier
    // is read raw.
    qryFornecedorTodos->fieldByName(u"IDTPIJURFORN").OnGetText = [this](host::Field &f, bool d) {
        return qryFornecedorTodosIDTPIJURFORNGetText(f, d);
    };
    qryFornecedorTodos->fieldByName(u"NRINSJURFORN").OnGetText = [this](host::Field &f, bool d) {
        return qryFornecedorTodosNRINSJURFORNGetText(f, d);
    };

    // The keys are looked up again in Vd_Fornecedor() and in the kind-of-person text below, so a
    // key renamed here must be renamed there too.
    host::TMessages &m = t.msgPadrao;
    m.add(QStringLiteral("Forne_Cad"), QStringLiteral("Fornecedor deve estar cadastrado."));
    m.add(QStringLiteral("FISICA"), QStringLiteral("Física"));
    m.add(QStringLiteral("JURIDIC"), QStringLiteral("Jurídica"));
    m.add(QStringLiteral("OUTROS"), QStringLiteral("Outros"));
    m.add(QStringLiteral("INSC_JURIDICA"), QStringLiteral("Insc. Jurídica"));
}

void ParteFornecedor::cria(QWidget *grupo)
{
    lblFornecedor = named(new QLabel(QStringLiteral("Fornecedor"), grupo), "lblFornecedor");
    dbeNrInsc = formulario::edicao(grupo, "dbeNrInsc", t.dtsPadrao, "NRINSJURFORN", 20);
    btpFornecedor =
        formulario::pesquisa(grupo, "btpFornecedor", dbeNrInsc, QStringLiteral("Fornecedor"));
    dbeRazSoc = formulario::nome(grupo, "dbeRazSoc", t.dtsPadrao, "NMRAZSOCFORN");
    // The wiring comes last because it needs both the number's edit and the search button.
    liga();
}

void ParteFornecedor::liga()
{
    connect(dbeNrInsc, &host::MaskEdit::valueChanged, this,
            [this] { host::guarded([this] { dbeNrInscChange(); }); });
    host::onExit(dbeNrInsc, [this] { saida(); });
    host::onEnter(dbeNrInsc, [this] { dbeNrInscEnter(); });
    // The supplier list shows its three visible columns.
    btpFornecedor->setDataSource(dtsFornecedorTodos);
    btpFornecedor->EmptyError = QStringLiteral("Não há fornecedor cadastrado.");
    btpFornecedor->PesqChave = false;
    btpFornecedor->OnAfterPesq = [this] { btpFornecedorAfterPesq(); };
}

// A number refused once keeps the focus on later attempts to leave without the message again: the
// user was told, and the next key changes it.
void ParteFornecedor::saida()
{
    // The null test matters because Qt treats a null string and an empty one as equal: without it,
    // leaving an empty edit with nothing refused would abort here.
    if (!m_inscricaoRecusada.isNull() && dbeNrInsc->text() == m_inscricaoRecusada)
        host::SilentAbort();
    try {
        Vd_Fornecedor();
    } catch (...) {
        // Read after the failed check, which has put the normalised number back, so the next
        // attempt is compared with what the edit shows by then.
        m_inscricaoRecusada = dbeNrInsc->text();
        throw;
    }
    // A number that passes forgets the earlier refusal, so the same refused number typed again
    // later gets its message again.
    m_inscricaoRecusada = QString();
}

void ParteFornecedor::mostra()
{
    // A refusal belongs to the record it happened on and must not silence the check on another.
    m_inscricaoRecusada = QString();
    data::ClientDataSet &d = *t.cdsTesteProd;
    if (!d.isActive())
        return;
    // A record without a kind of person takes the mask of "J".
    const QString tipo = d.fieldByName(u"IDTPIJURFORN").asString();
    d.fieldByName(u"NRINSJURFORN")
        .setEditMask(host::PictPess(tipo.isEmpty() ? QStringLiteral("J") : tipo));
}

void ParteFornecedor::dbeNrInscChange()
{
    // The edit's text also changes when another record is shown; outside editing the name must
    // stay as loaded.
    if (t.cdsTesteProd->isEditing())
        t.cdsTesteProd->fieldByName(u"NMRAZSOCFORN").clear();
}

// The number is typed without the mask's literals.
void ParteFornecedor::dbeNrInscEnter()
{
    if (!t.cdsTesteProd->isEditing())
        return;
    host::Field &numero = t.cdsTesteProd->fieldByName(u"NRINSJURFORN");
    // The mask goes first, so the trimming below works on the number alone. The field is written
    // only when trimming changes it: " 123" becomes "123", while "123" is left untouched and keeps
    // its supplier's name.
    numero.setEditMask(QString());
    const QString aparado = numero.asString().trimmed();
    if (aparado != numero.asString())
        numero.setAsString(aparado);
    dbeNrInsc->selectAll();
}

void ParteFornecedor::btpFornecedorAfterPesq()
{
    // If the test cannot be put into editing, the pick is dropped and the test keeps its supplier.
    if (!t.dtsPadrao->edit())
        return;
    copiaFornecedor(*qryFornecedorTodos);
}

// The supplier of a lookup's row into the test: key, number, its mask, type and name, the name
// last since the number's change clears it.
void ParteFornecedor::copiaFornecedor(const host::DataSet &origem)
{
    // The kind is taken from the lookup row, since the test's own field still holds the previous
    // supplier's when the mask is set.
    const QString tipo = origem.fieldByName(u"IDTPIJURFORN").asString();
    t.cdsTesteProd->fieldByName(u"CDFORNECED")
        .setAsString(origem.fieldByName(u"CDFORNECED").asString());
    host::Field &numero = t.cdsTesteProd->fieldByName(u"NRINSJURFORN");
    numero.setEditMask(host::PictPess(tipo));
    numero.setAsString(origem.fieldByName(u"NRINSJURFORN").asString());
    t.cdsTesteProd->fieldByName(u"IDTPIJURFORN").setAsString(tipo);
    t.cdsTesteProd->fieldByName(u"NMRAZSOCFORN")
        .setAsString(origem.fieldByName(u"NMRAZSOCFORN").asString());
}

QString ParteFornecedor::qryFornecedorTodosIDTPIJURFORNGetText(host::Field &field, bool)
{
    const QString tipo = field.asString();
    // A letter outside these four gives an empty key and so a blank cell. For "F" the key is
    // FISICA and the cell reads "Física".
    const QString chave = tipo == u"F"   ? QStringLiteral("FISICA")
                          : tipo == u"J" ? QStringLiteral("JURIDIC")
                          : tipo == u"O" ? QStringLiteral("OUTROS")
                          : tipo == u"I" ? QStringLiteral("INSC_JURIDICA")
                                         : QString();
    return chave.isEmpty() ? QString() : t.msgPadrao.Msg(chave);
}

QString ParteFornecedor::qryFornecedorTodosNRINSJURFORNGetText(host::Field &field, bool)
{
    // The kind comes from the same row as the number, so each row is formatted with its own mask.
    const QString tipo = field.dataSet()->fieldByName(u"IDTPIJURFORN").asString();
    return host::EditMask(host::PictPess(tipo)).formatText(field.asString());
}

void ParteFornecedor::Vd_Fornecedor()
{
    QString texto = dbeNrInsc->text();
    if (!t.cdsTesteProd->isEditing())
        return;
    host::Field &numero = t.cdsTesteProd->fieldByName(u"NRINSJURFORN");
    if (host::EmptyString(texto)) {
        // No number, no supplier: the key goes with the number, the type stays for the mask.
        t.cdsTesteProd->fieldByName(u"CDFORNECED").clear();
        t.cdsTesteProd->fieldByName(u"NMRAZSOCFORN").clear();
        // Entering the edit removed the mask. This path does not go through copiaFornecedor(), so
        // it has to restore the mask itself.
        if (numero.editMask().isEmpty())
            numero.setEditMask(
                host::PictPess(t.cdsTesteProd->fieldByName(u"IDTPIJURFORN").asString()));
        return;
    }
    // Writing only a different value avoids a needless change of the number, which would clear the
    // name.
    const auto poeNoCampo = [&](const QString &normalizado) {
        if (normalizado != numero.asString())
            numero.setAsString(normalizado);
    };
    try {
        // The call adjusts texto in place and returns the kind of person; the lookup needs both.
        const QString tipo = host::Ajusta_Inscricao(texto);
        poeNoCampo(texto);
        // Only the list's current row counts as the pick. With the list closed or empty, escolhido
        // is null and a typed number goes to the query.
        const bool listado = qryFornecedorTodos->isActive() && !qryFornecedorTodos->isEmpty();
        const QString escolhido =
            listado ? qryFornecedorTodos->fieldByName(u"NRINSJURFORN").asString() : QString();
        if (dbeNrInsc->text() != escolhido) {
            // Closed before the parameters change, so that opening it runs the lookup for the new
            // number and kind.
            qryFornecedorUm->close();
            qryFornecedorUm->ParamByName(QStringLiteral("P_NRINSJURFORN"))
                .setAsString(dbeNrInsc->text());
            qryFornecedorUm->ParamByName(QStringLiteral("P_IDTPIJURFORN")).setAsString(tipo);
            qryFornecedorUm->open();
            if (qryFornecedorUm->isEmpty())
                host::MensErro(t.msgPadrao.Msg(QStringLiteral("Forne_Cad")));
            copiaFornecedor(*qryFornecedorUm);
        } else {
            // Typed as the supplier last picked in the list: that supplier, key and name with
            // the number, whatever the test held before.
            copiaFornecedor(*qryFornecedorTodos);
        }
    } catch (...) {
        // The edit takes the focus back with the number in normalised form, then the error goes on
        // to saida(), which remembers the number as refused.
        host::focusRefused(dbeNrInsc);
        QString outraVez = dbeNrInsc->text();
        host::Ajusta_Inscricao(outraVez);
        poeNoCampo(outraVez);
        throw;
    }
}
