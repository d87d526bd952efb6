/*
 * Searches the recorded changes across tests by user, date range, field and operation, and lists
 * the lines found with display texts in place of the stored codes and values. mostra stores the
 * caller's display functions and fills the list of fields to choose from. The search turns the
 * criteria into a request, loads the result and then derives the kind of yield of each line, which
 * the value columns need. The export walks the loaded lines and writes the texts the grid shows,
 * not the stored ones.
 */
#include "history/Cli_krd00907.h"

#include "data/clientdataset.h"
#include "data/exportacaolista.h"
#include "data/followupdatasets.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "history/historicotextos.h"
#include "host/base/abort.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/dbgrid.h"
#include "wire/datetime.h"
#include "wire/followupfields.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grid's columns, which Exportar writes as shown.
const char16_t *const Colunas[] = {u"NRTESTEPROD", u"DTHISTORICO", u"NMUSUARIO",  u"IDOPERACAO",
                                   u"NMCAMPO",     u"DSVALORANT",  u"DSVALORNOV", u"NMMETODO"};

// The start of a local day, as the server's times are written (UTC, ISO).
QString instante(const QDate &dia)
{
    // The day is the user's own: at UTC-3 its midnight becomes 03:00 UTC of the same day.
    return QDateTime(dia, QTime(0, 0)).toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

TfrmPesqHist::TfrmPesqHist(QWidget *parent, host::TNetConnection &net)
    : host::TfrmRotiGeral(parent), cdsPesqHist(new data::ClientDataSet(this)),
      dtsPesqHist(new host::DataSource(this)), m_net(net)
{
    setObjectName(QStringLiteral("frmPesqHist"));
    setWindowTitle(QStringLiteral("Pesquisa no Histórico"));
    setScreenCode(QStringLiteral("KRD00907"));
    setHelpContext(12500907);
    data::declarePesqHist(*cdsPesqHist);
    dtsPesqHist->setObjectName(QStringLiteral("dtsPesqHist"));
    dtsPesqHist->setDataSet(cdsPesqHist);
    criaControles();
    ligaTextos();
}

TfrmPesqHist::~TfrmPesqHist() = default;

void TfrmPesqHist::criaControles()
{
    sbtConfirma->setText(QStringLiteral("&Pesquisar"));
    sbtExportar = addPanelButton(QStringLiteral("sbtExportar"), QStringLiteral("&Exportar"),
                                 host::HostIcon::Salvar, [this] { sbtExportarClick(); });

    // The buddy sends the label's & shortcut to the field, so the field must already exist when
    // its label is made.
    const auto rotulo = [this](const char *nome, const QString &texto, QWidget *campo) {
        auto *label = new QLabel(texto, grbDadosRel);
        label->setObjectName(QString::fromLatin1(nome));
        label->setBuddy(campo);
        return label;
    };
    edtUsuario = new QLineEdit(grbDadosRel);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtUsuario->setMaxLength(60);
    edtUsuario->setPlaceholderText(QStringLiteral("todos"));
    depInicio = new host::TDateEditPlus(grbDadosRel);
    depInicio->setObjectName(QStringLiteral("depInicio"));
    depFim = new host::TDateEditPlus(grbDadosRel);
    depFim->setObjectName(QStringLiteral("depFim"));
    // The last month, to today.
    const QDate hoje = QDate::currentDate();
    // addMonths falls back to the last day of a shorter month: on 31 March the start is 28 or 29
    // February.
    depInicio->SetDate(wire::toDays(hoje.addMonths(-1)));
    depFim->SetDate(wire::toDays(hoje));
    cmbCampo = new QComboBox(grbDadosRel);
    cmbCampo->setObjectName(QStringLiteral("cmbCampo"));
    cmbOperacao = new QComboBox(grbDadosRel);
    cmbOperacao->setObjectName(QStringLiteral("cmbOperacao"));
    // The item text is for display and the item data holds the code to search for; "Todas" carries
    // an empty code.
    cmbOperacao->addItem(QStringLiteral("Todas"), QString());
    for (const char *codigo : {"I", "A", "E", "C"})
        cmbOperacao->addItem(historico::operacao(QString::fromLatin1(codigo)),
                             QString::fromLatin1(codigo));
    lblResultado = new QLabel(grbDadosRel);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));

    dbgPesqHist = new host::TDBGrid(grbDadosRel);
    dbgPesqHist->setObjectName(QStringLiteral("dbgPesqHist"));
    dbgPesqHist->setReadOnly(true);
    dbgPesqHist->setRowSelect(true);
    dbgPesqHist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPesqHist->setDataSource(dtsPesqHist);
    for (const char16_t *campo : Colunas)
        dbgPesqHist->addColumn(QString::fromUtf16(campo));

    auto *criterios = new QGridLayout;
    criterios->addWidget(rotulo("lblUsuario", QStringLiteral("&Usuário"), edtUsuario), 0, 0);
    criterios->addWidget(edtUsuario, 0, 1);
    criterios->addWidget(rotulo("lblInicio", QStringLiteral("&De"), depInicio), 0, 2);
    criterios->addWidget(depInicio, 0, 3);
    criterios->addWidget(rotulo("lblFim", QStringLiteral("&Até"), depFim), 0, 4);
    criterios->addWidget(depFim, 0, 5);
    criterios->addWidget(rotulo("lblCampo", QStringLiteral("&Campo"), cmbCampo), 1, 0);
    criterios->addWidget(cmbCampo, 1, 1);
    criterios->addWidget(rotulo("lblOperacao", QStringLiteral("&Operação"), cmbOperacao), 1, 2);
    // Spans columns 3 to 5, in line with the two dates above.
    criterios->addWidget(cmbOperacao, 1, 3, 1, 3);
    criterios->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(grbDadosRel);
    layout->addLayout(criterios);
    layout->addWidget(dbgPesqHist, 1);
    layout->addWidget(lblResultado);
    setTabOrder(edtUsuario, depInicio);
    setTabOrder(depInicio, depFim);
    setTabOrder(depFim, cmbCampo);
    setTabOrder(cmbCampo, cmbOperacao);
    setTabOrder(cmbOperacao, dbgPesqHist);
    dbgPesqHist->setWidthFromColumns(true);
    // The height is 480, or the available height less 48 when that is smaller; 768 is assumed when
    // there is no screen.
    const int altura = screen() ? screen()->availableGeometry().height() : 768;
    resize(width(), qMin(480, altura - 48));
}

