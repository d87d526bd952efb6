/*
 * Shows the versions of a test's notes as a grid above three pages: the text before, the text
 * after and the difference. Moving in the grid raises AfterScroll, which leads to mostraVersao,
 * where the pages and the restore button are refreshed from the current record. Restoring hands
 * the earlier text to a callback given by the owner; nothing is saved here.
 */
#include "history/versoesnota.h"

#include "data/clientdataset.h"
#include "data/followupdatasets.h"
#include "history/diferencapalavras.h"
#include "history/historicotextos.h"
#include "host/base/abort.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/hosticons.h"
#include "host/widgets/pagecontrol.h"
#include "rtf/rtfreader.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A page with the note as the editor shows it and its plain text beside.
QWidget *paginaTexto(host::TPageControl *pgc, const QString &nome, const QString &titulo,
                     const QString &prefixo, QTextEdit *&rtf, QPlainTextEdit *&texto)
{
    // The two editors come back through the reference parameters, so the caller's members are set
    // here. They belong to the page, and their object names are "dre" and "mem" plus the prefix.
    auto *pagina = new QWidget(pgc);
    pagina->setObjectName(nome);
    rtf = new QTextEdit(pagina);
    rtf->setObjectName(QStringLiteral("dre") + prefixo);
    rtf->setReadOnly(true);
    texto = new QPlainTextEdit(pagina);
    texto->setObjectName(QStringLiteral("mem") + prefixo);
    texto->setReadOnly(true);
    auto *layout = new QHBoxLayout(pagina);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(rtf, 1);
    layout->addWidget(texto, 1);
    pgc->addTab(pagina, titulo);
    return pagina;
}

QString textoPlano(const QByteArray &rtf)
{
    // Parsed in a throwaway document, so only words are compared: a change of formatting alone
    // shows no difference.
    QTextDocument documento;
    rtf::RtfReader::read(rtf, &documento);
    return documento.toPlainText();
}

void mostraTexto(QTextEdit *rtf, QPlainTextEdit *texto, const host::Field &campo)
{
    // A null field means there was no note on that side of the change, which the placeholder tells
    // apart from a note.
    if (campo.isNull()) {
        rtf->clear();
        rtf->setPlaceholderText(QStringLiteral("(sem nota)"));
        texto->clear();
        return;
    }
    rtf::RtfReader::read(campo.asBytes(), rtf->document());
    // Taken from the document just read, so both halves of the page come from a single parse.
    texto->setPlainText(rtf->document()->toPlainText());
}

} // namespace

