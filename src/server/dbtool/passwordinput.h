#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The new password of an account: typed twice on the terminal without echo, or, when standard
// input is no terminal (a script), its first line. Nothing, with a Portuguese reason, when it
// cannot be had.
class PasswordInput
{
public:
    static constexpr int MaxLength = 1024;

    static std::optional<QByteArray> read(QString &error);
};
