#include "lossless_join_format.h"

#include "flac_frames.h"

#include <QCoreApplication>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>

namespace {

bool IsStandardWma(AVCodecID codec)
{
    return codec == AV_CODEC_ID_WMAV1 || codec == AV_CODEC_ID_WMAV2;
}

bool IsOtherWma(AVCodecID codec)
{
    return codec == AV_CODEC_ID_WMAPRO || codec == AV_CODEC_ID_WMALOSSLESS || codec == AV_CODEC_ID_WMAVOICE;
}

// MP3 frames in an MP3 file: copied frame by frame into an MP3 output.
bool IsMp3(const LosslessJoinFormat &format)
{
    return format.audioCodec == AV_CODEC_ID_MP3 && format.container == QLatin1String("mp3");
}

// FLAC frames in a FLAC file: copied, renumbered, into a FLAC output.
bool IsFlac(const LosslessJoinFormat &format)
{
    return format.audioCodec == AV_CODEC_ID_FLAC && format.container == QLatin1String("flac");
}

// An MP4 (or QuickTime) file: clips of H.264 or H.265 video with AAC audio, or AAC audio alone.
bool IsMp4(const LosslessJoinFormat &format)
{
    return format.container.startsWith(QLatin1String("mov,mp4"));
}

bool IsMp4Video(AVCodecID codec)
{
    return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC;
}

bool IsMp4Audio(const LosslessJoinFormat &format)
{
    return IsMp4(format) && format.audioCodec == AV_CODEC_ID_AAC;
}

// A Matroska or WebM file: clips of H.264, H.265, VP8, VP9 or AV1 video with Opus, Vorbis or AAC audio.
bool IsMatroska(const LosslessJoinFormat &format)
{
    return format.container.startsWith(QLatin1String("matroska"));
}

bool IsMatroskaVideo(AVCodecID codec)
{
    return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC || codec == AV_CODEC_ID_VP8 || codec == AV_CODEC_ID_VP9
        || codec == AV_CODEC_ID_AV1;
}

bool IsMatroskaAudio(AVCodecID codec)
{
    return codec == AV_CODEC_ID_OPUS || codec == AV_CODEC_ID_VORBIS || codec == AV_CODEC_ID_AAC;
}

// A clip of today's containers that a lossless join copies (else only ASF clips are).
bool IsTodaysClip(const LosslessJoinFormat &format)
{
    return (IsMp4(format) && IsMp4Video(format.videoCodec)) || (IsMatroska(format) && IsMatroskaVideo(format.videoCodec));
}

// The kind of file, as a reason names it.
QString KindName(const QString &container)
{
    if (container.startsWith(QLatin1String("mov,mp4")))
        return QStringLiteral("MP4");
    if (container.startsWith(QLatin1String("matroska")))
        return QStringLiteral("Matroska");
    return container.section(QLatin1Char(','), 0, 0).toUpper();
}

bool IsWindowsMediaVideo(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_WMV1:
    case AV_CODEC_ID_WMV2:
    case AV_CODEC_ID_WMV3:
    case AV_CODEC_ID_VC1:
    case AV_CODEC_ID_MSMPEG4V1:
    case AV_CODEC_ID_MSMPEG4V2:
    case AV_CODEC_ID_MSMPEG4V3:
        return true;
    default:
        return false;
    }
}

QString GenericCodecName(AVCodecID codec)
{
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(codec);
    if (!descriptor)
        return QCoreApplication::translate("LosslessJoinFormat", "unknown");
    const QString name = QString::fromUtf8(descriptor->name);
    if (name.startsWith(QLatin1String("pcm_")))
        return QStringLiteral("PCM");
    return name.toUpper();
}

QString AudioCodecName(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_WMAV1:
        return QStringLiteral("WMA v1");
    case AV_CODEC_ID_WMAV2:
        return QStringLiteral("WMA v2");
    case AV_CODEC_ID_WMAPRO:
        return QStringLiteral("WMA Pro");
    case AV_CODEC_ID_WMALOSSLESS:
        return QStringLiteral("WMA Lossless");
    case AV_CODEC_ID_WMAVOICE:
        return QStringLiteral("WMA Voice");
    case AV_CODEC_ID_MP2:
        return QStringLiteral("MPEG Layer II");
    case AV_CODEC_ID_OPUS:
        return QStringLiteral("Opus");
    case AV_CODEC_ID_VORBIS:
        return QStringLiteral("Vorbis");
    default:
        return GenericCodecName(codec);
    }
}

