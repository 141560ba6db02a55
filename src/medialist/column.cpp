#include "column.h"

#include <array>

namespace {

struct Named
{
    Column column;
    const char *caption;
};

constexpr std::array kCaptions{
    Named{Column::Filename, "Filename"},      Named{Column::Filesize, "Filesize"},
    Named{Column::DateModified, "Date Modified"}, Named{Column::Filepath, "Filepath"},
    Named{Column::AudioCodec, "Audio Codec"}, Named{Column::Artist, "Artist"},
    Named{Column::Title, "Title"},            Named{Column::Album, "Album"},
    Named{Column::Year, "Year"},              Named{Column::Genre, "Genre"},
    Named{Column::Duration, "Duration"},      Named{Column::Bitrate, "Bitrate"},
    Named{Column::Hertz, "Hertz"},            Named{Column::VideoCodec, "Video Codec"},
    Named{Column::VideoSize, "Video Size"},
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
        if (caption == QLatin1String(named.caption))
            return named.column;
    }
    return std::nullopt;
}
