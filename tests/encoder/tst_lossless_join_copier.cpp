#include "encoder_error.h"
#include "required_tool.h"
#include "encoder_test_tools.h"
#include "join_test_setup.h"
#include "ffmpeg_handles.h"
#include "lossless_join_check.h"
#include "lossless_join_copier.h"
#include "lossless_join_input.h"
#include "lossless_join_reader.h"
#include "output_file.h"
#include "test_media.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QtEndian>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace EncoderTestTools;

// The lossless join's output: the files' own packets, in order, time stamps that run on and stay
// with the decoded sound, markers, header figures and tags, and how it stops and fails.
class LosslessJoinCopierTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void joinsWmaFilesPacketForPacket_data();
    void joinsWmaFilesPacketForPacket();
    void joinsClipsInSync();
    void stopsWithinAPacket();
    void runFailureNamesTheFileAndLeavesNoOutput_data();
    void runFailureNamesTheFileAndLeavesNoOutput();
    void readerHandsOverFilesInOrderAndStopsWhenAhead();
    void joinsMp3FilesFrameForFrame();
    void joinsFlacFilesBitExact_data();
    void joinsFlacFilesBitExact();
    void joinsTodaysClips_data();
    void joinsTodaysClips();
    void joinsAacChaptersIntoAnAudiobook();
    void damagedItemFailsOrIsReported_data();
    void damagedItemFailsOrIsReported();
    void keepsTheSharedCover();
    void fileChangedAfterTheCheckIsCheckedAgain();
    void clipSeamsDoNotDrift_data();
    void clipSeamsDoNotDrift();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    void make(const QString &name, const QStringList &arguments);

    QTemporaryDir dir_;
};

namespace {

struct StreamPackets
{
    std::vector<QByteArray> payloads;
    std::vector<int64_t> milliseconds; // decoding time stamps
    std::vector<int64_t> shown;        // presentation time stamps, in milliseconds
    std::vector<bool> keys;
};

// Every packet of the file's best stream of that type, as libavformat reads it.
StreamPackets Packets(const QString &path, AVMediaType type)
{
    StreamPackets packets;
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return packets;
    InputFormatPtr context(raw);
    // An MP3 file says its rate and channels only in its frames.
    if (strcmp(context->iformat->name, "asf") != 0 && avformat_find_stream_info(context.get(), nullptr) < 0)
        return packets;
    const int index = av_find_best_stream(context.get(), type, -1, -1, nullptr, 0);
    if (index < 0)
        return packets;
    const AVRational timeBase = context->streams[index]->time_base;
    PacketPtr packet = MakePacket();
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == index) {
            packets.payloads.emplace_back(reinterpret_cast<const char *>(packet->data), packet->size);
            packets.milliseconds.push_back(av_rescale_q(packet->dts, timeBase, AVRational{1, 1000}));
            packets.shown.push_back(av_rescale_q(packet->pts, timeBase, AVRational{1, 1000}));
            packets.keys.push_back(packet->flags & AV_PKT_FLAG_KEY);
        }
        av_packet_unref(packet.get());
    }
    return packets;
}

// Whether FFmpeg seeks to that second of the file and decodes pictures from there on: the first
// one it shows after the seek is within a second of it (the key frame before it).
bool SeeksTo(const QString &path, double seconds)
{
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return false;
    InputFormatPtr context(raw);
    if (avformat_find_stream_info(context.get(), nullptr) < 0)
        return false;
    const int index = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0 || av_seek_frame(context.get(), -1, int64_t(seconds * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    PacketPtr packet = MakePacket();
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && packet->pts != AV_NOPTS_VALUE) {
            const double at = packet->pts * av_q2d(context->streams[index]->time_base);
            const bool key = packet->flags & AV_PKT_FLAG_KEY;
            return key && at <= seconds + 0.05 && at > seconds - 1.0;
        }
        av_packet_unref(packet.get());
    }
    return false;
}

QByteArray Extradata(const QString &path, AVMediaType type)
{
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return {};
    InputFormatPtr context(raw);
    const int index = av_find_best_stream(context.get(), type, -1, -1, nullptr, 0);
    if (index < 0)
        return {};
    const AVCodecParameters *parameters = context->streams[index]->codecpar;
    return QByteArray(reinterpret_cast<const char *>(parameters->extradata), parameters->extradata_size);
}

