#pragma once
#include <QString>
#include <QtGlobal>

// Private-profile style access: names match without regard to case, an absent value reads as
// "", a value is read whole, a write creates the file, section and key.
//
// Each file is parsed once and kept; a read costs one stat of the file, and the file is parsed
// again only when its size, times or inode changed, so a change made by another program is
// seen and a deleted file reads as absent. A file that is not a regular file (a named pipe
// would block the program) or is larger than kLargestIniFile is never opened: every value
// reads as absent and no write replaces it; the debug log says so.
QString ReadIniValue(const QString &section, const QString &key, const QString &filePath);
// Writes the file (beside it, then renamed over it) only when the value changes. A value
// holding a line break is not written (it would add keys and sections of its own); false then,
// and when the file cannot be written (reason, when given, then says why; the old file stays).
bool WriteIniValue(const QString &section, const QString &key, const QString &value, const QString &filePath,
                   QString *reason = nullptr);

inline constexpr qint64 kLargestIniFile = 1024 * 1024;
