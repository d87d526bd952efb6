/*
 * Drives the main window through a fixed series of screens and writes a numbered PNG of each, with
 * nobody at the keyboard. run() puts a scripted prompter in place, and a step that opens a dialog
 * queues its handler before the click, because the dialog runs inside that click. The steps share
 * the picture counter and the lists of saved files and failures: a missing widget is noted and the
 * tour goes on. The exit code is decided from those failures at the end.
 */
#include "screenshottour.h"

#include "host/base/dialogprompter.h"
#include "hostwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

namespace {

// Several passes, because handling one event can post others, such as a layout request followed by
// a repaint. It does not wait: a timer not yet due or a reply still on its way is not covered.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Searches the whole tree below parent, which must not be null. Gives null when the name is absent
// or belongs to something that is not a button; callers check for it or pass it to dialogOf or
// questionOf, which note the failure.
QAbstractButton *button(QWidget *parent, const QString &name)
{
    return parent->findChild<QAbstractButton *>(name);
}

// Types the text into the widget as key presses, after giving it the focus.
void typeInto(QWidget *widget, const QString &text)
{
    // A QLineEdit that gains the focus by Tab selects its whole text, so the first key typed
    // replaces what was there.
    widget->setFocus(Qt::TabFocusReason);
    for (QChar c : text) {
        // For ASCII digits and letters Qt's key code is the upper-case character: 'c' goes as
        // 0x43, Qt::Key_C. Others, such as the space and the full stop in "S.A.", go as
        // Key_unknown, and the widget has only the event's text to go by.
        const bool plain = c.isDigit() || (c.isLetter() && c.unicode() < 128);
        const int key = plain ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
    settle();
}

// A file-name friendly form of a caption: "Dados do Teste" -> "dados-do-teste".
QString slug(const QString &caption)
{
    // Decomposition splits an accented letter into its base and a combining mark. The mark is
    // neither letter, number nor space, so the loop drops it: "Critério" gives "criterio". An '&'
    // that marks a shortcut is dropped the same way.
    QString text = caption.normalized(QString::NormalizationForm_D).toLower();
    QString result;
    for (QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            result += c;
        else if (c.isSpace() || c == u'-' || c == u'/')
            result += u'-';
    }
    return result;
}

} // namespace

// The folder must exist already. Nothing here creates it; main does so before the tour.
ScreenshotTour::ScreenshotTour(HostWindow &window, const QString &folder)
    : m_window(window), m_folder(folder)
{}

int ScreenshotTour::run()
{
    const host::ScopedPrompter scope(m_prompter);
    m_window.show();
    settle();
    // Queued before openModule because the filter opens inside that call. Its picture is therefore
    // taken before "principal".
    m_prompter.queueModal([this](QDialog *filter) { return filterFirstShowing(filter); });
    if (!m_window.openModule())
        m_failures << QStringLiteral("o módulo não abriu a tela de manutenção");
    settle();
    save(&m_window, QStringLiteral("principal"));
    maintenancePages();
    report();
    // Error messages that the prompter collected count too, so a run that saved every picture
    // still gives 1 if the host showed an error.
    return m_failures.isEmpty() && m_prompter.errors().isEmpty() ? 0 : 1;
}

// The counter goes up before the write, so a picture that fails leaves a gap in the numbers and
// the later names stay the same.
void ScreenshotTour::save(QWidget *widget, const QString &name)
{
    settle();
    const QString file = m_folder.filePath(
        QStringLiteral("%1-%2.png").arg(++m_count, 2, 10, QLatin1Char('0')).arg(name));
    if (widget->grab().save(file))
        m_saved << file;
    else
        m_failures << QStringLiteral("não foi possível gravar %1").arg(file);
}

// Runs while openModule waits on the filter. The value returned is the dialog's own result, set by
// the click on sbtConfirma, so the module continues as after a user's confirmation. Without that
// click the result stays 0, the same as Rejected.
int ScreenshotTour::filterFirstShowing(QDialog *filter)
{
    save(filter, QStringLiteral("filtro"));
    pickerOf(filter, QStringLiteral("rbtLMarcas"), QStringLiteral("rbtTMarcas"),
             QStringLiteral("sbtLMarca"), QStringLiteral("filtro-seletor-marca"));
    pickerOf(filter, QStringLiteral("rbtLNumeros"), QStringLiteral("rbtTNumeros"),
             QStringLiteral("sbtLNumero"), QStringLiteral("filtro-seletor-numero"));
    dialogOf(button(filter, QStringLiteral("btnProdIni")),
             QStringLiteral("filtro-pesquisa-produto"));
    if (QAbstractButton *confirm = button(filter, QStringLiteral("sbtConfirma")))
        confirm->click();
    else
        m_failures << QStringLiteral("o filtro não tem o botão sbtConfirma");
    settle();
    return filter->result();
}

// Chooses "Lista", opens the picker (the prompter grabs and cancels it) and goes back to all
// values, so the first filter still lists every test.
void ScreenshotTour::pickerOf(QDialog *filter, const QString &listRadio, const QString &allRadio,
                              const QString &buttonName, const QString &name)
{
    QAbstractButton *list = button(filter, listRadio);
    QAbstractButton *all = button(filter, allRadio);
    QAbstractButton *search = button(filter, buttonName);
    // All three are looked up before the first click, so a missing one leaves the filter's choices
    // untouched.
    if (!list || !all || !search) {
        m_failures
            << QStringLiteral("o filtro não tem %1/%2/%3").arg(listRadio, allRadio, buttonName);
        return;
    }
    list->click();
    dialogOf(search, name);
    all->click();
    settle();
}

// Presses the button; the dialog it opens is saved and cancelled.
void ScreenshotTour::dialogOf(QAbstractButton *trigger, const QString &name)
{
    if (!trigger) {
        m_failures << QStringLiteral("não há botão para %1").arg(name);
        return;
    }
    // The number of modal dialogs the prompter has recorded tells whether one opened: 4 before and
    // 5 after means it did, 4 and 4 means the click opened nothing.
    const int before = int(m_prompter.texts(host::ScriptedPrompter::Kind::Modal).size());
    m_prompter.queueModal([this, name](QDialog *dialog) {
        save(dialog, name);
        return int(QDialog::Rejected);
    });
    trigger->click();
    if (m_prompter.texts(host::ScriptedPrompter::Kind::Modal).size() == before)
        m_failures << QStringLiteral("%1 não abriu").arg(name);
    settle();
}

// Finds the module's screen through the active MDI sub-window and hands it, with its tabs, to the
// other steps. No sub-window, no widget in it or no pgcPadrao all end in the same single failure,
// and the steps below are then skipped, as they rely on both pointers.
void ScreenshotTour::maintenancePages()
{
    QMdiSubWindow *sub = m_window.mdiArea()->activeSubWindow();
    QWidget *screen = sub ? sub->widget() : nullptr;
    auto *pages = screen ? screen->findChild<QTabWidget *>(QStringLiteral("pgcPadrao")) : nullptr;
    if (!pages) {
        m_failures << QStringLiteral("a tela de manutenção (pgcPadrao) não está aberta");
        return;
    }
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabEnabled(i))
            continue;
        pages->setCurrentIndex(i);
        save(&m_window, QStringLiteral("teste-%1").arg(slug(pages->tabText(i))));
    }
    maintenanceCriteria(screen, pages);
    // maintenanceCriteria leaves its own page current; the search starts from the first page
    // again.
    pages->setCurrentIndex(0);
    dialogOf(screen->findChild<QAbstractButton *>(QStringLiteral("sbtProcurar")),
             QStringLiteral("teste-procurar"));
    maintenanceCommands(screen, pages);
    photosAndAnalyses(screen, pages);
    newTest(screen, pages);
}