void TfrmPesqHist::ligaTextos()
{
    data::ClientDataSet &d = *cdsPesqHist;
    d.fieldByName(u"DTHISTORICO").OnGetText = [](host::Field &f, bool) {
        return historico::horaLocal(f.asString());
    };
    d.fieldByName(u"IDOPERACAO").OnGetText = [](host::Field &f, bool) {
        return historico::operacao(f.asString());
    };
    d.fieldByName(u"NMMETODO").OnGetText = [](host::Field &f, bool) {
        return historico::chamada(f.asString());
    };
    d.fieldByName(u"NMCAMPO").OnGetText = [this, &d](host::Field &f, bool) {
        // Read when a cell is shown, not when the function is set, so mostra may fill
        // m_apresentacao after the constructor.
        return m_apresentacao.rotulo
                   ? m_apresentacao.rotulo(d.fieldByName(u"NMTABELA").asString(), f.asString())
                   : f.asString();
    };
    for (const bool novo : {false, true}) {
        d.fieldByName(novo ? u"DSVALORNOV" : u"DSVALORANT").OnGetText =
            [this, &d, novo](host::Field &f, bool) {
                if (f.asString().isEmpty() || !m_apresentacao.valor)
                    return f.asString();
                // Lines of different tests stand together here, so the kind is kept per line:
                // recNo 1 takes entry 0. Sorting or filtering the dataset after the load would
                // break the match.
                const historico::TipoRendimento tipo = m_tipos.value(d.recNo() - 1);
                return m_apresentacao.valor(d.fieldByName(u"NMTABELA").asString(),
                                            d.fieldByName(u"NMCAMPO").asString(), f.asString(),
                                            novo ? tipo.depois : tipo.antes);
            };
    }
}

void TfrmPesqHist::mostra(const Cli_krd00906::Apresentacao &apresentacao,
                          const QList<std::pair<QString, QString>> &campos)
{
    m_apresentacao = apresentacao;
    cmbCampo->clear();
    cmbCampo->addItem(QStringLiteral("Todos"), QStringList());
    for (const auto &[tabela, campo] : campos) {
        // Without a label function the entry reads as table, dot, field.
        const QString texto =
            apresentacao.rotulo ? apresentacao.rotulo(tabela, campo) : tabela + u'.' + campo;
        cmbCampo->addItem(texto, QStringList{tabela, campo});
    }
}

