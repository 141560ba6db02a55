/*
 * Reads .prx XML into profile settings. A first pass over the document only collects the
 * attributes of the first audio and the first video stream; the values are interpreted after the
 * XML has proved well formed, audio before video. Element and attribute names are compared in
 * lower case throughout, so names looked up here must be written in lower case. Failures leave as
 * EncoderError with the file name in the message. A parser gathers its results in its own fields,
 * so each document gets a new one.
 */
#include "prx_file_reader.h"

#include "encoder_error.h"
#include "prx_format.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

using Attributes = QHash<QString, QString>;

// Profile files were written by several tools with varying capitalisation.
Attributes LowerCaseAttributes(const QXmlStreamAttributes &attributes)
{
    Attributes result;
    // Values are trimmed too, so " 2 " still reads as a number. If two names differ only in case,
    // the later one replaces the earlier.
    for (const QXmlStreamAttribute &attribute : attributes)
        result.insert(attribute.name().toString().toLower(), attribute.value().toString().trimmed());
    return result;
}

// Takes decimal or 0x-prefixed hexadecimal, so "353" and "0x161" are the same. An absent, empty,
// malformed or too large value gives nullopt, and the caller decides whether that is an error.
std::optional<qint64> NumberValue(const Attributes &attributes, const QString &name)
{
    const QString text = attributes.value(name);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    qint64 value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// The raw attributes of one stream, kept as text until the whole document has been read.
struct AudioStream
{
    Attributes stream;
    Attributes format;
    QString subtype;
};

struct VideoStream
{
    // Of the streamconfig element, whose bit rate serves when the format details give none.
    Attributes stream;
    Attributes info;
    Attributes bitmap;
    QString subtype;
};

// Serves one document: the streams found stay in its fields, and a second parse would take them
// for streams already seen.
class PrxParser
{
public:
    explicit PrxParser(const QString &fileName) : fileName_(fileName) {}

    PrxProfile parse(const QByteArray &text)
    {
        // The reader gets the raw bytes, so it works out the text encoding itself.
        QXmlStreamReader xml(text);
        bool sawProfile = false;
        // While this is "audio" or "video", the matching optional below is filled; the branches
        // that dereference audio_ and video_ rely on that.
        QString streamKind; // "audio", "video" or other while inside a streamconfig
        QString subtype;
        // atEnd() is also true after an XML error, so the loop stops there and the error is
        // reported below.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString element = xml.name().toString().toLower();
                const Attributes attributes = LowerCaseAttributes(xml.attributes());
                // Only the first element of the document is tested, and it must be the profile;
                // its name is taken at once.
                if (!sawProfile) {
                    if (element != QLatin1String("profile"))
                        throw malformed(QStringLiteral("it is not a profile file (its first element is \"%1\")")
                                            .arg(xml.name().toString()));
                    sawProfile = true;
                    profile_.name = attributes.value(QStringLiteral("name"));
                } else if (element == QLatin1String("streamconfig")) {
                    streamKind = StreamKind(attributes.value(QStringLiteral("majortype")));
                    if (streamKind == QLatin1String("audio") && !audio_) {
                        audio_ = AudioStream{};
                        audio_->stream = attributes;
                    } else if (streamKind == QLatin1String("video") && !video_) {
                        video_ = VideoStream{};
                        video_->stream = attributes;
                    } else {
                        // Streams that are neither audio nor video end here too. With the kind
                        // cleared, the format elements inside them are ignored and cannot
                        // overwrite the stream that was kept.
                        streamKind.clear(); // a later stream of a kind already seen
                    }
                } else if (element == QLatin1String("wmmediatype")) {
                    subtype = attributes.value(QStringLiteral("subtype"));
                    if (streamKind == QLatin1String("audio"))
                        audio_->subtype = subtype;
                    else if (streamKind == QLatin1String("video"))
                        video_->subtype = subtype;
                } else if (element == QLatin1String("waveformatex") && streamKind == QLatin1String("audio")) {
                    audio_->format = attributes;
                } else if (element == QLatin1String("videoinfoheader") && streamKind == QLatin1String("video")) {
                    video_->info = attributes;
                } else if (element == QLatin1String("bitmapinfoheader") && streamKind == QLatin1String("video")) {
                    video_->bitmap = attributes;
                }
            } else if (xml.isEndElement() && xml.name().toString().toLower() == QLatin1String("streamconfig")) {
                // Format elements outside a streamconfig must not be credited to the stream before
                // it.
                streamKind.clear();
            }
        }
        // Checked before the contents are judged, so a file cut off halfway is reported as broken
        // XML with its position, not as lacking a stream.
        if (xml.hasError())
            throw malformed(QStringLiteral("%1 at line %2, column %3")
                                .arg(xml.errorString())
                                .arg(xml.lineNumber())
                                .arg(xml.columnNumber()));
        if (!sawProfile)
            throw malformed(QStringLiteral("it holds no profile element"));
        // Audio is required, while video is optional and leaves hasVideo untouched when absent.
        if (!audio_)
            throw EncoderError(ErrorBadProfileSettings,
                               QStringLiteral("The profile file \"%1\" has no audio stream.").arg(fileName_));
        readAudio(*audio_);
        if (video_)
            readVideo(*video_);
        return profile_;
    }