// A new test typed in as a user would: its refusal while the brand is missing, the data page and
// the product page filled; then cancelled, so the demo data stays as it was.
void ScreenshotTour::newTest(QWidget *screen, QTabWidget *pages)
{
    // Each name is resolved before anything is typed, so a missing field ends the step before an
    // insertion has begun, and the lookups in w below need no null check.
    const QStringList names{"dbeResp",   "dbeCdProd",     "dbeCdMarca", "dbdValidade",
                            "dbeNrInsc", "dbeFabricante", "dbeTipoEmb", "nedPorcen",
                            "dbeRenda",  "dbeTempo",      "chbPerda",   "drgTextura"};
    QHash<QString, QWidget *> w;
    for (const QString &name : names) {
        w.insert(name, screen->findChild<QWidget *>(name));
        if (!w.value(name)) {
            m_failures << QStringLiteral("a tela de manutenção não tem %1").arg(name);
            return;
        }
    }
    QAbstractButton *incluir = button(screen, QStringLiteral("sbtIncluir"));
    QAbstractButton *confirmar = button(screen, QStringLiteral("sbtConfirmar"));
    QAbstractButton *cancelar = button(screen, QStringLiteral("sbtCancelar"));
    if (!incluir || !confirmar || !cancelar) {
        m_failures << QStringLiteral("a tela de manutenção não tem Incluir/Confirmar/Cancelar");
        return;
    }
    // Leaving a field runs its checks only while the window has the focus; a message box takes
    // it away.
    const auto ativa = [this] {
        m_window.activateWindow();
        // Bounded by rounds and not by time: at most 50 calls of settle(). A window that never
        // becomes active is noted as a failure and the typing goes ahead.
        for (int i = 0; i < 50 && !m_window.isActiveWindow(); ++i)
            settle();
        if (!m_window.isActiveWindow())
            m_failures << QStringLiteral("a janela principal não ficou ativa para a digitação");
    };
    ativa();
    incluir->click();
    settle();
    typeInto(w["dbeResp"], QStringLiteral("Carla Mendes"));
    typeInto(w["dbeCdProd"], QStringLiteral("102001"));
    // Only the box is closed here. The insertion stays open, and the fields below complete the
    // same record.
    questionOf(confirmar, QStringLiteral("teste-novo-recusa"));
    ativa();
    typeInto(w["dbeCdMarca"], QStringLiteral("3"));
    // Nothing is typed into the date. Moving the focus there takes it away from dbeCdMarca, which
    // makes that field run its checks.
    w["dbdValidade"]->setFocus(Qt::TabFocusReason);
    typeInto(w["dbeFabricante"], QStringLiteral("Vale Verde Alimentos S.A."));
    typeInto(w["dbeTipoEmb"], QStringLiteral("Garrafa PET 900 ml"));
    typeInto(w["dbeNrInsc"], QStringLiteral("11222333000181"));
    // Emptied first so that the digits do not join a value already there: a leftover 0 could turn
    // 15 into 015.
    if (auto *porcentagem = qobject_cast<QLineEdit *>(w["nedPorcen"]))
        porcentagem->clear();
    typeInto(w["nedPorcen"], QStringLiteral("15"));
    if (auto *perda = qobject_cast<QAbstractButton *>(w["chbPerda"]))
        perda->click();
    typeInto(w["dbeRenda"], QStringLiteral("Perda na fritura"));
    save(&m_window, QStringLiteral("teste-novo-dados"));
    // Pages are picked by position, here and in maintenanceCommands. Reordering the tabs of
    // pgcPadrao would put another page under the same picture name.
    pages->setCurrentIndex(2);
    typeInto(w["dbeTempo"], QStringLiteral("001500"));
    const QList<QAbstractButton *> textura = w["drgTextura"]->findChildren<QAbstractButton *>();
    if (textura.size() > 1)
        textura.at(1)->click();
    save(&m_window, QStringLiteral("teste-novo-produto"));
    // The answer must be waiting before the click, since cancelling asks its question within it.
    m_prompter.queueYes();
    cancelar->click();
    pages->setCurrentIndex(0);
    settle();
}

