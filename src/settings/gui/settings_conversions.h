#pragma once
#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QRadioButton;

// A check box key: "0" clears, "1" checks, "2" greys; anything else leaves the box as it is.
void ApplyCheckBoxSetting(QCheckBox *box, const QString &value);
QString CheckBoxSetting(const QCheckBox *box);
// Exactly "WMV" selects the WMV option; anything else keeps the built-in WMA choice.
void ApplyListTypeSetting(QRadioButton *wmvOption, const QString &value);
QString ListTypeSetting(const QRadioButton *wmaOption);

// [Join] EncodingThreads: how many encoders a join runs side by side. A count from 1 to 32 is
// that count; "0" (Automatic), and anything else, is 0: one for each core.
int EncodingThreadsFromSetting(const QString &value);
// The box offers "Automatic" and the counts from 1 to the number of cores (more when the
// setting names more); each item's data is its count, 0 for Automatic.
void FillEncodingThreadsBox(QComboBox *box, const QString &value);
QString EncodingThreadsSetting(const QComboBox *box);