// What the ffmpeg program says while it decodes the whole file: nothing, for a good file.
QString DecoderErrors(const QString &path)
{
    QByteArray said;
    if (!TestMedia::runProgram(QStringLiteral("ffmpeg"),
                               {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                path, QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                               &said, true))
        return QStringLiteral("ffmpeg failed on %1: %2").arg(path, QString::fromUtf8(said));
    return QString::fromUtf8(said);
}

// The figures of the ASF File Properties Object, which FFmpeg's writer puts first in the header.
struct FileProperties
{
    bool found = false;
    int64_t playDuration = 0; // 100 ns, preroll included
    int64_t prerollMs = 0;
    quint32 maxBitRate = 0;
};

FileProperties ReadFileProperties(const QString &path)
{
    static const unsigned char kFilePropertiesGuid[16] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                          0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
    QFile file(path);
    FileProperties properties;
    if (!file.open(QIODevice::ReadOnly))
        return properties;
    const QByteArray head = file.read(134);
    if (head.size() < 134 || memcmp(head.constData() + 30, kFilePropertiesGuid, 16) != 0)
        return properties;
    const auto little = [&head](int at, int bytes) {
        quint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | quint8(head.at(at + i));
        return value;
    };
    properties.found = true;
    properties.playDuration = int64_t(little(94, 8));
    properties.prerollMs = int64_t(little(110, 8));
    properties.maxBitRate = quint32(little(130, 4));
    return properties;
}

bool HasSimpleIndex(const QString &path)
{
    static const char kSimpleIndexGuid[16] = {'\x90', '\x08', '\x00', '\x33', '\xB1', '\xE5', '\xCF', '\x11',
                                              '\x89', '\xF4', '\x00', '\xA0', '\xC9', '\x03', '\x49', '\xCB'};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(QByteArray(kSimpleIndexGuid, 16));
}

struct DecodedAudio
{
    double firstSeconds = 0;   // time stamp of the first decoded sample
    int sampleRate = 0;
    std::vector<float> samples; // first channel
};

struct DecodedPicture
{
    double seconds;
    double meanLuma;
};

CodecContextPtr OpenDecoder(const AVStream *stream)
{
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return {};
    decoder->pkt_timebase = stream->time_base;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    return decoder;
}

// Decodes the file the way a player does: audio as one run of samples from its first time stamp
// on, pictures at their own time stamps.
void Decode(const QString &path, DecodedAudio &audio, std::vector<DecodedPicture> &pictures)
{
    AVFormatContext *raw = nullptr;
    if (avformat_open_input(&raw, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return;
    InputFormatPtr context(raw);
    avformat_find_stream_info(context.get(), nullptr);
    const int audioIndex = av_find_best_stream(context.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const int videoIndex = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (audioIndex < 0 || videoIndex < 0)
        return;
    CodecContextPtr audioDecoder = OpenDecoder(context->streams[audioIndex]);
    CodecContextPtr videoDecoder = OpenDecoder(context->streams[videoIndex]);
    if (!audioDecoder || !videoDecoder)
        return;
    audio.sampleRate = audioDecoder->sample_rate;
    bool firstAudio = true;
    FramePtr frame = MakeFrame();
    PacketPtr packet = MakePacket();
    const auto drain = [&](AVCodecContext *decoder, const AVStream *stream) {
        while (avcodec_receive_frame(decoder, frame.get()) >= 0) {
            const double seconds = frame->best_effort_timestamp * av_q2d(stream->time_base);
            if (decoder == audioDecoder.get()) {
                if (firstAudio)
                    audio.firstSeconds = seconds;
                firstAudio = false;
                const auto *data = reinterpret_cast<const float *>(frame->extended_data[0]);
                audio.samples.insert(audio.samples.end(), data, data + frame->nb_samples);
            } else {
                double sum = 0;
                for (int y = 0; y < frame->height; ++y)
                    for (int x = 0; x < frame->width; ++x)
                        sum += frame->data[0][y * frame->linesize[0] + x];
                pictures.push_back({seconds, sum / (frame->width * frame->height)});
            }
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(context.get(), packet.get()) >= 0) {
        if (packet->stream_index == audioIndex || packet->stream_index == videoIndex) {
            AVCodecContext *decoder = packet->stream_index == audioIndex ? audioDecoder.get() : videoDecoder.get();
            avcodec_send_packet(decoder, packet.get());
            drain(decoder, context->streams[packet->stream_index]);
        }
        av_packet_unref(packet.get());
    }
    for (AVCodecContext *decoder : {audioDecoder.get(), videoDecoder.get()}) {
        avcodec_send_packet(decoder, nullptr);
        drain(decoder, context->streams[decoder == audioDecoder.get() ? audioIndex : videoIndex]);
    }
}

// Times where the tone comes in after silence, from the decoded samples counted on from the
// first time stamp, as a player hears them.
std::vector<double> ToneOnsets(const DecodedAudio &audio)
{
    std::vector<double> onsets;
    const size_t window = size_t(audio.sampleRate / 200); // 5 ms
    bool loud = false;
    for (size_t start = 0; start + window <= audio.samples.size(); start += window) {
        double energy = 0;
        size_t firstLoud = start;
        bool anyLoud = false;
        for (size_t i = start; i < start + window; ++i) {
            energy += double(audio.samples[i]) * audio.samples[i];
            if (!anyLoud && std::fabs(audio.samples[i]) > 0.05f) {
                anyLoud = true;
                firstLoud = i;
            }
        }
        const double rms = std::sqrt(energy / window);
        if (!loud && anyLoud && rms > 0.03) {
            onsets.push_back(audio.firstSeconds + double(firstLoud) / audio.sampleRate);
            loud = true;
        } else if (loud && rms < 0.005) {
            loud = false;
        }
    }
    return onsets;
}

std::vector<double> BrightOnsets(const std::vector<DecodedPicture> &pictures)
{
    std::vector<double> onsets;
    bool bright = false;
    for (const DecodedPicture &picture : pictures) {
        if (!bright && picture.meanLuma > 128)
            onsets.push_back(picture.seconds);
        bright = picture.meanLuma > 128;
    }
    return onsets;
}

// Whether joined is expected with, at most, a file's last frame and the next file's first
// frames left out at each seam (seams: where each file after the first starts in expected).
bool SameButAtSeams(const std::vector<QByteArray> &joined, const std::vector<QByteArray> &expected, const std::vector<size_t> &seams)
{
    size_t j = 0;
    for (size_t e = 0; e < expected.size(); ++e) {
        if (j < joined.size() && joined[j] == expected[e]) {
            ++j;
            continue;
        }
        const bool atSeam = std::any_of(seams.begin(), seams.end(), [e](size_t seam) { return e + 1 == seam || e == seam || e == seam + 1; });
        if (!atSeam)
            return false;
    }
    return j == joined.size();
}

LosslessJoinJob Job(const QStringList &files, const QString &output, bool video)
{
    LosslessJoinJob job;
    job.video = video;
    job.outputPath = output;
    for (const QString &file : files) {
        JoinItem item;
        item.path = file;
        item.chapterTitle = QFileInfo(file).completeBaseName();
        job.items.push_back(item);
    }
    return job;
}

// The join as the engine makes it: the files checked, then copied into the output file in the
// making, which takes its name once complete. Returns the copier's last figures.
struct Figures
{
    double seconds = 0;
    int64_t bytes = 0;
};

Figures Join(const LosslessJoinJob &job, const MediaTags &tags = {})
{
    OutputFile file(job.outputPath, OutputFile::Replace::Allowed);
    LosslessJoinCopier copier(job);
    const std::atomic<bool> stop{false};
    if (!copier.checkInputs(stop))
        return {};
    copier.open(file.io(), tags, file.temporaryPath());
    copier.run(stop);
    copier.finish();
    file.commit();
    return {copier.secondsWritten(), copier.bytesWritten()};
}

} // namespace

void LosslessJoinCopierTest::make(const QString &name, const QStringList &arguments)
{
    QVERIFY2(TestMedia::run(arguments + QStringList{path(name)}), qPrintable(name));
}

void LosslessJoinCopierTest::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "the ffmpeg program is needed for the fixtures");
    // GStreamer plays the outputs as a second player, as in the container tests: one rule.
    SKIP_WITHOUT_TOOL(!QStandardPaths::findExecutable(QStringLiteral("gst-discoverer-1.0")).isEmpty(),
                      "gst-discoverer-1.0 is not installed");
    QVERIFY(dir_.isValid());
}

void LosslessJoinCopierTest::joinsWmaFilesPacketForPacket_data()
{
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bitRate");
    QTest::addColumn<int>("frameLength");

    // FFmpeg's WMA decoder makes frames of 2048 samples above 22050 Hz, of 1024 up to it.
    QTest::newRow("44.1 kHz stereo") << 44100 << 2 << 128000 << 2048;
    QTest::newRow("22.05 kHz mono") << 22050 << 1 << 32000 << 1024;
}

void LosslessJoinCopierTest::joinsWmaFilesPacketForPacket()
{
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(int, bitRate);
    QFETCH(int, frameLength);

    const QString tag = QString::number(sampleRate);
    QStringList files;
    const double seconds[] = {1.3, 2.1, 0.7};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("track %1-%2.wma").arg(tag).arg(i + 1);
        make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3").arg(300 + 200 * i).arg(sampleRate).arg(seconds[i]),
                    QStringLiteral("-ac"), QString::number(channels), QStringLiteral("-c:a"), QStringLiteral("wmav2"),
                    QStringLiteral("-b:a"), QString::number(bitRate)});
        files << path(name);
    }
    const QString output = path(QStringLiteral("joined-%1.wma").arg(tag));
    const Figures figures = Join(Job(files, output, false), {QStringLiteral("Joined"), QStringLiteral("Artist"),
                                                            QStringLiteral("Album"), QStringLiteral("Genre"),
                                                            QStringLiteral("2024")});
    const double reportedSeconds = figures.seconds;
    QVERIFY(figures.bytes > 0);
    QVERIFY(figures.bytes <= QFileInfo(output).size());

    // The output's packets are the inputs' packets, byte for byte, in list order.
    std::vector<QByteArray> expected;
    std::vector<int> packetCounts;
    for (const QString &file : files) {
        const StreamPackets input = Packets(file, AVMEDIA_TYPE_AUDIO);
        QVERIFY(!input.payloads.empty());
        packetCounts.push_back(int(input.payloads.size()));
        expected.insert(expected.end(), input.payloads.begin(), input.payloads.end());
    }
    const StreamPackets joined = Packets(output, AVMEDIA_TYPE_AUDIO);
    QCOMPARE(joined.payloads.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(joined.payloads[i] == expected[i], qPrintable(QStringLiteral("packet %1 differs").arg(i)));
    QCOMPARE(Extradata(output, AVMEDIA_TYPE_AUDIO), Extradata(files.first(), AVMEDIA_TYPE_AUDIO));

    QCOMPARE(DecoderErrors(output), QString());
    // The decoder holds back the first frame of a stream: each file alone loses one frame, the
    // joined file only its very first, so it yields one frame more per join.
    qint64 sum = 0;
    for (const QString &file : files)
        sum += DecodedFrames(file, sampleRate, channels);
    QCOMPARE(DecodedFrames(output, sampleRate, channels), sum + 2 * frameLength);

    // Markers at each file's start, named after it; each file begins where the frames before it end.
    const QJsonObject probe = Probe(output);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("track %1-1").arg(tag), QStringLiteral("track %1-2").arg(tag),
                                                QStringLiteral("track %1-3").arg(tag)}));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 3);
    double at = 0;
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(std::fabs(starts[i] - at) < 0.001, qPrintable(QStringLiteral("marker %1 at %2, not %3").arg(i).arg(starts[i]).arg(at)));
        at += double(packetCounts[size_t(i)]) * frameLength / sampleRate;
    }
    // The packets' time stamps run on: each file's own, moved by where it starts.
    for (size_t i = 1; i < joined.milliseconds.size(); ++i)
        QVERIFY(joined.milliseconds[i] > joined.milliseconds[i - 1]);
    QCOMPARE(joined.milliseconds[size_t(packetCounts[0])], std::llround(starts[1] * 1000));

    // The header gives the whole length and the audio's bit rate.
    const FileProperties properties = ReadFileProperties(output);
    QVERIFY(properties.found);
    const double headerSeconds = double(properties.playDuration) / 1e7 - double(properties.prerollMs) / 1000;
    QVERIFY2(std::fabs(headerSeconds - at) <= 0.001, qPrintable(QStringLiteral("%1 s, not %2 s").arg(headerSeconds).arg(at)));
    QCOMPARE(properties.maxBitRate, quint32(bitRate));
    QVERIFY(std::fabs(reportedSeconds - at) <= 0.001);

    const QJsonObject stream = StreamOfType(probe, QStringLiteral("audio"));
    QCOMPARE(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmav2"));
    QCOMPARE(stream.value(QStringLiteral("sample_rate")).toString().toInt(), sampleRate);
    QCOMPARE(stream.value(QStringLiteral("channels")).toInt(), channels);
    QCOMPARE(stream.value(QStringLiteral("bit_rate")).toString().toInt(), bitRate);

    const QJsonObject tags = probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject();
    QCOMPARE(tags.value(QStringLiteral("title")).toString(), QStringLiteral("Joined"));
    QCOMPARE(tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Artist"));
    QCOMPARE(tags.value(QStringLiteral("album")).toString(), QStringLiteral("Album"));
    QCOMPARE(tags.value(QStringLiteral("genre")).toString(), QStringLiteral("Genre"));
    QCOMPARE(tags.value(QStringLiteral("WM/Year")).toString(), QStringLiteral("2024"));
}

void LosslessJoinCopierTest::joinsClipsInSync()
{
    // Dark and silent, then bright with a tone, twice: where the tone comes in, the picture must
    // turn bright, at the first join and still at the third.
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        const bool bright = i % 2;
        const QString name = QStringLiteral("clip%1.wmv").arg(i + 1);
        make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("color=%1:size=160x120:rate=25:duration=1").arg(bright ? QStringLiteral("white") : QStringLiteral("black")),
                    QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    bright ? QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=1")
                           : QStringLiteral("anullsrc=r=44100:cl=stereo:d=1"),
                    QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:v"), QStringLiteral("wmv2"),
                    QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("64k")});
        files << path(name);
    }
    const QString output = path(QStringLiteral("clips.wmv"));
    Join(Job(files, output, true));

    QCOMPARE(DecoderErrors(output), QString());
    for (AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO}) {
        std::vector<QByteArray> expected;
        for (const QString &file : files) {
            const StreamPackets input = Packets(file, type);
            expected.insert(expected.end(), input.payloads.begin(), input.payloads.end());
        }
        QVERIFY(Packets(output, type).payloads == expected);
    }

    DecodedAudio audio;
    std::vector<DecodedPicture> pictures;
    Decode(output, audio, pictures);
    const std::vector<double> toneOnsets = ToneOnsets(audio);
    const std::vector<double> brightOnsets = BrightOnsets(pictures);
    QCOMPARE(toneOnsets.size(), size_t(2));
    QCOMPARE(brightOnsets.size(), size_t(2));
    for (size_t i = 0; i < 2; ++i)
        QVERIFY2(std::fabs(toneOnsets[i] - brightOnsets[i]) < 0.040,
                 qPrintable(QStringLiteral("tone at %1 s, picture at %2 s").arg(toneOnsets[i]).arg(brightOnsets[i])));

    // At each join audio and video start where the marker is, keeping the offset they had in their file.
    const QList<double> starts = ChapterStarts(Probe(output));
    QCOMPARE(starts.size(), 4);
    const StreamPackets joinedVideo = Packets(output, AVMEDIA_TYPE_VIDEO);
    const StreamPackets joinedAudio = Packets(output, AVMEDIA_TYPE_AUDIO);
    size_t videoAt = 0;
    size_t audioAt = 0;
    for (int i = 0; i < 4; ++i) {
        const StreamPackets video = Packets(files[i], AVMEDIA_TYPE_VIDEO);
        const StreamPackets clipAudio = Packets(files[i], AVMEDIA_TYPE_AUDIO);
        const int64_t start = std::llround(starts[i] * 1000);
        QVERIFY(joinedVideo.keys[videoAt]);
        QVERIFY(std::llabs(joinedAudio.milliseconds[audioAt] - start) <= 1);
        QVERIFY(std::llabs((joinedVideo.milliseconds[videoAt] - joinedAudio.milliseconds[audioAt])
                           - (video.milliseconds.front() - clipAudio.milliseconds.front()))
                <= 1);
        videoAt += video.payloads.size();
        audioAt += clipAudio.payloads.size();
    }

    // The writer indexes the key frames, as the clips were; the header's bit rate is the audio's
    // plus what the video takes.
    QVERIFY(HasSimpleIndex(files.first()));
    QVERIFY(HasSimpleIndex(output));
    const FileProperties properties = ReadFileProperties(output);
    const double seconds = double(properties.playDuration) / 1e7 - double(properties.prerollMs) / 1000;
    double videoBits = 0;
    for (const QByteArray &payload : joinedVideo.payloads)
        videoBits += payload.size() * 8.0;
    const double expectedRate = 64000 + videoBits / seconds;
    QVERIFY2(std::fabs(properties.maxBitRate - expectedRate) < 0.01 * expectedRate,
             qPrintable(QStringLiteral("%1 bps, not about %2").arg(properties.maxBitRate).arg(expectedRate)));
}