QString VideoCodecName(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_WMV1:
        return QStringLiteral("WMV 7");
    case AV_CODEC_ID_WMV2:
        return QStringLiteral("WMV 8");
    case AV_CODEC_ID_WMV3:
        return QStringLiteral("WMV 9");
    case AV_CODEC_ID_VC1:
        return QStringLiteral("VC-1");
    case AV_CODEC_ID_MSMPEG4V1:
        return QStringLiteral("MS MPEG-4 v1");
    case AV_CODEC_ID_MSMPEG4V2:
        return QStringLiteral("MS MPEG-4 v2");
    case AV_CODEC_ID_MSMPEG4V3:
        return QStringLiteral("MS MPEG-4 v3");
    case AV_CODEC_ID_MPEG1VIDEO:
        return QStringLiteral("MPEG-1");
    case AV_CODEC_ID_MPEG2VIDEO:
        return QStringLiteral("MPEG-2");
    default:
        return GenericCodecName(codec);
    }
}

// Whom a file is held against, as the subject of a reason ("the first item has 128 kbps") and
// as its object ("other WMA encoder options than the first item").
QString Has(LosslessJoinFormat::Against against)
{
    return against == LosslessJoinFormat::Against::FirstItem
        ? QCoreApplication::translate("LosslessJoinFormat", "the first item has")
        : QCoreApplication::translate("LosslessJoinFormat", "the items after it have");
}

QString Whom(LosslessJoinFormat::Against against)
{
    return against == LosslessJoinFormat::Against::FirstItem
        ? QCoreApplication::translate("LosslessJoinFormat", "the first item")
        : QCoreApplication::translate("LosslessJoinFormat", "the items after it");
}

QString ChannelsText(int channels)
{
    if (channels == 1)
        return QCoreApplication::translate("LosslessJoinFormat", "mono");
    if (channels == 2)
        return QCoreApplication::translate("LosslessJoinFormat", "stereo");
    return QCoreApplication::translate("LosslessJoinFormat", "%1 channels").arg(channels);
}

// Kilobits where that tells the two apart, bits otherwise (64008 and 64000 bps are both "64 kbps").
QString BitRateText(int64_t bitRate, int64_t other)
{
    if (std::llround(bitRate / 1000.0) != std::llround(other / 1000.0))
        return QCoreApplication::translate("LosslessJoinFormat", "%1 kbps").arg(std::llround(bitRate / 1000.0));
    return QCoreApplication::translate("LosslessJoinFormat", "%1 bps").arg(bitRate);
}

// Above this, a "frame rate" is the millisecond clock of damaged time stamps.
constexpr double kHighestFrameRate = 240;

QString FrameRateText(AVRational rate)
{
    // Up to three decimals, without trailing zeros: "25 fps", "29.97 fps".
    QString number = QString::number(av_q2d(rate), 'f', 3);
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return QCoreApplication::translate("LosslessJoinFormat", "%1 fps").arg(number);
}

bool SameFrameRate(AVRational a, AVRational b)
{
    // The rate is guessed from millisecond time stamps, so equal settings may differ in the
    // last digits; an unknown rate compares with anything.
    if (a.num <= 0 || a.den <= 0 || b.num <= 0 || b.den <= 0)
        return true;
    const double x = av_q2d(a);
    const double y = av_q2d(b);
    return std::fabs(x - y) <= 0.001 * std::max(x, y);
}

QString ContainerName(const QString &container)
{
    // FFmpeg names some containers by a list ("mov,mp4,m4a,..."): the first says enough.
    return container.section(QLatin1Char(','), 0, 0).toUpper();
}

QString AudioUnfitReason(const LosslessJoinFormat &format, const QString &fileName)
{
    if (IsOtherWma(format.audioCodec))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 audio cannot be joined without re-encoding")
            .arg(fileName, AudioCodecName(format.audioCodec));
    if (format.audioCodec == AV_CODEC_ID_MP3 && !IsMp3(format))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: MP3 audio in a %2 file, not in an MP3 file")
            .arg(fileName, ContainerName(format.container));
    if (format.audioCodec == AV_CODEC_ID_FLAC && !IsFlac(format))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: FLAC audio in a %2 file, not in a FLAC file")
            .arg(fileName, ContainerName(format.container));
    if (IsMp3(format) || IsFlac(format) || IsMp4Audio(format)) {
        if (format.sampleRate <= 0 || format.channels <= 0)
            return QCoreApplication::translate("LosslessJoinFormat", "%1: the audio header gives no sample rate or channels").arg(fileName);
        return {};
    }
    if (!IsStandardWma(format.audioCodec))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 audio, not WMA, MP3, FLAC or AAC in MP4").arg(fileName, AudioCodecName(format.audioCodec));
    if (format.container != QLatin1String("asf"))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 audio in a %3 file, not in an ASF file")
            .arg(fileName, AudioCodecName(format.audioCodec), ContainerName(format.container));
    if (format.sampleRate <= 0 || format.channels <= 0)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: the audio header gives no sample rate or channels").arg(fileName);
    return {};
}

