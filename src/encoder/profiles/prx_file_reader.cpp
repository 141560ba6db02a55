/*
 * Turns the XML of a .prx profile into a name and ProfileSettings. ReadPrxFile loads the file, up
 * to a size limit, and hands its bytes to ParsePrxText, which runs a new PrxParser over them. The
 * parser first walks the XML and gathers the attributes of the first audio and the first video
 * stream as text; only when the whole document has proved well formed does it convert them into
 * settings. Number limits here make sure that values fit their types, not that the engine can
 * write them.
 */
#include "prx_file_reader.h"

#include <QCoreApplication>

#include "encoder_error.h"
#include "prx_format.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>
#include <climits>
#include <optional>

namespace {

using Attributes = QHash<QString, QString>;

// Profile files were written by several tools with varying capitalisation.
Attributes LowerCaseAttributes(const QXmlStreamAttributes &attributes)
{
    Attributes result;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.name().toString().toLower();
        // The profile's name is kept as written, so that a saved profile reads back the same.
        const QString value = attribute.value().toString();
        // Attributes that differ only in case share one key, and insert() lets the later one win.
        result.insert(name, name == QLatin1String("name") ? value : value.trimmed());
    }
    return result;
}

// Reads decimal, or hexadecimal after 0x: "353" and "0x161" both give 353. Absent, empty and
// unreadable values all come back as nullopt, so a caller cannot tell them apart. The name is
// lowered to match the keys, so callers may write it as the format does, "wFormatTag".
std::optional<qint64> NumberValue(const Attributes &attributes, const QString &name)
{
    const QString text = attributes.value(name.toLower());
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

// The audio stream as the walk found it, still text. An empty format means that no waveformatex
// with attributes came, which readAudio refuses.
struct AudioStream
{
    Attributes stream;
    Attributes format;
    QString subtype;
};

// The video stream as the walk found it. The bitmap attributes give codec and size, info gives the
// bit rate and the time per frame, and stream holds the bit rate to fall back on.
struct VideoStream
{
    Attributes stream;
    Attributes info;
    Attributes bitmap;
    QString subtype;
};

// Good for one parse only: the members fill up during parse() and are not reset, so each text
// needs a new object.
class PrxParser
{
public:
    explicit PrxParser(const QString &fileName) : fileName_(fileName) {}

    PrxProfile parse(const QByteArray &text)
    {
        QXmlStreamReader xml(text);
        bool sawProfile = false;
        QString streamKind; // "audio", "video" or other while inside a streamconfig
        QString subtype;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString element = xml.name().toString().toLower();
                const Attributes attributes = LowerCaseAttributes(xml.attributes());
                // The first element decides: anything but a profile ends the parse. Later elements
                // are recognised by name alone, at whatever depth, and unknown ones are passed
                // over.
                if (!sawProfile) {
                    if (element != QLatin1String("profile"))
                        throw malformed(QCoreApplication::translate("PrxFileReader", "it is not a profile file (its first element is \"%1\")")
                                            .arg(xml.name().toString()));
                    sawProfile = true;
                    profile_.name = attributes.value(QStringLiteral("name"));
                } else if (element == QLatin1String("streamconfig")) {
                    streamKind = StreamKind(attributes.value(QStringLiteral("majortype")));
                    // The first stream of each kind wins. streamKind stays "audio" or "video" only
                    // once audio_ or video_ is set, which is why the branches below can use them
                    // without a test. Clearing it for other streams, those of an unknown kind
                    // included, keeps their inner elements from overwriting the first stream's.
                    if (streamKind == QLatin1String("audio") && !audio_) {
                        audio_ = AudioStream{};
                        audio_->stream = attributes;
                    } else if (streamKind == QLatin1String("video") && !video_) {
                        video_ = VideoStream{};
                        video_->stream = attributes;
                    } else {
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
                // Without this, a media type or format element after the closing tag would still
                // be credited to the stream that has ended.
                streamKind.clear();
            }
        }
        // The loop also stops at a syntax error, so this must come before the gathered data is
        // used; a file cut off halfway would otherwise pass for a complete one.
        if (xml.hasError())
            throw malformed(QCoreApplication::translate("PrxFileReader", "%1 at line %2, column %3")
                                .arg(xml.errorString())
                                .arg(xml.lineNumber())
                                .arg(xml.columnNumber()));
        if (!sawProfile)
            throw malformed(QCoreApplication::translate("PrxFileReader", "it holds no profile element"));
        // Audio is required and video is not, so a file with only a video stream is refused here.
        if (!audio_)
            throw EncoderError(ErrorBadProfileSettings,
                               QCoreApplication::translate("PrxFileReader", "The profile file \"%1\" has no audio stream.").arg(fileName_));
        readAudio(*audio_);
        if (video_)
            readVideo(*video_);
        return profile_;
    }

private:
    // Braces and letter case are evened out first, so a GUID matches however the file writes it.
    // The constants it is compared with must therefore be upper case and without braces.
    static QString StreamKind(const QString &majorType)
    {
        const QString guid = majorType.toUpper().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        if (guid == PrxAudioMajorType)
            return QStringLiteral("audio");
        if (guid == PrxVideoMajorType)
            return QStringLiteral("video");
        return QStringLiteral("other");
    }

    // Returns the error for the caller to throw. The reason is a clause without a full stop, as
    // the sentence around it adds one.
    EncoderError malformed(const QString &reason) const
    {
        return EncoderError(ErrorProfileMalformed,
                            QCoreApplication::translate("PrxFileReader", "The profile file \"%1\" cannot be read: %2.").arg(fileName_, reason));
    }

    // A number the file must hold, within [lowest, highest]: every value is checked before it
    // takes part in arithmetic or is narrowed.
    qint64 required(const Attributes &attributes, const QString &name, const QString &element, qint64 lowest,
                    qint64 highest) const
    {
        // A number out of range has already thrown inside optional(), so an empty result means
        // missing or unreadable.
        const std::optional<qint64> value = optional(attributes, name, element, lowest, highest);
        if (!value)
            throw malformed(QCoreApplication::translate("PrxFileReader", "the %1 value \"%2\" is missing or not a number").arg(element, name));
        return *value;
    }

    // The same for a number the file may leave out.
    std::optional<qint64> optional(const Attributes &attributes, const QString &name, const QString &element,
                                   qint64 lowest, qint64 highest) const
    {
        // Text that is not a number counts as left out; only a number outside the limits throws.
        const std::optional<qint64> value = NumberValue(attributes, name);
        if (value && (*value < lowest || *value > highest))
            throw malformed(QCoreApplication::translate("PrxFileReader", "the %1 value \"%2\" (%3) is outside %4 to %5")
                                .arg(element, name)
                                .arg(*value)
                                .arg(lowest)
                                .arg(highest));
        return value;
    }

    // The codec is settled before the other values, so a file with an unknown codec reports that
    // and not a fault in a later field. The limits let 0 channels through; refusing that is left
    // to CheckProfileSettings.
    void readAudio(const AudioStream &audio)
    {
        if (audio.format.isEmpty())
            throw malformed(QCoreApplication::translate("PrxFileReader", "its audio stream has no waveformatex element"));
        const QString format = QStringLiteral("waveformatex");
        const QString stream = QStringLiteral("streamconfig");
        const int formatTag = int(required(audio.format, QStringLiteral("wFormatTag"), format, 0, 0xFFFF));
        const QString codec = AudioCodecForFormatTag(formatTag);
        if (codec.isEmpty())
            throw EncoderError(ErrorUnsupportedCodec,
                               QCoreApplication::translate("PrxFileReader", "The profile file \"%1\" asks for the audio codec %2, which this program cannot write.")
                                   .arg(fileName_, AudioFormatTagName(formatTag)));
        ProfileSettings &s = profile_.settings;
        s.audioCodec = codec;
        s.channels = int(required(audio.format, QStringLiteral("nChannels"), format, 0, 0xFFFF));
        s.sampleRate = int(required(audio.format, QStringLiteral("nSamplesPerSec"), format, 0, INT_MAX));
        // The byte rate loses the last bits of a bit rate that is not a multiple of 8; the
        // stream's own bit rate keeps them, so it wins when the two agree.
        const auto bytesPerSecond = optional(audio.format, QStringLiteral("nAvgBytesPerSec"), format, 0, INT_MAX / 8);
        const auto bitRate = optional(audio.stream, QStringLiteral("bitrate"), stream, 0, INT_MAX);
        // With 2500 bytes and 20003 bits per second, 20003 / 8 is 2500, so they agree and 20003 is
        // kept. With 16000 bytes and 64000 bits they differ, and the byte rate gives 128000. The
        // limit of INT_MAX / 8 above keeps the multiplication within an int. When neither can be
        // used, the last branch asks for the missing bitrate again so that required() throws.
        if (bytesPerSecond && *bytesPerSecond > 0 && !(bitRate && *bitRate / 8 == *bytesPerSecond))
            s.audioBitRate = int(*bytesPerSecond * 8);
        else if (bitRate)
            s.audioBitRate = int(*bitRate);
        else
            required(audio.stream, QStringLiteral("bitrate"), stream, 0, INT_MAX);
    }

    // The one place that sets hasVideo, so a profile without a video stream keeps the default and
    // stays audio only.
    void readVideo(const VideoStream &video)
    {
        if (video.bitmap.isEmpty())
            throw malformed(QCoreApplication::translate("PrxFileReader", "its video stream has no bitmapinfoheader element"));
        const QString bitmap = QStringLiteral("bitmapinfoheader");
        const QString info = QStringLiteral("videoinfoheader");
        // Looked up directly, so the key has to be in lower case; optional() and required() lower
        // the name themselves.
        QString fourCC = video.bitmap.value(QStringLiteral("bicompression"));
        // Four characters are taken as the code itself, such as "WMV2". Another length, such as
        // the ten characters of 0x32564D57, is read as a number, whose limit makes the narrowing
        // to 32 bits lossless.
        if (fourCC.size() != 4) {
            if (const auto number = optional(video.bitmap, QStringLiteral("biCompression"), bitmap, 0, 0xFFFFFFFFLL))
                fourCC = FourCCText(quint32(*number));
        }
        if (fourCC.isEmpty())
            throw malformed(QCoreApplication::translate("PrxFileReader", "its video stream names no codec (biCompression)"));
        const QString codec = VideoCodecForFourCC(fourCC);
        if (codec.isEmpty())
            throw EncoderError(ErrorUnsupportedCodec,
                               QCoreApplication::translate("PrxFileReader", "The profile file \"%1\" asks for the video codec %2, which this program cannot write.")
                                   .arg(fileName_, VideoFourCCName(fourCC)));
        ProfileSettings &s = profile_.settings;
        s.hasVideo = true;
        s.videoCodec = codec;
        s.width = int(required(video.bitmap, QStringLiteral("biWidth"), bitmap, 0, INT_MAX));
        // A negative height marks a top-down picture; its size is the same.
        const qint64 height = required(video.bitmap, QStringLiteral("biHeight"), bitmap, -INT_MAX, INT_MAX);
        // The lower limit is -INT_MAX and not INT_MIN, so the negated height still fits an int:
        // -240 gives 240.
        s.height = int(height < 0 ? -height : height);
        // A dwBitRate of 0 counts as absent. The streamconfig's bitrate must then be there, or
        // required() throws.
        if (const auto rate = optional(video.info, QStringLiteral("dwBitRate"), info, 0, INT_MAX); rate && *rate > 0)
            s.videoBitRate = int(*rate);
        else
            s.videoBitRate = int(required(video.stream, QStringLiteral("bitrate"), QStringLiteral("streamconfig"), 0, INT_MAX));
        // 100 ns units; the frame rate 10,000,000 / time must fit a fraction of ints.
        // 0: the first item's rate (as a size of 0x0 is the first item's size).
        const qint64 timePerFrame = required(video.info, QStringLiteral("AvgTimePerFrame"), info, 0, INT_MAX);
        // In these units 400000 is 25 frames per second and 333667 is about 29.97.
        const FrameRateFraction rate = FrameRateFromTimePerFrame(timePerFrame);
        s.frameRateNumerator = rate.numerator;
        s.frameRateDenominator = rate.denominator;
    }

    // Used in messages only; the parser does not open it.
    QString fileName_;
    // The name is set during the walk, the settings after it by readAudio and readVideo.
    PrxProfile profile_;
    // Set when the first stream of its kind opens, and empty if there is none.
    std::optional<AudioStream> audio_;
    std::optional<VideoStream> video_;
};

} // namespace

// Works on text already in memory, so fileName need not exist on disk.
PrxProfile ParsePrxText(const QByteArray &text, const QString &fileName)
{
    return PrxParser(fileName).parse(text);
}

PrxProfile ReadPrxFile(const QString &path)
{
    // Closes itself when the function is left, also when the parser throws.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EncoderError(ErrorProfileUnreadable,
                           QCoreApplication::translate("PrxFileReader", "The profile file \"%1\" cannot be opened: %2.").arg(path, file.errorString()));
    // Profile files are a few kilobytes; anything huge is not one.
    constexpr qint64 kLargestProfile = 4 * 1024 * 1024;
    // Checked before readAll(), so that a huge file is refused without being loaded. Exactly
    // 4194304 bytes still passes.
    if (file.size() > kLargestProfile)
        throw EncoderError(ErrorProfileMalformed,
                           QCoreApplication::translate("PrxFileReader", "The profile file \"%1\" cannot be read: it is too large to be a profile.").arg(path));
    return ParsePrxText(file.readAll(), path);
}
