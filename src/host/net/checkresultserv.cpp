/*
 * Turns an error result into an exception that carries a text for the user. CheckResultServ lets a
 * success through and hands an error to raiseServerError, which takes its text from
 * serverErrorText and throws ServerError or Abort. The text has up to three layers: heading,
 * message and place.
 */
#include "host/net/checkresultserv.h"

#include "wire/wireerror.h"

#include <QtDebug>

namespace host {

namespace {

// Said when the server sent a code without a message.
QString textOfCode(const QString &code)
{
    using namespace wire::errc;
    if (code == Auth)
        return QStringLiteral("Acesso negado pelo servidor de aplicação.");
    if (code == Conflict)
        return QStringLiteral("O registro foi alterado por outro usuário. Atualize os dados e "
                              "tente de novo.");
    if (code == Duplicate)
        return QStringLiteral("Registro já cadastrado.");
    if (code == NotFound)
        return QStringLiteral("Registro não encontrado.");
    if (code == Db)
        return QStringLiteral("Erro no banco de dados do servidor de aplicação.");
    if (code == UnknownMethod)
        return QStringLiteral("O servidor de aplicação não conhece o método chamado.");
    if (code == UnknownModule)
        return QStringLiteral("O servidor de aplicação não conhece o módulo chamado.");
    if (code == BadArgs)
        return QStringLiteral("Argumentos inválidos na chamada ao servidor de aplicação.");
    // Also the answer for an empty code or one not listed above, so the text is never empty.
    return QStringLiteral("Erro no servidor de aplicação.");
}

// Errors the user can act on stand alone; the others tell support where they happened.
bool needsPlace(const QString &code)
{
    using namespace wire::errc;
    // A list of exceptions: a code unknown here also gets the place.
    return code != Auth && code != Conflict && code != Duplicate && code != NotFound;
}

QString heading(int number)
{
    if (number == ResultSaveTest)
        return QStringLiteral("Não foi possível gravar o teste de produto.");
    return {};
}

} // namespace

ServerError::ServerError(const QString &message, const QString &code, const QString &method)
    : Error(message), m_code(code), m_method(method)
{}

// With number 10, code Db, a blank message, method M and address srv1:7090, the lines are the save
// heading, the database text and "(M em srv1:7090)".
QString serverErrorText(const CallResult &result, int number)
{
    QString text = result.errorMessage().trimmed();
    if (text.isEmpty())
        text = textOfCode(result.errorCode());
    if (needsPlace(result.errorCode()))
        text += QStringLiteral("\n(%1 em %2)").arg(result.method(), result.address());
    const QString head = heading(number);
    return head.isEmpty() ? text : head + u'\n' + text;
}

void raiseServerError(const CallResult &result, bool showMessage, int number)
{
    const QString text = serverErrorText(result, number);
    if (!showMessage) {
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        qWarning("host: %s answered %s: %s", qPrintable(result.method()),
                 qPrintable(result.errorCode()), qPrintable(text));
        throw Abort();
    }
    throw ServerError(text, result.errorCode(), result.method());
}

CallResult CheckResultServ(const CallResult &result, bool showMessage, int number)
{
    if (result.isError())
        raiseServerError(result, showMessage, number);
    // The copy shares the busy guard, so the animation lasts at least as long as the copy.
    return result;
}

} // namespace host
