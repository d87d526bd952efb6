#pragma once

#include <QString>

namespace host {

// Where the host's companions are. In a build folder the plug-in, the help pages and the report
// definitions lie beside the program; installed, they are in the system's folders for libraries,
// shared data and configuration, found relative to the program so that an installation into
// another root works the same.
class InstallLayout
{
public:
    // True when the program runs from an installation rather than from a build folder.
    static bool installed();
    // The folder of the module plug-in.
    static QString pluginFolder();
    // The folder holding help/ and reports/.
    static QString dataFolder();
    // The system-wide configuration folder (/etc/krd), for an installed program only.
    static QString configFolder();
};

} // namespace host