void LosslessJoinCopierTest::stopsWithinAPacket()
{
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("part%1.wma").arg(i + 1);
        make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=440:sample_rate=44100:duration=2"), QStringLiteral("-c:a"),
                    QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("128k")});
        files << path(name);
    }
    const QString output = path(QStringLiteral("stopped.wma"));
    std::atomic<bool> stop{false};
    int packets = 0;
    {
        OutputFile file(output, OutputFile::Replace::Allowed);
        LosslessJoinCopier copier(Job(files, output, false));
        QVERIFY(copier.checkInputs(stop));
        copier.open(file.io(), {}, file.temporaryPath());
        copier.setProgressHandler([&](int64_t, double) {
            if (++packets == 10)
                stop = true;
        });
        copier.run(stop);
        copier.finish();
        file.commit();
    }
    QCOMPARE(packets, 10);
    QCOMPARE(Packets(output, AVMEDIA_TYPE_AUDIO).payloads.size(), size_t(10));
    QCOMPARE(DecoderErrors(output), QString());
    // Files never reached keep their markers, at the end of what was written.
    const QList<double> starts = ChapterStarts(Probe(output));
    QCOMPARE(starts.size(), 3);
    QCOMPARE(starts[0], 0.0);
    QVERIFY(std::fabs(starts[1] - 10 * 2048.0 / 44100) < 0.001);
    QCOMPARE(starts[2], starts[1]);

    // A stop before the first packet still leaves a complete, empty file.
    const QString empty = path(QStringLiteral("empty.wma"));
    {
        OutputFile file(empty, OutputFile::Replace::Allowed);
        LosslessJoinCopier copier(Job(files, empty, false));
        QVERIFY(copier.checkInputs(std::atomic<bool>{false}));
        copier.open(file.io(), {}, file.temporaryPath());
        const std::atomic<bool> stopped{true};
        copier.run(stopped);
        copier.finish();
        file.commit();
    }
    QVERIFY(Packets(empty, AVMEDIA_TYPE_AUDIO).payloads.empty());
    QCOMPARE(ChapterTitles(Probe(empty)).size(), 3);
}

