/*
 * Reads and rebuilds FLAC frame headers and the STREAMINFO block as plain bytes, and hashes the
 * samples FFmpeg decodes from the frames. One header parser finds the coded number, the CRC-8 and
 * the block size; the block size lookup, the integrity test and the renumbering all rest on it.
 * The digest works apart from that: startFile gives it a decoder, add sends one packet and drains
 * the result into an MD5 that runs on across files, and result closes the sum.
 */
#include "flac_frames.h"

#include "encoder_error.h"
#include "ffmpeg_error.h"

#include <QCoreApplication>
#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/bswap.h>
#include <libavutil/crc.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/md5.h>
}

namespace {

constexpr int kStreamInfoSize = 34;

// Bytes of the coded frame or sample number, from its first byte; 0 when it is not one.
int CodedNumberLength(uint8_t first)
{
    if (!(first & 0x80))
        return 1;
    // The leading ones give the length, and the mask takes one bit more to see the zero that ends
    // them: 0xC5 & 0xE0 is 0xC0, so two bytes. A continuation byte such as 0x80 matches no length.
    for (int length = 2; length <= 7; ++length)
        if ((first & (0xFF << (7 - length)) & 0xFF) == ((0xFF << (8 - length)) & 0xFF))
            return length;
    return first == 0xFE ? 7 : 0;
}

// FLAC's UTF-8-like coding of a number up to 36 bits.
QByteArray CodeNumber(int64_t value)
{
    QByteArray coded;
    if (value < 0x80) {
        coded.append(char(value));
        return coded;
    }
    int length = 2;
    // A code of n bytes holds 5n + 1 bits: 11 in two bytes, 16 in three, 36 in seven. 4096 needs
    // 13 bits, so it takes three bytes and comes out as E1 80 80. The value must not be negative.
    while (length < 7 && value >= (int64_t(1) << (5 * length + 1)))
        ++length;
    coded.resize(length);
    for (int i = length - 1; i > 0; --i) {
        coded[i] = char(0x80 | (value & 0x3F));
        value >>= 6;
    }
    // With seven bytes the first is all marker, 0xFE, and has no room for bits of the value.
    coded[0] = char(((0xFF << (8 - length)) & 0xFF) | (length == 7 ? 0 : value));
    return coded;
}

// Where the header's CRC-8 is, and the block size, from the header; false when it is not one.
bool ParseHeader(const uint8_t *data, int size, int &numberAt, int &numberLength, int &crcAt, int &blockSize)
{
    // The lowest bit of the second byte tells the two numberings apart, so it is masked out and
    // both kinds of frame pass.
    if (size < 6 || data[0] != 0xFF || (data[1] & 0xFE) != 0xF8)
        return false;
    const int blockCode = data[2] >> 4;
    const int rateCode = data[2] & 0x0F;
    if (blockCode == 0 || rateCode == 15)
        return false;
    numberAt = 4;
    numberLength = CodedNumberLength(data[4]);
    if (numberLength == 0)
        return false;
    int at = numberAt + numberLength;
    // These bytes follow the coded number, block size first and then rate. The rate itself is not
    // needed, but its length moves the CRC-8.
    const int blockExtra = blockCode == 6 ? 1 : blockCode == 7 ? 2 : 0;
    const int rateExtra = rateCode == 12 ? 1 : (rateCode == 13 || rateCode == 14) ? 2 : 0;
    // Tested before the extra bytes are read. The one added is the CRC-8 itself, so crcAt lies
    // within the data whenever this returns true.
    if (at + blockExtra + rateExtra + 1 > size)
        return false;
    // The code names a size or says where it is stored: 5 gives 576 << 3 = 4608, 12 gives 256 << 4
    // = 4096, and 6 and 7 read a stored size less one.
    if (blockCode == 1)
        blockSize = 192;
    else if (blockCode <= 5)
        blockSize = 576 << (blockCode - 2);
    else if (blockCode == 6)
        blockSize = data[at] + 1;
    else if (blockCode == 7)
        blockSize = AV_RB16(data + at) + 1;
    else
        blockSize = 256 << (blockCode - 8);
    crcAt = at + blockExtra + rateExtra;
    return true;
}

} // namespace

