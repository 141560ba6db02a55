#pragma once
#include "list_type.h"

#include <QtCore/qnamespace.h>
#include <optional>

class QCheckBox;
class QComboBox;
class QRadioButton;

// A stored check box state on its box; nothing leaves the box as it is. A greyed state makes the
// box three-state.
void ApplyCheckBoxSetting(QCheckBox *box, std::optional<Qt::CheckState> state);
// A video list selects the WMV option; the built-in WMA choice stays otherwise.
void ApplyListTypeSetting(QRadioButton *wmvOption, ListType type);
ListType ListTypeSetting(const QRadioButton *wmaOption);

// [Join] EncodingThreads: how many encoders a join runs side by side. A count from 1 to 32 is
// that count; 0 (Automatic), nothing, and anything else, is 0: one for each core.
int EncodingThreadsFromSetting(std::optional<int> value);
// The box offers "Automatic" and the counts from 1 to the number of cores (more when the
// setting names more); each item's data is its count, 0 for Automatic.
void FillEncodingThreadsBox(QComboBox *box, std::optional<int> value);
int EncodingThreadsSetting(const QComboBox *box);