void LosslessJoinCopierTest::runFailureNamesTheFileAndLeavesNoOutput_data()
{
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("replaced by an MP3") << false << int(ErrorNotLossless) << "second.wma: MP3 audio, the first item has WMA v2 audio";
    QTest::newRow("deleted") << true << int(AVERROR(ENOENT)) << "second.wma";
}

void LosslessJoinCopierTest::runFailureNamesTheFileAndLeavesNoOutput()
{
    QFETCH(bool, deleted);
    QFETCH(int, number);
    QFETCH(QString, text);

    QStringList files;
    for (const QString &name : {QStringLiteral("first.wma"), QStringLiteral("second.wma")}) {
        make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"), QStringLiteral("-c:a"),
                    QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("128k")});
        files << path(name);
    }
    const QString output = path(QStringLiteral("failed.wma"));
    {
        OutputFile file(output, OutputFile::Replace::Allowed);
        LosslessJoinCopier copier(Job(files, output, false));
        QVERIFY(copier.checkInputs(std::atomic<bool>{false}));
        copier.open(file.io(), {}, file.temporaryPath());
        QVERIFY(QFile::remove(files[1]));
        if (!deleted)
            make(QStringLiteral("second.wma"), {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"),
                                                QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-f"),
                                                QStringLiteral("mp3")});
        const std::atomic<bool> stop{false};
        try {
            copier.run(stop);
            QFAIL("the join went on past the changed file");
        } catch (const EncoderError &error) {
            QCOMPARE(error.number(), number);
            QVERIFY2(error.description().contains(text), qPrintable(error.description()));
        }
        copier.abandon();
        QVERIFY(QFileInfo::exists(file.temporaryPath()));
    }
    // The output file in the making goes with the failed join; nothing takes the output's name.
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

void LosslessJoinCopierTest::readerHandsOverFilesInOrderAndStopsWhenAhead()
{
    std::vector<QString> files;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("read%1.wma").arg(i + 1);
        make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=3").arg(300 + 100 * i),
                    QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("128k")});
        files.push_back(path(name));
    }

    // Every file's packets, as reading it alone gives them; runs of one packet make the threads
    // meet at every packet.
    for (const size_t ahead : {size_t(1), LosslessJoinReader::kDefaultAhead}) {
        LosslessJoinReader reader(files, false, ahead);
        for (const QString &file : files) {
            const std::shared_ptr<const LosslessJoinSource> source = reader.nextFile();
            QCOMPARE(source->fileName, QFileInfo(file).fileName());
            QVERIFY(source->audioIndex >= 0);
            LosslessJoinInput alone(file, false);
            PacketPtr expected = MakePacket();
            PacketPtr packet;
            while (reader.next(packet)) {
                QVERIFY(alone.read(expected.get()));
                QCOMPARE(QByteArray(reinterpret_cast<const char *>(packet->data), packet->size),
                         QByteArray(reinterpret_cast<const char *>(expected->data), expected->size));
                QCOMPARE(packet->pts, expected->pts);
                av_packet_unref(expected.get());
                reader.recycle(std::move(packet));
            }
            QVERIFY(!alone.read(expected.get()));
        }
    }

    // Let go while the reading waits for room, and before anything was taken: no hang.
    {
        LosslessJoinReader reader(files, false, 1);
        reader.nextFile();
        PacketPtr packet;
        QVERIFY(reader.next(packet));
    }
    { LosslessJoinReader untouched(files, false, 1); }

    // A file that cannot be opened fails where it comes, with its name.
    files[1] = path(QStringLiteral("missing.wma"));
    LosslessJoinReader reader(files, false);
    reader.nextFile();
    PacketPtr packet;
    while (reader.next(packet))
        reader.recycle(std::move(packet));
    try {
        reader.nextFile();
        QFAIL("a missing file was handed over");
    } catch (const EncoderError &error) {
        QVERIFY2(error.description().contains(QStringLiteral("missing.wma")), error.what());
    }
}

