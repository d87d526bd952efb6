#pragma once

#include <QString>

namespace wire {

// A file holding a secret (an access token, a database password) should be its owner's alone, as
// ssh wants of its keys. Empty when it is; else a Portuguese sentence saying who else may read or
// change it, for a refusal (the secret travels beyond this machine) or a warning (it stays on the
// loopback).
QString secretFileExposure(const QString &path);

} // namespace wire