void TfrmPesqHist::sbtConfirmaClick()
{
    // Both dates are checked before GetDate turns them into day counts, where 0 means empty.
    depInicio->CheckValidDate();
    depFim->CheckValidDate();
    const double inicio = depInicio->GetDate();
    const double fim = depFim->GetDate();
    // An empty side leaves the range open, so the order matters only with both filled; equal dates
    // are allowed and mean that single day.
    if (inicio != 0 && fim != 0 && fim < inicio) {
        depFim->setFocus();
        host::MensErro(QStringLiteral("A data final deve ser igual ou posterior à inicial."));
    }
    data::PesqHist pesquisa;
    pesquisa.usuario = edtUsuario->text().trimmed();
    if (inicio != 0)
        pesquisa.de = instante(wire::dateFromDays(inicio));
    // The end goes out as the start of the next day, so that the whole last day lies before it:
    // the 31st is sent as midnight of the 1st.
    if (fim != 0)
        pesquisa.ate = instante(wire::dateFromDays(fim).addDays(1));
    const QStringList campo = cmbCampo->currentData().toStringList();
    if (campo.size() == 2) {
        pesquisa.tabela = campo[0];
        pesquisa.campo = campo[1];
    }
    pesquisa.operacao = cmbOperacao->currentData().toString();
    data::loadInto(*cdsPesqHist, data::GetPesqHist(m_net, host::AviLoading, pesquisa));
    // Without the current kind of yield of each test, the lines themselves tell it.
    m_tipos = historico::tiposRendimento(*cdsPesqHist, {});
    // A count equal to the limit is shown as a plain number; only a count above it brings the
    // message that asks for a narrower search.
    const int linhas = cdsPesqHist->recordCount();
    lblResultado->setText(linhas > wire::MaxLinhasPesqHist
                              ? QStringLiteral("Mais de %1 linhas: as mais recentes estão "
                                               "listadas; restrinja a pesquisa para ver as demais.")
                                    .arg(wire::MaxLinhasPesqHist)
                          : linhas == 0 ? QStringLiteral("Nenhuma linha encontrada.")
                                        : QStringLiteral("%1 linha(s).").arg(linhas));
    // m_tipos was replaced after the dataset was loaded, so the visible values are drawn again
    // with the new kinds.
    dbgPesqHist->viewport()->update();
    dbgPesqHist->setFocus();
}

void TfrmPesqHist::sbtExportarClick()
{
    // The lines as the grid shows them: a copy holding the shown texts.
    data::ClientDataSet mostradas;
    wire::FieldList campos;
    QList<data::ColunaExportacao> colunas;
    for (const char16_t *nome : Colunas) {
        const host::Field &f = cdsPesqHist->fieldByName(nome);
        // Each column is text, whatever its source field holds, since dates, codes and values are
        // copied as shown.
        campos.append({f.fieldName(), wire::FieldType::String, 255});
        // Two more than the display width, but at least 10: a width of 5 gives 10, one of 20 gives
        // 22.
        colunas.append({f.fieldName(), f.displayLabel(), data::ColunaExportacao::Tipo::Texto,
                        std::max(10, f.displayWidth() + 2)});
    }
    mostradas.setObjectName(QStringLiteral("cdsPesqHistExportada"));
    mostradas.addFields(campos);
    mostradas.createDataSet();
    // With no active dataset the export still has its columns, but no lines.
    if (cdsPesqHist->isActive()) {
        // The shown texts depend on the current record and its position, so the dataset itself is
        // walked, which moves the grid's current line.
        for (cdsPesqHist->first(); !cdsPesqHist->eof(); cdsPesqHist->next()) {
            mostradas.append();
            for (const char16_t *nome : Colunas)
                mostradas.fieldByName(nome).setAsString(
                    cdsPesqHist->fieldByName(nome).displayText());
            mostradas.post();
        }
        // The walk ends past the last line; going back to the first leaves the grid on a record.
        cdsPesqHist->first();
    }
    // mostradas is destroyed when this method returns, so nothing may hold on to it afterwards.
    data::exportaLista(this, mostradas, colunas, QStringLiteral("Exportar Pesquisa no Histórico"),
                       QStringLiteral("Histórico"));
}