// MP3 files of other bit rates (CBR and VBR) become one MP3 file whose frames are theirs, in
// order, with one header: players skip the first file's encoder delay and the last one's padding
// (the files in between keep theirs, as MP3 has no place to say more). It decodes as the files
// do, plays in GStreamer, and has a chapter per file in its ID3v2 tag, named after the file's
// title where it has one, at the sample its first frame starts.
void LosslessJoinCopierTest::joinsMp3FilesFrameForFrame()
{
    const QStringList lame{QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("libmp3lame")};
    make(QStringLiteral("opening.mp3"), QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                    QStringLiteral("sine=frequency=440:duration=1.3"), QStringLiteral("-metadata"),
                                                    QStringLiteral("title=Opening")} + lame + QStringList{QStringLiteral("-b:a"), QStringLiteral("128k")});
    make(QStringLiteral("middle.mp3"), QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                   QStringLiteral("sine=frequency=550:duration=0.9")} + lame
                                           + QStringList{QStringLiteral("-q:a"), QStringLiteral("4")});
    make(QStringLiteral("close.mp3"), QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                  QStringLiteral("sine=frequency=660:duration=1.1"), QStringLiteral("-metadata"),
                                                  QStringLiteral("title=Close")} + lame + QStringList{QStringLiteral("-b:a"), QStringLiteral("192k")});
    const QStringList files{path(QStringLiteral("opening.mp3")), path(QStringLiteral("middle.mp3")), path(QStringLiteral("close.mp3"))};
    const QString output = path(QStringLiteral("album.mp3"));
    JoinJob job(MakeJoinPlan(Request(files, false, QString(), output)));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    // The frames, byte for byte.
    std::vector<QByteArray> expected;
    std::vector<int64_t> frameCounts;
    for (const QString &file : files) {
        const StreamPackets packets = Packets(file, AVMEDIA_TYPE_AUDIO);
        QVERIFY(!packets.payloads.empty());
        expected.insert(expected.end(), packets.payloads.begin(), packets.payloads.end());
        frameCounts.push_back(int64_t(packets.payloads.size()));
    }
    QVERIFY(Packets(output, AVMEDIA_TYPE_AUDIO).payloads == expected);

    // Decoded: the first file's sound from the first sample, as it decodes alone; every frame but
    // the first file's delay and the last file's padding.
    const std::vector<qint16> joined = DecodedSamples(output, 44100, 2);
    const std::vector<qint16> opening = DecodedSamples(files.at(0), 44100, 2);
    QVERIFY(opening.size() > 44100);
    QVERIFY(std::equal(opening.begin(), opening.end(), joined.begin()));
    // The last file's delay stays inside; its padding is skipped, as when it plays alone.
    const int64_t lastAlone = int64_t(DecodedSamples(files.at(2), 44100, 2).size()) / 2;
    QCOMPARE(int64_t(joined.size()) / 2, (frameCounts[0] + frameCounts[1]) * 1152 + lastAlone);

    QVERIFY(RunProgram(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                                  QStringLiteral("-xerror"), QStringLiteral("-i"), output, QStringLiteral("-f"),
                                                  QStringLiteral("null"), QStringLiteral("-")}));
    {
        QByteArray text;
        QVERIFY(RunProgram(QStringLiteral("gst-discoverer-1.0"), {output}, &text));
        QVERIFY2(text.contains("Duration: 0:00:03.") && !text.contains("error"), text.constData());
    }
    const QJsonObject probe = Probe(output);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("Opening"), QStringLiteral("middle"), QStringLiteral("Close")}));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 3);
    // The second file starts after the first file's frames, less the delay players skip.
    const int64_t firstDelay = 1105; // LAME's at 44.1 kHz: 576 + 529
    QVERIFY2(qAbs(starts.at(1) - double(frameCounts[0] * 1152 - firstDelay) / 44100) < 0.002, qPrintable(QString::number(starts.at(1))));
    QVERIFY2(qAbs(starts.at(2) - double((frameCounts[0] + frameCounts[1]) * 1152 - firstDelay) / 44100) < 0.002,
             qPrintable(QString::number(starts.at(2))));
}

// FLAC files (other block sizes, 16 or 24 bits) become one FLAC file that decodes to exactly
// their samples, one after the other, with every frame's checksums right, one STREAMINFO with the
// total length and the MD5 of all the samples, and a chapter comment per file.
void LosslessJoinCopierTest::joinsFlacFilesBitExact_data()
{
    QTest::addColumn<int>("bits");
    QTest::newRow("16-bit") << 16;
    QTest::newRow("24-bit") << 24;
}

void LosslessJoinCopierTest::joinsFlacFilesBitExact()
{
    QFETCH(int, bits);
    const QString depth = QString::number(bits);
    const QStringList flac{QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("flac"),
                           QStringLiteral("-sample_fmt"), bits == 16 ? QStringLiteral("s16") : QStringLiteral("s32")};
    QStringList files;
    const QList<double> seconds{1.3, 0.77, 1.1};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("track%1_%2.flac").arg(i).arg(depth);
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                              QStringLiteral("sine=frequency=%1:duration=%2").arg(300 + 150 * i).arg(seconds.at(i))};
        arguments << flac;
        if (i == 1) // another block size, and a last frame shorter than the others
            arguments << QStringLiteral("-frame_size") << QStringLiteral("1152");
        if (i != 1)
            arguments << QStringLiteral("-metadata") << QStringLiteral("title=Part %1").arg(i + 1);
        make(name, arguments);
        files << path(name);
    }
    const QString output = path(QStringLiteral("joined_%1.flac").arg(depth));
    JoinJob job(MakeJoinPlan(Request(files, false, QString(), output)));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    // The samples, as 32-bit words: the files' one after the other, exactly.
    const auto samplesOf = [](const QString &file) {
        QByteArray bytes;
        RunProgram(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                              QStringLiteral("-err_detect"), QStringLiteral("crccheck"), QStringLiteral("-xerror"),
                                              QStringLiteral("-i"), file, QStringLiteral("-f"), QStringLiteral("s32le"), QStringLiteral("-")},
                   &bytes);
        return bytes;
    };
    QByteArray expected;
    for (const QString &file : files)
        expected += samplesOf(file);
    QVERIFY(expected.size() > 44100 * 8);
    const QByteArray joined = samplesOf(output);
    QCOMPARE(joined.size(), expected.size());
    QVERIFY(joined == expected);

    // STREAMINFO (after "fLaC" and its block header): the total and the MD5 of the samples in
    // FLAC's form, little-endian in whole bytes of the bit depth.
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(8 + 34);
    QCOMPARE(head.left(4), QByteArray("fLaC"));
    const auto *info = reinterpret_cast<const uchar *>(head.constData()) + 8;
    const quint64 packed = qFromBigEndian<quint64>(info + 10);
    QCOMPARE(int((packed >> 36) & 0x1F) + 1, bits);
    QCOMPARE(qint64(packed & 0xFFFFFFFFFULL), qint64(expected.size() / 8));
    QByteArray flacForm;
    const int width = bits / 8;
    for (qsizetype i = 0; i < expected.size(); i += 4)
        flacForm += expected.mid(i + 4 - width, width); // the top bytes of each 32-bit word
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(info + 18), 16), QCryptographicHash::hash(flacForm, QCryptographicHash::Md5));

    {
        QByteArray text;
        QVERIFY(RunProgram(QStringLiteral("gst-discoverer-1.0"), {output}, &text));
        QVERIFY2(text.contains("Duration: 0:00:03.17") && !text.contains("error"), text.constData());
    }
    const QJsonObject probe = Probe(output);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("Part 1"), QStringLiteral("track1_%1").arg(depth), QStringLiteral("Part 3")}));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 3);
    QVERIFY2(qAbs(starts.at(1) - 1.3) < 0.002 && qAbs(starts.at(2) - 2.07) < 0.002, qPrintable(QStringLiteral("%1 %2").arg(starts.at(1)).arg(starts.at(2))));
}

// Clips of today's containers as a phone or camera splits a recording: one output whose packets
// are theirs, in order, time stamps running on, each clip's first picture where the clips before
// it end (the sound: clipSeamsDoNotDrift), a chapter per clip named after its title; it decodes
// without a complaint, seeks from its index and plays in GStreamer. MP4 keeps its index in front
// and leaves out AAC priming and padding frames at the seams; Matroska keeps no decoding times
// (its writer orders the B-frames again) and every Opus packet.
void LosslessJoinCopierTest::joinsTodaysClips_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("codecs");
    QTest::addColumn<int>("rate");
    QTest::newRow("MP4: H.264 with B-frames and AAC")
        << "mp4" << QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"} << 44100;
    QTest::newRow("WebM: VP9 and Opus") << "webm" << QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-c:a", "libopus"}
                                        << 48000;
    QTest::newRow("Matroska: H.264 with B-frames and Opus") << "mkv" << QStringList{"-c:v", "libx264", "-c:a", "libopus"} << 48000;
}