QString AudioMismatchReason(const LosslessJoinFormat &format, const LosslessJoinFormat &first, const QString &fileName,
                            LosslessJoinFormat::Against against)
{
    if (format.audioCodec != first.audioCodec)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 audio, %3 %4 audio")
            .arg(fileName, AudioCodecName(format.audioCodec), Has(against), AudioCodecName(first.audioCodec));
    if (format.sampleRate != first.sampleRate)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 Hz, %3 %4 Hz")
            .arg(fileName, QString::number(format.sampleRate), Has(against), QString::number(first.sampleRate));
    if (format.channels != first.channels)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2, %3 %4")
            .arg(fileName, ChannelsText(format.channels), Has(against), ChannelsText(first.channels));
    // Every MP3 frame says its own bit rate and how its channels are coded; the decoder takes
    // them as they come. The rate and channels fix the MPEG version and the output's header.
    if (IsMp3(format))
        return {};
    if (IsFlac(format) && format.bitsPerSample != first.bitsPerSample)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2-bit, %3 %4-bit")
            .arg(fileName, QString::number(format.bitsPerSample), Has(against), QString::number(first.bitsPerSample));
    if (IsFlac(format))
        return {};
    // The AAC decoder is set up from the stream's AudioSpecificConfig (profile, rate, channels),
    // the Opus and Vorbis ones from their headers.
    if (IsMp4Audio(format) || (IsMatroska(format) && IsMatroskaAudio(format.audioCodec)))
        return format.audioExtradata == first.audioExtradata
            ? QString()
            : QCoreApplication::translate("LosslessJoinFormat", "%1: other %2 settings than %3").arg(fileName, AudioCodecName(format.audioCodec), Whom(against));
    if (format.audioBitRate != first.audioBitRate)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2, %3 %4")
            .arg(fileName, BitRateText(format.audioBitRate, first.audioBitRate), Has(against),
                 BitRateText(first.audioBitRate, format.audioBitRate));
    if (format.blockAlign != first.blockAlign)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: audio packets of %2 bytes, %3 %4 bytes")
            .arg(fileName, QString::number(format.blockAlign), Has(against), QString::number(first.blockAlign));
    if (format.audioExtradata != first.audioExtradata)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: other WMA encoder options than %2").arg(fileName, Whom(against));
    return {};
}

} // namespace

LosslessJoinFormat LosslessJoinFormat::Read(AVFormatContext *context)
{
    LosslessJoinFormat format;
    format.container = QString::fromUtf8(context->iformat ? context->iformat->name : "");
    // The ASF reader marks protected files this way; their packets are useless without the key.
    format.isProtected = av_dict_get(context->metadata, "ASF_Protection_Type", nullptr, 0)
        || av_dict_get(context->metadata, "encryption", nullptr, 0);

    format.audioStream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (format.audioStream >= 0) {
        const AVCodecParameters *audio = context->streams[format.audioStream]->codecpar;
        format.audioCodec = audio->codec_id;
        format.sampleRate = audio->sample_rate;
        format.channels = audio->ch_layout.nb_channels;
        format.audioBitRate = audio->bit_rate;
        format.blockAlign = audio->block_align;
        format.audioExtradata = QByteArray(reinterpret_cast<const char *>(audio->extradata), audio->extradata_size);
        format.bitsPerSample = audio->bits_per_raw_sample;
        format.audioFrameSize = audio->frame_size;
    } else {
        format.audioStream = -1;
    }

    // Cover art is a one-picture "video" stream, not the file's video.
    int64_t bestArea = -1;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        const int64_t area = int64_t(stream->codecpar->width) * stream->codecpar->height;
        if (area > bestArea) {
            bestArea = area;
            format.videoStream = int(i);
        }
    }
    if (format.videoStream >= 0) {
        const AVStream *stream = context->streams[format.videoStream];
        const AVCodecParameters *video = stream->codecpar;
        format.videoCodec = video->codec_id;
        format.width = video->width;
        format.height = video->height;
        format.frameRate = stream->r_frame_rate.num > 0 ? stream->r_frame_rate : stream->avg_frame_rate;
        format.videoBitRate = video->bit_rate;
        format.videoExtradata = QByteArray(reinterpret_cast<const char *>(video->extradata), video->extradata_size);
    }
    return format;
}

