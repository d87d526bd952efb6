#pragma once

#include <QString>

// Qt's own texts (the standard buttons, the file, print and preview dialogs, the input boxes) in
// Brazilian Portuguese, from the translations that Qt installs beside itself (Debian:
// qt6-translations-l10n). Gives an empty text once they are in place, or the problem in
// Portuguese.
QString installQtTranslations();