void LosslessJoinCopierTest::joinsTodaysClips()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, codecs);
    QFETCH(int, rate);
    const bool mp4 = extension == QLatin1String("mp4");
    QStringList files;
    const QList<double> seconds{1.2, 1.4, 1.6};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("clip%1.%2").arg(i).arg(extension);
        make(name, QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc2=size=320x240:rate=25:duration=%1").arg(seconds.at(i)), QStringLiteral("-f"),
                               QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("sine=frequency=%1:sample_rate=%2:duration=%3").arg(300 + 100 * i).arg(rate).arg(seconds.at(i)),
                               QStringLiteral("-g"), QStringLiteral("12"), QStringLiteral("-ac"), QStringLiteral("2"),
                               QStringLiteral("-metadata"), QStringLiteral("title=Take %1").arg(i + 1)}
                       + codecs);
        files << path(name);
    }
    const QString output = path(QStringLiteral("recording.%1").arg(extension));
    JoinJob job(MakeJoinPlan(Request(files, true, QString(), output)));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    const StreamPackets video = Packets(output, AVMEDIA_TYPE_VIDEO);
    const StreamPackets audio = Packets(output, AVMEDIA_TYPE_AUDIO);
    std::vector<QByteArray> videoExpected, audioExpected;
    std::vector<size_t> videoFirst, audioFirst; // each clip's first packet in the output
    for (const QString &file : files) {
        videoFirst.push_back(videoExpected.size());
        audioFirst.push_back(audioExpected.size());
        const StreamPackets v = Packets(file, AVMEDIA_TYPE_VIDEO);
        const StreamPackets a = Packets(file, AVMEDIA_TYPE_AUDIO);
        QVERIFY(!v.payloads.empty() && !a.payloads.empty());
        videoExpected.insert(videoExpected.end(), v.payloads.begin(), v.payloads.end());
        audioExpected.insert(audioExpected.end(), a.payloads.begin(), a.payloads.end());
    }
    QVERIFY(video.payloads == videoExpected);
    if (mp4) // AAC frames are whole but for the priming and padding frames left out at the seams
        QVERIFY(SameButAtSeams(audio.payloads, audioExpected, {audioFirst.begin() + 1, audioFirst.end()}));
    else
        QVERIFY(audio.payloads == audioExpected);
    QVERIFY(std::is_sorted(audio.milliseconds.begin(), audio.milliseconds.end()));

    double before = 0;
    for (int i = 0; i < 3; ++i) {
        int64_t firstShown = INT64_MAX;
        const size_t videoEnd = i + 1 < 3 ? videoFirst[size_t(i) + 1] : video.shown.size();
        for (size_t k = videoFirst[size_t(i)]; k < videoEnd; ++k)
            firstShown = std::min(firstShown, video.shown[k]);
        if (i == 0)
            before = firstShown / 1000.0; // where the whole starts
        QVERIFY2(qAbs(firstShown / 1000.0 - before) <= 0.04 + 0.001,
                 qPrintable(QStringLiteral("clip %1 at %2 s, not %3 s").arg(i).arg(firstShown / 1000.0).arg(before)));
        before += seconds.at(i);
    }

    QByteArray complaints;
    QVERIFY(TestMedia::runProgram(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("warning"),
                                                             QStringLiteral("-xerror"), QStringLiteral("-i"), output, QStringLiteral("-f"),
                                                             QStringLiteral("null"), QStringLiteral("-")},
                                  &complaints, true));
    QVERIFY2(complaints.trimmed().isEmpty(), complaints.constData());
    // It seeks: into the third clip, from its index.
    QVERIFY(SeeksTo(output, 3.0));
    {
        QByteArray text;
        QVERIFY(RunProgram(QStringLiteral("gst-discoverer-1.0"), {output}, &text));
        QVERIFY2(text.contains("Duration: 0:00:04.2") && !text.contains("error"), text.constData());
    }
    const QJsonObject probe = Probe(output);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("Take 1"), QStringLiteral("Take 2"), QStringLiteral("Take 3")}));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 3);
    QVERIFY2(qAbs(starts.at(1) - starts.at(0) - 1.2) <= 0.04 && qAbs(starts.at(2) - starts.at(0) - 2.6) <= 0.05,
             qPrintable(QStringLiteral("%1 %2 %3").arg(starts.at(0)).arg(starts.at(1)).arg(starts.at(2))));
    if (mp4) {
        QFile file(output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.indexOf("moov") < bytes.indexOf("mdat"), "the index comes after the media");
    }
}

// AAC in MP4 chapters into an .m4b: the packets in order, the sound running on (each later
// file's priming frame after the previous file's last), a chapter per file, nothing more than a
// priming frame per seam added to the files' length.
void LosslessJoinCopierTest::joinsAacChaptersIntoAnAudiobook()
{
    QStringList files;
    const QList<double> seconds{1.3, 0.9, 1.6};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("chapter%1.m4a").arg(i);
        make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("sine=frequency=%1:duration=%2").arg(300 + 100 * i).arg(seconds.at(i)), QStringLiteral("-ac"),
                    QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-metadata"),
                    QStringLiteral("title=Chapter %1").arg(i + 1)});
        files << path(name);
    }
    const QString output = path(QStringLiteral("book.m4b"));
    JoinJob job(MakeJoinPlan(Request(files, false, QString(), output)));
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    std::vector<QByteArray> expected;
    std::vector<size_t> seams;
    for (const QString &file : files) {
        if (!expected.empty())
            seams.push_back(expected.size());
        const StreamPackets packets = Packets(file, AVMEDIA_TYPE_AUDIO);
        expected.insert(expected.end(), packets.payloads.begin(), packets.payloads.end());
    }
    const StreamPackets joined = Packets(output, AVMEDIA_TYPE_AUDIO);
    // Only the later files' priming frames are left out: every frame heard is there.
    QVERIFY(SameButAtSeams(joined.payloads, expected, seams));
    QCOMPARE(joined.payloads.size(), expected.size() - seams.size());
    QVERIFY(std::is_sorted(joined.milliseconds.begin(), joined.milliseconds.end()));
    // The files' samples, and a priming frame for each seam.
    const qint64 heard = DecodedFrames(output, 44100, 2);
    const qint64 items = qint64(std::llround((1.3 + 0.9 + 1.6) * 44100));
    QVERIFY2(heard >= items && heard <= items + 2 * 1024 + 1024, qPrintable(QStringLiteral("%1 of %2").arg(heard).arg(items)));
    QVERIFY(RunProgram(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                                                  QStringLiteral("-xerror"), QStringLiteral("-i"), output, QStringLiteral("-f"),
                                                  QStringLiteral("null"), QStringLiteral("-")}));
    const QJsonObject probe = Probe(output);
    QCOMPARE(ChapterTitles(probe), (QStringList{QStringLiteral("Chapter 1"), QStringLiteral("Chapter 2"), QStringLiteral("Chapter 3")}));
    const QList<double> starts = ChapterStarts(probe);
    QCOMPARE(starts.size(), 3);
    QVERIFY2(qAbs(starts.at(1) - 1.3) < 0.03 && qAbs(starts.at(2) - 2.2) < 0.06, qPrintable(QStringLiteral("%1 %2").arg(starts.at(1)).arg(starts.at(2))));
}

