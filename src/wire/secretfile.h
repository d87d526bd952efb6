#pragma once

#include <QByteArray>
#include <QString>

namespace wire {

// A file holding a secret (an access token, a database password) should be its owner's alone, as
// ssh wants of its keys. Empty when it is; else a Portuguese sentence saying who else may read or
// change it, for a refusal (the secret travels beyond this machine) or a warning (it stays on the
// loopback).
QString secretFileExposure(const QString &path);

// The secret of such a file, read the same way by every program of ours: a regular file only
// (opened without blocking, so that a FIFO or a device never holds the start up), owned by the
// user running the program or by root, of one line (a final line break is no second line), at
// most 64 KiB. The line comes without its line break, blanks kept. On refusal, empty with a
// Portuguese sentence in *error saying what is wrong with the file.
QByteArray readSecretFile(const QString &path, QString *error);

} // namespace wire
