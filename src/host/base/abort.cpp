/*
 * Implements the two ways an action stops, silently with Abort or with a message through Error,
 * and the display that the guard in the header falls back on.
 */
#include "host/base/abort.h"

#include "host/base/prompter.h"

#include <QtDebug>

namespace host {

const char *Abort::what() const noexcept
{
    return "host::Abort";
}

Error::Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{}

void MensErro(const QString &text)
{
    showError(text);
    throw Abort();
}

void SilentAbort()
{
    throw Abort();
}

void showError(const QString &text) noexcept
{
    try {
        prompter().error(text);
    } catch (...) {
        // The error display itself failed: the console is all that is left.
        qCritical("host: cannot show the error: %s", qPrintable(text));
    }
}

void showCurrentException() noexcept
{
    try {
        // Rethrows the exception being handled to sort it by type; outside a catch block this
        // would end the program. Abort and Error come before std::exception, their base, which
        // would otherwise catch them.
        throw;
    } catch (const Abort &) {
    } catch (const Error &e) {
        showError(e.message());
    } catch (const std::exception &e) {
        showError(QStringLiteral("Erro inesperado: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        showError(QStringLiteral("Erro inesperado."));
    }
}

} // namespace host
