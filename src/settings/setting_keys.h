#pragma once
#include "list_type.h"

#include <QString>
#include <QtCore/qnamespace.h>
#include <optional>

// Every key of the settings file, defined once with the form its value is stored in; reading
// and writing go through these, never through section and key strings at the call site. Each
// form is the one the key has always been stored in, so files written by earlier versions read
// the same. A value is read whole, however long.
namespace Settings {

// A check box: "0" clear, "1" checked, "2" greyed.
struct CheckKey { QString section; QString key; };
// A flag stored as "True" or "False"; only exactly "True" is true (a hand-written "true" is not).
struct TrueFalseKey { QString section; QString key; };
// A whole number in decimal.
struct NumberKey { QString section; QString key; };
// Free text: a folder, a tip, a level.
struct TextKey { QString section; QString key; };
// A list type: exactly "WMV" is a video list; anything else is the built-in audio list.
struct ListTypeKey { QString section; QString key; };

// The box's state; nothing when the key is absent or holds anything else (the box stays as it is).
std::optional<Qt::CheckState> Read(const CheckKey &key);
// Stored exactly "1".
bool IsChecked(const CheckKey &key);
void Write(const CheckKey &key, Qt::CheckState state);
void Write(const CheckKey &key, bool checked);
bool Read(const TrueFalseKey &key);
void Write(const TrueFalseKey &key, bool value);
// Nothing when absent or not a whole number.
std::optional<int> Read(const NumberKey &key);
void Write(const NumberKey &key, int value);
QString Read(const TextKey &key);
void Write(const TextKey &key, const QString &value);
ListType Read(const ListTypeKey &key);
void Write(const ListTypeKey &key, ListType type);

// [Splashscreen]
inline const CheckKey kDoNotShowSplashAtStartup{QStringLiteral("Splashscreen"), QStringLiteral("DoNotShowAtStartup")};
// [NewList]
inline const CheckKey kDoNotAskForNewList{QStringLiteral("NewList"), QStringLiteral("DoNotAskMeAgain")};
inline const ListTypeKey kNewListType{QStringLiteral("NewList"), QStringLiteral("ListType")};
// [Tips]
inline const NumberKey kTipCount{QStringLiteral("Tips"), QStringLiteral("Count")};
inline const TrueFalseKey kShowWelcomeTip{QStringLiteral("Tips"), QStringLiteral("ShowWelcomeTip")};
inline const NumberKey kWelcomeTip{QStringLiteral("Tips"), QStringLiteral("WelcomeTip")};
inline const CheckKey kShowTipsAtStartup{QStringLiteral("Tips"), QStringLiteral("ShowAtStartup")};
// The text of tip n (Tip1, Tip2, ...).
TextKey TipKey(int n);
// [Join]
inline const NumberKey kEncodingThreads{QStringLiteral("Join"), QStringLiteral("EncodingThreads")};
inline const CheckKey kSkipDamaged{QStringLiteral("Join"), QStringLiteral("SkipDamaged")};
inline const CheckKey kEvenOutLoudness{QStringLiteral("Join"), QStringLiteral("EvenOutLoudness")};
inline const TextKey kLoudnessTarget{QStringLiteral("Join"), QStringLiteral("LoudnessTarget")};
// [Columns]: the list's column widths for a list type, comma-separated.
TextKey ColumnWidthsKey(ListType type);
// [Commondialog]: the folder a file dialog last took a file from.
inline const TextKey kAddFilesFolder{QStringLiteral("Commondialog"), QStringLiteral("AddFiles")};
inline const TextKey kJoinFilesFolder{QStringLiteral("Commondialog"), QStringLiteral("JoinFiles")};
inline const TextKey kSaveListFolder{QStringLiteral("Commondialog"), QStringLiteral("SaveList")};
inline const TextKey kOpenListFolder{QStringLiteral("Commondialog"), QStringLiteral("OpenList")};

} // namespace Settings
