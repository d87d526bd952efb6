#pragma once

#include <QString>

namespace wire {

// The remote modules behind the application server's port, as a greeting names them.
inline const QString RdmTesteProd = QStringLiteral("KRD00900.rdmTesteProd");
inline const QString RdmQualidFornec = QStringLiteral("KRD.rdmQualidFornec");

} // namespace wire
