/*
 * Lists the approvals that are close to expiring or already expired, and lets the user act on the
 * current row. Opening the dialog, the Consultar button and Enter outside the grid all run
 * sbtConfirmaClick, which checks the two periods, asks the server through GetAprovVenc and reloads
 * cdsAprovVenc. The grid, its row colours, the report, the export and both callbacks read that one
 * dataset, whose current record is the chosen row. Refusals go through MensErro with no return
 * after it, so the methods count on that call not coming back.
 */
#include "expiry/Cli_krd00905.h"

#include "data/clientdataset.h"
#include "data/exportacaolista.h"
#include "data/followupdatasets.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "data/vencimento.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/report/reportrenderer.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"
#include "host/widgets/numberedit.h"
#include "wire/followupfields.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

// The dialog keeps only a reference to net, which must outlive it. Both callbacks are called
// without a test for an empty function, so the caller has to supply both.
TfrmAprovVenc::TfrmAprovVenc(QWidget *parent, host::TNetConnection &net,
                             std::function<bool(const QString &)> mostraTeste,
                             std::function<void(const QString &)> abreHistorico)
    : host::TfrmRotiGeral(parent), cdsAprovVenc(new data::ClientDataSet(this)),
      dtsAprovVenc(new host::DataSource(this)), m_net(net), m_mostraTeste(std::move(mostraTeste)),
      m_abreHistorico(std::move(abreHistorico))
{
    setObjectName(QStringLiteral("frmAprovVenc"));
    setWindowTitle(QStringLiteral("Aprovações a Vencer"));
    setScreenCode(QStringLiteral("KRD00905"));
    setHelpContext(12500905);
    // The %1 of the two period messages is filled in here with the upper limit, while the one in
    // Teste_Lista stays open until dbgAprovVencEscolha puts the test number in.
    msgPadrao = host::TMessages{
        {QStringLiteral("Dias_inv"),
         QStringLiteral("O prazo deve ser um número inteiro de dias entre 0 e %1.")
             .arg(wire::MaxPrazoVencimento)},
        {QStringLiteral("Vencidas_inv"),
         QStringLiteral("O período das vencidas deve ser um número inteiro de dias entre 0 e %1.")
             .arg(wire::MaxPrazoVencimento)},
        {QStringLiteral("Teste_Lista"),
         QStringLiteral("O teste %1 não está na lista filtrada de Teste de Produto.")},
        {QStringLiteral("Lista_emp"), QStringLiteral("Não há aprovações a vencer para imprimir.")},
    };
    // The fields are declared before the dataset reaches the grid, because criaControles adds grid
    // columns that name them.
    data::declareAprovVenc(*cdsAprovVenc);
    dtsAprovVenc->setObjectName(QStringLiteral("dtsAprovVenc"));
    dtsAprovVenc->setDataSet(cdsAprovVenc);
    criaControles();
}

TfrmAprovVenc::~TfrmAprovVenc() = default;

