#pragma once
#include <QString>
#include <optional>

// Every file the program writes (lists, settings, profiles, the debug log, joined output) is
// written only onto a regular file or a new name. A path that is, or links to, a folder, a
// device, a named pipe or a socket is refused: writing there would replace a device node with
// a file, block forever on a pipe, or fail half-way.
//
// Returns why path cannot be written as a file ("is a folder", "is a device", "is a named pipe",
// "is a socket", "is a link to a device", ...), or nothing when it is a regular file (or a link
// to one) or names nothing yet.
std::optional<QString> WriteTargetProblem(const QString &path);

// The same as one sentence naming the file: "\"/dev/full\" is a device, not a file." Nothing
// when the path can be written.
std::optional<QString> WriteTargetRefusal(const QString &path);

// Every file the program reads as media is a regular file (or a link to one). Opening a named
// pipe waits for a writer that may never come, a device may never end, and a folder or socket
// holds no media: such a path is refused before it is opened.
//
// Returns why path cannot be read as a file ("is a named pipe", "is a link to a device", ...),
// or nothing when it is a regular file or does not exist (the opener says that itself).
std::optional<QString> ReadSourceProblem(const QString &path);
// The same as one sentence naming the file: "\"/tmp/fifo.wma\" is a named pipe, not a file."
std::optional<QString> ReadSourceRefusal(const QString &path);