TVersoesNota::TVersoesNota(QWidget *parent)
    : QWidget(parent), cdsHistNota(new data::ClientDataSet(this)),
      dtsHistNota(new host::DataSource(this))
{
    setObjectName(QStringLiteral("tshNotas"));
    // Declares the fields first, since the handlers below are attached to them by name.
    data::declareHistNota(*cdsHistNota);
    dtsHistNota->setObjectName(QStringLiteral("dtsHistNota"));
    dtsHistNota->setDataSet(cdsHistNota);
    data::ClientDataSet &d = *cdsHistNota;
    d.fieldByName(u"DTHISTORICO").OnGetText = [](host::Field &f, bool) {
        return historico::horaLocal(f.asString());
    };
    d.fieldByName(u"IDOPERACAO").OnGetText = [](host::Field &f, bool) {
        return historico::operacao(f.asString());
    };
    d.fieldByName(u"NMMETODO").OnGetText = [](host::Field &f, bool) {
        return historico::chamada(f.asString());
    };
    d.fieldByName(u"NMTABELA").OnGetText = [](host::Field &f, bool) {
        return historico::nota(f.asString());
    };
    // The handler uses editors and a button created further down, so the dataset must not scroll
    // before the constructor has built them. The guard keeps exceptions from leaving the event.
    d.AfterScroll = [this](host::DataSet &) { host::guarded([this] { mostraVersao(); }); };

    dbgHistNota = new host::TDBGrid(this);
    dbgHistNota->setObjectName(QStringLiteral("dbgHistNota"));
    dbgHistNota->setReadOnly(true);
    dbgHistNota->setRowSelect(true);
    dbgHistNota->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgHistNota->setDataSource(dtsHistNota);
    for (const char *field : {"DTHISTORICO", "NMUSUARIO", "IDOPERACAO", "NMTABELA", "NMMETODO"})
        dbgHistNota->addColumn(QString::fromLatin1(field));

    pgcVersao = new host::TPageControl(this);
    pgcVersao->setObjectName(QStringLiteral("pgcVersao"));
    tshAnterior =
        paginaTexto(pgcVersao, QStringLiteral("tshAnterior"), QStringLiteral("Texto &Anterior"),
                    QStringLiteral("Anterior"), dreAnterior, memAnterior);
    tshNovo = paginaTexto(pgcVersao, QStringLiteral("tshNovo"), QStringLiteral("Texto &Novo"),
                          QStringLiteral("Novo"), dreNovo, memNovo);
    tshDiferenca = new QWidget(pgcVersao);
    tshDiferenca->setObjectName(QStringLiteral("tshDiferenca"));
    memDiferenca = new QTextBrowser(tshDiferenca);
    memDiferenca->setObjectName(QStringLiteral("memDiferenca"));
    auto *diferenca = new QVBoxLayout(tshDiferenca);
    diferenca->setContentsMargins(2, 2, 2, 2);
    diferenca->addWidget(memDiferenca);
    pgcVersao->addTab(tshDiferenca, QStringLiteral("&Diferença"));

    sbtRestaurar = host::makeCommandButton(this, QStringLiteral("sbtRestaurar"),
                                           QStringLiteral("&Restaurar o texto anterior"),
                                           host::HostIcon::Salvar);
    // Stays disabled until mostraVersao finds both a callback and an earlier text.
    sbtRestaurar->setEnabled(false);
    connect(sbtRestaurar, &QToolButton::clicked, this,
            [this] { host::guarded([this] { sbtRestaurarClick(); }); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(dbgHistNota, 2);
    layout->addWidget(pgcVersao, 3);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(sbtRestaurar);
    layout->addLayout(rodape);
    setTabOrder(dbgHistNota, pgcVersao);
    setTabOrder(pgcVersao, sbtRestaurar);
}

void TVersoesNota::setRestauracao(const Restauracao &restauracao)
{
    m_restauracao = restauracao;
    // Refreshes at once, because the button's state depends on the callback as well as on the
    // record.
    mostraVersao();
}

void TVersoesNota::mostra()
{
    cdsHistNota->first();
    // Called explicitly, so the pages do not depend on first() raising AfterScroll.
    mostraVersao();
}

void TVersoesNota::mostraVersao()
{
    // Without a current record, as before the first load or with no versions, the pages are
    // emptied, so no text of an earlier record remains.
    const bool linha = cdsHistNota->isActive() && !cdsHistNota->isEmpty();
    const host::Field &anterior = cdsHistNota->fieldByName(u"DSNOTAANT");
    const host::Field &novo = cdsHistNota->fieldByName(u"DSNOTANOV");
    if (!linha) {
        for (QTextEdit *rtf : {dreAnterior, dreNovo})
            rtf->clear();
        for (QPlainTextEdit *texto : {memAnterior, memNovo})
            texto->clear();
        memDiferenca->clear();
        sbtRestaurar->setEnabled(false);
        return;
    }
    mostraTexto(dreAnterior, memAnterior, anterior);
    mostraTexto(dreNovo, memNovo, novo);
    // A null side counts as empty text: a new note shows wholly as added and a deleted one wholly
    // as removed.
    const QString antes = anterior.isNull() ? QString() : textoPlano(anterior.asBytes());
    const QString depois = novo.isNull() ? QString() : textoPlano(novo.asBytes());
    memDiferenca->setHtml(historico::diferencaHtml(historico::diferencaPalavras(antes, depois)));
    // A change that created the note has no earlier text to put back, so the command is off for
    // it.
    sbtRestaurar->setEnabled(bool(m_restauracao) && !anterior.isNull());
}

void TVersoesNota::sbtRestaurarClick()
{
    // Repeats the conditions of the button, since calling an empty std::function would throw.
    if (!m_restauracao || cdsHistNota->isEmpty())
        return;
    const host::Field &anterior = cdsHistNota->fieldByName(u"DSNOTAANT");
    if (anterior.isNull())
        return;
    // Passes the table's stored name, not its display text, and the RTF bytes rather than the
    // plain text, so the formatting goes along.
    m_restauracao(cdsHistNota->fieldByName(u"NMTABELA").asString(), anterior.asBytes());
}
