#pragma once
#include <QString>

// Remembered dialog folders ([Commondialog]): the folder of a chosen path, ending in "/".
QString FolderOfPath(const QString &path);
// Stores folder under [Commondialog] key when it differs from the folder the dialog opened in.
void RememberDialogFolder(const QString &key, const QString &chosenPath, const QString &initialFolder);
