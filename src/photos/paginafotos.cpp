/*
 * Shows one test's photos in a grid fed from cdsFotos, where grid row n is always record n + 1. A
 * change is sent to the server as a ChangePacket and the list is then loaded again, so the grid is
 * never patched by hand. Files, pasted images and drops meet in inclui; caption changes and
 * deletions meet in gravaMudanca. m_teste and m_somenteLeitura decide what is allowed, and the
 * handlers test them again because keys and drops reach them without going through the buttons.
 * Full images are fetched on request and kept in m_imagens by sequence.
 */
#include "photos/paginafotos.h"

#include "data/analisedatasets.h"
#include "data/clientdataset.h"
#include "data/rdmtesteprod.h"
#include "data/remotecall.h"
#include "host/base/abort.h"
#include "host/base/prompter.h"
#include "host/base/showavi.h"
#include "host/dataset/field.h"
#include "host/widgets/flowlayout.h"
#include "host/widgets/hosticons.h"
#include "photos/fotoarquivo.h"
#include "photos/visualizafoto.h"
#include "wire/changepacket.h"
#include "wire/fotofields.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Loads the page again when the scope ends, also when a call in it failed, so that the page shows
// what the server took.
struct RecargaAoSair
{
    PaginaFotos &pagina;
    // The reload runs under guarded because an exception leaving a destructor would end the
    // program, and this one may run while another exception is already on its way.
    ~RecargaAoSair()
    {
        host::guarded([this] { pagina.recarrega(); });
    }
};

// A call carries photos up to this many bytes: the frame stays well below the server's limit.
constexpr qint64 BytesPorChamada = 40LL * 1024 * 1024;

QToolButton *botao(QWidget *parent, const char *nome, const QString &texto, const QIcon &icone)
{
    // The icon passed here is only a placeholder, replaced by the caller's two lines down.
    QToolButton *b =
        host::makeCommandButton(parent, QLatin1String(nome), texto, host::HostIcon::Incluir);
    b->setIcon(icone);
    // The tooltip drops the shortcut mark: "&Incluir Fotos" becomes "Incluir Fotos".
    b->setToolTip(QString(texto).remove(u'&'));
    return b;
}

// Builds the values of one photo row by position: test, sequence, caption, media type, image. They
// travel beside wire::fotoTesteFields(), so the order has to follow that list. An empty caption
// and a type or image left out (an undefined QCborValue) go as null.
QCborArray linha(const QString &teste, qint64 sequencia, const QString &legenda,
                 const QCborValue &tipo = {}, const QCborValue &imagem = {})
{
    return {teste, sequencia, legenda.isEmpty() ? QCborValue(nullptr) : QCborValue(legenda),
            tipo.isUndefined() ? QCborValue(nullptr) : tipo,
            imagem.isUndefined() ? QCborValue(nullptr) : imagem};
}

} // namespace