// The criteria page's other sub-page, then a dish type being inserted: its code cell open with
// the search button. The insert is cancelled (the question answered Yes).
void ScreenshotTour::maintenanceCriteria(QWidget *screen, QTabWidget *pages)
{
    QWidget *criteria = screen->findChild<QWidget *>(QStringLiteral("tshRendimento"));
    auto *inner = screen->findChild<QTabWidget *>(QStringLiteral("pgcRendimento"));
    QAbstractButton *insert = button(screen, QStringLiteral("sbtIncluir"));
    QAbstractButton *cancel = button(screen, QStringLiteral("sbtCancelar"));
    if (!criteria || !inner || !insert || !cancel) {
        m_failures << QStringLiteral("a página Critério de Análise não está completa");
        return;
    }
    pages->setCurrentWidget(criteria);
    inner->setCurrentIndex(1);
    save(&m_window, QStringLiteral("teste-criterio-%1").arg(slug(inner->tabText(1))));
    inner->setCurrentIndex(0);
    // sbtIncluir also starts a new test in newTest. What it inserts follows the page on show, so
    // the criteria page and its first sub-page are selected beforehand.
    insert->click();
    save(&m_window, QStringLiteral("teste-criterio-inclusao"));
    m_prompter.queueYes();
    cancel->click();
    settle();
}

