#pragma once
#include <QString>
#include <optional>

// The kind of list: audio files joined into an audio file, or video files into a video file.
// None before the first list is made. The texts "WMA", "WMV" (and "?" for none) appear only
// where the list type meets the outside: list files, the command line, what the window shows.
enum class ListType { None, Audio, Video };

// "WMA", "WMV", or "?" for None: as list files store it and the window shows it.
QString ListTypeName(ListType type);
// The list type a stored or typed name stands for ("WMA", "WMV"; exact, as list files compare
// it); nothing for another text.
std::optional<ListType> ListTypeFromName(const QString &name);