void TfrmAprovVenc::criaControles()
{
    sbtConfirma->setText(QStringLiteral("&Consultar"));
    sbtImprimir = addPanelButton(QStringLiteral("sbtImprimir"), QStringLiteral("&Imprimir"),
                                 host::HostIcon::Imprimir, [this] { sbtImprimirClick(); });
    sbtExportar = addPanelButton(QStringLiteral("sbtExportar"), QStringLiteral("&Exportar"),
                                 host::HostIcon::Salvar, [this] { sbtExportarClick(); });
    sbtHistorico = addPanelButton(QStringLiteral("sbtHistorico"), QStringLiteral("&Histórico"),
                                  host::HostIcon::Procurar, [this] { sbtHistoricoClick(); });

    auto *lblDias = new QLabel(QStringLiteral("Vencendo em até"), grbDadosRel);
    lblDias->setObjectName(QStringLiteral("lblDias"));
    nedDias = new host::TNumberEdit(grbDadosRel);
    nedDias->setObjectName(QStringLiteral("nedDias"));
    nedDias->setDecimals(0);
    nedDias->setMaximumWidth(70);
    // Both periods start from the host configuration, and FormCreate consults with them before the
    // user has typed anything.
    nedDias->SetNumber(host::hostConfig().expiryWarningDays);
    lblDias->setBuddy(nedDias);
    auto *lblDiasFim = new QLabel(QStringLiteral("dias,"), grbDadosRel);
    lblDiasFim->setObjectName(QStringLiteral("lblDiasFim"));
    auto *lblVencidas = new QLabel(QStringLiteral("ou vencidas há até"), grbDadosRel);
    lblVencidas->setObjectName(QStringLiteral("lblVencidas"));
    nedVencidas = new host::TNumberEdit(grbDadosRel);
    nedVencidas->setObjectName(QStringLiteral("nedVencidas"));
    nedVencidas->setDecimals(0);
    nedVencidas->setMaximumWidth(70);
    nedVencidas->SetNumber(host::hostConfig().expiredDays);
    lblVencidas->setBuddy(nedVencidas);
    auto *lblVencidasFim = new QLabel(QStringLiteral("dias"), grbDadosRel);
    lblVencidasFim->setObjectName(QStringLiteral("lblVencidasFim"));
    chkTodasVencidas = new QCheckBox(QStringLiteral("&Todas as vencidas"), grbDadosRel);
    chkTodasVencidas->setObjectName(QStringLiteral("chkTodasVencidas"));
    // Ticking the box only disables the number. The value typed stays in it and counts again once
    // the box is cleared.
    connect(chkTodasVencidas, &QCheckBox::toggled, nedVencidas, &QWidget::setDisabled);

    dbgAprovVenc = new host::TDBGrid(grbDadosRel);
    dbgAprovVenc->setObjectName(QStringLiteral("dbgAprovVenc"));
    dbgAprovVenc->setReadOnly(true);
    dbgAprovVenc->setRowSelect(true);
    dbgAprovVenc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAprovVenc->setDataSource(dtsAprovVenc);
    // This order is also the column order of the exported file, since sbtExportarClick walks the
    // grid. The report has its own list in documento(), so a new column has to be added in both
    // places.
    for (const char *field :
         {"NMRAZSOCFORN", "NMMARCA", "NMPRODUTO", "NRTESTEPROD", "DTVALAPRTEST", "NRDIASVENC"})
        dbgAprovVenc->addColumn(QString::fromLatin1(field));
    // Each row in the colour of its state, as the test list shows it.
    dbgAprovVenc->OnDrawColumnCell = [this](QPainter *painter, const QRect &rect, host::TColumn &,
                                            QStyle::State state) {
        // The days come from the dataset's current record and not from a row index, so the colour
        // fits only while the row being drawn is the current one. An empty list has no record to
        // read.
        if (!cdsAprovVenc->isEmpty())
            data::pintaVencimento(painter, rect, state,
                                  data::vencimentoPorDias(
                                      qint64(cdsAprovVenc->fieldByName(u"NRDIASVENC").asFloat())));
    };
    connect(dbgAprovVenc, &QAbstractItemView::doubleClicked, this,
            [this] { host::guarded([this] { dbgAprovVencEscolha(); }); });

    auto *linha = new QHBoxLayout;
    linha->addWidget(lblDias);
    linha->addWidget(nedDias);
    linha->addWidget(lblDiasFim);
    linha->addStretch();
    // The ended ones on a line of their own, so that the dialog fits a 640-pixel display.
    auto *vencidas = new QHBoxLayout;
    vencidas->addWidget(lblVencidas);
    vencidas->addWidget(nedVencidas);
    vencidas->addWidget(lblVencidasFim);
    vencidas->addWidget(chkTodasVencidas);
    vencidas->addStretch();
    auto *layout = new QVBoxLayout(grbDadosRel);
    layout->addLayout(linha);
    layout->addLayout(vencidas);
    layout->addWidget(dbgAprovVenc, 1);
    setTabOrder(nedDias, nedVencidas);
    setTabOrder(nedVencidas, chkTodasVencidas);
    setTabOrder(chkTodasVencidas, dbgAprovVenc);
    // Wide enough for every column of the list (the dialog opens at its size hint, within the
    // display; the grid scrolls in a small one).
    dbgAprovVenc->setWidthFromColumns(true);
    // The starting height is 420 pixels unless the display is short: 768 gives min(420, 720) =
    // 420, while 400 gives 352. The 768 serves when the widget has no screen.
    const int altura = screen() ? screen()->availableGeometry().height() : 768;
    resize(width(), qMin(420, altura - 48));
}