namespace {

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The damage a file meets in the wild, done to a good file in place.
bool Damage(const QString &path, const QString &how)
{
    QByteArray bytes = FileBytes(path);
    if (bytes.isEmpty())
        return false;
    if (how == QLatin1String("padding")) {
        // A FLAC PADDING block whose length is set to 0xFFFFFF: the reader skips the frames.
        qsizetype at = 4;
        while (at + 4 <= bytes.size()) {
            const int type = quint8(bytes.at(at)) & 0x7F;
            const qsizetype length = (qsizetype(quint8(bytes.at(at + 1))) << 16) | (quint8(bytes.at(at + 2)) << 8) | quint8(bytes.at(at + 3));
            if (type == 1) {
                bytes[at + 1] = bytes[at + 2] = bytes[at + 3] = char(0xFF);
                return WriteBytes(path, bytes);
            }
            if (quint8(bytes.at(at)) & 0x80)
                return false;
            at += 4 + length;
        }
        return false;
    }
    if (how == QLatin1String("cut"))
        return WriteBytes(path, bytes.left(bytes.size() * 55 / 100 + 7));
    if (how == QLatin1String("swapped") || how == QLatin1String("shifted")) {
        // The movie box's header and first track box change places, or every chunk offset in
        // the index points 16 bytes on.
        const auto box32 = [&](qsizetype at) { return qsizetype(qFromBigEndian<quint32>(bytes.constData() + at)); };
        const qsizetype moov = bytes.indexOf("moov") - 4;
        if (moov < 0)
            return false;
        if (how == QLatin1String("swapped")) {
            const qsizetype mvhd = moov + 8;
            if (bytes.mid(mvhd + 4, 4) != "mvhd" || bytes.mid(mvhd + box32(mvhd) + 4, 4) != "trak")
                return false;
            const qsizetype trak = mvhd + box32(mvhd);
            const QByteArray header = bytes.mid(mvhd, box32(mvhd));
            const QByteArray track = bytes.mid(trak, box32(trak));
            bytes.replace(mvhd, header.size() + track.size(), track + header);
            return WriteBytes(path, bytes);
        }
        int shifted = 0;
        for (qsizetype stco = bytes.indexOf("stco", moov); stco > 0; stco = bytes.indexOf("stco", stco + 4)) {
            const qsizetype count = box32(stco + 8);
            for (qsizetype i = 0; i < count && stco + 16 + 4 * i <= bytes.size(); ++i) {
                qToBigEndian<quint32>(quint32(box32(stco + 12 + 4 * i) + 16), bytes.data() + stco + 12 + 4 * i);
                ++shifted;
            }
        }
        return shifted > 0 && WriteBytes(path, bytes);
    }
    if (how == QLatin1String("zeroed")) {
        // 16 KB of the media data set to zero.
        const qsizetype mdat = bytes.indexOf("mdat");
        if (mdat < 0 || mdat + 8 + 16384 + 4096 > bytes.size())
            return false;
        bytes.replace(mdat + 4096, 16384, QByteArray(16384, '\0'));
        return WriteBytes(path, bytes);
    }
    return false;
}

} // namespace

// A damaged file is never copied into the output without a word: the copy fails naming it and
// what can be read of it, as the check does (the window's tooltip and --check give the same
// answer); with damaged files joined as far as they go, its loss is reported and the join goes on.
void LosslessJoinCopierTest::damagedItemFailsOrIsReported_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("codec");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("damage");
    QTest::newRow("FLAC with a PADDING block of 0xFFFFFF bytes") << "flac" << QStringList{"-c:a", "flac"} << false << "padding";
    QTest::newRow("FLAC cut short") << "flac" << QStringList{"-c:a", "flac"} << false << "cut";
    QTest::newRow("VBR MP3 cut short") << "mp3" << QStringList{"-c:a", "libmp3lame", "-q:a", "4"} << false << "cut";
    QTest::newRow("M4A with 16 KB zeroed") << "m4a" << QStringList{"-c:a", "aac", "-b:a", "128k"} << false << "zeroed";
    QTest::newRow("M4A with its movie header after its track") << "m4a" << QStringList{"-c:a", "aac"} << false << "swapped";
    QTest::newRow("M4A with its chunk offsets 16 bytes on") << "m4a" << QStringList{"-c:a", "aac"} << false << "shifted";
    const QStringList h264{"-c:v", "libx264", "-g", "25", "-pix_fmt", "yuv420p"};
    QTest::newRow("MP4 clip with its chunk offsets 16 bytes on") << "mp4" << h264 + QStringList{"-c:a", "aac"} << true << "shifted";
    QTest::newRow("MP4 clip, index in front, cut short")
        << "mp4" << h264 + QStringList{"-c:a", "aac", "-movflags", "+faststart"} << true << "cut";
    QTest::newRow("Matroska clip cut short") << "mkv" << h264 + QStringList{"-c:a", "libopus"} << true << "cut";
    QTest::newRow("WebM clip cut short")
        << "webm" << QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-g", "25", "-c:a", "libopus"} << true
        << "cut";
}

void LosslessJoinCopierTest::damagedItemFailsOrIsReported()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, codec);
    QFETCH(bool, video);
    QFETCH(QString, damage);
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("whole%1-%2.%3").arg(i).arg(damage, extension);
        const QStringList pictures = video ? QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                         QStringLiteral("testsrc2=size=160x120:rate=25:duration=4")}
                                           : QStringList{};
        const int rate = codec.contains(QStringLiteral("libopus")) ? 48000 : 44100;
        make(name, pictures
                       + QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                     QStringLiteral("anoisesrc=duration=4:amplitude=0.3:seed=%1").arg(i + 1), QStringLiteral("-ac"),
                                     QStringLiteral("2"), QStringLiteral("-ar"), QString::number(rate)}
                       + codec);
        files << path(name);
    }
    QVERIFY(LosslessJoinCheck::DamageOf(files.at(1), video).isEmpty());
    QVERIFY(Damage(files.at(1), damage));
    const QString damagedName = QFileInfo(files.at(1)).fileName();

    // The check: the same answer for the list and for the file alone.
    const LosslessJoinVerdict verdict = LosslessJoinCheck::Check(video, files);
    QVERIFY(!verdict.fits);
    QVERIFY(verdict.damaged);
    QCOMPARE(verdict.item, 1);
    QVERIFY2(verdict.reason.startsWith(damagedName + QStringLiteral(": damaged")), qPrintable(verdict.reason));
    QVERIFY(!LosslessJoinCheck::DamageOf(files.at(1), video).isEmpty());

    // The copy fails with that reason and leaves no output.
    LosslessJoinJob job = Job(files, path(QStringLiteral("damaged-%1.%2").arg(damage, extension)), video);
    try {
        Join(job);
        QFAIL("a damaged file was copied without a word");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), int(ErrorItemDamaged));
        QCOMPARE(error.item(), 1);
        QCOMPARE(error.description(), verdict.reason);
    }
    QVERIFY(!QFileInfo::exists(job.outputPath));

    // Joined as far as it goes: the output has what can be read, and the loss is told.
    job.skipDamaged = true;
    OutputFile file(job.outputPath, OutputFile::Replace::Allowed);
    LosslessJoinCopier copier(job);
    const std::atomic<bool> stop{false};
    QVERIFY(copier.checkInputs(stop));
    copier.open(file.io(), {}, file.temporaryPath());
    copier.run(stop);
    copier.finish();
    file.commit();
    const QList<JoinWarning> report = copier.damageReport();
    QVERIFY(std::any_of(report.begin(), report.end(), [&](const JoinWarning &warning) {
        return warning.item == 1 && warning.description.contains(damagedName);
    }));
    QVERIFY2(DecoderErrors(job.outputPath).isEmpty(), qPrintable(DecoderErrors(job.outputPath)));
}

