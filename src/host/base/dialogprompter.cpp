/*
 * Shows messages, questions and file pickers modally over the window that dialogParent() gives.
 * Plain messages share one helper, the question builds its own box, and the pickers hand their
 * arguments to QFileDialog. A call returns only once the user has answered, so callers can use the
 * result at once.
 */
#include "host/base/dialogprompter.h"

#include "host/base/mainwindow.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace host {

namespace {

void showBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    dialogParent());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void DialogPrompter::error(const QString &text)
{
    showBox(QMessageBox::Critical, text);
}

void DialogPrompter::information(const QString &text)
{
    showBox(QMessageBox::Information, text);
}

int DialogPrompter::confirmation(const QString &text, Preset preset)
{
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::NoButton, dialogParent());
    QPushButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    // The preset only picks the button that Enter presses; anything but Preset::No selects Sim.
    box.setDefaultButton(preset == Preset::No ? no : yes);
    // Escape and closing the window count as No, whatever the preset.
    box.setEscapeButton(no);
    box.exec();
    // The clicked button is compared because exec() returns an opaque value for boxes with custom
    // buttons.
    return box.clickedButton() == yes ? mrYes : mrNo;
}

int DialogPrompter::runModal(QDialog *dialog)
{
    return dialog->exec();
}

// An empty result means the user cancelled, as with the other pickers.
QString DialogPrompter::saveFileName(const QString &caption, const QString &filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), caption, QString(), filter);
}

QString DialogPrompter::openFileName(const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileName(dialogParent(), caption, QString(), filter);
}

QStringList DialogPrompter::openFileNames(const QString &caption, const QString &filter)
{
    return QFileDialog::getOpenFileNames(dialogParent(), caption, QString(), filter);
}

QString DialogPrompter::folderName(const QString &caption)
{
    return QFileDialog::getExistingDirectory(dialogParent(), caption);
}

} // namespace host