private:
    static QString StreamKind(const QString &majorType)
    {
        // The braces are removed and the letters raised to match the form of the constants, so
        // "{73647561-...-00aa00389b71}" is found as well.
        const QString guid = majorType.toUpper().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        if (guid == PrxAudioMajorType)
            return QStringLiteral("audio");
        if (guid == PrxVideoMajorType)
            return QStringLiteral("video");
        return QStringLiteral("other");
    }

    // Returns the error for the caller to throw. Both texts are filled in by one arg call, so a
    // "%2" within the file name stays as it is.
    EncoderError malformed(const QString &reason) const
    {
        return EncoderError(ErrorProfileMalformed,
                            QStringLiteral("The profile file \"%1\" cannot be read: %2.").arg(fileName_, reason));
    }

    // For values without a fallback; the message names the element and the attribute, in lower
    // case.
    qint64 required(const Attributes &attributes, const QString &name, const QString &element) const
    {
        const std::optional<qint64> value = NumberValue(attributes, name);
        if (!value)
            throw malformed(QStringLiteral("the %1 value \"%2\" is missing or not a number").arg(element, name));
        return *value;
    }

    void readAudio(const AudioStream &audio)
    {
        // True both when the element is absent and when it has no attributes.
        if (audio.format.isEmpty())
            throw malformed(QStringLiteral("its audio stream has no waveformatex element"));
        const int formatTag = int(required(audio.format, QStringLiteral("wformattag"), QStringLiteral("waveformatex")));
        // Tested before the other values are read, so an unsupported codec is named even where its
        // remaining attributes are incomplete.
        const QString codec = AudioCodecForFormatTag(formatTag);
        if (codec.isEmpty())
            throw EncoderError(ErrorUnsupportedCodec,
                               QStringLiteral("The profile file \"%1\" asks for the audio codec %2, which this program cannot write.")
                                   .arg(fileName_, AudioFormatTagName(formatTag)));
        ProfileSettings &s = profile_.settings;
        s.audioCodec = codec;
        s.channels = int(required(audio.format, QStringLiteral("nchannels"), QStringLiteral("waveformatex")));
        s.sampleRate = int(required(audio.format, QStringLiteral("nsamplespersec"), QStringLiteral("waveformatex")));
        // The byte rate of the format wins over the bit rate of the stream: 16000 bytes per second
        // gives 128000 bit/s. If it is absent, unreadable or not positive, the streamconfig value
        // is required instead.
        if (const auto bytesPerSecond = NumberValue(audio.format, QStringLiteral("navgbytespersec")); bytesPerSecond && *bytesPerSecond > 0)
            s.audioBitRate = int(*bytesPerSecond * 8);
        else
            s.audioBitRate = int(required(audio.stream, QStringLiteral("bitrate"), QStringLiteral("streamconfig")));
    }

    void readVideo(const VideoStream &video)
    {
        if (video.bitmap.isEmpty())
            throw malformed(QStringLiteral("its video stream has no bitmapinfoheader element"));
        // The codec may be written as text or as a number. "WMV2" is no number and is kept, while
        // "0x32564D57" or 844516695 is turned into "WMV2". Four characters are taken as text even
        // if they are all digits.
        QString fourCC = video.bitmap.value(QStringLiteral("bicompression"));
        if (const auto number = NumberValue(video.bitmap, QStringLiteral("bicompression")); number && fourCC.size() != 4)
            fourCC = FourCCText(quint32(*number));
        if (fourCC.isEmpty())
            throw malformed(QStringLiteral("its video stream names no codec (biCompression)"));
        const QString codec = VideoCodecForFourCC(fourCC);
        if (codec.isEmpty())
            throw EncoderError(ErrorUnsupportedCodec,
                               QStringLiteral("The profile file \"%1\" asks for the video codec %2, which this program cannot write.")
                                   .arg(fileName_, VideoFourCCName(fourCC)));
        ProfileSettings &s = profile_.settings;
        s.hasVideo = true;
        s.videoCodec = codec;
        s.width = int(required(video.bitmap, QStringLiteral("biwidth"), QStringLiteral("bitmapinfoheader")));
        // In a BITMAPINFOHEADER the sign of the height tells the row order, not the size, so -480
        // means 480 rows.
        s.height = int(std::abs(required(video.bitmap, QStringLiteral("biheight"), QStringLiteral("bitmapinfoheader"))));
        // Same preference as for audio: the format's own rate first, then that of the
        // streamconfig.
        if (const auto rate = NumberValue(video.info, QStringLiteral("dwbitrate")); rate && *rate > 0)
            s.videoBitRate = int(*rate);
        else
            s.videoBitRate = int(required(video.stream, QStringLiteral("bitrate"), QStringLiteral("streamconfig")));
        // Has no fallback, so a video stream without a videoinfoheader fails here as malformed.
        const qint64 timePerFrame = required(video.info, QStringLiteral("avgtimeperframe"), QStringLiteral("videoinfoheader"));
        if (timePerFrame <= 0)
            throw malformed(QStringLiteral("its frame time (AvgTimePerFrame) is %1").arg(timePerFrame));
        // Stored as a fraction so that NTSC rates stay exact: 333667 becomes 30000/1001.
        const FrameRateFraction rate = FrameRateFromTimePerFrame(timePerFrame);
        s.frameRateNumerator = rate.numerator;
        s.frameRateDenominator = rate.denominator;
    }

    QString fileName_;
    PrxProfile profile_;
    std::optional<AudioStream> audio_;
    std::optional<VideoStream> video_;
};

} // namespace

// The file name is used only in error messages; nothing is opened here.
PrxProfile ParsePrxText(const QByteArray &text, const QString &fileName)
{
    return PrxParser(fileName).parse(text);
}

PrxProfile ReadPrxFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EncoderError(ErrorProfileUnreadable,
                           QStringLiteral("The profile file \"%1\" cannot be opened: %2.").arg(path, file.errorString()));
    // Profile files are a few kilobytes; anything huge is not one.
    constexpr qint64 kLargestProfile = 4 * 1024 * 1024;
    // Checked before readAll, so an oversized file is never loaded into memory. Exactly 4 MiB is
    // still accepted.
    if (file.size() > kLargestProfile)
        throw EncoderError(ErrorProfileMalformed,
                           QStringLiteral("The profile file \"%1\" cannot be read: it is too large to be a profile.").arg(path));
    return ParsePrxText(file.readAll(), path);
}
