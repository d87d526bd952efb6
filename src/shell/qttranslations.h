#pragma once

#include <QString>

// Qt's own texts (the standard buttons, the file, print and preview dialogs, the input boxes) in
// Brazilian Portuguese, from the translations that Qt installs beside itself (Debian:
// qt6-translations-l10n), and from the host's own catalogue of the few texts those lack. Gives
// an empty text once both are in place, or the problems in Portuguese.
QString installQtTranslations();
