/*
 * Scales a synthetic picture to 320x240 twice, once with FFmpeg told that gathers are fast and
 * once that they are slow, and requires identical bytes. The CPU flags are global to the process,
 * so the order of forcing, scaling and resetting matters, and the cleanup undoes whatever was
 * forced last. Without AVX2 the comparison is skipped.
 */
#include "ffmpeg_handles.h"
#include "picture_scaler.h"

#include <QtTest>

extern "C" {
#include <libavutil/cpu.h>
}

// The scaler may tell FFmpeg that this processor gathers slowly, when that makes scaling faster;
// the pictures must not depend on it, or a join's output would depend on the machine.
class PictureScalerTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void samePicturesWithAndWithoutGathers_data();
    void samePicturesWithAndWithoutGathers();
};

namespace {

FramePtr Pattern(int width, int height)
{
    // The cast to uint8_t wraps the formula modulo 256, which gives dense detail where a
    // difference in filtering would show. A failed allocation returns null, which the test checks
    // before scaling.
    FramePtr frame = MakeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->sample_aspect_ratio = AVRational{1, 1};
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? width / 2 : width;
        const int h = plane ? height / 2 : height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                frame->data[plane][y * frame->linesize[plane] + x] = uint8_t((x * x + 3 * y + 40 * plane) ^ (x * y));
    }
    return frame;
}

QByteArray Planes(const AVFrame *frame)
{
    QByteArray bytes;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? frame->width / 2 : frame->width;
        const int h = plane ? frame->height / 2 : frame->height;
        for (int y = 0; y < h; ++y)
            bytes.append(reinterpret_cast<const char *>(frame->data[plane] + y * frame->linesize[plane]), w);
    }
    return bytes;
}

QByteArray Fitted(const AVFrame *input, int cpuFlags)
{
    // The flags are forced before the scaler exists, so its setup and its conversion both run
    // under them.
    av_force_cpu_flags(cpuFlags);
    PictureScaler scaler(320, 240, AV_PIX_FMT_YUV420P);
    return Planes(scaler.convert(input).get());
}

} // namespace

void PictureScalerTest::cleanupTestCase()
{
    av_force_cpu_flags(-1);
}

void PictureScalerTest::samePicturesWithAndWithoutGathers_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("half size") << 640 << 480;
    QTest::newRow("letterboxed") << 352 << 288;
    QTest::newRow("pillarboxed, enlarged") << 176 << 240;
}

void PictureScalerTest::samePicturesWithAndWithoutGathers()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const FramePtr input = Pattern(width, height);
    QVERIFY(input);
    // The first scaling makes the process's choice; the comparison forces each side afterwards.
    PictureScaler(320, 240, AV_PIX_FMT_YUV420P).convert(input.get());
    // Passing -1 drops any forced flags, so the next call reports what the processor itself
    // offers, whatever the first scaling chose.
    av_force_cpu_flags(-1);
    const int detected = av_get_cpu_flags();
    if (!(detected & AV_CPU_FLAG_AVX2))
        QSKIP("this processor has no AVX2, so FFmpeg has no gathering scaler to compare");
    const QByteArray gathering = Fitted(input.get(), detected & ~AV_CPU_FLAG_SLOW_GATHER);
    const QByteArray other = Fitted(input.get(), detected | AV_CPU_FLAG_SLOW_GATHER);
    // 76800 luma bytes plus two chroma planes of 160x120, 19200 each, make 115200.
    QCOMPARE(gathering.size(), 320 * 240 * 3 / 2);
    QVERIFY(gathering == other);
}

QTEST_GUILESS_MAIN(PictureScalerTest)
#include "tst_picture_scaler.moc"
