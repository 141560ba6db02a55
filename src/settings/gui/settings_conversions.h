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
