#include "qttranslations.h"

#include "host/base/installlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Loads a catalogue and puts it in service, or gives the problem in Portuguese. The catalogue
// belongs to the application: it serves every window until the end.
QString install(const QString &name, const QString &folder, const QString &problem)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), name, QStringLiteral("_"),
                          folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return problem.arg(folder);
    }
    return {};
}

} // namespace

QString installQtTranslations()
{
    // Qt asks the catalogue installed last first: ours, installed after Qt's, only fills in.
    QStringList problems;
    problems << install(QStringLiteral("qtbase"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                        QStringLiteral("As traduções do Qt não foram encontradas em '%1': os "
                                       "diálogos padrão aparecem em inglês (instale "
                                       "qt6-translations-l10n)."));
    problems << install(
        QStringLiteral("krd_qt"),
        QDir(host::InstallLayout::dataFolder()).filePath(QStringLiteral("translations")),
        QStringLiteral("O catálogo de traduções do KRD não foi encontrado em "
                       "'%1': alguns textos dos diálogos padrão aparecem em "
                       "inglês."));
    problems.removeAll(QString());
    return problems.join(u' ');
}
