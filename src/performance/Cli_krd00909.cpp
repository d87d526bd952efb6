/*
 * Asks the server for the test results of each supplier in a period and shows them as a grid and a
 * bar chart, which can be printed or exported. A query checks the period and the warning days,
 * keeps the decoded answer in m_pacote and shows it. Sorting reorders the rows of m_pacote without
 * another call, then shows them again. Each showing reloads cdsDesempFornec from m_pacote and
 * redraws the chart, so grid, chart, report and export share one row order. The report and the
 * export read the dataset, the chart reads m_pacote.
 */
#include "performance/Cli_krd00909.h"

#include "data/analisedatasets.h"
#include "data/clientdataset.h"
#include "data/exportacaolista.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/hostconfig.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/datasource.h"
#include "host/dataset/field.h"
#include "host/report/reportrenderer.h"
#include "host/widgets/dateeditplus.h"
#include "host/widgets/dbgrid.h"
#include "host/widgets/dbgridcolumn.h"
#include "host/widgets/numberedit.h"
#include "wire/analisefields.h"
#include "wire/datetime.h"
#include "wire/followupfields.h"
#include "wire/packetwriter.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

// The connection is kept as a reference, so it must outlive the form; the dataset and the data
// source are children of the form and go with it.
TfrmDesempFornec::TfrmDesempFornec(QWidget *parent, host::TNetConnection &net)
    : host::TfrmRotiGeral(parent), cdsDesempFornec(new data::ClientDataSet(this)),
      dtsDesempFornec(new host::DataSource(this)), m_net(net)
{
    setObjectName(QStringLiteral("frmDesempFornec"));
    setWindowTitle(QStringLiteral("Desempenho dos Fornecedores"));
    setScreenCode(QStringLiteral("KRD00909"));
    setHelpContext(12500909);
    // The limit in the text and the one tested in sbtConfirmaClick are the same constant, so a
    // change to it reaches both.
    msgPadrao = host::TMessages{
        {QStringLiteral("Periodo_inv"),
         QStringLiteral("Informe um período válido: a data inicial até a data final.")},
        {QStringLiteral("Aviso_inv"),
         QStringLiteral("O prazo de aviso deve ser um número inteiro de dias entre 0 e %1.")
             .arg(wire::MaxPrazoVencimento)},
        {QStringLiteral("Lista_emp"), QStringLiteral("Não há testes no período para imprimir.")},
    };
    // The fields are declared before criaControles adds the grid columns that name them.
    data::declareDesempFornec(*cdsDesempFornec);
    dtsDesempFornec->setObjectName(QStringLiteral("dtsDesempFornec"));
    dtsDesempFornec->setDataSet(cdsDesempFornec);
    criaControles();
}

TfrmDesempFornec::~TfrmDesempFornec() = default;