// What the maintenance screen's own commands open: the yield pop-up, the deletion question
// (answered No), the filter, the automatic registration, the report, the approvals that expire and
// the current test's history; then the data
// page in a 640 x 480 window.
void ScreenshotTour::maintenanceCommands(QWidget *screen, QTabWidget *pages)
{
    if (QAbstractButton *yield = button(screen, QStringLiteral("sbtDispolRend"))) {
        // The menu must still be open when click() returns, because savePopup draws it afterwards.
        yield->click();
        savePopup(screen->findChild<QMenu *>(QStringLiteral("pmnRendimento")),
                  QStringLiteral("teste-rendimento"));
    } else {
        m_failures << QStringLiteral("a tela de manutenção não tem sbtDispolRend");
    }
    questionOf(button(screen, QStringLiteral("sbtExcluir")), QStringLiteral("teste-excluir"));
    dialogOf(button(screen, QStringLiteral("sbtFiltrar")), QStringLiteral("teste-filtrar"));
    dialogOf(button(screen, QStringLiteral("sbtCadAuto")),
             QStringLiteral("teste-cadastramento-automatico"));
    dialogOf(button(screen, QStringLiteral("sbtImprimir")), QStringLiteral("teste-imprimir"));
    dialogOf(button(screen, QStringLiteral("sbtAprovVenc")),
             QStringLiteral("teste-aprovacoes-a-vencer"));
    if (auto *history = screen->findChild<QAction *>(QStringLiteral("mnuHistorico"))) {
        // Done here and not through dialogOf because the trigger is an action, not a button, and
        // one dialog gives two pictures.
        m_prompter.queueModal([this](QDialog *dialog) {
            save(dialog, QStringLiteral("teste-historico"));
            if (auto *pages = dialog->findChild<QTabWidget *>(QStringLiteral("pgcHistorico"))) {
                pages->setCurrentIndex(1);
                save(dialog, QStringLiteral("teste-historico-notas"));
            }
            return int(QDialog::Rejected);
        });
        history->trigger();
        settle();
    } else {
        m_failures << QStringLiteral("a tela de manutenção não tem mnuHistorico");
    }
    if (auto *search = screen->findChild<QAction *>(QStringLiteral("mnuPesqHistorico"))) {
        m_prompter.queueModal([this](QDialog *dialog) {
            // Pressed before the picture, so that it is taken after the search has run.
            if (auto *run = button(dialog, QStringLiteral("sbtConfirma")))
                run->click();
            save(dialog, QStringLiteral("teste-pesquisa-historico"));
            return int(QDialog::Rejected);
        });
        search->trigger();
        settle();
    } else {
        m_failures << QStringLiteral("a tela de manutenção não tem mnuPesqHistorico");
    }

    // Kept so that the pictures after this one have the same size as those before it. Only the
    // window's size is put back; the sub-window maximized below is left so.
    const QSize size = m_window.size();
    m_window.resize(640, 480);
    if (QMdiSubWindow *sub = m_window.mdiArea()->activeSubWindow())
        sub->showMaximized();
    pages->setCurrentIndex(1);
    save(&m_window, QStringLiteral("teste-dados-do-teste-640x480"));
    pages->setCurrentIndex(0);
    m_window.resize(size);
}

