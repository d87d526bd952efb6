#pragma once

#include <QObject>
#include <QString>

namespace host {

// Who the host is logged in as on the application server, for the life of the process. The
// password is kept in memory only, so that every connection of every screen greets with it;
// the last login is remembered in the user's settings (never the password). With no account on
// the server nobody logs in and this stays empty.
class LoginSession : public QObject
{
    Q_OBJECT

public:
    static LoginSession &instance();

    bool hasCredentials() const { return !m_password.isEmpty(); }
    QString login() const { return m_login; }
    QString password() const { return m_password; }
    // The login the server accepted; empty until then.
    QString user() const { return m_user; }

    // Shows the login dialog with the message of the last refusal (or none); false when the user
    // cancelled it.
    bool ask(const QString &message);
    // The server took the login and password.
    void accepted();
    // The server refused them: the password is forgotten, the login stays for the next dialog.
    void refused();
    // Forgets everything, as at the start (for tests).
    void reset();

    static QString lastLogin();

signals:
    void userChanged(const QString &user);

private:
    LoginSession() = default;

    QString m_login;
    QString m_password;
    QString m_user;
};

} // namespace host