PaginaFotos::PaginaFotos(QWidget *parent, host::TNetConnection &net)
    : QWidget(parent), cdsFotos(new data::ClientDataSet(this)), m_net(net)
{
    setObjectName(QStringLiteral("tshFotos"));
    data::declareFotos(*cdsFotos);
    setAcceptDrops(true);

    lvwFotos = new QListWidget(this);
    lvwFotos->setObjectName(QStringLiteral("lvwFotos"));
    lvwFotos->setViewMode(QListView::IconMode);
    lvwFotos->setResizeMode(QListView::Adjust);
    lvwFotos->setMovement(QListView::Static);
    lvwFotos->setIconSize(QSize(wire::LadoMiniatura / 2 + 32, wire::LadoMiniatura / 2 + 32));
    lvwFotos->setGridSize(QSize(wire::LadoMiniatura / 2 + 56, wire::LadoMiniatura / 2 + 72));
    lvwFotos->setWordWrap(true);
    lvwFotos->setUniformItemSizes(true);
    // Only the edit key opens the caption editor, which leaves activation of an item free for the
    // viewer.
    lvwFotos->setEditTriggers(QAbstractItemView::EditKeyPressed);
    lvwFotos->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list refuses drops so that they reach the page, whose dragEnterEvent and dropEvent
    // handle them.
    lvwFotos->setAcceptDrops(false);
    // Lets eventFilter see Ctrl+V and Del while the list has the focus.
    lvwFotos->installEventFilter(this);
    // The caption is saved once the item's editor is done with it: saving reloads the grid.
    connect(lvwFotos, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // Changes made while preenche fills the grid are not edits by the user and must not be
        // sent.
        if (m_preenchendo)
            return;
        // Row and text are captured by value: a reload before the queued call runs deletes the
        // item, and a pointer to it would dangle.
        QMetaObject::invokeMethod(
            this,
            [this, linha = lvwFotos->row(item), texto = item->text()] {
                host::guarded([&] { lvwFotosItemChanged(linha, texto); });
            },
            Qt::QueuedConnection);
    });
    connect(lvwFotos, &QListWidget::itemActivated, this,
            [this] { host::guarded([this] { sbtVerFotoClick(); }); });
    connect(lvwFotos, &QListWidget::currentRowChanged, this, [this] { habilita(); });

    lblFotos = new QLabel(this);
    lblFotos->setObjectName(QStringLiteral("lblFotos"));
    lblFotos->setWordWrap(true);

    sbtIncluirFoto = botao(this, "sbtIncluirFoto", QStringLiteral("&Incluir Fotos"),
                           host::hostIcon(host::HostIcon::Incluir));
    sbtColarFoto = botao(this, "sbtColarFoto", QStringLiteral("C&olar"),
                         host::hostIcon(host::HostIcon::Carregar));
    sbtLegendaFoto = botao(this, "sbtLegendaFoto", QStringLiteral("&Legenda"),
                           host::hostIcon(host::HostIcon::Alterar));
    sbtExcluirFoto = botao(this, "sbtExcluirFoto", QStringLiteral("E&xcluir Foto"),
                           host::hostIcon(host::HostIcon::Excluir));
    sbtVerFoto =
        botao(this, "sbtVerFoto", QStringLiteral("&Ver"), host::hostIcon(host::HostIcon::Procurar));
    // One table for creation order and handlers; the loop below connects them alike, with errors
    // going through guarded.
    const std::pair<QToolButton *, void (PaginaFotos::*)()> botoes[] = {
        {sbtIncluirFoto, &PaginaFotos::sbtIncluirFotoClick},
        {sbtColarFoto, &PaginaFotos::sbtColarFotoClick},
        {sbtLegendaFoto, &PaginaFotos::sbtLegendaFotoClick},
        {sbtExcluirFoto, &PaginaFotos::sbtExcluirFotoClick},
        {sbtVerFoto, &PaginaFotos::sbtVerFotoClick},
    };
    // On a narrow display the commands wrap to a second row.
    auto *barra = new host::FlowLayout;
    for (const auto &[b, handler] : botoes) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { host::guarded([this, handler] { (this->*handler)(); }); });
        barra->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(barra);
    layout->addWidget(lvwFotos, 1);
    layout->addWidget(lblFotos);
    habilita();
}

PaginaFotos::~PaginaFotos() = default;

void PaginaFotos::mostra(const QString &nrTeste, bool somenteLeitura)
{
    m_somenteLeitura = somenteLeitura;
    // The same test is not fetched again unless its last load failed: recarrega then left the
    // dataset closed, and asking again retries. The read-only state may have changed, so the
    // commands are updated anyway.
    if (nrTeste == m_teste && (nrTeste.isEmpty() || cdsFotos->isActive())) {
        habilita();
        return;
    }
    m_teste = nrTeste;
    // The cache is keyed by sequence alone, and another test can use the same sequences; keeping
    // it would show the wrong pictures.
    m_imagens.clear();
    if (m_teste.isEmpty()) {
        cdsFotos->close();
        preenche();
        return;
    }
    recarrega();
}

