#pragma once
#include <QString>

enum class SpecialFolder { ApplicationData, ProgramFiles };

// True when a file or a folder exists at path.
bool FileExists(const QString &path);
// True when path names an existing folder.
bool DirectoryExists(const QString &path);
// Creates every missing folder along path; failures are ignored.
void CreateDirectoryChain(const QString &path);
// The per-user data folder ($XDG_DATA_HOME or ~/.local/share, created when missing) or the
// installation prefix of the running program; "" when it cannot be found.
QString SpecialFolderPath(SpecialFolder folder);
// The folder of the program's data files (settings template, read-me, profile editor help):
// <prefix>/share/splicewell beside the running binary, or $SPLICEWELL_DATA_DIR when set.
QString ProgramDataFolder();
// True when path stands for a file name whose bytes are not valid UTF-8: decoding turned them
// into U+FFFD, so the text no longer names the file (Qt 6 decodes every file name from UTF-8
// and keeps no way back to the bytes). False when a file of that exact name exists.
bool FileNameIsUnreachable(const QString &path);
// The folder holding the running program's executables.
QString ProgramBinaryFolder();