// The window with the open pop-up menu drawn where it stands, then the menu closed.
void ScreenshotTour::savePopup(QMenu *menu, const QString &name)
{
    settle();
    if (!menu || !menu->isVisible()) {
        m_failures << QStringLiteral("%1 não abriu").arg(name);
        return;
    }
    // A menu is a top-level window of its own, so grabbing the main window does not include it; it
    // is grabbed apart and painted on top. Its position is in screen coordinates: with the
    // window's contents starting at (100, 50), a menu at (300, 250) is drawn at (200, 200).
    QPixmap picture = m_window.grab();
    QPainter painter(&picture);
    painter.drawPixmap(m_window.mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    menu->hide();
    const QString file = m_folder.filePath(
        QStringLiteral("%1-%2.png").arg(++m_count, 2, 10, QLatin1Char('0')).arg(name));
    if (picture.save(file))
        m_saved << file;
    else
        m_failures << QStringLiteral("não foi possível gravar %1").arg(file);
}

// Presses the button with the real message boxes; the question it asks is saved and answered
// No, so nothing changes (an error box is closed with its OK).
void ScreenshotTour::questionOf(QAbstractButton *trigger, const QString &name)
{
    if (!trigger) {
        m_failures << QStringLiteral("não há botão para %1").arg(name);
        return;
    }
    // Replaces the scripted prompter until this method returns, so that a real message box
    // appears. The click below does not return while the box is open, which leaves the timer to
    // find and answer it.
    host::DialogPrompter boxes;
    const host::ScopedPrompter scope(boxes);
    bool asked = false;
    // Looked for until it shows: a remote call before it runs the event loop as well.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, &m_window, [this, name, &asked, &watch] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before save(), which runs the event loop: another tick would find the same box
        // and save it again.
        watch.stop();
        asked = true;
        save(box, name);
        QAbstractButton *answer = nullptr;
        // A No wins wherever it stands, since it replaces an Accept found earlier, while an Accept
        // counts only if nothing was chosen yet. With Yes and No, the Yes has a role of its own
        // and is passed over; with a lone OK, the OK is taken.
        for (QAbstractButton *b : box->buttons()) {
            if (box->buttonRole(b) == QMessageBox::NoRole ||
                (!answer && box->buttonRole(b) == QMessageBox::AcceptRole))
                answer = b;
        }
        if (answer)
            answer->click();
    });
    watch.start();
    trigger->click();
    // If no box came the timer is still running, and settle() below would let it fire.
    watch.stop();
    if (!asked)
        m_failures << QStringLiteral("%1 não perguntou").arg(name);
    settle();
}

// Paths go to stdout, one per line, and problems to stderr, so a script can read the list of
// pictures by itself.
void ScreenshotTour::report()
{
    QTextStream out(stdout);
    for (const QString &file : std::as_const(m_saved))
        out << file << '\n';
    QTextStream err(stderr);
    for (const QString &text : m_prompter.errors())
        err << "krd-host: mensagem de erro mostrada: " << text << '\n';
    for (const QString &text : std::as_const(m_failures))
        err << "krd-host: " << text << '\n';
}
