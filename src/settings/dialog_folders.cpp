#include "dialog_folders.h"

#include "application_settings.h"

QString FolderOfPath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

void RememberDialogFolder(const QString &key, const QString &chosenPath, const QString &initialFolder)
{
    const QString folder = FolderOfPath(chosenPath);
    if (folder != initialFolder)
        WriteSetting(QStringLiteral("Commondialog"), key, folder);
}