bool FlacStreamInfo::Read(const uint8_t *data, int size, FlacStreamInfo &info)
{
    // FFmpeg's private data is the bare block, or the file's start ("fLaC" and a block header).
    if (size >= 8 + kStreamInfoSize && AV_RB32(data) == MKBETAG('f', 'L', 'a', 'C')) {
        data += 8;
        size -= 8;
    }
    if (!data || size < kStreamInfoSize)
        return false;
    info.minBlockSize = AV_RB16(data);
    info.maxBlockSize = AV_RB16(data + 2);
    info.minFrameSize = int(AV_RB24(data + 4));
    info.maxFrameSize = int(AV_RB24(data + 7));
    // From the top: 20 bits of sample rate, 3 of channels less one, 5 of bit depth less one and 36
    // of sample count. 16-bit stereo is thus stored as 15 and 1.
    const uint64_t packed = AV_RB64(data + 10);
    info.sampleRate = int(packed >> 44);
    info.channels = int((packed >> 41) & 0x7) + 1;
    info.bitsPerSample = int((packed >> 36) & 0x1F) + 1;
    info.totalSamples = int64_t(packed & 0xFFFFFFFFFULL);
    std::copy(data + 18, data + 34, info.md5.begin());
    // A rate of zero is refused only here, when info has already been filled.
    return info.sampleRate > 0;
}

QByteArray FlacStreamInfo::bytes() const
{
    QByteArray out(kStreamInfoSize, '\0');
    auto *data = reinterpret_cast<uint8_t *>(out.data());
    AV_WB16(data, uint16_t(minBlockSize));
    AV_WB16(data + 2, uint16_t(maxBlockSize));
    AV_WB24(data + 4, uint32_t(minFrameSize));
    AV_WB24(data + 7, uint32_t(maxFrameSize));
    // A count past 36 bits cannot be said: 0 is "not known".
    const uint64_t samples = totalSamples >= 0 && totalSamples < (int64_t(1) << 36) ? uint64_t(totalSamples) : 0;
    // Channels and bit depth must be at least 1: a zero would wrap when one is taken off and set
    // the bits of the fields above it.
    const uint64_t packed = (uint64_t(sampleRate) << 44) | (uint64_t(channels - 1) << 41) | (uint64_t(bitsPerSample - 1) << 36) | samples;
    AV_WB64(data + 10, packed);
    std::copy(md5.begin(), md5.end(), data + 18);
    return out;
}

int FlacBlockSize(const uint8_t *data, int size)
{
    int numberAt = 0, numberLength = 0, crcAt = 0, blockSize = 0;
    return ParseHeader(data, size, numberAt, numberLength, crcAt, blockSize) ? blockSize : 0;
}

bool FlacFrameIntact(const uint8_t *data, int size)
{
    int numberAt = 0, numberLength = 0, crcAt = 0, blockSize = 0;
    // Behind the header there must be room for the CRC-8 and the two bytes of the CRC-16.
    if (!ParseHeader(data, size, numberAt, numberLength, crcAt, blockSize) || size < crcAt + 1 + 2)
        return false;
    // Each checksum run over its bytes and itself gives zero.
    return av_crc(av_crc_get_table(AV_CRC_8_ATM), 0, data, size_t(crcAt) + 1) == 0
        && av_crc(av_crc_get_table(AV_CRC_16_ANSI), 0, data, size_t(size)) == 0;
}

QByteArray RenumberFlacFrame(const uint8_t *data, int size, int64_t firstSample)
{
    int numberAt = 0, numberLength = 0, crcAt = 0, blockSize = 0;
    // The same size test keeps the length of the subframe copy below from going negative. The old
    // checksums are not compared here; FlacFrameIntact does that.
    if (!ParseHeader(data, size, numberAt, numberLength, crcAt, blockSize) || size < crcAt + 1 + 2)
        return {};
    QByteArray frame;
    // The coded number can grow from one byte to seven, so the new frame is at most six bytes
    // longer.
    frame.reserve(size + 8);
    frame.append(char(data[0]));
    frame.append(char(data[1] | 0x01)); // numbered by sample
    frame.append(reinterpret_cast<const char *>(data + 2), 2);
    frame.append(CodeNumber(firstSample));
    // The stored block size and rate, if there are any, go over unchanged, since the codes that
    // announce them do too.
    frame.append(reinterpret_cast<const char *>(data + numberAt + numberLength), crcAt - numberAt - numberLength);
    const AVCRC *crc8 = av_crc_get_table(AV_CRC_8_ATM);
    // Summed over exactly the new header, so it has to come before anything else is appended.
    frame.append(char(av_crc(crc8, 0, reinterpret_cast<const uint8_t *>(frame.constData()), size_t(frame.size()))));
    // The subframes as they are, then the frame's CRC-16.
    frame.append(reinterpret_cast<const char *>(data + crcAt + 1), size - (crcAt + 1) - 2);
    const AVCRC *crc16 = av_crc_get_table(AV_CRC_16_ANSI);
    // FFmpeg's table gives the sum with its bytes swapped.
    const uint16_t sum = av_bswap16(uint16_t(av_crc(crc16, 0, reinterpret_cast<const uint8_t *>(frame.constData()), size_t(frame.size()))));
    // High byte first, as the frame stores it.
    frame.append(char(sum >> 8));
    frame.append(char(sum & 0xFF));
    return frame;
}

