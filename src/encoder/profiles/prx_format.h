#pragma once
// Names and numbers shared by the .prx reader and writer.
#include <QString>
#include <QtGlobal>

// Media major types, as written in "streamconfig majortype" (upper case, without braces).
inline const QString PrxAudioMajorType = QStringLiteral("73647561-0000-0010-8000-00AA00389B71");
inline const QString PrxVideoMajorType = QStringLiteral("73646976-0000-0010-8000-00AA00389B71");

// The FFmpeg encoder for a WAVEFORMATEX format tag, or empty when the engine cannot write it.
QString AudioCodecForFormatTag(int formatTag);
// A readable name for a format tag ("Windows Media Audio 9 Professional", "format tag 0x1234").
QString AudioFormatTagName(int formatTag);
int FormatTagForAudioCodec(const QString &codec);

// The FFmpeg encoder for a BITMAPINFOHEADER FourCC, or empty when the engine cannot write it.
QString VideoCodecForFourCC(const QString &fourCC);
QString VideoFourCCName(const QString &fourCC);
QString FourCCForVideoCodec(const QString &codec);
// The four characters of a FourCC stored as a little-endian number.
QString FourCCText(quint32 value);
quint32 FourCCNumber(const QString &fourCC);

// The media subtype GUID text for an audio format tag or a video FourCC.
QString AudioSubtype(int formatTag);
QString VideoSubtype(const QString &fourCC);

struct FrameRateFraction
{
    int numerator = 0;
    int denominator = 1;
};
// AvgTimePerFrame is in 100 ns units; NTSC-style rates come back as n*1000/1001. The fraction
// always gives back the same frame time through TimePerFrame; {0, 1} for a time of 0 or less.
FrameRateFraction FrameRateFromTimePerFrame(qint64 timePerFrame);
// The frame time of a rate, rounded to whole 100 ns units; 0 for a rate that is not positive.
qint64 TimePerFrame(int numerator, int denominator);
