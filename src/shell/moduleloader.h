#pragma once

#include <QLibrary>
#include <QString>

// The module plug-in libPkg_krd00900.so, loaded at run time from the program's own folder; the
// host knows nothing of it but its entry point IniProc.
class ModuleLoader
{
public:
    // fileName empty: libPkg_krd00900.so beside the program.
    explicit ModuleLoader(const QString &fileName = QString());

    static QString defaultFileName();
    QString fileName() const { return m_library.fileName(); }

    // Loads the library and resolves IniProc (once). False, with errorText() saying which file,
    // what went wrong and what to check, when either fails.
    bool load();
    bool isLoaded() const { return m_iniProc != nullptr; }
    QString errorText() const { return m_error; }

    // Loads when needed and runs IniProc; what it raises goes to the host's error display.
    // True when the module's screen was opened.
    bool runIniProc();

private:
    using EntryPoint = void (*)();

    QLibrary m_library;
    EntryPoint m_iniProc = nullptr;
    QString m_error;
};
