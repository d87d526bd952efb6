/*
 * Keeps the login accounts of the USUARIO table through prepared statements with bound values.
 * Writes open a write transaction and commit after their statement has run; lookups go straight to
 * the connection. Both updates share one helper, which reports an unknown login by the number of
 * rows touched. Password hashes arrive ready made and pass through as Latin-1 text. add() takes
 * the login as given, so checking it with loginProblem() is a separate step for the caller.
 */
#include "server/storage/accountstore.h"

#include "server/storage/dbfailure.h"
#include "server/storage/refusal.h"
#include "server/storage/sqlexec.h"
#include "server/storage/transaction.h"

#include <QDateTime>

namespace server {

namespace {

// Fixed-width UTC text such as 2025-03-10T14:02:11.000Z, so that sorting the text sorts by time.
QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Spelled out as ASCII ranges because QChar::isLetter() would also accept accented letters such as
// ã.
bool loginCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'_' || c == u'-' || c == u'@';
}

} // namespace

AccountStore::AccountStore(QSqlDatabase &db) : m_db(db) {}

QString AccountStore::loginProblem(const QString &login)
{
    if (login.isEmpty())
        return QStringLiteral("O login não foi informado.");
    // Counts UTF-16 units: 60 pass, 61 are refused.
    if (login.size() > MaxLogin)
        return QStringLiteral("O login tem mais de %1 caracteres.").arg(MaxLogin);
    for (const QChar c : login) {
        if (!loginCharacter(c))
            return QStringLiteral("O login só pode ter letras sem acento, algarismos e os sinais "
                                  ". _ - @.");
    }
    return {};
}

bool AccountStore::add(const QString &login, const QString &name, const QByteArray &hash)
{
    Transaction transaction(m_db, Transaction::Mode::Write);
    if (scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE NMLOGIN = ?"), {login})
            .toLongLong() > 0)
        return false;
    // Read once, so that a new account has equal creation and change times.
    const QString time = now();
    QSqlQuery query = prepare(m_db, QStringLiteral("INSERT INTO USUARIO (NMLOGIN, NMUSUARIO, "
                                                   "DSHASHSENHA, IDATIVO, DTCRIACAO, DTALTERACAO) "
                                                   "VALUES (?, ?, ?, 'S', ?, ?)"));
    query.addBindValue(login);
    // An empty name is stored as a typed NULL; list() reads it back as an empty string.
    query.addBindValue(name.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(name));
    query.addBindValue(QString::fromLatin1(hash));
    query.addBindValue(time);
    query.addBindValue(time);
    // Run on the query itself, not through exec(), so that the error can be classified here before
    // anything is thrown.
    if (!query.exec()) {
        // Another writer added the same login between the look and the insert.
        if (classify(query.lastError(), wire::kindOf(m_db)) == Refusal::Duplicate)
            return false;
        throw DbFailure(m_db, query.lastError(), query.lastQuery());
    }
    transaction.commit();
    return true;
}

// Values are bound by position, so their order must follow the placeholders in the SQL, the login
// of the WHERE clause last. An UPDATE that matches no row is no error: it still commits and gives
// false.
bool AccountStore::change(const QString &sql, const QVariantList &values)
{
    Transaction transaction(m_db, Transaction::Mode::Write);
    QSqlQuery query = prepare(m_db, sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    exec(m_db, query);
    const bool found = query.numRowsAffected() > 0;
    transaction.commit();
    return found;
}

bool AccountStore::setPassword(const QString &login, const QByteArray &hash)
{
    return change(QStringLiteral("UPDATE USUARIO SET DSHASHSENHA = ?, DTALTERACAO = ? "
                                 "WHERE NMLOGIN = ?"),
                  {QString::fromLatin1(hash), now(), login});
}

bool AccountStore::setActive(const QString &login, bool active)
{
    return change(QStringLiteral("UPDATE USUARIO SET IDATIVO = ?, DTALTERACAO = ? "
                                 "WHERE NMLOGIN = ?"),
                  {active ? QStringLiteral("S") : QStringLiteral("N"), now(), login});
}

QList<Account> AccountStore::list()
{
    QSqlQuery query = prepare(m_db, QStringLiteral("SELECT NMLOGIN, NMUSUARIO, IDATIVO, DTCRIACAO, "
                                                   "DTALTERACAO FROM USUARIO ORDER BY NMLOGIN"));
    exec(m_db, query);
    QList<Account> accounts;
    while (query.next())
        accounts.append({query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString() == u"S", query.value(3).toString(),
                         query.value(4).toString()});
    return accounts;
}

// An inactive account is returned too, with active false; nullopt means that the login does not
// exist. The caller has to look at both.
std::optional<AccountCredential> AccountStore::credential(const QString &login)
{
    QSqlQuery query =
        prepare(m_db, QStringLiteral("SELECT DSHASHSENHA, IDATIVO FROM USUARIO WHERE NMLOGIN = ?"));
    query.addBindValue(login);
    exec(m_db, query);
    if (!query.next())
        return std::nullopt;
    return AccountCredential{query.value(0).toString().toLatin1(),
                             query.value(1).toString() == u"S"};
}

bool AccountStore::anyActive()
{
    return scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE IDATIVO = 'S'"))
               .toLongLong() > 0;
}

} // namespace server
