/*
 * Translates between the codec names the engine uses and the numbers, FourCCs and GUIDs a .prx
 * file uses, and between frame rates and frame times. The codec tables come in pairs, one for each
 * direction, and an entry added to one needs its partner in the other. The functions keep no
 * state. The frame rate search tests each candidate with the function for the opposite direction,
 * so the two must keep the same rounding.
 */
#include "prx_format.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace {
// Common to the audio and video subtypes; only the eight hexadecimal digits in front of it differ.
const QString kGuidTail = QStringLiteral("-0000-0010-8000-00AA00389B71");
}

// The inverse of FormatTagForAudioCodec. A tag with a readable name in AudioFormatTagName may
// still give an empty result here.
QString AudioCodecForFormatTag(int formatTag)
{
    switch (formatTag) {
    case 0x160:
        return QStringLiteral("wmav1");
    case 0x161:
        return QStringLiteral("wmav2");
    default:
        return {};
    }
}

// Knows more tags than the engine can write, so that an error can name the codec. An unknown tag
// is shown with at least four digits: 0x55 becomes "0x0055".
QString AudioFormatTagName(int formatTag)
{
    switch (formatTag) {
    case 0x0001:
        return QCoreApplication::translate("PrxFormat", "PCM (uncompressed)");
    case 0x000A:
        return QStringLiteral("Windows Media Audio 9 Voice");
    case 0x0160:
        return QStringLiteral("Windows Media Audio 7");
    case 0x0161:
        return QStringLiteral("Windows Media Audio 8");
    case 0x0162:
        return QStringLiteral("Windows Media Audio 9 Professional");
    case 0x0163:
        return QStringLiteral("Windows Media Audio 9 Lossless");
    default:
        return QCoreApplication::translate("PrxFormat", "with format tag 0x%1").arg(formatTag, 4, 16, QLatin1Char('0'));
    }
}

// The comparison is case-sensitive, and 0 stands for a codec without a tag here.
int FormatTagForAudioCodec(const QString &codec)
{
    if (codec == QLatin1String("wmav1"))
        return 0x160;
    if (codec == QLatin1String("wmav2"))
        return 0x161;
    return 0;
}

QString VideoCodecForFourCC(const QString &fourCC)
{
    // Files may spell the code in either case, so "wmv2" and "WMV2" are the same codec.
    const QString upper = fourCC.toUpper();
    if (upper == QLatin1String("WMV1"))
        return QStringLiteral("wmv1");
    if (upper == QLatin1String("WMV2"))
        return QStringLiteral("wmv2");
    return {};
}

// For messages only: an unknown code comes back in quotes, spelled as the file had it.
QString VideoFourCCName(const QString &fourCC)
{
    const QString upper = fourCC.toUpper();
    if (upper == QLatin1String("WMV1"))
        return QStringLiteral("Windows Media Video 7");
    if (upper == QLatin1String("WMV2"))
        return QStringLiteral("Windows Media Video 8");
    if (upper == QLatin1String("WMV3"))
        return QStringLiteral("Windows Media Video 9");
    if (upper == QLatin1String("WMVA") || upper == QLatin1String("WVC1"))
        return QStringLiteral("Windows Media Video 9 Advanced Profile");
    if (upper == QLatin1String("MSS1"))
        return QStringLiteral("Windows Media Screen 7");
    if (upper == QLatin1String("MSS2"))
        return QStringLiteral("Windows Media Video 9 Screen");
    if (upper == QLatin1String("WVP2") || upper == QLatin1String("WMVP"))
        return QStringLiteral("Windows Media Video 9 Image");
    return QStringLiteral("\"%1\"").arg(fourCC);
}

QString FourCCForVideoCodec(const QString &codec)
{
    if (codec == QLatin1String("wmv1"))
        return QStringLiteral("WMV1");
    if (codec == QLatin1String("wmv2"))
        return QStringLiteral("WMV2");
    return {};
}