QString LosslessJoinFormat::unfitReason(const QString &fileName, bool video) const
{
    if (isProtected)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: protected by DRM").arg(fileName);
    if (!video) {
        if (audioStream < 0)
            return QCoreApplication::translate("LosslessJoinFormat", "%1: no audio").arg(fileName);
        return AudioUnfitReason(*this, fileName);
    }
    if (videoStream < 0)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: no video").arg(fileName);
    const bool mp4Clip = IsTodaysClip(*this);
    if (!IsWindowsMediaVideo(videoCodec) && !mp4Clip)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 video in %3, not WMV, H.264/H.265 in MP4, or H.264/H.265/VP8/VP9/AV1 in Matroska")
            .arg(fileName, VideoCodecName(videoCodec), KindName(container));
    if (mp4Clip && IsMp4(*this) && audioStream >= 0 && audioCodec != AV_CODEC_ID_AAC)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 audio in an MP4 clip, not AAC").arg(fileName, AudioCodecName(audioCodec));
    if (mp4Clip && IsMatroska(*this) && audioStream >= 0 && !IsMatroskaAudio(audioCodec))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 audio in a Matroska clip, not Opus, Vorbis or AAC")
            .arg(fileName, AudioCodecName(audioCodec));
    if (!mp4Clip && container != QLatin1String("asf"))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 video in a %3 file, not in an ASF file")
            .arg(fileName, VideoCodecName(videoCodec), ContainerName(container));
    // A rate no video has comes from damaged time stamps; copied, it would not play as it should.
    if (frameRate.num <= 0 || frameRate.den <= 0 || av_q2d(frameRate) > kHighestFrameRate)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: its frame rate (%2) is not a video's; the file is damaged")
            .arg(fileName, frameRate.num > 0 && frameRate.den > 0 ? FrameRateText(frameRate) : QCoreApplication::translate("LosslessJoinFormat", "none"));
    return audioStream >= 0 && !mp4Clip ? AudioUnfitReason(*this, fileName) : QString();
}

QString LosslessJoinFormat::mismatchReason(const QString &fileName, const LosslessJoinFormat &first, bool video,
                                           Against against) const
{
    if (!video)
        return AudioMismatchReason(*this, first, fileName, against);
    if (outputContainer(true) != first.outputContainer(true) && IsTodaysClip(first))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 container, %3 %4 container")
            .arg(fileName, KindName(container), Has(against), KindName(first.container));
    if (videoCodec != first.videoCodec)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2 video, %3 %4 video")
            .arg(fileName, VideoCodecName(videoCodec), Has(against), VideoCodecName(first.videoCodec));
    if (width != first.width || height != first.height)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2x%3, %4 %5x%6")
            .arg(fileName, QString::number(width), QString::number(height), Has(against), QString::number(first.width),
                 QString::number(first.height));
    if (!SameFrameRate(frameRate, first.frameRate))
        return QCoreApplication::translate("LosslessJoinFormat", "%1: %2, %3 %4")
            .arg(fileName, FrameRateText(frameRate), Has(against), FrameRateText(first.frameRate));
    if (videoExtradata != first.videoExtradata)
        return QCoreApplication::translate("LosslessJoinFormat", "%1: other video encoder settings than %2").arg(fileName, Whom(against));
    if ((audioStream >= 0) != (first.audioStream >= 0))
        return audioStream >= 0 ? QCoreApplication::translate("LosslessJoinFormat", "%1: audio, %2 none").arg(fileName, Has(against))
                                : QCoreApplication::translate("LosslessJoinFormat", "%1: no audio, %2 audio").arg(fileName, Has(against));
    return audioStream >= 0 ? AudioMismatchReason(*this, first, fileName, against) : QString();
}

QString LosslessJoinFormat::outputContainer(bool video) const
{
    if (video) {
        if (IsMp4(*this) && IsMp4Video(videoCodec))
            return QStringLiteral("mp4");
        if (!IsMatroska(*this) || !IsMatroskaVideo(videoCodec))
            return QStringLiteral("asf");
        // WebM (Matroska as browsers play it) holds VP8, VP9 and AV1 with Opus or Vorbis; FFmpeg
        // reads both with one reader, so the codecs decide.
        const bool webVideo = videoCodec == AV_CODEC_ID_VP8 || videoCodec == AV_CODEC_ID_VP9 || videoCodec == AV_CODEC_ID_AV1;
        const bool webAudio = audioStream < 0 || audioCodec == AV_CODEC_ID_OPUS || audioCodec == AV_CODEC_ID_VORBIS;
        return webVideo && webAudio ? QStringLiteral("webm") : QStringLiteral("matroska");
    }
    if (IsMp3(*this))
        return QStringLiteral("mp3");
    if (IsMp4Audio(*this))
        return QStringLiteral("ipod"); // FFmpeg's MP4 muxer as iTunes writes .m4a files
    return IsFlac(*this) ? QStringLiteral("flac") : QStringLiteral("asf");
}

