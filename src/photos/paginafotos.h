#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace data {
class ClientDataSet;
}
namespace host {
class TNetConnection;
}
namespace wire {
struct Change;
}

// The page "Fotos" (tshFotos) of the maintenance screen: the photos of the current test as
// thumbnails with their captions in a grid (lvwFotos), loaded in one call when the page is shown
// or another test becomes current there; full images only when the viewer asks, each once. Photos
// come in from files (several at once), dropped on the page or pasted (Ctrl+V), and are saved at
// once, as are caption changes (F2 or Legenda) and deletions (Del or Excluir). A copied test shows
// its model's photos, read-only.
class PaginaFotos : public QWidget
{
    Q_OBJECT

public:
    PaginaFotos(QWidget *parent, host::TNetConnection &net);
    ~PaginaFotos() override;

    // The photos of the test; loaded only when another test than the last one is asked for.
    // An empty number (no test, or one not saved yet) shows none and takes none.
    void mostra(const QString &nrTeste, bool somenteLeitura);
    // Loads the photos of the test shown again.
    void recarrega();
    const QString &teste() const { return m_teste; }
    bool somenteLeitura() const { return m_somenteLeitura; }

    void sbtIncluirFotoClick();
    void sbtColarFotoClick();
    void sbtLegendaFotoClick();
    void sbtExcluirFotoClick();
    void sbtVerFotoClick();
    // The files, checked one by one before anything is sent, then saved.
    void incluiArquivos(const QStringList &arquivos);

    // The full image of the photo in the grid's row, fetched once.
    QImage imagem(int linha);
    QString legenda(int linha) const;
    int quantidade() const;

    QListWidget *lvwFotos;
    QLabel *lblFotos;
    QToolButton *sbtIncluirFoto;
    QToolButton *sbtColarFoto;
    QToolButton *sbtLegendaFoto;
    QToolButton *sbtExcluirFoto;
    QToolButton *sbtVerFoto;
    data::ClientDataSet *cdsFotos;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Nova
    {
        QByteArray bytes;
        QString tipoMidia;
    };
    void inclui(const QList<Nova> &novas);
    void preenche();
    void habilita();
    void lvwFotosItemChanged(int linha, const QString &texto);
    qint64 sequencia(int linha) const;
    // Sends one change of a photo; the page is loaded again afterwards, whatever the answer.
    void gravaMudanca(const wire::Change &mudanca);

    host::TNetConnection &m_net;
    QString m_teste;
    bool m_somenteLeitura = false;
    bool m_preenchendo = false;
    QHash<qint64, QImage> m_imagens;
};