// The copy takes the check's answer for a file only while the file is as the check read it: one
// damaged after the check (same size, its media zeroed) is checked again as it is copied, and the
// copy fails naming it.
void LosslessJoinCopierTest::fileChangedAfterTheCheckIsCheckedAgain()
{
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("later%1.m4a").arg(i);
        make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                    QStringLiteral("anoisesrc=duration=4:amplitude=0.3:seed=%1").arg(i + 1), QStringLiteral("-ac"), QStringLiteral("2"),
                    QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k")});
        files << path(name);
    }
    const LosslessJoinJob job = Job(files, path(QStringLiteral("later.m4a")), false);
    OutputFile file(job.outputPath, OutputFile::Replace::Allowed);
    LosslessJoinCopier copier(job);
    const std::atomic<bool> stop{false};
    QVERIFY(copier.checkInputs(stop));
    const qint64 size = QFileInfo(files.at(1)).size();
    QVERIFY(Damage(files.at(1), QStringLiteral("zeroed")));
    QCOMPARE(QFileInfo(files.at(1)).size(), size);
    copier.open(file.io(), {}, file.temporaryPath());
    try {
        copier.run(stop);
        QFAIL("a file damaged after the check was copied without a word");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), int(ErrorItemDamaged));
        QCOMPARE(error.item(), 1);
        QVERIFY2(error.description().startsWith(QStringLiteral("later1.m4a: ")), qPrintable(error.description()));
    }
    copier.abandon();
}

// The cover every file carries is kept, as the re-encoding join keeps it.
void LosslessJoinCopierTest::keepsTheSharedCover()
{
    const QString cover = path(QStringLiteral("cover.png"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("color=red:s=64x64:d=0.04"),
                            QStringLiteral("-frames:v"), QStringLiteral("1"), cover}));
    for (const QString &extension : {QStringLiteral("mp3"), QStringLiteral("flac"), QStringLiteral("m4a")}) {
        QStringList files;
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("covered%1.%2").arg(i).arg(extension);
            make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=1"),
                        QStringLiteral("-i"), cover, QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-map"), QStringLiteral("1:v"),
                        QStringLiteral("-c:v"), QStringLiteral("png"), QStringLiteral("-disposition:v"), QStringLiteral("attached_pic"),
                        QStringLiteral("-ac"), QStringLiteral("2")});
            files << path(name);
        }
        const QString output = path(QStringLiteral("covered.%1").arg(extension));
        Join(Job(files, output, false));
        const QJsonObject probe = Probe(output);
        bool attached = false;
        for (const QJsonValue &stream : probe.value(QStringLiteral("streams")).toArray())
            attached = attached || stream.toObject().value(QStringLiteral("disposition")).toObject().value(QStringLiteral("attached_pic")).toInt() == 1;
        QVERIFY2(attached, qPrintable(extension));
    }
}

// Camera clips: each clip's sound (a tone burst at its start) where it belongs to its first
// picture (a white one) however many seams come before it, no picture held longer than a frame
// at a seam, and each chapter on its clip's first picture, as players decode it. MP4 stays within
// one AAC frame; Matroska keeps each clip's Opus pre-roll (its codec delay holds only the first
// clip's), so each seam may add that much and no more. An Opus decoder that runs on across a
// seam takes some 15 ms to bring a clip's tone up to full level (the ffmpeg program's own copy
// hears it as late), which the tolerance allows once, not per seam.
void LosslessJoinCopierTest::clipSeamsDoNotDrift_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("clips");
    QTest::addColumn<QStringList>("audio");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("tolerance");   // seconds, at any clip
    QTest::addColumn<double>("perSeam");     // seconds more allowed per seam before the clip
    QTest::newRow("MP4: twelve clips, H.264 and AAC")
        << "mp4" << 12 << QStringList{"-c:a", "aac"} << 44100 << 1024.0 / 44100 << 0.0;
    QTest::newRow("Matroska: six clips, H.264 and Opus")
        << "mkv" << 6 << QStringList{"-c:a", "libopus"} << 48000 << 0.025 << 312.0 / 48000;
}

void LosslessJoinCopierTest::clipSeamsDoNotDrift()
{
    QFETCH(QString, extension);
    QFETCH(int, clips);
    QFETCH(QStringList, audio);
    QFETCH(int, rate);
    QFETCH(double, tolerance);
    QFETCH(double, perSeam);
    QStringList files;
    for (int i = 0; i < clips; ++i) {
        const QString name = QStringLiteral("take%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(extension);
        make(name, QStringList{QStringLiteral("-filter_complex"),
                               QStringLiteral("color=c=white:s=160x120:r=25:d=0.04[w];color=c=black:s=160x120:r=25:d=1.96[b];"
                                              "[w][b]concat=n=2:v=1:a=0[v];sine=f=1000:d=0.1:sample_rate=%1,apad=whole_dur=2,"
                                              "asetnsamples=n=%2:p=0[a]")
                                   .arg(rate)
                                   .arg(rate == 48000 ? 960 : 1024),
                               QStringLiteral("-map"), QStringLiteral("[v]"), QStringLiteral("-map"), QStringLiteral("[a]"), QStringLiteral("-c:v"),
                               QStringLiteral("libx264"), QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-pix_fmt"),
                               QStringLiteral("yuv420p"), QStringLiteral("-ac"), QStringLiteral("2")}
                       + audio);
        files << path(name);
    }
    const QString output = path(QStringLiteral("takes.%1").arg(extension));
    Join(Job(files, output, true));
    DecodedAudio sound;
    std::vector<DecodedPicture> pictures;
    Decode(output, sound, pictures);
    const std::vector<double> heard = ToneOnsets(sound);
    const std::vector<double> shown = BrightOnsets(pictures);
    QCOMPARE(shown.size(), size_t(clips));
    QCOMPARE(heard.size(), size_t(clips));
    for (size_t i = 0; i < size_t(clips); ++i) {
        QVERIFY2(qAbs(shown[i] - shown[0] - 2.0 * double(i)) < 0.001,
                 qPrintable(QStringLiteral("clip %1 shown at %2 s").arg(i).arg(shown[i])));
        const double drift = heard[i] - shown[i] - (heard[0] - shown[0]);
        QVERIFY2(drift >= -tolerance && drift <= tolerance + perSeam * double(i),
                 qPrintable(QStringLiteral("clip %1: shown at %2 s, heard at %3 s; the first clip shown at %4 s, heard at %5 s")
                                .arg(i)
                                .arg(shown[i])
                                .arg(heard[i])
                                .arg(shown[0])
                                .arg(heard[0])));
    }
    for (size_t i = 1; i < pictures.size(); ++i)
        QVERIFY2(pictures[i].seconds - pictures[i - 1].seconds < 0.041,
                 qPrintable(QStringLiteral("a picture held from %1 s to %2 s").arg(pictures[i - 1].seconds).arg(pictures[i].seconds)));
    const QList<double> starts = ChapterStarts(Probe(output));
    QCOMPARE(starts.size(), clips);
    for (int i = 0; i < clips; ++i)
        QVERIFY2(qAbs(starts.at(i) - shown[size_t(i)]) < 0.001, qPrintable(QStringLiteral("chapter %1 at %2 s").arg(i).arg(starts.at(i))));
}

QTEST_GUILESS_MAIN(LosslessJoinCopierTest)
#include "tst_lossless_join_copier.moc"
