#pragma once
#include "column.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct NumberSeparators;

// One item of the list as the program knows it: the file and what was read of it, as numbers,
// times and texts. Totals, the status light, sorting and the join work on these values; the
// cells the list shows are made from them (see CellText), in the user's locale.
//
// An item whose texts came from outside (a list file, a pasted item, a cell set by hand) has
// its texts read into these values once, where they come in; the list keeps those texts as
// the item's cells, so a text that reads as no value is shown and saved back unchanged.
struct MediaItem
{
    QString path;     // the file, and the item's identity
    QString fileName; // as shown: the path's last part, or what a list file says
    std::optional<qint64> bytes;
    // The file's time; invalid when unknown. An item from a list file leaves it unread until
    // sorting asks (MediaList::modified): reading a date in the user's locale costs more than
    // all the rest of an item.
    QDateTime modified;
    // "Audio Codec" is the file name's extension in capitals (no library reading), "Video Codec"
    // the library's name for the picture's codec.
    QString codec;
    QString artist;
    QString title;
    QString album;
    QString year; // as the tags give it ("1999", "2001-05-17")
    QString genre;
    std::optional<qint64> milliseconds; // 0: the library says nothing, shown "Unknown"
    std::optional<qint64> bitsPerSecond; // 0: unknown, shown "Unknown"
    std::optional<qint64> samplingRate;  // hertz; 0 for a file that gives none
    int channels = 0;                    // 0 when the file says nothing
    std::optional<qint64> width;
    std::optional<qint64> height;

    // Texts from outside that read as no value of their column ("n/a" as a duration, a date in
    // another language), shown and saved as they came until a reading gives that value. The
    // "Date Modified" text of an item from a list file is kept here too, and read only when
    // sorting asks.
    std::vector<std::pair<Column, QString>> keptTexts;

    const QString *keptText(Column column) const;
    void keepText(Column column, const QString &text);
    void forgetText(Column column);

    // A stream the join can decode, as far as the reading tells: an audio stream with a
    // sampling rate and channels, or a picture with real dimensions.
    bool hasAudioStream() const { return samplingRate.value_or(0) > 0 && channels > 0; }
    bool hasVideoStream() const { return width.value_or(0) > 0 && height.value_or(0) > 0; }
    // The leading digits of the year's text ("2001" of "2001-05-17").
    std::optional<qint64> yearNumber() const;
};

// The cell of a column as the list shows it: sizes in kilobytes ("4,711 KB", at least 1 KB),
// durations in whole seconds ("215 seconds"; a length under a second shows "1 seconds", only an
// unknown one "Unknown"), bit rates in kilobits ("128 kbps"), "44100 (Stereo)", "640x480".
QString CellText(const MediaItem &item, Column column);
// Reads a cell's text into the item's value for that column (the edge where texts come in);
// a text that reads as no value leaves the value empty.
void ReadCellText(MediaItem &item, Column column, const QString &text, const NumberSeparators &separators);
