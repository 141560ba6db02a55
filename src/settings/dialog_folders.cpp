/*
 * Cuts a path down to its folder, slash included ("/a/b.wma" gives "/a/", no slash gives an empty
 * text), and stores it only when it changed.
 */
#include "dialog_folders.h"

#include "setting_keys.h"

QString FolderOfPath(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

void RememberDialogFolder(const Settings::TextKey &key, const QString &chosenPath, const QString &initialFolder)
{
    const QString folder = FolderOfPath(chosenPath);
    if (folder != initialFolder)
        Settings::Write(key, folder);
}