void TfrmDesempFornec::criaControles()
{
    sbtConfirma->setText(QStringLiteral("&Consultar"));
    sbtImprimir = addPanelButton(QStringLiteral("sbtImprimir"), QStringLiteral("&Imprimir"),
                                 host::HostIcon::Imprimir, [this] { sbtImprimirClick(); });
    sbtExportar = addPanelButton(QStringLiteral("sbtExportar"), QStringLiteral("&Exportar"),
                                 host::HostIcon::Salvar, [this] { sbtExportarClick(); });

    auto *lblPeriodo = new QLabel(QStringLiteral("Testes de"), grbDadosRel);
    depInicio = new host::TDateEditPlus(grbDadosRel);
    depInicio->setObjectName(QStringLiteral("depInicio"));
    auto *lblAte = new QLabel(QStringLiteral("até"), grbDadosRel);
    depFim = new host::TDateEditPlus(grbDadosRel);
    depFim->setObjectName(QStringLiteral("depFim"));
    const QDate hoje = QDate::currentDate();
    // One year with both ends included: on 15 March 2025 the period starts on 16 March 2024, so
    // the same calendar day is not counted twice.
    depInicio->SetDate(wire::toDays(hoje.addYears(-1).addDays(1)));
    depFim->SetDate(wire::toDays(hoje));
    lblPeriodo->setBuddy(depInicio);
    auto *lblAviso = new QLabel(QStringLiteral("aprovações vencendo em até"), grbDadosRel);
    nedAviso = new host::TNumberEdit(grbDadosRel);
    nedAviso->setObjectName(QStringLiteral("nedAviso"));
    nedAviso->setDecimals(0);
    nedAviso->setMaximumWidth(60);
    // The host's setting is only the starting value; the query uses what the edit holds when it
    // runs.
    nedAviso->SetNumber(host::hostConfig().expiryWarningDays);
    auto *lblDias = new QLabel(QStringLiteral("dias"), grbDadosRel);

    dbgDesempFornec = new host::TDBGrid(grbDadosRel);
    dbgDesempFornec->setObjectName(QStringLiteral("dbgDesempFornec"));
    dbgDesempFornec->setReadOnly(true);
    dbgDesempFornec->setRowSelect(true);
    dbgDesempFornec->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDesempFornec->setDataSource(dtsDesempFornec);
    // The order here is the order of the grid and also of the export, which reads its columns from
    // the grid. The report has its own list in documento, to be kept in step by hand.
    for (const char *field :
         {"NMRAZSOCFORN", "NRTESTES", "NRAPROVADOS", "NRREPROVADOS", "NRREPSENSOR", "NRREPPRATIC",
          "NRREPLABOR", "VRTAXAAPROV", "NRAVENCER", "DTULTTESTE"})
        dbgDesempFornec->addColumn(QString::fromLatin1(field));
    dbgDesempFornec->horizontalHeader()->setSectionsClickable(true);
    dbgDesempFornec->horizontalHeader()->setToolTip(
        QStringLiteral("Clique no título de uma coluna para ordenar por ela."));
    // Runs inside guarded because Qt does not support exceptions that leave a slot.
    connect(dbgDesempFornec->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { host::guarded([&] { ordena(coluna); }); });

    // An empty chart to start with: desenhaGrafico replaces it at each showing and carries over
    // only its title, so other settings made here have to be repeated there.
    chtDesempFornec = new QChart;
    chtDesempFornec->setObjectName(QStringLiteral("chtDesempFornec"));
    chtDesempFornec->setTitle(QStringLiteral("Taxa de aprovação por fornecedor (%)"));
    chtDesempFornec->legend()->hide();
    chvDesempFornec = new QChartView(chtDesempFornec, grbDadosRel);
    chvDesempFornec->setObjectName(QStringLiteral("chvDesempFornec"));
    chvDesempFornec->setRenderHint(QPainter::Antialiasing);
    chvDesempFornec->setMinimumHeight(200);

    auto *linha = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{lblPeriodo, depInicio, lblAte, depFim,
                                                       lblAviso, nedAviso, lblDias})
        linha->addWidget(w);
    linha->addStretch();
    auto *layout = new QVBoxLayout(grbDadosRel);
    layout->addLayout(linha);
    layout->addWidget(dbgDesempFornec, 1);
    layout->addWidget(chvDesempFornec, 1);
    setTabOrder(depInicio, depFim);
    setTabOrder(depFim, nedAviso);
    setTabOrder(nedAviso, dbgDesempFornec);
    // Keeps the window within the display: with 1024 x 600 available it opens at 980 x 552. The
    // fixed rectangle serves when no screen is known.
    const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(qMin(980, tela.width() - 24), qMin(620, tela.height() - 48));
}

// The first query runs at once with the default period and warning days, so the form opens already
// filled.
void TfrmDesempFornec::FormCreate()
{
    host::TfrmRotiGeral::FormCreate();
    sbtConfirmaClick();
}

