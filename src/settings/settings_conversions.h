#pragma once
#include <QString>
#include <optional>

class QCheckBox;
class QRadioButton;

// A check box key: "0" clears, "1" checks, "2" greys; anything else leaves the box as it is.
void ApplyCheckBoxSetting(QCheckBox *box, const QString &value);
QString CheckBoxSetting(const QCheckBox *box);
// Exactly "WMV" selects the WMV option; anything else keeps the built-in WMA choice.
void ApplyListTypeSetting(QRadioButton *wmvOption, const QString &value);
QString ListTypeSetting(const QRadioButton *wmaOption);

// Remembered dialog folders ([Commondialog]): the folder of a chosen path, ending in "/".
QString FolderOfPath(const QString &path);
// Stores folder under [Commondialog] key when it differs from the folder the dialog opened in.
void RememberDialogFolder(const QString &key, const QString &chosenPath, const QString &initialFolder);