// The first consult is part of creation, so the list is already filled when the dialog appears.
// The configured periods pass through the same checks as typed ones.
void TfrmAprovVenc::FormCreate()
{
    host::TfrmRotiGeral::FormCreate();
    sbtConfirmaClick();
}

void TfrmAprovVenc::sbtConfirmaClick()
{
    const double dias = nedDias->GetNumber();
    // The range is tested before the cast, because converting a double that qint64 cannot hold is
    // undefined. The last test refuses fractions: 2.5 becomes 2 and differs, 30 stays 30. Zero is
    // accepted, but a blank field is not taken as zero.
    if (nedDias->isBlank() || dias < 0 || dias > wire::MaxPrazoVencimento || dias != qint64(dias)) {
        nedDias->setFocus();
        host::MensErro(msgPadrao.Msg(QStringLiteral("Dias_inv")));
    }
    const bool todas = chkTodasVencidas->isChecked();
    const double vencidas = nedVencidas->GetNumber();
    // With every expired approval wanted, the disabled field is not looked at, so whatever was
    // left in it cannot block the consult.
    if (!todas && (nedVencidas->isBlank() || vencidas < 0 || vencidas > wire::MaxPrazoVencimento ||
                   vencidas != qint64(vencidas))) {
        nedVencidas->setFocus();
        host::MensErro(msgPadrao.Msg(QStringLiteral("Vencidas_inv")));
    }
    // A period of -1 asks for every expired approval. It cannot clash with a typed period, whose
    // lowest value is 0.
    data::loadInto(*cdsAprovVenc, data::GetAprovVenc(m_net, host::AviLoading, int(dias),
                                                     todas ? -1 : int(vencidas)));
    // The widths are measured from the rows in the grid, so this has to follow the load. The focus
    // then goes to the list, which makes the next Enter choose a row instead of consulting again.
    larguraDosValores();
    dbgAprovVenc->setFocus();
}

// Names vary in length: each column widens to its longest value, so none is cut where the
// display has the room (a small one scrolls the list sideways).
void TfrmAprovVenc::larguraDosValores()
{
    const QAbstractItemModel &modelo = *dbgAprovVenc->model();
    const QFontMetrics medida = dbgAprovVenc->fontMetrics();
    // The delegate's text margins on both sides, and a little air.
    const int margem = 2 * (dbgAprovVenc->style()->pixelMetric(QStyle::PM_FocusFrameHMargin,
                                                               nullptr, dbgAprovVenc) +
                            1) +
                       4;
    for (int coluna = 0; coluna < modelo.columnCount(); ++coluna) {
        // Starting from the present width means a column can grow but not shrink. At 80 pixels,
        // with a longest text of 95 and a margin of 10, it becomes 105, and a later list of
        // shorter texts leaves it there.
        int largura = dbgAprovVenc->columnWidth(coluna);
        for (int linha = 0; linha < modelo.rowCount(); ++linha)
            largura = qMax(largura,
                           medida.horizontalAdvance(modelo.index(linha, coluna).data().toString()) +
                               margem);
        dbgAprovVenc->setColumnWidth(coluna, largura);
    }
    dbgAprovVenc->updateGeometry();
    // The group sits in a scroll area, which does not pass the change up to the dialog.
    for (QWidget *w = dbgAprovVenc->parentWidget(); w && w != this; w = w->parentWidget())
        w->updateGeometry();
    // Applies the pending layout changes at once, so that the sizeHint() read below already counts
    // the new column widths.
    layout()->activate();
    // During the consult made at creation the dialog is not visible yet and this is skipped. Later
    // it grows to the hint, keeps any larger size the user gave it and stops at the display:
    // 600x420 with a hint of 900x400 on an 800x600 display becomes 800x420.
    if (isVisible() && screen())
        resize(size().expandedTo(sizeHint()).boundedTo(screen()->availableSize()));
}

// Reached by double click and by Enter in the grid, where an empty list is simply ignored. When
// m_mostraTeste returns false the dialog stays open with the message, so another row can be
// chosen; accept() is reached only after a success.
void TfrmAprovVenc::dbgAprovVencEscolha()
{
    if (!cdsAprovVenc->isActive() || cdsAprovVenc->isEmpty())
        return;
    const QString nrTeste = cdsAprovVenc->fieldByName(u"NRTESTEPROD").asString();
    if (!m_mostraTeste(nrTeste))
        host::MensErro(msgPadrao.Msg(QStringLiteral("Teste_Lista")).arg(nrTeste));
    accept();
}