FlacAudioDigest::FlacAudioDigest(int bitsPerSample) : bitsPerSample_(bitsPerSample), frame_(MakeFrame())
{
    md5_ = av_md5_alloc();
    if (!md5_ || !frame_)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("FlacAudioDigest", "The lossless join cannot be set up"));
    av_md5_init(md5_);
}

FlacAudioDigest::~FlacAudioDigest()
{
    av_free(md5_);
}

void FlacAudioDigest::startFile(const AVCodecParameters *parameters)
{
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_FLAC);
    // Only the decoder is replaced. The MD5 keeps running, so files add up in the order they are
    // started.
    decoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!decoder_)
        throw FfmpegError(AVERROR_DECODER_NOT_FOUND, QCoreApplication::translate("FlacAudioDigest", "The FLAC decoder is missing"));
    int result = avcodec_parameters_to_context(decoder_.get(), parameters);
    if (result >= 0)
        result = avcodec_open2(decoder_.get(), codec, nullptr);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("FlacAudioDigest", "The FLAC decoder cannot be set up"));
}

void FlacAudioDigest::add(const AVPacket *packet)
{
    // Before the first startFile a packet is passed over and its samples are not in the sum.
    if (!decoder_)
        return;
    int result = avcodec_send_packet(decoder_.get(), packet);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("FlacAudioDigest", "A FLAC frame does not decode"));
    // Draining after every packet leaves the decoder ready to take the next one.
    addDecoded();
}

void FlacAudioDigest::addDecoded()
{
    // Rounded up to whole bytes: 20 bits take 3, as 24 do.
    const int width = (bitsPerSample_ + 7) / 8;
    for (;;) {
        const int result = avcodec_receive_frame(decoder_.get(), frame_.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return;
        if (result < 0)
            throw FfmpegError(result, QCoreApplication::translate("FlacAudioDigest", "A FLAC frame does not decode"));
        const AVFrame *frame = frame_.get();
        const int channels = frame->ch_layout.nb_channels;
        const auto format = AVSampleFormat(frame->format);
        const bool planar = av_sample_fmt_is_planar(format);
        const bool wide = av_get_bytes_per_sample(format) == 4;
        // The decoder puts deeper samples at the top of 32 bits.
        const int shift = wide ? 32 - bitsPerSample_ : 0;
        bytes_.resize(qsizetype(frame->nb_samples) * channels * width);
        auto *out = reinterpret_cast<uint8_t *>(bytes_.data());
        for (int i = 0; i < frame->nb_samples; ++i) {
            for (int c = 0; c < channels; ++c) {
                // Planar channels each have their own plane; otherwise all share the first, where
                // stereo sample 3 of channel 1 is at index 7.
                const int index = planar ? i : i * channels + c;
                const uint8_t *plane = frame->extended_data[planar ? c : 0];
                // The shift keeps the sign: at 24 bits it is 8, so 0xFFFFFF00 becomes -1 and goes
                // out as FF FF FF.
                const int32_t value = wide ? reinterpret_cast<const int32_t *>(plane)[index] >> shift
                                           : reinterpret_cast<const int16_t *>(plane)[index];
                for (int b = 0; b < width; ++b)
                    *out++ = uint8_t(uint32_t(value) >> (8 * b));
            }
        }
        av_md5_update(md5_, reinterpret_cast<const uint8_t *>(bytes_.constData()), size_t(bytes_.size()));
        av_frame_unref(frame_.get());
    }
}

std::array<uint8_t, 16> FlacAudioDigest::result()
{
    std::array<uint8_t, 16> sum{};
    // This closes the MD5 context, so result is called once, after the last add.
    av_md5_final(md5_, sum.data());
    return sum;
}
