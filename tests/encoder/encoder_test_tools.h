#pragma once
// Checks on output files with the ffmpeg and ffprobe programs, so tests do not trust the engine.
#include "test_media.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstring>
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

} // namespace EncoderTestTools
