// The checks a lossless join runs on every packet it copies, and the FLAC frame renumbering:
// any bytes are judged without a fault, and a FLAC frame that passes its checksums is still whole
// (and the same length of sound) once renumbered.
//
// The first byte picks the stream the packet belongs to: MP3, FLAC, H.264 with length fields of
// 1 to 4 bytes, H.264 with start codes, or H.265 with length fields.
#include "flac_frames.h"
#include "lossless_join_format.h"
#include "packet_check.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || size > (1 << 20))
        return 0;
    const uint8_t choice = data[0];
    ++data;
    --size;

    LosslessJoinFormat format;
    ParametersPtr parameters(avcodec_parameters_alloc());
    Require(parameters != nullptr);
    bool video = false;
    const int kind = choice % 5;
    const int lengthSize = ((choice / 5) & 3) + 1;
    uint8_t avcC[7] = {1, 0x64, 0, 0x1F, uint8_t(0xFC | (lengthSize - 1)), 0xE0, 0};
    uint8_t hvcC[23] = {1};
    hvcC[21] = uint8_t(lengthSize - 1);
    const uint8_t *extradata = nullptr;
    int extradataSize = 0;
    switch (kind) {
    case 0:
        format.container = QStringLiteral("mp3");
        parameters->codec_id = AV_CODEC_ID_MP3;
        break;
    case 1:
        format.container = QStringLiteral("flac");
        parameters->codec_id = AV_CODEC_ID_FLAC;
        break;
    case 2:
        video = true;
        parameters->codec_id = AV_CODEC_ID_H264;
        extradata = avcC;
        extradataSize = int(sizeof avcC);
        break;
    case 3:
        video = true;
        parameters->codec_id = AV_CODEC_ID_H264;
        break;
    default:
        video = true;
        parameters->codec_id = AV_CODEC_ID_HEVC;
        extradata = hvcC;
        extradataSize = int(sizeof hvcC);
        break;
    }
    if (extradata) {
        parameters->extradata = static_cast<uint8_t *>(av_mallocz(size_t(extradataSize) + AV_INPUT_BUFFER_PADDING_SIZE));
        Require(parameters->extradata != nullptr);
        std::memcpy(parameters->extradata, extradata, size_t(extradataSize));
        parameters->extradata_size = extradataSize;
    }

    PacketPtr packet = MakePacket();
    Require(packet && av_new_packet(packet.get(), int(size)) == 0);
    std::memcpy(packet->data, data, size);
    PacketCheck check(format, parameters.get(), video);
    const bool damaged = check.damaged(*packet);

    if (kind == 1) {
        const bool intact = FlacFrameIntact(packet->data, packet->size);
        // The check for FLAC is the frame's checksums.
        Require(damaged == !intact);
        const int blockSize = FlacBlockSize(packet->data, packet->size);
        const QByteArray renumbered = RenumberFlacFrame(packet->data, packet->size, int64_t(choice) * 4096 + 123456789);
        if (intact && !renumbered.isEmpty()) {
            const auto *bytes = reinterpret_cast<const uint8_t *>(renumbered.constData());
            Require(FlacFrameIntact(bytes, int(renumbered.size())));
            Require(FlacBlockSize(bytes, int(renumbered.size())) == blockSize);
        }
    }
    return 0;
}