void TfrmDesempFornec::sbtConfirmaClick()
{
    // Equal dates pass, giving a period of a single day. The focus moves before the message is
    // raised, so the clerk is left at the field to correct.
    if (!depInicio->IsDateValid() || !depFim->IsDateValid() ||
        depInicio->GetDate() > depFim->GetDate()) {
        depInicio->setFocus();
        host::MensErro(msgPadrao.Msg(QStringLiteral("Periodo_inv")));
    }
    const double aviso = nedAviso->GetNumber();
    // The cast drops the fraction, so 7.5 becomes 7, differs and is refused. The range is tested
    // before the cast, which keeps a huge number from overflowing it.
    if (nedAviso->isBlank() || aviso < 0 || aviso > wire::MaxPrazoVencimento ||
        aviso != qint64(aviso)) {
        nedAviso->setFocus();
        host::MensErro(msgPadrao.Msg(QStringLiteral("Aviso_inv")));
    }
    const host::CallResult result =
        host::CheckResultServ(data::GetDesempFornec(m_net, host::AviLoading, depInicio->GetDate(),
                                                    depFim->GetDate(), int(aviso)),
                              true, host::ResultPlain);
    // Kept decoded so that ordena can sort the rows again without asking the server.
    m_pacote = wire::decodePacket(result.packet());
    // The new rows stand in the server's order, so no column counts as sorted and the first click
    // on any of them sorts ascending.
    m_ordem.clear();
    m_decrescente = false;
    mostra();
    // With the focus in the grid, Enter no longer repeats the query (see keyPressEvent).
    dbgDesempFornec->setFocus();
}

// Sorts by the clicked column: a first click on NRTESTES sorts ascending, a second descending, a
// third ascending again, and a click on another column starts ascending there.
void TfrmDesempFornec::ordena(int coluna)
{
    if (coluna < 0 || coluna >= dbgDesempFornec->columnCount())
        return;
    const QString campo = dbgDesempFornec->column(coluna).fieldName();
    // Must be worked out before m_ordem takes the new name, as it compares the click with the
    // previous one.
    m_decrescente = campo == m_ordem && !m_decrescente;
    m_ordem = campo;
    const qsizetype i = wire::fieldIndex(m_pacote.fields, campo);
    const bool texto = m_pacote.fields[i].type == wire::FieldType::String;
    // Stable, so ties keep the order they had: sorting by name and then by NRTESTES leaves
    // suppliers with equal counts in name order.
    std::stable_sort(m_pacote.rows.begin(), m_pacote.rows.end(),
                     [&](const QCborArray &a, const QCborArray &b) {
                         // Descending swaps the operands instead of negating the result. The
                         // comparison stays strict, as std::stable_sort requires, and ties keep
                         // their order in this direction too.
                         const QCborValue &x = m_decrescente ? b.at(i) : a.at(i);
                         const QCborValue &y = m_decrescente ? a.at(i) : b.at(i);
                         if (texto)
                             return QString::localeAwareCompare(x.toString(), y.toString()) < 0;
                         // Integers and floats are both compared as double; a null counts as 0.
                         return x.toDouble(x.toInteger()) < y.toDouble(y.toInteger());
                     });
    mostra();
}

void TfrmDesempFornec::mostra()
{
    // The dataset is rebuilt from the packet each time, so the label written below is lost at
    // every showing and has to be written again. m_pacote itself keeps the server's values, and
    // sorting by name uses those, not the label.
    cdsDesempFornec->loadPacket(wire::encodePacket(m_pacote));
    // No supplier: its row says so.
    for (cdsDesempFornec->first(); !cdsDesempFornec->eof(); cdsDesempFornec->next()) {
        if (cdsDesempFornec->fieldByName(u"CDFORNECED").asString().isEmpty()) {
            cdsDesempFornec->edit();
            cdsDesempFornec->fieldByName(u"NMRAZSOCFORN")
                .setAsString(QStringLiteral("(sem fornecedor)"));
            cdsDesempFornec->post();
        }
    }
    // Makes the labels part of the loaded data; otherwise they would stay in the change log as
    // pending edits.
    cdsDesempFornec->mergeChangeLog();
    // The loop above ends past the last row, so the cursor goes back to the top.
    cdsDesempFornec->first();
    desenhaGrafico();
}

