#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

namespace host {

// The silent abort: stops the action in progress without a word. Checks throw it (directly or
// through MensErro) and handlers let it go on up to the guard of the event.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override;
};

// An error that must be shown: a server's error, a lost connection, a failed query.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Shows text in an error box (through the prompter), then aborts silently.
[[noreturn]] void MensErro(const QString &text);
// Aborts the action in progress without a message.
[[noreturn]] void SilentAbort();

// The host's error display (the prompter's error box). Never throws.
void showError(const QString &text) noexcept;
// Shows the exception being handled: an Abort is silent, an Error shows its message, anything
// else is shown as an unexpected error. Call it only inside a catch block.
void showCurrentException() noexcept;

// The one guard that keeps exceptions out of Qt's event loop; every slot and event handler
// that runs rule code runs it through here. Returns true when f ran to its end.
template <class F> bool guarded(F &&f) noexcept
{
    try {
        std::invoke(std::forward<F>(f));
        return true;
    } catch (...) {
        showCurrentException();
        return false;
    }
}

} // namespace host
