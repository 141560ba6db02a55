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

qint64 WholeNumber(const QString &text)
{
    qint64 value = 0;
    return LibraryInteger(text, 1, &value) ? value : 0;
}

// Writes a cell when the list has that column.
void Put(QStringList &cells, int column, const QString &text)
{
    if (column < cells.size())
        cells[column] = text;
}

QString Cell(const QStringList &cells, int column)
{
    return column < cells.size() ? cells.at(column) : QString();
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
        QStringLiteral("Audio;%Channel(s)%"),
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

void ReadWmaProperties(QStringList &cells, MediaInfoHandle &info)
{
    if (const auto codec = AudioCodecCellText(Cell(cells, Filename)))
        Put(cells, AudioCodec, *codec);
    const QHash<QString, QString> text = ReadTemplates(info, WmaTemplates());
    Put(cells, Artist, text.value(QStringLiteral("General;%Performer%")));
    Put(cells, Title, text.value(QStringLiteral("General;%Title%")));
    Put(cells, Album, text.value(QStringLiteral("General;%Album%")));
    Put(cells, Year, text.value(QStringLiteral("General;%Recorded_Date%")));
    Put(cells, Genre, text.value(QStringLiteral("General;%Genre%")));
    if (const auto duration = DurationCellText(text.value(QStringLiteral("General;%PlayTime%"))))
        Put(cells, WmaDuration, *duration);
    Put(cells, Bitrate, BitrateCellText(text.value(QStringLiteral("Audio;%BitRate%"))));
    Put(cells, Hertz,
        HertzCellText(Cell(cells, Hertz), text.value(QStringLiteral("Audio;%SamplingRate%")),
                      text.value(QStringLiteral("Audio;%Channel(s)%"))));
}

void ReadWmvProperties(QStringList &cells, MediaInfoHandle &info)
{
    const QHash<QString, QString> text = ReadTemplates(info, WmvTemplates());
    // Current MediaInfo leaves %Codec% empty; its codec ID (WMV2, WMV3) and then its format name
    // ("MPEG Video") say the same.
    QString codec = text.value(QStringLiteral("Video;%Codec%"));
    if (codec.isEmpty())
        codec = text.value(QStringLiteral("Video;%CodecID%"));
    if (codec.isEmpty())
        codec = text.value(QStringLiteral("Video;%Format%"));
    Put(cells, VideoCodec, codec);
    Put(cells, VideoSize,
        VideoSizeCellText(text.value(QStringLiteral("Video;%Width%")), text.value(QStringLiteral("Video;%Height%"))));
    if (const auto duration = DurationCellText(text.value(QStringLiteral("General;%PlayTime%"))))
        Put(cells, WmvDuration, *duration);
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
    QStringList cells = list.item(pos);
    ReadMediaPropertiesInto(list.listType(), cells);
    for (int column = 0; column < cells.size(); ++column)
        list.setCell(pos, column, cells.at(column));
}

void ReadMediaPropertiesInto(ListType listType, QStringList &cells)
{
    const QString path = Cell(cells, MediaList::kFilepathColumn);
    Put(cells, Filename, FileNameFromPath(path));
    const QFileInfo file(path);
    Put(cells, Filesize, FileSizeCellText(file.isFile() ? file.size() : 0));
    if (file.exists())
        Put(cells, DateModified, DateModifiedCellText(file.lastModified()));

    MediaInfoHandle info;
    // Only regular files go to the library: a dropped pipe or device would block the window,
    // and everything else reads as empty texts anyway.
    if (file.isFile())
        info.open(path);
    if (listType == ListType::Audio)
        ReadWmaProperties(cells, info);
    else
        ReadWmvProperties(cells, info);
    if (FileNameIsUnreachable(path))
        Put(cells, MediaList::kCodecColumn, UnreadableFileNameText());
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
    qint64 seconds = 0;
    if (!LibraryInteger(milliseconds, 1000, &seconds))
        return std::nullopt;
    if (seconds == 0)
        return QStringLiteral("Unknown");
    return QString::number(seconds) + QStringLiteral(" seconds");
}

QString BitrateCellText(const QString &bitsPerSecond)
{
    qint64 kilobits = 0;
    if (!LibraryInteger(bitsPerSecond, 1000, &kilobits) || kilobits == 0)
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
