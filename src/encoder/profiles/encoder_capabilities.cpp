/*
 * Holds one table of the codecs, rates and sizes the engine writes, and measures profile settings
 * against it. The table is built on first use and then read by the name lookup, the settings check
 * and the filling in of a first item's picture, so they share the same limits. The check throws at
 * the first setting that fails. Settings that leave size or rate to the first item pass it with
 * those still zero, and TakeFirstItemPicture replaces the zeros with values inside the same
 * limits.
 */
#include "encoder_capabilities.h"

#include <QCoreApplication>

#include <algorithm>

#include "encoder_error.h"

namespace {

// The audio bit rates must stay in ascending order: CheckProfileSettings takes the first and last
// as its limits, so 100000 bps passes though it is not listed. Sample rates and channel counts are
// matched exactly instead, so 12000 Hz is refused.
EncoderCapabilities MakeCapabilities()
{
    EncoderCapabilities caps;
    caps.audioCodecs = {
        {QStringLiteral("wmav2"), QStringLiteral("Windows Media Audio 8"), 0x161, {}},
        {QStringLiteral("wmav1"), QStringLiteral("Windows Media Audio 7"), 0x160, {}},
    };
    caps.sampleRates = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
    caps.channelCounts = {1, 2};
    // The WMA encoders refuse less than 24 Kbps.
    caps.audioBitRates = {24000, 32000, 40000, 48000, 64000, 80000, 96000, 128000, 160000, 192000, 256000, 320000};
    caps.videoCodecs = {
        {QStringLiteral("wmv2"), QStringLiteral("Windows Media Video 8"), 0, QStringLiteral("WMV2")},
        {QStringLiteral("wmv1"), QStringLiteral("Windows Media Video 7"), 0, QStringLiteral("WMV1")},
    };
    caps.videoBitRates = {32000,  48000,  64000,   96000,   128000,  192000,  256000,  384000,
                          512000, 704000, 1000000, 1436000, 2000000, 3000000, 5000000};
    caps.minVideoBitRate = 16000;
    caps.maxVideoBitRate = 20000000;
    caps.frameSizes = {{160, 120}, {176, 144}, {240, 180}, {320, 240}, {352, 288},  {480, 360},
                       {640, 480}, {720, 480}, {720, 576}, {800, 600}, {1280, 720}, {1920, 1080}};
    // Both limits are even, and TakeFirstItemPicture relies on it: it clamps after rounding to
    // even, so an odd limit could give a size that CheckProfileSettings refuses.
    caps.minDimension = 16;
    caps.maxDimension = 2048;
    // Fractions, because 24000/1001 (about 23.976) and 30000/1001 (about 29.97) have no exact
    // whole or decimal value.
    caps.frameRates = {{10, 1}, {15, 1}, {24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};
    caps.minFrameRate = 1;
    caps.maxFrameRate = 60;
    return caps;
}

// Returns a pointer into the list it is given, valid only as long as that list; the callers pass
// lists of the static table. The match is exact, case included: "WMAV2" gives nullptr.
const CodecChoice *FindCodec(const QList<CodecChoice> &choices, const QString &codec)
{
    for (const CodecChoice &choice : choices)
        if (choice.codec == codec)
            return &choice;
    return nullptr;
}

// Builds the error and leaves the throwing to the caller. Unknown codecs do not come through here,
// as they carry ErrorUnsupportedCodec.
EncoderError BadSetting(const QString &text)
{
    return EncoderError(ErrorBadProfileSettings, text);
}

} // namespace

const EncoderCapabilities &WritableFormats()
{
    // Built on the first call, by one thread only even if several arrive together; the reference
    // then holds until the program ends.
    static const EncoderCapabilities caps = MakeCapabilities();
    return caps;
}

QString CodecDisplayName(const QString &codec)
{
    const EncoderCapabilities &caps = WritableFormats();
    if (const CodecChoice *choice = FindCodec(caps.audioCodecs, codec))
        return choice->displayName;
    if (const CodecChoice *choice = FindCodec(caps.videoCodecs, codec))
        return choice->displayName;
    return codec;
}

// Audio is checked for every profile, video only when hasVideo is set, so video values left in an
// audio profile are not looked at. The first failure ends the check, and the caller hears of that
// one alone.
void CheckProfileSettings(const ProfileSettings &s)
{
    const EncoderCapabilities &caps = WritableFormats();
    if (!FindCodec(caps.audioCodecs, s.audioCodec))
        throw EncoderError(ErrorUnsupportedCodec,
                           QCoreApplication::translate("EncoderCapabilities", "The audio codec \"%1\" cannot be written by this program.").arg(s.audioCodec));
    if (!caps.sampleRates.contains(s.sampleRate))
        throw BadSetting(QCoreApplication::translate("EncoderCapabilities", "The sample rate %1 Hz cannot be written.").arg(s.sampleRate));
    if (!caps.channelCounts.contains(s.channels))
        throw BadSetting(QCoreApplication::translate("EncoderCapabilities", "%1 audio channels cannot be written.").arg(s.channels));
    if (s.audioBitRate < caps.audioBitRates.first() || s.audioBitRate > caps.audioBitRates.last())
        throw BadSetting(QCoreApplication::translate("EncoderCapabilities", "The audio bit rate %1 bps is outside %2 to %3 bps.")
                             .arg(s.audioBitRate)
                             .arg(caps.audioBitRates.first())
                             .arg(caps.audioBitRates.last()));
    if (!s.hasVideo)
        return;
    if (!FindCodec(caps.videoCodecs, s.videoCodec))
        throw EncoderError(ErrorUnsupportedCodec,
                           QCoreApplication::translate("EncoderCapabilities", "The video codec \"%1\" cannot be written by this program.").arg(s.videoCodec));
    if (s.videoBitRate < caps.minVideoBitRate || s.videoBitRate > caps.maxVideoBitRate)
        throw BadSetting(QCoreApplication::translate("EncoderCapabilities", "The video bit rate %1 bps is outside %2 to %3 bps.")
                             .arg(s.videoBitRate)
                             .arg(caps.minVideoBitRate)
                             .arg(caps.maxVideoBitRate));
    // Only 0x0 means the first item's size. 0x240 does not, and is refused as below the minimum;
    // 321x240 is refused for its odd width.
    if (!s.sizeOfFirstItem()
        && (s.width < caps.minDimension || s.height < caps.minDimension || s.width > caps.maxDimension
            || s.height > caps.maxDimension || s.width % 2 != 0 || s.height % 2 != 0))
        throw BadSetting(QCoreApplication::translate("EncoderCapabilities", "The video size %1x%2 cannot be written (even sizes from %3 to %4).")
                             .arg(s.width)
                             .arg(s.height)
                             .arg(caps.minDimension)
                             .arg(caps.maxDimension));
    if (s.rateOfFirstItem())
        return;
    // Must come before the division: it keeps out a zero denominator, and also -30/-1, which would
    // divide to a valid looking 30 fps.
    if (s.frameRateNumerator <= 0 || s.frameRateDenominator <= 0)
        throw BadSetting(QCoreApplication::translate("EncoderCapabilities", "The frame rate %1/%2 is not valid.").arg(s.frameRateNumerator).arg(s.frameRateDenominator));
    const double fps = double(s.frameRateNumerator) / s.frameRateDenominator;
    if (fps < caps.minFrameRate || fps > caps.maxFrameRate)
        throw BadSetting(QCoreApplication::translate("EncoderCapabilities", "The frame rate %1 fps is outside %2 to %3 fps.")
                             .arg(fps)
                             .arg(caps.minFrameRate)
                             .arg(caps.maxFrameRate));
}

// Size and rate are filled independently, so a profile may fix one and take the other. Once filled
// they no longer count as the first item's, and a second call changes nothing.
void TakeFirstItemPicture(ProfileSettings &s, int width, int height, int rateNumerator, int rateDenominator)
{
    const EncoderCapabilities &caps = WritableFormats();
    if (s.sizeOfFirstItem()) {
        // The writer takes even sizes only; a picture with no size gets the usual 320x240.
        const auto fit = [&](int value, int fallback) {
            // Clearing the lowest bit rounds down to even: 853 becomes 852. A value of 1 becomes
            // 0, which the clamp lifts to 16.
            const int even = value > 0 ? value & ~1 : fallback;
            return std::clamp(even, caps.minDimension, caps.maxDimension);
        };
        s.width = fit(width, 320);
        s.height = fit(height, 240);
    }
    if (s.rateOfFirstItem()) {
        // A missing or negative rate becomes 0, below the minimum, and so ends at 25 fps just as
        // 90000/1 does. A rate within range keeps its exact fraction.
        const double fps = rateNumerator > 0 && rateDenominator > 0 ? double(rateNumerator) / rateDenominator : 0;
        if (fps >= caps.minFrameRate && fps <= caps.maxFrameRate) {
            s.frameRateNumerator = rateNumerator;
            s.frameRateDenominator = rateDenominator;
        } else {
            s.frameRateNumerator = 25;
            s.frameRateDenominator = 1;
        }
    }
}
