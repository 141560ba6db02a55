#include "media_property_reader.h"

#include "cell_text.h"
#include "list_context.h"
#include "media_info_handle.h"
#include "media_list.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace {

enum Column {
    Filename = 0,
    Filesize = 1,
    DateModified = 2,
    // WMA list
    AudioCodec = 4,
    Artist = 5,
    Title = 6,
    Album = 7,
    Year = 8,
    Genre = 9,
    WmaDuration = 10,
    Bitrate = 11,
    Hertz = 12,
    // WMV list
    VideoCodec = 4,
    VideoSize = 5,
    WmvDuration = 6,
};

// The locale's long time form without its time-zone name, which a file time never shows.
QString LongTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        result += c;
    }
    return result.simplified();
}

qint64 WholeNumber(const QString &text)
{
    double value = 0;
    if (!ReadLibraryNumber(text, &value))
        return 0;
    return static_cast<qint64>(std::trunc(value));
}

void ReadWmaProperties(MediaList &list, int pos, MediaInfoHandle &info)
{
    if (const auto codec = AudioCodecCellText(list.cell(pos, Filename)))
        list.setCell(pos, AudioCodec, *codec);
    list.setCell(pos, Artist, info.inform(QStringLiteral("General;%Performer%")));
    list.setCell(pos, Title, info.inform(QStringLiteral("General;%Title%")));
    list.setCell(pos, Album, info.inform(QStringLiteral("General;%Album%")));
    list.setCell(pos, Year, info.inform(QStringLiteral("General;%Recorded_Date%")));
    list.setCell(pos, Genre, info.inform(QStringLiteral("General;%Genre%")));
    if (const auto duration = DurationCellText(info.inform(QStringLiteral("General;%PlayTime%"))))
        list.setCell(pos, WmaDuration, *duration);
    list.setCell(pos, Bitrate, BitrateCellText(info.inform(QStringLiteral("Audio;%BitRate%"))));
    const QString rate = info.inform(QStringLiteral("Audio;%SamplingRate%"));
    const QString channels = info.inform(QStringLiteral("Audio;%Channel(s)%"));
    list.setCell(pos, Hertz, HertzCellText(list.cell(pos, Hertz), rate, channels));
}

void ReadWmvProperties(MediaList &list, int pos, MediaInfoHandle &info)
{
    // Current MediaInfo leaves %Codec% empty; its codec ID (WMV2, WMV3) and then its format name
    // ("MPEG Video") say the same.
    QString codec = info.inform(QStringLiteral("Video;%Codec%"));
    if (codec.isEmpty())
        codec = info.inform(QStringLiteral("Video;%CodecID%"));
    if (codec.isEmpty())
        codec = info.inform(QStringLiteral("Video;%Format%"));
    list.setCell(pos, VideoCodec, codec);
    const QString width = info.inform(QStringLiteral("Video;%Width%"));
    const QString height = info.inform(QStringLiteral("Video;%Height%"));
    list.setCell(pos, VideoSize, VideoSizeCellText(width, height));
    if (const auto duration = DurationCellText(info.inform(QStringLiteral("General;%PlayTime%"))))
        list.setCell(pos, WmvDuration, *duration);
}

} // namespace

void ReadMediaProperties(ListContext &context, int &index)
{
    MediaList &list = *context.list;
    if (index == 0)
        index = list.count();
    const int pos = index;
    if (pos < 1 || pos > list.count())
        return;

    const QString path = list.filepath(pos);
    list.setCell(pos, Filename, FileNameFromPath(path));
    const QFileInfo file(path);
    list.setCell(pos, Filesize, FileSizeCellText(file.isFile() ? file.size() : 0));
    if (file.exists())
        list.setCell(pos, DateModified, DateModifiedCellText(file.lastModified()));

    MediaInfoHandle info;
    // Only regular files go to the library: a dropped pipe or device would block the window,
    // and everything else reads as empty texts anyway.
    if (file.isFile())
        info.open(path);
    if (list.listType() == QLatin1String("WMA"))
        ReadWmaProperties(list, pos, info);
    else
        ReadWmvProperties(list, pos, info);
}

QString FileNameFromPath(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileSizeCellText(qint64 bytes)
{
    const qint64 kilobytes = std::llround(static_cast<double>(bytes) / 1024.0);
    QString grouped = FormatGrouped(kilobytes);
    if (grouped.isEmpty())
        grouped = QStringLiteral("1");
    return grouped + QStringLiteral(" KB");
}

QString DateModifiedCellText(const QDateTime &modified)
{
    const QLocale locale;
    const QDateTime local = modified.toLocalTime();
    const QTime time = QTime(local.time().hour(), local.time().minute(), local.time().second());
    QString text = locale.toString(local.date(), QLocale::ShortFormat);
    if (time != QTime(0, 0))
        text += QLatin1Char(' ') + locale.toString(time, LongTimeFormat(locale));
    return text;
}

std::optional<QString> AudioCodecCellText(const QString &fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return fileName.mid(dot + 1).toUpper();
}

std::optional<QString> DurationCellText(const QString &milliseconds)
{
    double value = 0;
    if (!ReadLibraryNumber(milliseconds, &value))
        return std::nullopt;
    const qint64 seconds = static_cast<qint64>(std::trunc(value / 1000.0));
    if (seconds == 0)
        return QStringLiteral("Unknown");
    return QString::number(seconds) + QStringLiteral(" seconds");
}

QString BitrateCellText(const QString &bitsPerSecond)
{
    double value = 0;
    qint64 kilobits = 0;
    if (ReadLibraryNumber(bitsPerSecond, &value))
        kilobits = static_cast<qint64>(std::trunc(value / 1000.0));
    if (kilobits == 0)
        return QStringLiteral("Unknown");
    return QString::number(kilobits) + QStringLiteral(" kbps");
}

QString HertzCellText(const QString &former, const QString &samplingRate, const QString &channels)
{
    QString cell = former;
    double rate = 0;
    if (!ReadLibraryNumber(samplingRate, &rate))
        cell.clear();
    else if (rate != 0)
        cell = samplingRate;
    double count = 0;
    if (!channels.isEmpty() && ReadLibraryNumber(channels, &count))
        cell += count < 2 ? QStringLiteral(" (Mono)") : QStringLiteral(" (Stereo)");
    return cell;
}

QString VideoSizeCellText(const QString &width, const QString &height)
{
    return QString::number(WholeNumber(width)) + QLatin1Char('x') + QString::number(WholeNumber(height));
}

bool ReadLibraryNumber(const QString &text, double *value)
{
    // The library writes plain digits with a "." whatever the user's locale; reading them in a
    // locale whose group separator is "." first would turn 3018.000 ms into 3,018,000 ms.
    bool ok = false;
    const double number = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(number)) {
        *value = number;
        return true;
    }
    return ParseLocaleNumber(text, value);
}
