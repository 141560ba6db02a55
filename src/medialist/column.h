#pragma once
#include <QString>
#include <optional>

// The list's columns. Logic finds a column by its kind; the caption is only its name in the
// header and in list files.
enum class Column {
    Filename,
    Filesize,
    DateModified,
    Filepath,
    AudioCodec,
    Artist,
    Title,
    Album,
    Year,
    Genre,
    Duration,
    Bitrate,
    Hertz,
    VideoCodec,
    VideoSize,
};

// The caption shown in the header and written in list files ("Date Modified").
QString ColumnCaption(Column column);
// The column a caption names; nothing for a caption the program does not know (a list file may
// bring any).
std::optional<Column> ColumnForCaption(const QString &caption);