void TfrmDesempFornec::desenhaGrafico()
{
    // A chart of its own for each answer: its axes are made for its bars.
    QChart *anterior = chtDesempFornec;
    chtDesempFornec = new QChart;
    chtDesempFornec->setObjectName(QStringLiteral("chtDesempFornec"));
    chtDesempFornec->setTitle(anterior->title());
    chtDesempFornec->legend()->hide();
    chtDesempFornec->setMargins(QMargins(4, 4, 4, 4));
    // The view takes the new chart and gives up ownership of the old one, which is why the old one
    // is deleted here, and only after the view has let go of it.
    chvDesempFornec->setChart(chtDesempFornec);
    delete anterior;
    auto *taxas = new QBarSet(QStringLiteral("Aprovação (%)"));
    taxas->setColor(QColor(60, 140, 200));
    QStringList nomes;
    // Bars from the top in the order of the list.
    for (int linha = int(m_pacote.rows.size()) - 1; linha >= 0; --linha) {
        // The axis fills from the bottom up, so the rows are read backwards: a list A, B, C is
        // appended as C, B, A and shows A at the top.
        const QCborArray &row = m_pacote.rows[linha];
        QString nome = row.at(wire::fieldIndex(m_pacote.fields, u"NMRAZSOCFORN")).toString();
        // Tested again here because mostra writes its label to the dataset only, not to m_pacote.
        if (row.at(wire::fieldIndex(m_pacote.fields, u"CDFORNECED")).toString().isEmpty())
            nome = QStringLiteral("(sem fornecedor)");
        nomes << nome.left(24);
        taxas->append(row.at(wire::fieldIndex(m_pacote.fields, u"VRTAXAAPROV")).toDouble());
    }
    auto *serie = new QHorizontalBarSeries;
    serie->append(taxas);
    serie->setLabelsVisible(true);
    serie->setLabelsFormat(QStringLiteral("@value"));
    // Counts significant digits, not decimals: 66.6667 shows as 66.7 and 100 as 100.
    serie->setLabelsPrecision(3);
    chtDesempFornec->addSeries(serie);
    auto *eixoNomes = new QBarCategoryAxis;
    eixoNomes->append(nomes);
    // The names (at most 24 letters) keep their width; the bars give it up on a narrow display.
    eixoNomes->setTruncateLabels(false);
    auto *eixoTaxa = new QValueAxis;
    // Fixed at the full percentage scale instead of fitted to the data, so bar lengths can be
    // compared from one query to the next.
    eixoTaxa->setRange(0, 100);
    eixoTaxa->setLabelFormat(QStringLiteral("%.0f"));
    // Series and axes must belong to the chart before attachAxis can join them. The chart then
    // owns them all, so deleting it at the next drawing frees them too.
    chtDesempFornec->addAxis(eixoNomes, Qt::AlignLeft);
    chtDesempFornec->addAxis(eixoTaxa, Qt::AlignBottom);
    serie->attachAxis(eixoNomes);
    serie->attachAxis(eixoTaxa);
}

