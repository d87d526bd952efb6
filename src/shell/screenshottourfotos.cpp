// The tour's pictures of the photos of a test and of the analyses over many tests.

#include "host/widgets/dateeditplus.h"
#include "hostwindow.h"
#include "screenshottour.h"
#include "wire/datetime.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTabWidget>

namespace {

// A picture as a team would take it: a label, a package, a prepared dish.
QImage foto(int kind)
{
    // The fill below must cover the whole image before anything else is drawn, since a new QImage
    // starts with undefined pixels.
    QImage image(960, 720, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grounds[] = {QColor(235, 228, 210), QColor(200, 215, 230), QColor(90, 70, 60)};
    p.fillRect(image.rect(), grounds[kind % 3]);
    QFont font = p.font();
    // A size in pixels keeps the text in proportion to the 960 x 720 picture whatever the
    // resolution of the screen.
    font.setPixelSize(64);
    font.setBold(true);
    p.setFont(font);
    switch (kind % 3) {
    case 0:
        p.setBrush(QColor(250, 250, 245));
        p.setPen(QPen(QColor(180, 40, 40), 8));
        p.drawRoundedRect(QRectF(160, 160, 640, 400), 30, 30);
        p.drawText(QRectF(160, 200, 640, 120), Qt::AlignCenter, QStringLiteral("ARROZ TIPO 1"));
        font.setPixelSize(36);
        // The painter holds its own copy of the font, so the smaller size takes effect only once
        // it is set again.
        p.setFont(font);
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRectF(160, 340, 640, 160), Qt::AlignCenter,
                   QStringLiteral("Validade 12/2027\nLote 4521-B"));
        break;
    case 1:
        p.setBrush(QColor(240, 200, 80));
        p.setPen(QPen(QColor(120, 90, 20), 6));
        p.drawRect(QRectF(300, 140, 360, 460));
        // An alpha of 180 out of 255 lets about 30% of the yellow show through the label.
        p.setBrush(QColor(255, 255, 255, 180));
        p.drawRect(QRectF(340, 260, 280, 140));
        break;
    default:
        p.setBrush(QColor(245, 245, 245));
        p.setPen(QPen(QColor(200, 200, 200), 4));
        p.drawEllipse(QPointF(480, 360), 300, 300);
        p.setBrush(QColor(250, 245, 225));
        // Without a pen the food gets no outline; the pen set for the plate would otherwise draw
        // one around each ellipse.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(430, 330), 150, 120);
        p.setBrush(QColor(120, 60, 30));
        p.drawEllipse(QPointF(570, 420), 110, 80);
        p.setBrush(QColor(70, 150, 60));
        p.drawEllipse(QPointF(520, 250), 60, 40);
        break;
    }
    return image;
}

// Handles the pending events three times over, so that work posted by a click, and work posted by
// that work in turn, is done before the next step. It does not sleep, so it waits for no timer
// that is still to fire.
void espera()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// Works through the screen in a fixed order: paste, picture, view, delete, then the two analyses
// on a chosen row of the grid. Problems go to m_failures, and the tour carries on where it can. At
// the end the first page and the first row are current again.
void ScreenshotTour::photosAndAnalyses(QWidget *screen, QTabWidget *pages)
{
    QWidget *page = screen->findChild<QWidget *>(QStringLiteral("tshFotos"));
    auto *colar = screen->findChild<QAbstractButton *>(QStringLiteral("sbtColarFoto"));
    auto *excluir = screen->findChild<QAbstractButton *>(QStringLiteral("sbtExcluirFoto"));
    auto *ver = screen->findChild<QAbstractButton *>(QStringLiteral("sbtVerFoto"));
    auto *lista = screen->findChild<QAbstractItemView *>(QStringLiteral("lvwFotos"));
    // One missing widget ends the whole method, so the pictures of the analyses are left out too.
    if (!page || !colar || !excluir || !ver || !lista) {
        m_failures << QStringLiteral("a tela de manutenção não tem a página de fotos completa");
        return;
    }
    pages->setCurrentWidget(page);
    espera();
    for (int kind = 0; kind < 3; ++kind) {
        // The clipboard must hold the picture before the click, because click() runs the connected
        // slots before it returns.
        QApplication::clipboard()->setImage(foto(kind));
        colar->click();
        espera();
    }
    // Fewer than three rows is noted as a failure, but the pictures are still taken, so the result
    // can be looked at.
    const int fotos = lista->model()->rowCount();
    if (fotos < 3)
        m_failures << QStringLiteral("as fotos coladas não apareceram (%1)").arg(fotos);
    save(&m_window, QStringLiteral("teste-fotos-miniaturas"));
    // The first photo is made current before the button ver is used, so that there is a photo to
    // view.
    lista->setCurrentIndex(lista->model()->index(0, 0));
    dialogOf(ver, QStringLiteral("teste-fotos-visualizador"));
    // The number of rounds is fixed before the first deletion, so the loop ends even if a photo
    // refuses to go. Row 0 is taken each time because the rows below move up.
    for (int i = lista->model()->rowCount(); i > 0; --i) {
        lista->setCurrentIndex(lista->model()->index(0, 0));
        // The answer has to be queued before the click, as the question comes up while click() is
        // still running.
        m_prompter.queueYes();
        excluir->click();
        espera();
    }
    pages->setCurrentIndex(0);
    espera();

    // The chart on a product tested under two brands: the demo's test 0000000002.
    auto *grade = screen->findChild<QAbstractItemView *>(QStringLiteral("dbgPadrao"));
    // match() searches only the column of its start index, here the first, and stops at one hit.
    // Without the grid the list stays empty.
    const QModelIndexList achados =
        grade ? grade->model()->match(grade->model()->index(0, 0), Qt::DisplayRole,
                                      QStringLiteral("0000000002"), 1, Qt::MatchExactly)
              : QModelIndexList();
    // When the first column has no such value, the columns are tried one by one. A hit is made
    // current right here and achados stays empty, so the step after the loop does nothing in that
    // case.
    for (int coluna = 0; grade && achados.isEmpty() && coluna < grade->model()->columnCount();
         ++coluna) {
        const QModelIndexList nessa = grade->model()->match(
            grade->model()->index(0, coluna), Qt::DisplayRole, QStringLiteral("0000000002"), 1,
            Qt::MatchExactly);
        if (!nessa.isEmpty()) {
            grade->setCurrentIndex(nessa.first());
            break;
        }
    }
    if (!achados.isEmpty())
        grade->setCurrentIndex(achados.first());
    espera();
    for (const char *item : {"mnuGrafRend", "mnuDesempFornec"}) {
        auto *action = screen->findChild<QAction *>(QLatin1String(item));
        if (!action) {
            m_failures << QStringLiteral("a tela de manutenção não tem %1").arg(item);
            continue;
        }
        const QString nome = QLatin1String(item) == QLatin1String("mnuGrafRend")
                                 ? QStringLiteral("teste-grafico-rendimento")
                                 : QStringLiteral("teste-desempenho-fornecedores");
        // Queued before the action is triggered, so that the handler is ready when the dialog
        // opens. nome is captured by value because the handler belongs to the prompter and must
        // not depend on a local of this loop.
        m_prompter.queueModal([this, nome](QDialog *dialog) {
            // Every test of the demo, whatever its dates.
            if (auto *inicio =
                    dialog->findChild<host::TDateEditPlus *>(QStringLiteral("depInicio"))) {
                // The start date must be set before the click on sbtConfirma, which queries with
                // it. A dialog without depInicio is pictured just as it opened.
                inicio->SetDate(wire::toDays(QDate(2000, 1, 1)));
                if (auto *consultar =
                        dialog->findChild<QAbstractButton *>(QStringLiteral("sbtConfirma")))
                    consultar->click();
            }
            espera();
            save(dialog, nome);
            // Rejected closes the dialog as if it had been cancelled, once its picture is saved.
            return int(QDialog::Rejected);
        });
        action->trigger();
        espera();
    }
    if (grade)
        grade->setCurrentIndex(grade->model()->index(0, 0));
    espera();
}
