#pragma once

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace server {

// One account of the USUARIO table, as it may be shown: never its hash.
struct Account
{
    QString login;
    QString name;
    bool active = false;
    QString created; // UTC, ISO text
    QString changed;
};

// What the greeting checks of one login.
struct AccountCredential
{
    QByteArray hash;
    bool active = false;
};

// The accounts of the shared database (USUARIO). Each change is one transaction of its own;
// statements throw wire::DatabaseError.
class AccountStore
{
public:
    static constexpr int MaxLogin = 60;
    static constexpr int MaxName = 100;

    explicit AccountStore(QSqlDatabase &db);

    // Empty when the login may be used; else a Portuguese sentence saying why not.
    static QString loginProblem(const QString &login);

    // False, and nothing written, when the login exists already.
    bool add(const QString &login, const QString &name, const QByteArray &hash);
    // False when there is no such login.
    bool setPassword(const QString &login, const QByteArray &hash);
    bool setActive(const QString &login, bool active);
    // Every account, by login.
    QList<Account> list();
    std::optional<AccountCredential> credential(const QString &login);
    // Whether any account is active: then every greeting must prove its user.
    bool anyActive();

private:
    bool change(const QString &sql, const QVariantList &values);

    QSqlDatabase &m_db;
};

} // namespace server