void PaginaFotos::recarrega()
{
    if (m_teste.isEmpty())
        return;
    // Read before the refill, since clearing the list loses the current row.
    const int linha = lvwFotos->currentRow();
    try {
        data::loadInto(*cdsFotos, data::GetFotosTeste(m_net, host::AviLoading, m_teste));
    } catch (...) {
        // Nothing of another test stays on show.
        cdsFotos->close();
        preenche();
        // Passed on so that the caller still learns of the failure after the grid was emptied.
        throw;
    }
    preenche();
    // The selection stays at the same position. With five photos and row 4 deleted, four remain
    // and qBound(0, 4, 3) selects row 3; with no selection before, -1 becomes row 0.
    if (quantidade() > 0)
        lvwFotos->setCurrentRow(qBound(0, linha, quantidade() - 1));
}

void PaginaFotos::preenche()
{
    // Raised for the whole refill so that the itemChanged handler ignores it; lowered before
    // habilita.
    m_preenchendo = true;
    lvwFotos->clear();
    if (cdsFotos->isActive()) {
        for (cdsFotos->first(); !cdsFotos->eof(); cdsFotos->next()) {
            QImage miniatura;
            // Bytes that cannot be decoded leave a null image, and the item is added without a
            // picture. Skipping it would shift the rows against the records.
            miniatura.loadFromData(cdsFotos->fieldByName(u"DSMINIATURA").asBytes());
            auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(miniatura)),
                                             cdsFotos->fieldByName(u"DSLEGENDA").asString());
            item->setToolTip(QStringLiteral("Foto %1: %2 x %3")
                                 .arg(cdsFotos->fieldByName(u"NRSEQFOTO").asString(),
                                      cdsFotos->fieldByName(u"NRLARGURA").asString(),
                                      cdsFotos->fieldByName(u"NRALTURA").asString()));
            if (!m_somenteLeitura)
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            lvwFotos->addItem(item);
        }
    }
    m_preenchendo = false;
    habilita();
}

void PaginaFotos::habilita()
{
    const bool teste = !m_teste.isEmpty();
    const bool livre = teste && !m_somenteLeitura;
    // The current row is -1 when nothing is selected. Viewing needs only a photo, so it stays
    // enabled for a read-only test.
    const bool foto = lvwFotos->currentRow() >= 0;
    sbtIncluirFoto->setEnabled(livre);
    sbtColarFoto->setEnabled(livre);
    sbtLegendaFoto->setEnabled(livre && foto);
    sbtExcluirFoto->setEnabled(livre && foto);
    sbtVerFoto->setEnabled(foto);
    if (!teste)
        lblFotos->setText(QStringLiteral("Grave o teste para incluir fotos."));
    else if (m_somenteLeitura)
        lblFotos->setText(QStringLiteral("Teste copiado: as fotos são as do teste modelo, "
                                         "somente para consulta."));
    else
        lblFotos->setText(QStringLiteral("%1 de %2 fotos. Arraste arquivos de foto para cá ou "
                                         "cole uma imagem (Ctrl+V); F2 muda a legenda.")
                              .arg(quantidade())
                              .arg(wire::MaxFotosTeste));
}

int PaginaFotos::quantidade() const
{
    return lvwFotos->count();
}

qint64 PaginaFotos::sequencia(int linha) const
{
    // Records count from 1 and grid rows from 0. This moves the dataset's cursor, so it must not
    // be called inside a loop over cdsFotos.
    cdsFotos->setRecNo(linha + 1);
    return qint64(cdsFotos->fieldByName(u"NRSEQFOTO").asFloat());
}

QString PaginaFotos::legenda(int linha) const
{
    cdsFotos->setRecNo(linha + 1);
    return cdsFotos->fieldByName(u"DSLEGENDA").asString();
}

