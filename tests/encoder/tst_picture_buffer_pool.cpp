#include "ffmpeg_handles.h"
#include "picture_buffer_pool.h"
#include "required_tool.h"
#include "source_decoder.h"
#include "test_media.h"

#include <QTemporaryDir>
#include <QtTest>

#include <vector>

// Decoders that take their picture buffers from the join's pool decode the same pictures as with
// FFmpeg's own buffers, across files of two codecs and of sizes that grow and shrink, while the
// pictures of earlier files are still held.
class PictureBufferPoolTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void samePicturesAsTheDecodersOwnBuffers();

private:
    QTemporaryDir dir_;
};

namespace {

QByteArray Visible(const AVFrame *frame)
{
    QByteArray bytes;
    for (int plane = 0; plane < 3; ++plane) {
        const int w = plane ? (frame->width + 1) / 2 : frame->width;
        const int h = plane ? (frame->height + 1) / 2 : frame->height;
        for (int y = 0; y < h; ++y)
            bytes.append(reinterpret_cast<const char *>(frame->data[plane] + y * frame->linesize[plane]), w);
    }
    return bytes;
}

std::vector<FramePtr> DecodeAll(const QString &path, PictureBufferPool *pool)
{
    SourceDecoder decoder(path, false, true, false, pool);
    std::vector<FramePtr> pictures;
    for (;;) {
        FramePtr frame = MakeFrame();
        const SourceDecoder::FrameKind kind = decoder.next(frame.get());
        if (kind == SourceDecoder::FrameKind::End)
            break;
        if (kind == SourceDecoder::FrameKind::Video)
            pictures.push_back(std::move(frame));
    }
    return pictures;
}

} // namespace

void PictureBufferPoolTest::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the video fixtures");
    QVERIFY(dir_.isValid());
}

void PictureBufferPoolTest::samePicturesAsTheDecodersOwnBuffers()
{
    struct Clip
    {
        const char *name;
        int width;
        int height;
    };
    // Two codecs in turn; larger buffers, then a size under half of them, then back.
    const Clip clips[] = {{"a.wmv", 320, 240}, {"b.mpg", 352, 288}, {"c.wmv", 640, 480},
                          {"d.mpg", 176, 144}, {"e.wmv", 320, 240}, {"f.mpg", 320, 240}};
    PictureBufferPool pool;
    std::vector<FramePtr> held; // the previous file's pictures, still in use
    std::vector<QByteArray> heldBytes; // what they showed when decoded
    for (const Clip &clip : clips) {
        const QString path = dir_.filePath(QString::fromLatin1(clip.name));
        QVERIFY(TestMedia::makeVideo(path, 0.6, clip.width, clip.height, false));
        std::vector<FramePtr> pooled;
        try {
            pooled = DecodeAll(path, &pool);
            const std::vector<FramePtr> own = DecodeAll(path, nullptr);
            QVERIFY2(pooled.size() > 5, clip.name);
            QCOMPARE(pooled.size(), own.size());
            for (size_t i = 0; i < own.size(); ++i) {
                QCOMPARE(pooled[i]->width, clip.width);
                QVERIFY2(Visible(pooled[i].get()) == Visible(own[i].get()),
                         qPrintable(QStringLiteral("%1, picture %2").arg(QLatin1String(clip.name)).arg(i)));
            }
            // No buffer still held went to another picture.
            for (size_t i = 0; i < held.size(); ++i)
                QVERIFY(Visible(held[i].get()) == heldBytes[i]);
        } catch (const std::exception &error) {
            QFAIL(error.what());
        }
        held = std::move(pooled);
        heldBytes.clear();
        for (const FramePtr &picture : held)
            heldBytes.push_back(Visible(picture.get()));
    }
}

QTEST_GUILESS_MAIN(PictureBufferPoolTest)
#include "tst_picture_buffer_pool.moc"