host::ReportDocument TfrmDesempFornec::documento() const
{
    host::ReportDefinition definicao;
    definicao.title =
        QStringLiteral("%1 de %2 a %3")
            .arg(windowTitle(), wire::dateFromDays(depInicio->GetDate()).toString(u"dd/MM/yyyy"),
                 wire::dateFromDays(depFim->GetDate()).toString(u"dd/MM/yyyy"));
    definicao.landscape = true;
    using Format = host::ReportColumn::Format;
    // The same ten fields as the grid, in the same order, but with shorter headings and widths of
    // their own. Only the rate and the date need a format other than plain text.
    definicao.columns = {
        {QStringLiteral("NMRAZSOCFORN"), QStringLiteral("Fornecedor"), 34, Qt::AlignLeft,
         Format::Text},
        {QStringLiteral("NRTESTES"), QStringLiteral("Testes"), 8, Qt::AlignRight, Format::Text},
        {QStringLiteral("NRAPROVADOS"), QStringLiteral("Aprov."), 8, Qt::AlignRight, Format::Text},
        {QStringLiteral("NRREPROVADOS"), QStringLiteral("Reprov."), 8, Qt::AlignRight,
         Format::Text},
        {QStringLiteral("NRREPSENSOR"), QStringLiteral("Sensorial"), 9, Qt::AlignRight,
         Format::Text},
        {QStringLiteral("NRREPPRATIC"), QStringLiteral("Pratic."), 8, Qt::AlignRight, Format::Text},
        {QStringLiteral("NRREPLABOR"), QStringLiteral("Laborat."), 8, Qt::AlignRight, Format::Text},
        {QStringLiteral("VRTAXAAPROV"), QStringLiteral("Aprov. %"), 9, Qt::AlignRight,
         Format::Number},
        {QStringLiteral("NRAVENCER"), QStringLiteral("A vencer"), 8, Qt::AlignRight, Format::Text},
        {QStringLiteral("DTULTTESTE"), QStringLiteral("Último teste"), 12, Qt::AlignLeft,
         Format::Date},
    };
    // Built from the dataset rather than from m_pacote, so the rows without a supplier carry their
    // label.
    host::ReportDocument document = host::ReportDocument::build(definicao, *cdsDesempFornec);
    document.screenCode = screenCode();
    document.printedAt = QDateTime::currentDateTime();
    return document;
}

void TfrmDesempFornec::sbtImprimirClick()
{
    // Covers both a dataset not yet loaded and a query that found nothing.
    if (!cdsDesempFornec->isActive() || cdsDesempFornec->isEmpty())
        host::MensErro(msgPadrao.Msg(QStringLiteral("Lista_emp")));
    const host::ReportDocument document = documento();
    // Declared before the dialog, which keeps a pointer to it, so it is destroyed after the
    // dialog.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(document.title);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Visualizar %1").arg(windowTitle()));
    // The preview asks for painting again whenever its page setup changes. The document is built
    // once beforehand, so every pass draws the same rows; capturing it by reference works because
    // it lives until the modal dialog has ended.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&document](QPrinter *target) {
        host::guarded([&] { host::ReportRenderer(document).render(*target); });
    });
    host::prompter().runModal(&dialog);
}

void TfrmDesempFornec::sbtExportarClick()
{
    using Tipo = data::ColunaExportacao::Tipo;
    QList<data::ColunaExportacao> colunas;
    // Follows the grid's columns, so one added there is exported without a change here.
    for (int i = 0; i < dbgDesempFornec->columnCount(); ++i) {
        const host::Field &field =
            cdsDesempFornec->fieldByName(dbgDesempFornec->column(i).fieldName());
        // Any field that is not a date, an integer or a float goes out as text.
        const Tipo tipo = field.dataType() == wire::FieldType::Date      ? Tipo::Data
                          : field.dataType() == wire::FieldType::Integer ? Tipo::Inteiro
                          : field.dataType() == wire::FieldType::Float   ? Tipo::Numero
                                                                         : Tipo::Texto;
        // The width is the field size plus 2, held between 10 and 50: size 4 gives 10, size 30
        // gives 32, size 100 gives 50.
        colunas.append({field.fieldName(), field.displayLabel(), tipo,
                        std::max(10, std::min(50, field.size() + 2))});
    }
    data::exportaLista(this, *cdsDesempFornec, colunas,
                       QStringLiteral("Exportar Desempenho dos Fornecedores"),
                       QStringLiteral("Desempenho dos Fornecedores"));
}

void TfrmDesempFornec::keyPressEvent(QKeyEvent *event)
{
    // Enter on either part of the keyboard runs the query, and the key is not passed on to the
    // base form. In the grid it keeps the base's handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !dbgDesempFornec->hasFocus()) {
        host::guarded([this] { sbtConfirmaClick(); });
        return;
    }
    host::TfrmRotiGeral::keyPressEvent(event);
}
