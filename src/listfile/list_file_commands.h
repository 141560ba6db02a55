#pragma once
#include <QString>

struct ListContext;

// How a save ended; an empty path alone cannot tell a cancelled dialog from a failed write.
enum class SaveOutcome { Saved, Cancelled, Failed };

// Writes the list to its list file, asking for the file when the list is untitled or saveAs
// is set. Returns the written path, "" when the dialog was cancelled or the file could not be
// written (then the old file, if any, is untouched and the list keeps its path).
QString SaveListFile(ListContext &context, bool saveAs, SaveOutcome *outcome = nullptr);
// Replaces the list by the contents of a list file the user chooses. No media file is read.
void OpenListFile(ListContext &context);
// The same for a given list file (from the command line); false, after the message, when it
// is not a list file.
bool OpenListFileAt(ListContext &context, const QString &path);
// True for a path ending in .swl, or a file that starts with a list file's header line.
bool LooksLikeListFile(const QString &path);
// The main window's title for a list bound to listPath ("" for an untitled list).
QString ListWindowTitle(const QString &listPath);

// The path with ".swl" added when its name has no extension ("mix" gives "mix.swl"; "mix.txt"
// and "mix.swl" stay as they are).
QString WithListFileExtension(const QString &path);
