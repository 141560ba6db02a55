#include "flac_frames.h"
#include "required_tool.h"
#include "test_media.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// A FLAC frame renumbered by sample: the number coded in every length FLAC has (1 to 7 bytes,
// up to 36 bits, which a join of more than 25 minutes at 44.1 kHz already needs 5 of), the
// header and frame checksums right, the audio untouched.
class TestFlacFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void renumbersInEveryLength_data();
    void renumbersInEveryLength();
    void refusesWhatIsNoFrame();

private:
    QTemporaryDir dir_;
    QByteArray frame_;      // the first frame of a small FLAC file
    ParametersPtr stream_;  // its stream's parameters
};

namespace {

// The number after the header's first four bytes, decoded the way the format describes it.
qint64 CodedNumber(const QByteArray &frame, int *length)
{
    const auto first = quint8(frame.at(4));
    int count = 1;
    while (count < 8 && (first & (0x80 >> (count - 1))))
        ++count;
    count = first & 0x80 ? count - 1 : 1;
    qint64 value = count == 1 ? first : first & (0xFF >> (count + 1));
    for (int i = 1; i < count; ++i)
        value = (value << 6) | (quint8(frame.at(4 + i)) & 0x3F);
    *length = count;
    return value;
}

// The frame's samples as FFmpeg's decoder gives them, checking the frame's CRC-16 too; empty
// when it refuses the frame.
QByteArray Decoded(const AVCodecParameters *parameters, const QByteArray &frame)
{
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_FLAC);
    CodecContextPtr decoder(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(decoder.get(), parameters);
    decoder->err_recognition = AV_EF_CRCCHECK | AV_EF_EXPLODE;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    PacketPtr packet = MakePacket();
    av_new_packet(packet.get(), int(frame.size()));
    memcpy(packet->data, frame.constData(), size_t(frame.size()));
    FramePtr decoded = MakeFrame();
    if (avcodec_send_packet(decoder.get(), packet.get()) < 0 || avcodec_receive_frame(decoder.get(), decoded.get()) < 0)
        return {};
    return QByteArray(reinterpret_cast<const char *>(decoded->extended_data[0]),
                      decoded->nb_samples * av_get_bytes_per_sample(AVSampleFormat(decoded->format))
                          * (av_sample_fmt_is_planar(AVSampleFormat(decoded->format)) ? 1 : decoded->ch_layout.nb_channels));
}

} // namespace

void TestFlacFrames::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "the ffmpeg program is needed for the fixture");
    const QString file = dir_.filePath(QStringLiteral("tone.flac"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:duration=0.5"), QStringLiteral("-ac"), QStringLiteral("2"),
                            QStringLiteral("-c:a"), QStringLiteral("flac"), file}));
    AVFormatContext *raw = nullptr;
    QCOMPARE(avformat_open_input(&raw, QFile::encodeName(file).constData(), nullptr, nullptr), 0);
    InputFormatPtr context(raw);
    QVERIFY(avformat_find_stream_info(context.get(), nullptr) >= 0);
    stream_.reset(avcodec_parameters_alloc());
    avcodec_parameters_copy(stream_.get(), context->streams[0]->codecpar);
    PacketPtr packet = MakePacket();
    QVERIFY(av_read_frame(context.get(), packet.get()) >= 0);
    frame_ = QByteArray(reinterpret_cast<const char *>(packet->data), packet->size);
    QCOMPARE(FlacBlockSize(packet->data, packet->size), 4608); // FFmpeg's encoder's block at 44.1 kHz
}

void TestFlacFrames::renumbersInEveryLength_data()
{
    QTest::addColumn<qint64>("sample");
    QTest::addColumn<int>("length");
    const QList<QPair<qint64, int>> cases{{0, 1},          {0x7F, 1},       {0x80, 2},          {0x7FF, 2},
                                          {0x800, 3},      {0xFFFF, 3},     {0x10000, 4},       {0x1FFFFF, 4},
                                          {0x200000, 5},   {0x3FFFFFF, 5},  {0x4000000, 6},     {0x7FFFFFFF, 6},
                                          {0x80000000, 7}, {0xFFFFFFFFFLL, 7}};
    for (const auto &[sample, length] : cases)
        QTest::addRow("%llx", sample) << sample << length;
}

void TestFlacFrames::renumbersInEveryLength()
{
    QFETCH(qint64, sample);
    QFETCH(int, length);
    const auto *data = reinterpret_cast<const uint8_t *>(frame_.constData());
    const QByteArray renumbered = RenumberFlacFrame(data, int(frame_.size()), sample);
    QVERIFY(!renumbered.isEmpty());
    QCOMPARE(quint8(renumbered.at(1)), quint8(0xF9)); // numbered by sample
    int coded = 0;
    QCOMPARE(CodedNumber(renumbered, &coded), sample);
    QCOMPARE(coded, length);
    QCOMPARE(renumbered.size(), frame_.size() - 1 + length); // the original is frame 0: one byte
    QCOMPARE(FlacBlockSize(reinterpret_cast<const uint8_t *>(renumbered.constData()), int(renumbered.size())), 4608);
    const QByteArray original = Decoded(stream_.get(), frame_);
    QVERIFY(!original.isEmpty());
    // FFmpeg's decoder reads numbers of up to 31 bits (six bytes); the join stays below them.
    if (sample < (qint64(1) << 31))
        QCOMPARE(Decoded(stream_.get(), renumbered), original);
}

void TestFlacFrames::refusesWhatIsNoFrame()
{
    const QByteArray noise("\x12\x34\x56\x78\x9a\xbc\xde\xf0", 8);
    QVERIFY(RenumberFlacFrame(reinterpret_cast<const uint8_t *>(noise.constData()), int(noise.size()), 0).isEmpty());
    QCOMPARE(FlacBlockSize(reinterpret_cast<const uint8_t *>(noise.constData()), int(noise.size())), 0);
    // A header cut short.
    QVERIFY(RenumberFlacFrame(reinterpret_cast<const uint8_t *>(frame_.constData()), 5, 0).isEmpty());
}

QTEST_GUILESS_MAIN(TestFlacFrames)
#include "tst_flac_frames.moc"
