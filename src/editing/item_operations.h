#pragma once

class QString;
struct ListContext;

// Of every group of items with the same "Filepath" (exact, case-sensitive), only the last in
// list order stays. Refreshes totals and reports the number removed.
void RemoveDuplicatedFiles(ListContext &context);
// Removes every item whose "Filepath" does not name an existing regular file (a folder, a
// missing file, an empty path or a dangling link). Refreshes totals and reports the number.
void RemoveDeadFiles(ListContext &context);
// True when path names an existing regular file (links followed).
bool IsPresentFile(const QString &path);
