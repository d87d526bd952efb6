#include "passwordinput.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// One line of standard input without its line break; nothing at the end of the input.
std::optional<QByteArray> readLine()
{
    QByteArray line;
    for (;;) {
        const int c = std::fgetc(stdin);
        if (c == EOF)
            return line.isEmpty() ? std::nullopt : std::optional<QByteArray>(line);
        if (c == '\n')
            break;
        line.append(char(c));
        if (line.size() > PasswordInput::MaxLength + 1)
            break; // refused below; the rest is not read
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Asks on the terminal with its echo off, and puts the echo back on every way out.
std::optional<QByteArray> askHidden(const char *prompt)
{
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= tcflag_t(~ECHO);
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::optional<QByteArray> line = readLine();
    if (terminal)
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    return line;
}

} // namespace

std::optional<QByteArray> PasswordInput::read(QString &error)
{
    std::optional<QByteArray> password;
    if (isatty(STDIN_FILENO)) {
        password = askHidden("Senha: ");
        const std::optional<QByteArray> again = askHidden("Repita a senha: ");
        if (password && again && *password != *again) {
            error = QStringLiteral("as duas senhas digitadas não são iguais; nada foi alterado");
            return std::nullopt;
        }
    } else {
        password = readLine();
    }
    if (!password || password->isEmpty()) {
        error = QStringLiteral("a senha não foi informada; nada foi alterado");
        return std::nullopt;
    }
    if (password->size() > MaxLength) {
        error = QStringLiteral("a senha tem mais de %1 bytes; nada foi alterado").arg(MaxLength);
        return std::nullopt;
    }
    return password;
}
