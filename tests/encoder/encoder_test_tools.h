#pragma once
// Checks on output files with the ffmpeg and ffprobe programs, so tests do not trust the engine.
#include "test_media.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace EncoderTestTools {

inline bool RunProgram(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    return TestMedia::runProgram(program, arguments, output);
}

// Every decoded sample as signed 16-bit, interleaved, at the given rate and channel count.
inline std::vector<qint16> DecodedSamples(const QString &path, int sampleRate, int channels)
{
    QByteArray bytes;
    RunProgram(QStringLiteral("ffmpeg"),
               {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-ar"), QString::number(sampleRate),
                QStringLiteral("-ac"), QString::number(channels), QStringLiteral("-f"), QStringLiteral("s16le"),
                QStringLiteral("-")},
               &bytes);
    std::vector<qint16> samples(size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

inline qint64 DecodedFrames(const QString &path, int sampleRate, int channels)
{
    return qint64(DecodedSamples(path, sampleRate, channels).size()) / channels;
}

// ffprobe's view of the file: "streams", "format" and "chapters".
inline QJsonObject Probe(const QString &path)
{
    QByteArray json;
    RunProgram(QStringLiteral("ffprobe"),
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-of"), QStringLiteral("json"),
                QStringLiteral("-show_streams"), QStringLiteral("-show_format"), QStringLiteral("-show_chapters"), path},
               &json);
    return QJsonDocument::fromJson(json).object();
}

// The chapters' titles and start times (seconds) in a Probe() answer.
inline QStringList ChapterTitles(const QJsonObject &probe)
{
    QStringList titles;
    for (const QJsonValue &chapter : probe.value(QStringLiteral("chapters")).toArray())
        titles << chapter.toObject().value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString();
    return titles;
}

inline QList<double> ChapterStarts(const QJsonObject &probe)
{
    QList<double> starts;
    for (const QJsonValue &chapter : probe.value(QStringLiteral("chapters")).toArray())
        starts << chapter.toObject().value(QStringLiteral("start_time")).toString().toDouble();
    return starts;
}

inline QJsonObject StreamOfType(const QJsonObject &probe, const QString &type)
{
    for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return stream.toObject();
    return {};
}

// MediaInfo's reading of a file through an --Inform template, for example "General;%Duration%".
inline QString MediaInfo(const QString &path, const QString &inform)
{
    QByteArray text;
    RunProgram(QStringLiteral("mediainfo"), {QStringLiteral("--Inform=") + inform, path}, &text);
    return QString::fromUtf8(text).trimmed();
}

// The hidden files a join in the making writes beside its output (".NAME.XXXXXX.part").
inline QStringList PartFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
}

// Relative error (root of the summed squared difference over the summed square of the
// expected) of got against expected over [from, to), both interleaved, counted in frames.
inline double RelativeError(const std::vector<qint16> &got, const std::vector<qint16> &expected, int channels,
                            qint64 from, qint64 to)
{
    double difference = 0;
    double energy = 0;
    for (qint64 i = from * channels; i < to * channels; ++i) {
        const double e = expected[size_t(i)];
        const double d = double(got[size_t(i)]) - e;
        difference += d * d;
        energy += e * e;
    }
    return energy > 0 ? std::sqrt(difference / energy) : std::sqrt(difference);
}

