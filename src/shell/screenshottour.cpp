#include "screenshottour.h"

#include "hostwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTextStream>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

QAbstractButton *button(QWidget *parent, const QString &name)
{
    return parent->findChild<QAbstractButton *>(name);
}

// A file-name friendly form of a caption: "Dados do Teste" -> "dados-do-teste".
QString slug(const QString &caption)
{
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

ScreenshotTour::ScreenshotTour(HostWindow &window, const QString &folder)
    : m_window(window), m_folder(folder)
{}

int ScreenshotTour::run()
{
    const host::ScopedPrompter scope(m_prompter);
    m_window.show();
    settle();
    m_prompter.queueModal([this](QDialog *filter) { return filterFirstShowing(filter); });
    if (!m_window.openModule())
        m_failures << QStringLiteral("o módulo não abriu a tela de manutenção");
    settle();
    save(&m_window, QStringLiteral("principal"));
    maintenancePages();
    report();
    return m_failures.isEmpty() && m_prompter.errors().isEmpty() ? 0 : 1;
}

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
    pages->setCurrentIndex(0);
    dialogOf(screen->findChild<QAbstractButton *>(QStringLiteral("sbtProcurar")),
             QStringLiteral("teste-procurar"));
}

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
