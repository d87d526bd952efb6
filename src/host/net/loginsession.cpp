/*
 * Keeps one login and password for the process and tells listeners when the accepted user changes.
 * ask fills in the pair, then accepted or refused records the server's verdict on it.
 */
#include "host/net/loginsession.h"

#include "host/base/logindialog.h"

#include <QSettings>

namespace host {

namespace {

const QString LastLoginKey = QStringLiteral("Login/ultimoUsuario");

} // namespace

LoginSession &LoginSession::instance()
{
    static LoginSession session;
    return session;
}

QString LoginSession::lastLogin()
{
    return QSettings().value(LastLoginKey).toString();
}

bool LoginSession::ask(const QString &message)
{
    const QString shown = m_login.isEmpty() ? lastLogin() : m_login;
    const std::optional<LoginDialog::Answer> answer = LoginDialog::ask(shown, message);
    // On Cancel the stored login and password stay as they were.
    if (!answer)
        return false;
    m_login = answer->login;
    m_password = answer->password;
    return true;
}

void LoginSession::accepted()
{
    QSettings().setValue(LastLoginKey, m_login);
    // A reconnection with the same login emits nothing.
    if (m_user == m_login)
        return;
    m_user = m_login;
    emit userChanged(m_user);
}

void LoginSession::refused()
{
    m_password.clear();
    if (m_user.isEmpty())
        return;
    m_user.clear();
    emit userChanged(m_user);
}

void LoginSession::reset()
{
    // refused keeps the login, so it goes here.
    m_login.clear();
    refused();
}

} // namespace host