QImage PaginaFotos::imagem(int linha)
{
    const qint64 seq = sequencia(linha);
    // A hit returns before any call to the server. QImage shares its data, so returning it by
    // value is cheap.
    if (const auto found = m_imagens.constFind(seq); found != m_imagens.constEnd())
        return *found;
    data::ClientDataSet foto;
    foto.addFields(wire::fotoTesteFields());
    data::loadInto(foto, data::GetFotoTeste(m_net, host::AviLoading, m_teste, seq));
    QImage lida;
    lida.loadFromData(foto.fieldByName(u"DSIMAGEM").asBytes());
    // An image that could not be decoded is kept too, as a null QImage; the viewer shows a text in
    // its place.
    m_imagens.insert(seq, lida);
    return lida;
}

void PaginaFotos::incluiArquivos(const QStringList &arquivos)
{
    if (arquivos.isEmpty() || m_teste.isEmpty() || m_somenteLeitura)
        return;
    QList<Nova> novas;
    for (const QString &arquivo : arquivos) {
        // A refused file leaves the loop by exception, so the good files before it are not sent
        // either.
        const fotoarquivo::Foto foto = fotoarquivo::deArquivo(arquivo);
        novas.append({foto.bytes, foto.tipoMidia});
    }
    inclui(novas);
}

void PaginaFotos::inclui(const QList<Nova> &novas)
{
    // The batch is taken or refused as a whole: with room for two photos, choosing three sends
    // none.
    if (quantidade() + novas.size() > wire::MaxFotosTeste)
        host::MensErro(QStringLiteral("Um teste tem no máximo %1 fotos: este tem %2, e foram "
                                      "escolhidas %3.")
                           .arg(wire::MaxFotosTeste)
                           .arg(quantidade())
                           .arg(novas.size()));
    // One animation over the calls; the list is loaded again also when one of them fails, so
    // that it shows what the server took.
    const host::BusyGuard busy(host::AviWorking);
    // Declared after busy and therefore destroyed first, so the reload still runs under the busy
    // animation.
    const RecargaAoSair recarga{*this};
    wire::ChangePacket pacote{wire::fotoTesteFields(), {}};
    qint64 bytes = 0;
    // Sends the photos gathered so far and empties the packet for the next group. If the server
    // refuses, the exception skips the remaining groups, while groups sent earlier stay saved.
    const auto envia = [&] {
        if (pacote.changes.isEmpty())
            return;
        host::CheckResultServ(data::GravaFotoTeste(m_net, host::AviWorking, wire::toCbor(pacote)),
                              true, host::ResultPlain);
        pacote.changes.clear();
        bytes = 0;
    };
    for (const Nova &nova : novas) {
        // Photos of 15, 15 and 15 MB go as two calls: the third would make 45, so the first two
        // are sent and it starts a new group. The test for bytes > 0 keeps a large first photo
        // from sending an empty packet.
        if (bytes > 0 && bytes + nova.bytes.size() > BytesPorChamada)
            envia();
        // A new photo goes with sequence 0 and no caption; the reload at the end brings the
        // sequence it is listed under.
        pacote.changes.append(
            {wire::Change::Op::Insert, {}, linha(m_teste, 0, {}, nova.tipoMidia, nova.bytes)});
        bytes += nova.bytes.size();
    }
    // Sends the last group, which the loop leaves pending; with no photos it does nothing.
    envia();
}

void PaginaFotos::sbtIncluirFotoClick()
{
    if (m_teste.isEmpty() || m_somenteLeitura)
        return;
    incluiArquivos(
        host::prompter().openFileNames(QStringLiteral("Incluir Fotos"), fotoarquivo::filtro()));
}

void PaginaFotos::sbtColarFotoClick()
{
    if (m_teste.isEmpty() || m_somenteLeitura)
        return;
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // Missing clipboard data and data without an image both give empty bytes, and so the same
    // message.
    const fotoarquivo::Foto foto = mime ? fotoarquivo::deMime(*mime) : fotoarquivo::Foto{};
    if (foto.bytes.isEmpty())
        host::MensErro(QStringLiteral("A área de transferência não contém uma imagem."));
    inclui({{foto.bytes, foto.tipoMidia}});
}