QString FourCCText(quint32 value)
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        const char c = char((value >> (8 * i)) & 0xFF);
        // One byte outside printable ASCII makes the whole code appear as a number, such as
        // 0x00000000 for 0. Where char is signed, bytes from 0x80 up are negative and meet the
        // first test.
        if (c < 0x20 || c > 0x7E)
            return QStringLiteral("0x%1").arg(value, 8, 16, QLatin1Char('0'));
        text.append(QLatin1Char(c));
    }
    return text;
}

// The inverse of FourCCText for printable codes: "WMV2" gives 0x32564D57, with the first character
// in the lowest byte.
quint32 FourCCNumber(const QString &fourCC)
{
    quint32 value = 0;
    // Pads with spaces or cuts to exactly four bytes, so the loop below can index them all.
    const QByteArray bytes = fourCC.toLatin1().leftJustified(4, ' ', true);
    for (int i = 0; i < 4; ++i)
        value |= quint32(quint8(bytes[i])) << (8 * i);
    return value;
}

// For 0x161 the result is {00000161-0000-0010-8000-00AA00389B71}.
QString AudioSubtype(int formatTag)
{
    return QStringLiteral("{%1%2}").arg(formatTag, 8, 16, QLatin1Char('0')).arg(kGuidTail).toUpper();
}

QString VideoSubtype(const QString &fourCC)
{
    return QStringLiteral("{%1%2}").arg(FourCCNumber(fourCC), 8, 16, QLatin1Char('0')).arg(kGuidTail).toUpper();
}

FrameRateFraction FrameRateFromTimePerFrame(qint64 timePerFrame)
{
    if (timePerFrame <= 0)
        return {0, 1};
    // The simplest fraction that gives back the same frame time: whole rates first, then the
    // NTSC family (30000/1001), then small denominators (15/2). A rate none of them hits
    // exactly keeps the exact fraction 10,000,000 / time, so that a profile read and saved
    // again always keeps its frame time.
    const double fps = 1e7 / double(timePerFrame);
    // Rounds the numerator to the nearest whole number and accepts it only if it gives back the
    // exact time. For 333667, denominator 1 offers 30/1, which gives 333333 and is refused; 1001
    // offers 30000/1001, which fits.
    const auto tryDenominator = [&](int denominator) -> std::optional<FrameRateFraction> {
        const double numerator = std::round(fps * denominator);
        // Tested while still a double, since converting a value beyond the range of int would be
        // undefined.
        if (numerator < 1 || numerator > std::numeric_limits<int>::max())
            return std::nullopt;
        if (TimePerFrame(int(numerator), denominator) != timePerFrame)
            return std::nullopt;
        return FrameRateFraction{int(numerator), denominator};
    };
    for (const int denominator : {1, 1001}) {
        if (const auto rate = tryDenominator(denominator))
            return *rate;
    }
    // Rising order finds the smallest denominator that fits: 1333333 gives 15/2.
    for (int denominator = 2; denominator <= 1000; ++denominator) {
        if (const auto rate = tryDenominator(denominator))
            return *rate;
    }
    // Reached by very long frame times, for example: 100,000,000,000 rounds to a numerator of 0 at
    // each denominator above, and reduces here to 1/10000.
    const qint64 divisor = std::gcd(qint64(10'000'000), timePerFrame);
    const qint64 denominator = timePerFrame / divisor;
    if (denominator > std::numeric_limits<int>::max())
        return {0, 1};
    return {int(10'000'000 / divisor), int(denominator)};
}

qint64 TimePerFrame(int numerator, int denominator)
{
    // Also keeps the division below from dividing by zero.
    if (numerator <= 0 || denominator <= 0)
        return 0;
    // Whole numbers, rounded to nearest: 10,000,000 * INT_MAX still fits 64 bits.
    return (qint64(10'000'000) * denominator + numerator / 2) / numerator;
}
