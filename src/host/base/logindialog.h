#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace host {

// Asks the user's login and password for the application server: "Usuário", "Senha", Entrar and
// Cancelar, with the reason of the last refusal above them. Run through the prompter, so tests
// answer it as a user would.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    struct Answer
    {
        QString login;
        QString password;
    };

    LoginDialog(const QString &login, const QString &message, QWidget *parent = nullptr);

    // The login and password typed, or nothing when cancelled.
    static std::optional<Answer> ask(const QString &login, const QString &message);

    void accept() override;

private:
    QLabel *lblMensagem;
    QLineEdit *edtUsuario;
    QLineEdit *edtSenha;
    QPushButton *btnEntrar;
    QPushButton *btnCancelar;
};

} // namespace host
