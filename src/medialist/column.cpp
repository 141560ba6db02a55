/*
 * Ties each column kind to one stored English caption, in a single table that is searched in both
 * directions. ColumnCaption() goes from kind to caption, and ColumnForCaption() goes back from the
 * caption. Because both read the same pairs, a caption produced here is recognised again when it
 * comes back from a list file.
 */
#include "column.h"

#include <QCoreApplication>
#include <array>

namespace {

// The captions stay English in lists and list files; the header translates them when it shows
// them (ShownColumnCaption).
struct Named
{
    Column column;
    const char *caption;
};

// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves it unchanged, so the
// table holds plain English. A new Column needs an entry here, or its caption comes out empty.
constexpr std::array kCaptions{
    Named{Column::Filename, QT_TRANSLATE_NOOP("ListColumn", "Filename")},      Named{Column::Filesize, QT_TRANSLATE_NOOP("ListColumn", "Filesize")},
    Named{Column::DateModified, QT_TRANSLATE_NOOP("ListColumn", "Date Modified")}, Named{Column::Filepath, QT_TRANSLATE_NOOP("ListColumn", "Filepath")},
    Named{Column::AudioCodec, QT_TRANSLATE_NOOP("ListColumn", "Audio Codec")}, Named{Column::Artist, QT_TRANSLATE_NOOP("ListColumn", "Artist")},
    Named{Column::Title, QT_TRANSLATE_NOOP("ListColumn", "Title")},            Named{Column::Album, QT_TRANSLATE_NOOP("ListColumn", "Album")},
    Named{Column::Year, QT_TRANSLATE_NOOP("ListColumn", "Year")},              Named{Column::Genre, QT_TRANSLATE_NOOP("ListColumn", "Genre")},
    Named{Column::Duration, QT_TRANSLATE_NOOP("ListColumn", "Duration")},      Named{Column::Bitrate, QT_TRANSLATE_NOOP("ListColumn", "Bitrate")},
    Named{Column::Hertz, QT_TRANSLATE_NOOP("ListColumn", "Hertz")},            Named{Column::VideoCodec, QT_TRANSLATE_NOOP("ListColumn", "Video Codec")},
    Named{Column::VideoSize, QT_TRANSLATE_NOOP("ListColumn", "Video Size")},
};

} // namespace

QString ColumnCaption(Column column)
{
    for (const Named &named : kCaptions) {
        if (named.column == column)
            return QLatin1String(named.caption);
    }
    return {};
}

std::optional<Column> ColumnForCaption(const QString &caption)
{
    for (const Named &named : kCaptions) {
        // The match is exact, including case and spaces: "Date Modified" is found, "date modified"
        // is not.
        if (caption == QLatin1String(named.caption))
            return named.column;
    }
    return std::nullopt;
}