// Mean brightness of every decoded picture, in decoding order, one number per encoded frame.
inline std::vector<double> FrameBrightness(const QString &path)
{
    QByteArray bytes;
    RunProgram(QStringLiteral("ffmpeg"),
               {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-fps_mode"), QStringLiteral("passthrough"),
                QStringLiteral("-vf"), QStringLiteral("scale=16:12"), QStringLiteral("-pix_fmt"), QStringLiteral("gray"),
                QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-")},
               &bytes);
    std::vector<double> means;
    constexpr int kPixels = 16 * 12;
    for (qsizetype at = 0; at + kPixels <= bytes.size(); at += kPixels) {
        double sum = 0;
        for (int i = 0; i < kPixels; ++i)
            sum += quint8(bytes[at + i]);
        means.push_back(sum / kPixels);
    }
    return means;
}

// A clip of 30 frames a second whose pictures are mid grey but the first (white) and the last
// (black), with a tone of audioSeconds (none when 0); .wmv (wmv2/wmav2) or .mpg (MPEG-1).
// Variable: frames 10 to 14 and the two before the last are left out, the others keep their times
// (in .wmv; an MPEG program stream closes the gaps).
inline bool MakeMarkedClip(const QString &path, double seconds, bool variable, double audioSeconds)
{
    const int frames = int(std::lround(seconds * 30));
    QString filter = QStringLiteral("drawbox=c=white:t=fill:enable='eq(n,0)',drawbox=c=black:t=fill:enable='eq(n,%1)'")
                         .arg(frames - 1);
    if (variable)
        filter += QStringLiteral(",select='not(between(n,10,14))*not(between(n,%1,%2))'").arg(frames - 3).arg(frames - 2);
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=gray:size=160x120:rate=30:duration=%1").arg(seconds)};
    if (audioSeconds > 0)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(audioSeconds);
    args << QStringLiteral("-vf") << filter << QStringLiteral("-fps_mode")
         << (variable ? QStringLiteral("vfr") : QStringLiteral("cfr"));
    if (path.endsWith(QLatin1String(".wmv"))) {
        args << QStringLiteral("-c:v") << QStringLiteral("wmv2") << QStringLiteral("-b:v") << QStringLiteral("500k");
        if (audioSeconds > 0)
            args << QStringLiteral("-c:a") << QStringLiteral("wmav2");
    } else {
        args << QStringLiteral("-c:v") << QStringLiteral("mpeg1video") << QStringLiteral("-b:v") << QStringLiteral("800k");
        if (audioSeconds > 0)
            args << QStringLiteral("-c:a") << QStringLiteral("mp2");
        args << QStringLiteral("-f") << QStringLiteral("mpeg");
    }
    args << path;
    return TestMedia::run(args);
}

// A marked clip as a join's table row names it: "NAME.wmv 3.0 variable audio=1.5" (the audio
// as long as the video when not named, none for audio=0).
struct MarkedClip
{
    QString name;
    double seconds = 0;
    bool variable = false;
    double audioSeconds = 0;

    static MarkedClip parse(const QString &text)
    {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        MarkedClip clip;
        clip.name = words.value(0);
        clip.seconds = words.value(1).toDouble();
        clip.variable = words.contains(QStringLiteral("variable"));
        clip.audioSeconds = clip.seconds;
        for (const QString &word : words)
            if (word.startsWith(QLatin1String("audio=")))
                clip.audioSeconds = word.mid(6).toDouble();
        return clip;
    }
};

// A stereo tone of 1 kHz at a constant level in dBFS, which is also its loudness in LUFS (the
// EBU's own test signal); burstDbfs, when given, is its level in a 10 ms burst in the middle.
inline QString ToneFilter(double seconds, double levelDbfs, std::optional<double> burstDbfs = std::nullopt)
{
    const double amplitude = std::pow(10.0, levelDbfs / 20);
    QString level = QString::number(amplitude, 'g', 10);
    if (burstDbfs) {
        const double middle = seconds / 2;
        level = QStringLiteral("if(between(t,%1,%2),%3,%4)")
                    .arg(middle)
                    .arg(middle + 0.01)
                    .arg(QString::number(std::pow(10.0, *burstDbfs / 20), 'g', 10), level);
    }
    const QString channel = QStringLiteral("%1*sin(2*PI*1000*t)").arg(level);
    return QStringLiteral("aevalsrc=exprs='%1|%1':s=44100:d=%2").arg(channel).arg(seconds);
}

inline bool MakeTone(const QString &path, double seconds, double levelDbfs, std::optional<double> burstDbfs = std::nullopt)
{
    return TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           ToneFilter(seconds, levelDbfs, burstDbfs), QStringLiteral("-c:a"), QStringLiteral("pcm_f32le"), path});
}

// A loudness reading by EBU R128: integrated loudness in LUFS, true peak in dBTP (NaN for what
// could not be read).
struct LoudnessReading
{
    double integrated = NAN;
    double truePeak = NAN;
};

// The ffmpeg program's reading of a file's audio, from one time to another (seconds) or whole.
inline LoudnessReading ReadLoudness(const QString &path, double from = 0, double to = -1)
{
    QString filter = QStringLiteral("ebur128=peak=true:framelog=verbose");
    if (to > from)
        filter = QStringLiteral("atrim=start=%1:end=%2,asetpts=PTS-STARTPTS,").arg(from, 0, 'f', 6).arg(to, 0, 'f', 6) + filter;
    QByteArray text;
    LoudnessReading measured;
    const bool ran = TestMedia::runProgram(QStringLiteral("ffmpeg"),
                                           {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-i"),
                                            path, QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-af"),
                                            filter, QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                                           &text, true);
    if (!ran)
        return measured;
    // The summary comes last: "I: -16.0 LUFS" ... "True peak:" "Peak: -1.2 dBFS".
    const QString output = QString::fromUtf8(text);
    const int summary = output.lastIndexOf(QLatin1String("Summary:"));
    if (summary < 0)
        return measured;
    const QString tail = output.mid(summary);
    const QRegularExpressionMatch integrated = QRegularExpression(QStringLiteral("I:\\s+(-?[0-9.]+|-inf) LUFS")).match(tail);
    const QRegularExpressionMatch peak =
        QRegularExpression(QStringLiteral("True peak:\\s+Peak:\\s+(-?[0-9.]+|-inf) dBFS")).match(tail);
    if (integrated.hasMatch())
        measured.integrated = integrated.captured(1).toDouble();
    if (peak.hasMatch())
        measured.truePeak = peak.captured(1).toDouble();
    return measured;
}

} // namespace EncoderTestTools
