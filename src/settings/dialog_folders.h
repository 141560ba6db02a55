#pragma once
#include "setting_keys.h"

#include <QString>

// Remembered dialog folders ([Commondialog]): the folder of a chosen path, ending in "/".
QString FolderOfPath(const QString &path);
// Stores the chosen path's folder under the key when it differs from the folder the dialog opened in.
void RememberDialogFolder(const Settings::TextKey &key, const QString &chosenPath, const QString &initialFolder);