bool LosslessJoinFormat::takesBitsFromBefore(const AVPacket &packet) const
{
    if (!IsMp3(*this) || packet.size < 6)
        return false;
    // The side information after the 4-byte header (and its 2-byte CRC when the protection bit
    // is clear) starts with main_data_begin: how many bytes of the frame's data lie in the
    // frames before it (9 bits in MPEG-1, 8 in MPEG-2 and 2.5). A file's first frame with a
    // non-zero value was cut from a longer stream; its bits would come from the file before.
    const uint8_t *data = packet.data;
    const bool mpeg1 = (data[1] & 0x18) == 0x18;
    const int at = (data[1] & 0x01) ? 4 : 6;
    if (packet.size < at + 2)
        return false;
    const int value = mpeg1 ? (data[at] << 1) | (data[at + 1] >> 7) : data[at];
    return value != 0;
}

int LosslessJoinFormat::audioFrameLength() const
{
    if (IsMp3(*this))
        return sampleRate >= 32000 ? 1152 : 576; // MPEG-1 Layer III; MPEG-2 and 2.5
    if (IsFlac(*this))
        return 1; // FLAC frames differ in length: audioFramesIn counts their samples
    if (IsMp4Audio(*this))
        return audioFrameSize > 0 ? audioFrameSize : 1024;
    // The decoder's frame length for WMA v1/v2 (ff_wma_get_frame_len_bits in wma.c).
    if (!IsStandardWma(audioCodec))
        return 0;
    if (sampleRate <= 16000)
        return 512;
    if (sampleRate <= 22050 || (sampleRate <= 32000 && audioCodec == AV_CODEC_ID_WMAV1))
        return 1024;
    return 2048;
}

bool LosslessJoinFormat::indexedByHeader() const
{
    return IsMp4(*this);
}

bool LosslessJoinFormat::usesBitReservoir() const
{
    // The encode options word of the private data (wmadec.c: flags2, bit 1).
    int at = -1;
    if (audioCodec == AV_CODEC_ID_WMAV1 && audioExtradata.size() >= 4)
        at = 2;
    else if (audioCodec == AV_CODEC_ID_WMAV2 && audioExtradata.size() >= 6)
        at = 4;
    // Little-endian; the bit sits in the low byte.
    return at >= 0 && (quint8(audioExtradata.at(at)) & 0x02);
}

int LosslessJoinFormat::audioFramesIn(const AVPacket &packet) const
{
    if (IsMp3(*this) && packet.size > 0)
        return 1;
    if (IsFlac(*this))
        return FlacBlockSize(packet.data, packet.size);
    if (IsMp4Audio(*this))
        return packet.size > 0 ? 1 : 0;
    if (!IsStandardWma(audioCodec) || packet.size <= 0)
        return 0;
    // With the bit reservoir a superframe starts with its index and the number of frames that end
    // in it (4 bits each); the frame begun in the packet before counts, so within one stream of
    // packets this is exactly what the decoder puts out for the packet. Otherwise one frame.
    return usesBitReservoir() ? packet.data[0] & 0x0F : 1;
}

bool LosslessJoinFormat::isDamagedAudio(const AVPacket &packet) const
{
    return blockAlign > 0 && packet.size < blockAlign;
}

double LosslessJoinFormat::packetSeconds(const AVPacket &packet, AVRational timeBase, bool isVideo) const
{
    if (isVideo) {
        if (packet.duration > 0)
            return packet.duration * av_q2d(timeBase);
        return frameRate.num > 0 && frameRate.den > 0 ? av_q2d(av_inv_q(frameRate)) : 0.04;
    }
    // A file's last AAC frame (or Opus, Vorbis packet) lasts only to the file's end.
    if (packet.duration > 0 && (audioFrameLength() == 0 || audioCodec == AV_CODEC_ID_AAC))
        return packet.duration * av_q2d(timeBase);
    if (audioFrameLength() > 0 && sampleRate > 0)
        return double(audioFramesIn(packet)) * audioFrameLength() / sampleRate;
    return packet.duration > 0 ? packet.duration * av_q2d(timeBase) : 0;
}