host::ReportDocument TfrmAprovVenc::documento() const
{
    host::ReportDefinition definicao;
    definicao.title = windowTitle();
    definicao.landscape = true;
    // The supplier is the group heading, which is why it is missing from the columns below
    // although the grid shows it as one.
    definicao.groupField = QStringLiteral("NMRAZSOCFORN");
    definicao.groupLabel = QStringLiteral("Fornecedor");
    using Format = host::ReportColumn::Format;
    definicao.columns = {
        {QStringLiteral("NMMARCA"), QStringLiteral("Marca"), 20, Qt::AlignLeft, Format::Text},
        {QStringLiteral("NMPRODUTO"), QStringLiteral("Produto"), 40, Qt::AlignLeft, Format::Text},
        {QStringLiteral("NRTESTEPROD"), QStringLiteral("Número"), 12, Qt::AlignLeft, Format::Text},
        {QStringLiteral("DTVALAPRTEST"), QStringLiteral("Validade"), 12, Qt::AlignLeft,
         Format::Date},
        {QStringLiteral("NRDIASVENC"), QStringLiteral("Dias"), 8, Qt::AlignRight, Format::Text},
    };
    host::ReportDocument document = host::ReportDocument::build(definicao, *cdsAprovVenc);
    document.screenCode = screenCode();
    // The time is stamped when the document is built, so repainting the preview or printing from
    // it later shows the same moment.
    document.printedAt = QDateTime::currentDateTime();
    return document;
}

void TfrmAprovVenc::sbtImprimirClick()
{
    if (!cdsAprovVenc->isActive() || cdsAprovVenc->isEmpty())
        host::MensErro(msgPadrao.Msg(QStringLiteral("Lista_emp")));
    const host::ReportDocument document = documento();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Visualizar %1").arg(document.title));
    // The preview emits this each time it needs its pages drawn, and again when it prints. The
    // lambda holds the document by reference, which works because the document is declared before
    // the dialog and runModal returns before either is destroyed.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&document](QPrinter *target) {
        host::guarded([&] { host::ReportRenderer(document).render(*target); });
    });
    host::prompter().runModal(&dialog);
}

void TfrmAprovVenc::sbtExportarClick()
{
    using Tipo = data::ColunaExportacao::Tipo;
    QList<data::ColunaExportacao> colunas;
    for (int i = 0; i < dbgAprovVenc->columnCount(); ++i) {
        const host::Field &field = cdsAprovVenc->fieldByName(dbgAprovVenc->column(i).fieldName());
        // Only date and integer fields keep a type of their own; a field of any other type is
        // exported as text.
        const Tipo tipo = field.dataType() == wire::FieldType::Date      ? Tipo::Data
                          : field.dataType() == wire::FieldType::Integer ? Tipo::Inteiro
                                                                         : Tipo::Texto;
        // The width is the field size plus 2, held between 10 and 50: a size of 40 gives 42, a
        // size of 4 gives 10 and a size of 80 gives 50.
        colunas.append({field.fieldName(), field.displayLabel(), tipo,
                        std::max(10, std::min(50, field.size() + 2))});
    }
    data::exportaLista(this, *cdsAprovVenc, colunas, QStringLiteral("Exportar Aprovações a Vencer"),
                       QStringLiteral("Aprovações a Vencer"));
}

void TfrmAprovVenc::keyPressEvent(QKeyEvent *event)
{
    // Enter consults from the period and chooses from the list.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        host::guarded([this] {
            if (dbgAprovVenc->hasFocus())
                dbgAprovVencEscolha();
            else
                sbtConfirmaClick();
        });
        // Enter stops here, so the base class cannot act on it a second time.
        return;
    }
    host::TfrmRotiGeral::keyPressEvent(event);
}

void TfrmAprovVenc::sbtHistoricoClick()
{
    if (!cdsAprovVenc->isActive() || cdsAprovVenc->isEmpty())
        host::MensErro(QStringLiteral("Escolha uma aprovação da lista."));
    // Only the test number is handed over, and the dialog stays open with its list and current
    // row.
    m_abreHistorico(cdsAprovVenc->fieldByName(u"NRTESTEPROD").asString());
}
