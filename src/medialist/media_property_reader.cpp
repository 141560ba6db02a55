#include "media_property_reader.h"

#include "cell_text.h"
#include "file_functions.h"
#include "list_context.h"
#include "media_info_handle.h"
#include "media_list.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <cmath>

namespace {

// The locale's long time form without its time-zone name, which a file time never shows.
// Kept per locale and per thread (files are read on several): adding a folder asks for it once
// per file.
QString LongTimeFormat(const QLocale &locale)
{
    thread_local QString cachedLocale;
    thread_local QString cachedFormat;
    if (cachedLocale == locale.name() && !cachedFormat.isEmpty())
        return cachedFormat;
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
    // Some locales put the zone in brackets ("H:mm:ss (t)"); the brackets go with it.
    result.remove(QStringLiteral("()"));
    result.remove(QStringLiteral("[]"));
    cachedLocale = locale.name();
    cachedFormat = result.simplified();
    return cachedFormat;
}

// The integer part of a library number divided by divisor; false for no number, or for one too
// large for 64 bits (a damaged file's header can claim anything).
bool LibraryInteger(const QString &text, double divisor, qint64 *value)
{
    double number = 0;
    if (!ReadLibraryNumber(text, &number))
        return false;
    number = std::trunc(number / divisor);
    if (!(std::fabs(number) < 9.2e18))
        return false;
    *value = static_cast<qint64>(number);
    return true;
}

const QChar kSectionMark(0x1D);
const QChar kFieldMark(0x1F);
const QChar kStreamEnd(0x1E);

// The text of every "Kind;%Field%" template for the opened file.
//
// Each template on its own costs a pass of the library over the file's streams; asking for all
// of them in one template keeps a reading close to the cost of opening the file. The marks
// split the answer back into one text per template. The first stream of each kind gives the
// text: one template per stream kind would run the digits of a second audio or video stream
// into the first's ("12800064000"). When the answer does not split cleanly (a tag holding a
// mark), each template is asked on its own.
QHash<QString, QString> ReadTemplates(MediaInfoHandle &info, const QStringList &templates)
{
    QStringList kinds;
    QList<QStringList> fieldsOfKind;
    for (const QString &text : templates) {
        const QString kind = text.section(QLatin1Char(';'), 0, 0);
        int k = static_cast<int>(kinds.indexOf(kind));
        if (k < 0) {
            k = static_cast<int>(kinds.size());
            kinds << kind;
            fieldsOfKind << QStringList();
        }
        fieldsOfKind[k] << text.section(QLatin1Char(';'), 1);
    }
    QStringList sections;
    for (int k = 0; k < kinds.size(); ++k) {
        sections << kinds.at(k) + QLatin1Char(';') + kSectionMark + QString::number(k) + kFieldMark
                        + fieldsOfKind.at(k).join(kFieldMark) + kStreamEnd;
    }

    QHash<QString, QString> texts;
    bool clean = true;
    QList<bool> seen(kinds.size(), false);
    const QStringList records = info.inform(sections.join(QStringLiteral("\r\n"))).split(kStreamEnd);
    for (const QString &record : records) {
        if (record.trimmed().isEmpty())
            continue;
        const QStringList parts = record.split(kFieldMark);
        bool numbered = false;
        const int k = parts.constFirst().startsWith(kSectionMark) ? parts.constFirst().mid(1).toInt(&numbered) : -1;
        if (!numbered || k < 0 || k >= kinds.size() || parts.size() != fieldsOfKind.at(k).size() + 1) {
            clean = false;
            break;
        }
        if (seen.at(k))
            continue;
        seen[k] = true;
        for (int f = 0; f < fieldsOfKind.at(k).size(); ++f)
            texts.insert(kinds.at(k) + QLatin1Char(';') + fieldsOfKind.at(k).at(f), parts.at(f + 1));
    }
    if (!clean) {
        texts.clear();
        for (const QString &text : templates)
            texts.insert(text, info.inform(text));
    }
    return texts;
}

const QStringList &WmaTemplates()
{
    static const QStringList templates = {
        QStringLiteral("General;%Performer%"), QStringLiteral("General;%Title%"),
        QStringLiteral("General;%Album%"),     QStringLiteral("General;%Recorded_Date%"),
        QStringLiteral("General;%Genre%"),     QStringLiteral("General;%PlayTime%"),
        QStringLiteral("Audio;%BitRate%"),     QStringLiteral("Audio;%SamplingRate%"),
        QStringLiteral("Audio;%Channel(s)%"),  QStringLiteral("General;%year%"),
    };
    return templates;
}

const QStringList &WmvTemplates()
{
    static const QStringList templates = {
        QStringLiteral("Video;%Codec%"), QStringLiteral("Video;%CodecID%"), QStringLiteral("Video;%Format%"),
        QStringLiteral("Video;%Width%"), QStringLiteral("Video;%Height%"),  QStringLiteral("General;%PlayTime%"),
    };
    return templates;
}

// A library number divided by divisor, cut to a whole number; nothing for no number.
std::optional<qint64> LibraryValue(const QString &text, double divisor = 1)
{
    qint64 value = 0;
    if (!LibraryInteger(text, divisor, &value))
        return std::nullopt;
    return value;
}

// A length that cannot be read keeps the one read before.
void ReadLength(MediaItem &item, const QString &milliseconds)
{
    if (const std::optional<qint64> value = LibraryValue(milliseconds)) {
        item.milliseconds = std::max<qint64>(0, *value);
        item.forgetText(Column::Duration);
    }
}

// No number, or 0, is an unknown rate.
void ReadBitRate(MediaItem &item, const QString &bitsPerSecond)
{
    item.bitsPerSecond = std::max<qint64>(0, LibraryValue(bitsPerSecond).value_or(0));
    item.forgetText(Column::Bitrate);
}

// A rate of 0 keeps the one read before; no rate at all clears it. Channels only when the
// library gives a number.
void ReadSampling(MediaItem &item, const QString &samplingRate, const QString &channels)
{
    double rate = 0;
    // A rate past what a whole number holds is no rate at all.
    const bool hasRate = ReadLibraryNumber(samplingRate, &rate) && std::fabs(rate) < 9.2e18;
    double count = 0;
    const bool hasChannels = !channels.isEmpty() && ReadLibraryNumber(channels, &count);
    if (hasRate && rate == 0 && !hasChannels)
        return; // the cell stays as it is
    item.forgetText(Column::Hertz);
    if (!hasRate)
        item.samplingRate.reset();
    else if (rate != 0)
        item.samplingRate = qint64(rate);
    if (hasChannels)
        item.channels = count < 2 ? 1 : int(std::min(count, 64.0));
    else if (rate != 0 || !hasRate)
        item.channels = 0;
}

// A dimension that cannot be read counts as 0.
void ReadPictureSize(MediaItem &item, const QString &width, const QString &height)
{
    item.width = LibraryValue(width).value_or(0);
    item.height = LibraryValue(height).value_or(0);
    item.forgetText(Column::VideoSize);
}

void ReadAudioProperties(MediaItem &item, MediaInfoHandle &info)
{
    if (const auto codec = AudioCodecCellText(item.fileName)) {
        item.codec = *codec;
        item.forgetText(Column::AudioCodec);
    }
    const QHash<QString, QString> text = ReadTemplates(info, WmaTemplates());
    for (const Column tag : {Column::Artist, Column::Title, Column::Album, Column::Year, Column::Genre})
        item.forgetText(tag);
    item.artist = text.value(QStringLiteral("General;%Performer%"));
    item.title = text.value(QStringLiteral("General;%Title%"));
    item.album = text.value(QStringLiteral("General;%Album%"));
    // An ID3v2.3 year in a TXXX frame, or an ASF file's own year, is the library's "year".
    item.year = text.value(QStringLiteral("General;%Recorded_Date%"));
    if (item.year.isEmpty())
        item.year = text.value(QStringLiteral("General;%year%"));
    item.genre = text.value(QStringLiteral("General;%Genre%"));
    ReadLength(item, text.value(QStringLiteral("General;%PlayTime%")));
    ReadBitRate(item, text.value(QStringLiteral("Audio;%BitRate%")));
    ReadSampling(item, text.value(QStringLiteral("Audio;%SamplingRate%")), text.value(QStringLiteral("Audio;%Channel(s)%")));
}

void ReadVideoProperties(MediaItem &item, MediaInfoHandle &info)
{
    const QHash<QString, QString> text = ReadTemplates(info, WmvTemplates());
    // Current MediaInfo leaves %Codec% empty; its codec ID (WMV2, WMV3) and then its format name
    // ("MPEG Video") say the same.
    QString codec = text.value(QStringLiteral("Video;%Codec%"));
    if (codec.isEmpty())
        codec = text.value(QStringLiteral("Video;%CodecID%"));
    if (codec.isEmpty())
        codec = text.value(QStringLiteral("Video;%Format%"));
    item.codec = codec;
    item.forgetText(Column::VideoCodec);
    ReadPictureSize(item, text.value(QStringLiteral("Video;%Width%")), text.value(QStringLiteral("Video;%Height%")));
    ReadLength(item, text.value(QStringLiteral("General;%PlayTime%")));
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
    MediaItem item = list.record(pos);
    ReadMediaPropertiesInto(list.listType(), item);
    list.setRecord(pos, std::move(item));
}

void ReadMediaPropertiesInto(ListType listType, MediaItem &item)
{
    const QString &path = item.path;
    item.fileName = FileNameFromPath(path);
    item.forgetText(Column::Filename);
    const QFileInfo file(path);
    item.bytes = file.isFile() ? file.size() : 0;
    item.forgetText(Column::Filesize);
    // A file that is gone keeps the time read before.
    if (file.exists()) {
        item.modified = file.lastModified();
        item.forgetText(Column::DateModified);
    }

    MediaInfoHandle info;
    // Only regular files go to the library: a dropped pipe or device would block the window,
    // and everything else reads as empty texts anyway.
    if (file.isFile())
        info.open(path);
    if (listType == ListType::Audio)
        ReadAudioProperties(item, info);
    else
        ReadVideoProperties(item, info);
    if (FileNameIsUnreachable(path)) {
        item.codec = UnreadableFileNameText();
        item.forgetText(listType == ListType::Audio ? Column::AudioCodec : Column::VideoCodec);
    }
}

MediaItem ReadMediaItem(ListType listType, const QString &path)
{
    MediaItem item;
    item.path = path;
    ReadMediaPropertiesInto(listType, item);
    return item;
}

QString UnreadableFileNameText()
{
    return QStringLiteral("Unreadable file name");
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

QDateTime ReadDateModifiedCell(const QString &text)
{
    const QLocale locale;
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    // The date takes as many words as its format ("d MMM yyyy" three); the time, if any, the rest.
    const qsizetype dateWords = dateFormat.count(QLatin1Char(' ')) + 1;
    qsizetype split = -1;
    for (qsizetype word = 0; word < dateWords; ++word) {
        split = text.indexOf(QLatin1Char(' '), split + 1);
        if (split < 0)
            break;
    }
    QDate date = locale.toDate(split < 0 ? text : text.left(split), dateFormat);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (split >= 0) {
        time = locale.toTime(text.mid(split + 1), LongTimeFormat(locale));
        if (!time.isValid())
            return {};
    }
    // Two-digit years read as 19xx; a file's time is after 1970, so "26" is 2026.
    if (date.year() < 1970 && !dateFormat.contains(QLatin1String("yyyy")))
        date = date.addYears(100);
    // The wall-clock time as shown, kept in UTC: local time would look up the time zone (a
    // file system access) for every item of a list being opened.
    return QDateTime(date, time, Qt::UTC);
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
    MediaItem item;
    ReadLength(item, milliseconds);
    if (!item.milliseconds)
        return std::nullopt;
    return CellText(item, Column::Duration);
}

QString BitrateCellText(const QString &bitsPerSecond)
{
    MediaItem item;
    ReadBitRate(item, bitsPerSecond);
    return CellText(item, Column::Bitrate);
}

QString HertzCellText(const QString &former, const QString &samplingRate, const QString &channels)
{
    MediaItem item;
    ReadCellText(item, Column::Hertz, former, NumberSeparators::current());
    ReadSampling(item, samplingRate, channels);
    return CellText(item, Column::Hertz);
}

QString VideoSizeCellText(const QString &width, const QString &height)
{
    MediaItem item;
    ReadPictureSize(item, width, height);
    return CellText(item, Column::VideoSize);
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
