/*
 * Loads the plug-in on first use and calls its one entry point. runIniProc goes through load(),
 * which stops at the first step that fails and leaves the text in m_error for runIniProc to show.
 * m_iniProc doubles as the loaded flag, so a failed attempt is tried afresh on the next call.
 */
#include "moduleloader.h"

#include "host/base/abort.h"
#include "host/base/installlayout.h"

#include <QFileInfo>

namespace {

const char moduleName[] = "Teste de Produto";

} // namespace

ModuleLoader::ModuleLoader(const QString &fileName)
    : m_library(fileName.isEmpty() ? defaultFileName() : fileName)
{
    // The module and the host share the host libraries' state; resolve everything at load so a
    // broken plug-in is reported at once instead of failing halfway through a screen.
    m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
}

QString ModuleLoader::defaultFileName()
{
    return host::InstallLayout::pluginFolder() + QStringLiteral("/libPkg_krd00900.so");
}

bool ModuleLoader::load()
{
    if (m_iniProc)
        return true;
    const QString path = m_library.fileName();
    // Tested as a path, so a bare library name that only the system's search path could find is
    // refused here.
    if (!QFileInfo::exists(path)) {
        m_error = QStringLiteral("O módulo %1 não foi encontrado: o arquivo '%2' não existe.\n"
                                 "Verifique se o módulo Pkg_krd00900 foi compilado e está na mesma "
                                 "pasta do programa.")
                      .arg(QLatin1String(moduleName), path);
        return false;
    }
    if (!m_library.load()) {
        m_error = QStringLiteral("O módulo %1 ('%2') não pôde ser carregado: %3\n"
                                 "Verifique se ele foi compilado junto com este programa.")
                      .arg(QLatin1String(moduleName), path, m_library.errorString());
        return false;
    }
    // The lookup is by the plain symbol name, so the plug-in must export IniProc with C linkage.
    // The cast cannot check its signature.
    m_iniProc = reinterpret_cast<EntryPoint>(m_library.resolve("IniProc"));
    if (!m_iniProc) {
        m_error = QStringLiteral("O módulo %1 ('%2') não oferece o ponto de entrada IniProc.\n"
                                 "Verifique se o arquivo é de fato o módulo Pkg_krd00900.")
                      .arg(QLatin1String(moduleName), path);
        m_library.unload();
        return false;
    }
    m_error.clear();
    return true;
}

bool ModuleLoader::runIniProc()
{
    if (!load()) {
        host::showError(m_error);
        return false;
    }
    // IniProc returns nothing: the result is that of guarded().
    return host::guarded([this] { m_iniProc(); });
}
