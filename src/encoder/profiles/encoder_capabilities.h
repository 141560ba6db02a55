#pragma once
#include "profile_settings.h"

#include <QList>
#include <QString>

// What the engine can write: the choices a profile editor offers. CheckProfileSettings is the
// rule the engine itself applies, so settings made from these lists always pass it.
struct CodecChoice
{
    QString codec;       // FFmpeg encoder name, as in ProfileSettings
    QString displayName; // for people
    int formatTag = 0;   // audio: WAVEFORMATEX wFormatTag
    QString fourCC;      // video: BITMAPINFOHEADER biCompression
};

struct FrameSize
{
    int width = 0;
    int height = 0;
};

struct FrameRate
{
    int numerator = 0;
    int denominator = 1;
};

struct EncoderCapabilities
{
    QList<CodecChoice> audioCodecs;
    QList<int> sampleRates;
    QList<int> channelCounts;
    QList<int> audioBitRates; // bits per second
    QList<CodecChoice> videoCodecs;
    QList<int> videoBitRates; // suggested values, bits per second
    int minVideoBitRate = 0;  // any value in this range is accepted
    int maxVideoBitRate = 0;
    QList<FrameSize> frameSizes; // suggested sizes; any even size in the range below is accepted
    int minDimension = 0;
    int maxDimension = 0;
    QList<FrameRate> frameRates; // suggested rates; any rate in the range below is accepted
    double minFrameRate = 0;
    double maxFrameRate = 0;
};

const EncoderCapabilities &WritableFormats();

// Throws EncoderError (ErrorUnsupportedCodec or ErrorBadProfileSettings) for settings the
// engine cannot write.
void CheckProfileSettings(const ProfileSettings &settings);
// Fills a size or rate the settings take from the first item (sizeOfFirstItem, rateOfFirstItem)
// with that file's picture: its size made even and kept within what the writer takes (320x240
// when it has none), its frame rate when within range (else 25 fps).
void TakeFirstItemPicture(ProfileSettings &settings, int width, int height, int rateNumerator, int rateDenominator);

// The display name of an audio or video codec the engine knows, or the codec name itself.
QString CodecDisplayName(const QString &codec);
