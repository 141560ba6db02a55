#include "translation_loader.h"

#include "file_functions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Owned by the application object, so that it lives exactly as long as the texts it serves.
bool installFrom(const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), name, QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QString TranslationsFolder()
{
    return ProgramDataFolder() + QStringLiteral("/translations");
}

void InstallTranslations()
{
    if (!QCoreApplication::instance())
        return;
    // Qt's buttons follow only when the program itself speaks the language: a window half in
    // one language and half in another reads worse than one in English.
    if (installFrom(QStringLiteral("splicewell"), TranslationsFolder()))
        installFrom(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
