/*
 * Appends four hand-made packets to a spool in a temporary directory, then replays it and compares
 * each packet with its row in the table. Payload bytes are computed from position and size, so
 * both passes need only that table.
 */
#include "ffmpeg_handles.h"
#include "packet_spool.h"

extern "C" {
#include <libavcodec/packet.h>
}

#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

// Packets set aside come back as they went in: bytes, times, flags, stream and side data.
class TestPacketSpool : public QObject
{
    Q_OBJECT

private slots:
    void packetsComeBackAsTheyWent()
    {
        // Declared before the spool, so it is destroyed after it and the directory outlasts the
        // spool.
        QTemporaryDir dir;
        PacketSpool spool(dir.path());
        struct Made { int size; int64_t pts; int64_t duration; int flags; int stream; QByteArray skip; };
        // An empty packet, priming before zero with the encoder's delay as side data, a key
        // frame of another stream, a large one.
        const std::vector<Made> made = {
            {0, 0, 0, 0, 0, {}},
            {417, -1105, 1152, 0, 0, QByteArray("\x51\x04\x00\x00\x00\x00\x00\x00\x00\x00", 10)},
            {3, 40, 40, AV_PKT_FLAG_KEY, 1, {}},
            {200000, 123456789012LL, 4608, AV_PKT_FLAG_KEY | AV_PKT_FLAG_DISCARD, 0, QByteArray(10, '\x7f')},
        };
        for (const Made &m : made) {
            const PacketPtr packet = MakePacket();
            QVERIFY(av_new_packet(packet.get(), m.size) == 0);
            // The pattern wraps at 256: with 417 bytes it begins 161, 168, 175. Shifted or
            // mixed-up bytes therefore show.
            for (int i = 0; i < m.size; ++i)
                packet->data[i] = uint8_t(i * 7 + m.size);
            packet->pts = m.pts;
            // One below pts, so that swapped or merged time stamps are noticed.
            packet->dts = m.pts - 1;
            packet->duration = m.duration;
            packet->flags = m.flags;
            packet->stream_index = m.stream;
            if (!m.skip.isEmpty())
                memcpy(av_packet_new_side_data(packet.get(), AV_PKT_DATA_SKIP_SAMPLES, size_t(m.skip.size())), m.skip.constData(),
                       size_t(m.skip.size()));
            spool.append(packet.get());
        }
        // Only payload counts: side data and the empty packet add nothing.
        QCOMPARE(spool.bytes(), int64_t(417 + 3 + 200000));

        size_t index = 0;
        spool.replay([&](AVPacket *packet) {
            // A failure here leaves only this callback, not the replay; the check keeps a surplus
            // packet from reading past the table.
            QVERIFY(index < made.size());
            const Made &m = made[index++];
            QCOMPARE(packet->size, m.size);
            for (int i = 0; i < m.size; ++i)
                QCOMPARE(packet->data[i], uint8_t(i * 7 + m.size));
            QCOMPARE(packet->pts, m.pts);
            QCOMPARE(packet->dts, m.pts - 1);
            QCOMPARE(packet->duration, m.duration);
            QCOMPARE(packet->flags, m.flags);
            QCOMPARE(packet->stream_index, m.stream);
            // Without side data the size is 0 and the array empty, which equals the row's empty
            // skip.
            size_t size = 0;
            const uint8_t *skip = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(skip), qsizetype(size)), m.skip);
        });
        // Catches packets that were never replayed.
        QCOMPARE(index, made.size());
    }
};

QTEST_GUILESS_MAIN(TestPacketSpool)
#include "tst_packet_spool.moc"
