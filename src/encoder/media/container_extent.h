#pragma once
#include <QString>

// Whether a file ends before its container says it does: a Matroska or WebM segment, or an MP4
// box, that runs past the file's end, as a download or a copy cut short leaves it. FFmpeg reads
// such a file as far as it goes without a word, and its header still promises the whole length.
// Returns what is missing ("it ends 20480 bytes before its Matroska segment does"), or an empty
// text for a whole file, another container, or one that cannot be read.
QString TruncationOf(const QString &path);
