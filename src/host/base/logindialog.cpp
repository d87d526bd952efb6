/*
 * Asks for a login and a password in a modal dialog and returns both, or nothing when the user
 * cancels. ask() builds the dialog, runs it through prompter() and reads the fields only after
 * acceptance, while accept() keeps the dialog open until both fields are filled. One label shows
 * the caller's message and the input errors, so an error replaces the message.
 */
#include "host/base/logindialog.h"

#include "host/base/mainwindow.h"
#include "host/base/prompter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace host {

LoginDialog::LoginDialog(const QString &login, const QString &message, QWidget *parent)
    : QDialog(parent), lblMensagem(new QLabel(this)), edtUsuario(new QLineEdit(this)),
      edtSenha(new QLineEdit(this)), btnEntrar(new QPushButton(QStringLiteral("&Entrar"), this)),
      btnCancelar(new QPushButton(QStringLiteral("&Cancelar"), this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Entrar no servidor de aplicação"));
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    btnEntrar->setObjectName(QStringLiteral("btnEntrar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

    lblMensagem->setWordWrap(true);
    lblMensagem->setText(message);
    // Hidden when empty, so the label takes no room in the layout.
    lblMensagem->setVisible(!message.isEmpty());
    lblMensagem->setStyleSheet(QStringLiteral("color: #b00020;"));
    edtUsuario->setText(login);
    edtUsuario->setMaxLength(60);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(1024);

    auto *form = new QFormLayout;
    auto *lblUsuario = new QLabel(QStringLiteral("&Usuário:"), this);
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblUsuario->setBuddy(edtUsuario);
    auto *lblSenha = new QLabel(QStringLiteral("&Senha:"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    lblSenha->setBuddy(edtSenha);
    form->addRow(lblUsuario, edtUsuario);
    form->addRow(lblSenha, edtSenha);

    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("bbxLogin"));
    buttons->addButton(btnEntrar, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancelar, QDialogButtonBox::RejectRole);
    // Enter in either field presses this button and so passes through the checks in accept().
    btnEntrar->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LoginDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMensagem);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTabOrder(edtUsuario, edtSenha);
    setTabOrder(edtSenha, btnEntrar);
    setTabOrder(btnEntrar, btnCancelar);
    setMinimumWidth(360);
    // A remembered login leaves only the password to type.
    (login.isEmpty() ? edtUsuario : edtSenha)->setFocus();
}

// Replaces QDialog's own accept: each early return leaves the dialog open with the focus on the
// missing field, and only the last line closes it.
void LoginDialog::accept()
{
    if (edtUsuario->text().trimmed().isEmpty()) {
        lblMensagem->setText(QStringLiteral("Informe o usuário."));
        lblMensagem->setVisible(true);
        edtUsuario->setFocus();
        return;
    }
    // The password is tested and returned exactly as typed, blanks included, whereas the login
    // loses its outer blanks.
    if (edtSenha->text().isEmpty()) {
        lblMensagem->setText(QStringLiteral("Informe a senha."));
        lblMensagem->setVisible(true);
        edtSenha->setFocus();
        return;
    }
    QDialog::accept();
}

std::optional<LoginDialog::Answer> LoginDialog::ask(const QString &login, const QString &message)
{
    LoginDialog dialog(login, message, mainWindow());
    if (prompter().runModal(&dialog) != QDialog::Accepted)
        return std::nullopt;
    // The answer must be copied before the field is cleared, or the password would come back
    // empty.
    Answer answer{dialog.edtUsuario->text().trimmed(), dialog.edtSenha->text()};
    dialog.edtSenha->clear();
    return answer;
}

} // namespace host