void PaginaFotos::sbtLegendaFotoClick()
{
    // Only opens the editor. Saving happens through itemChanged once the edit ends, the same way
    // as with F2.
    if (QListWidgetItem *item = lvwFotos->currentItem(); item && !m_somenteLeitura) {
        lvwFotos->setFocus();
        lvwFotos->editItem(item);
    }
}

void PaginaFotos::lvwFotosItemChanged(int row, const QString &texto)
{
    // The call was queued, so by now the test, its read-only state or the number of rows may have
    // changed.
    if (m_somenteLeitura || row < 0 || row >= quantidade())
        return;
    // cdsFotos still holds the caption as loaded, while the grid item already has the new text.
    const QString antes = legenda(row);
    const QString depois = texto.trimmed().left(wire::MaxLegendaFoto);
    if (antes == depois)
        return;
    const qint64 seq = sequencia(row);
    // Old and new row both carry null for type and image, so they differ only in the caption.
    gravaMudanca(
        {wire::Change::Op::Update, linha(m_teste, seq, antes), linha(m_teste, seq, depois)});
}

void PaginaFotos::gravaMudanca(const wire::Change &mudanca)
{
    // Created before the call so that a refused change is reloaded too, which puts the old caption
    // or photo back in the grid.
    const RecargaAoSair recarga{*this};
    const wire::ChangePacket pacote{wire::fotoTesteFields(), {mudanca}};
    host::CheckResultServ(data::GravaFotoTeste(m_net, host::AviWorking, wire::toCbor(pacote)), true,
                          host::ResultPlain);
}

void PaginaFotos::sbtExcluirFotoClick()
{
    const int row = lvwFotos->currentRow();
    if (row < 0 || m_somenteLeitura)
        return;
    if (host::prompter().confirmation(QStringLiteral("Confirma a exclusão da foto?")) !=
        host::mrYes)
        return;
    // Taken before the change is sent: gravaMudanca reloads the list, and the same row then stands
    // for another photo or none.
    const qint64 seq = sequencia(row);
    // The cached picture goes only once the server took the deletion.
    gravaMudanca({wire::Change::Op::Delete, linha(m_teste, seq, legenda(row)), {}});
    m_imagens.remove(seq);
}

void PaginaFotos::sbtVerFotoClick()
{
    const int row = lvwFotos->currentRow();
    if (row < 0)
        return;
    // The viewer reads images and captions back through this page, by grid row. It lives on the
    // stack, so it must be closed when runModal returns.
    TfrmVisualizaFoto viewer(this, *this, row);
    host::prompter().runModal(&viewer);
    // The grid follows to the photo last shown in the viewer.
    lvwFotos->setCurrentRow(viewer.indice());
}

void PaginaFotos::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!m_teste.isEmpty() && !m_somenteLeitura && (mime->hasUrls() || mime->hasImage()))
        event->acceptProposedAction();
}

void PaginaFotos::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    QStringList arquivos;
    // Only local files count. A picture dragged with a remote address leaves the list empty and is
    // taken from its image data below.
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            arquivos << url.toLocalFile();
    }
    event->acceptProposedAction();
    host::guarded([&] {
        if (!arquivos.isEmpty()) {
            // Files win over image data when a drop carries both, so the original file is stored.
            incluiArquivos(arquivos);
        } else if (const fotoarquivo::Foto foto = fotoarquivo::deMime(*mime);
                   !foto.bytes.isEmpty()) {
            inclui({{foto.bytes, foto.tipoMidia}});
        }
    });
}

// Handles paste and delete ahead of the list. Returning true keeps the list from handling the key
// as well; other events go on as usual.
bool PaginaFotos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvwFotos && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            host::guarded([this] { sbtColarFotoClick(); });
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            host::guarded([this] { sbtExcluirFotoClick(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
