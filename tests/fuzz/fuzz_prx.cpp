// Profile files: any bytes are read without a fault (out-of-range numbers are refused, never
// computed with), and a profile that was read and that the engine can write is saved so that it
// reads back as the same profile.
#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "prx_file_reader.h"
#include "prx_file_writer.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool Same(const ProfileSettings &a, const ProfileSettings &b)
{
    return a.audioCodec == b.audioCodec && a.audioBitRate == b.audioBitRate && a.sampleRate == b.sampleRate
           && a.channels == b.channels && a.hasVideo == b.hasVideo
           && (!a.hasVideo
               || (a.videoCodec == b.videoCodec && a.videoBitRate == b.videoBitRate && a.width == b.width
                   && a.height == b.height && a.frameRateNumerator == b.frameRateNumerator
                   && a.frameRateDenominator == b.frameRateDenominator));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    PrxProfile read;
    try {
        read = ParsePrxText(text, QStringLiteral("fuzz.prx"));
        CheckProfileSettings(read.settings);
    } catch (const EncoderError &) {
        return 0;
    }
    const QByteArray written = FormatPrxText(read.settings, read.name);
    PrxProfile back;
    try {
        back = ParsePrxText(written, QStringLiteral("fuzz.prx"));
    } catch (const EncoderError &) {
        std::abort();
    }
    Require(Same(read.settings, back.settings));
    Require(read.name == back.name);
    Require(FormatPrxText(back.settings, back.name) == written);
    return 0;
}
