#include "packet_check.h"

#include "flac_frames.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/intreadwrite.h>
}

namespace {

// Layer III bit rates in kbps by the header's index: MPEG-1, then MPEG-2 and 2.5.
constexpr int kMpeg1BitRates[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int kMpeg2BitRates[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int kMpeg1SampleRates[3] = {44100, 48000, 32000};

bool IsNalVideo(AVCodecID codec)
{
    return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_HEVC;
}

// Audio without a checksum of its own, whose decoder says whether a packet is whole.
bool IsTrialDecoded(AVCodecID codec)
{
    return codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_OPUS || codec == AV_CODEC_ID_VORBIS;
}

} // namespace

PacketCheck::PacketCheck(const LosslessJoinFormat &format, const AVCodecParameters *parameters, bool video)
{
    if (!parameters)
        return;
    const AVCodecID codec = parameters->codec_id;
    if (!video && codec == AV_CODEC_ID_MP3 && format.container == QLatin1String("mp3")) {
        kind_ = Kind::Mp3;
    } else if (!video && codec == AV_CODEC_ID_FLAC) {
        kind_ = Kind::Flac;
    } else if (video && IsNalVideo(codec)) {
        // Length-prefixed NAL units (avcC/hvcC private data, as MP4 and Matroska keep them), else
        // start codes.
        const uint8_t *extra = parameters->extradata;
        const int size = parameters->extradata_size;
        if (extra && size >= 7 && extra[0] == 1) {
            kind_ = Kind::NalUnits;
            nalLengthSize_ = codec == AV_CODEC_ID_HEVC ? (size >= 23 ? (extra[21] & 3) + 1 : 4) : (extra[4] & 3) + 1;
        } else {
            kind_ = Kind::AnnexB;
        }
    } else if (!video && IsTrialDecoded(codec)) {
        const AVCodec *decoder = avcodec_find_decoder(codec);
        CodecContextPtr context(decoder ? avcodec_alloc_context3(decoder) : nullptr);
        if (context && avcodec_parameters_to_context(context.get(), parameters) >= 0) {
            // A damaged packet is an answer here, not an error to print.
            context->log_level_offset = AV_LOG_DEBUG - AV_LOG_ERROR;
            context->thread_count = 1;
            if (avcodec_open2(context.get(), decoder, nullptr) >= 0) {
                decoder_ = std::move(context);
                frame_ = MakeFrame();
                kind_ = frame_ ? Kind::TrialDecode : Kind::Generic;
            }
        }
    }
}

PacketCheck::~PacketCheck() = default;

bool PacketCheck::damaged(const AVPacket &packet)
{
    // The reader marks a packet that the file ends in the middle of.
    if (packet.size <= 0 || !packet.data || (packet.flags & AV_PKT_FLAG_CORRUPT))
        return true;
    switch (kind_) {
    case Kind::Mp3:
        return mp3FrameDamaged(packet);
    case Kind::Flac:
        return !FlacFrameIntact(packet.data, packet.size);
    case Kind::NalUnits:
        return nalUnitsDamaged(packet);
    case Kind::AnnexB:
        return !(packet.size >= 4 && packet.data[0] == 0 && packet.data[1] == 0
                 && (packet.data[2] == 1 || (packet.data[2] == 0 && packet.data[3] == 1)));
    case Kind::TrialDecode:
        return trialDecodeFails(packet);
    case Kind::Generic:
        break;
    }
    return false;
}

bool PacketCheck::mp3FrameDamaged(const AVPacket &packet) const
{
    const uint8_t *data = packet.data;
    if (packet.size < 4 || data[0] != 0xFF || (data[1] & 0xE0) != 0xE0)
        return true;
    const int version = (data[1] >> 3) & 3; // 0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1
    const int layer = (data[1] >> 1) & 3;   // 1: Layer III
    const int bitRateIndex = data[2] >> 4;
    const int rateIndex = (data[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitRateIndex == 15 || rateIndex == 3)
        return true;
    if (bitRateIndex == 0)
        return false; // free format: no length in the header
    const bool mpeg1 = version == 3;
    const int sampleRate = kMpeg1SampleRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitRate = (mpeg1 ? kMpeg1BitRates : kMpeg2BitRates)[bitRateIndex] * 1000;
    const int padding = (data[2] >> 1) & 1;
    const int length = (mpeg1 ? 144 : 72) * bitRate / sampleRate + padding;
    return packet.size < length;
}

bool PacketCheck::nalUnitsDamaged(const AVPacket &packet) const
{
    // The units' length fields must add up to the packet, each unit at least a header byte.
    int64_t at = 0;
    while (at < packet.size) {
        if (at + nalLengthSize_ > packet.size)
            return true;
        int64_t length = 0;
        for (int i = 0; i < nalLengthSize_; ++i)
            length = (length << 8) | packet.data[at + i];
        at += nalLengthSize_;
        if (length <= 0 || at + length > packet.size)
            return true;
        // The unit's header: the forbidden bit is zero in every valid unit.
        if (packet.data[at] & 0x80)
            return true;
        at += length;
    }
    return false;
}

bool PacketCheck::trialDecodeFails(const AVPacket &packet)
{
    const int sent = avcodec_send_packet(decoder_.get(), &packet);
    bool failed = sent < 0 && sent != AVERROR(EAGAIN);
    for (;;) {
        const int result = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0) {
            failed = true;
            break;
        }
        av_frame_unref(frame_.get());
    }
    return failed;
}
