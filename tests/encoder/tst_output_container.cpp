#include "built_in_profiles.h"
#include "output_container.h"
#include "output_name.h"

#include <QtTest>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

// The table of containers: each entry is a muxer FFmpeg has and behaves as the entry says, the
// names it gives and takes, and every profile writes one of its containers.
class TestOutputContainer : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryIsTheMuxerItSays_data();
    void everyEntryIsTheMuxerItSays();
    void namesTheOutput_data();
    void namesTheOutput();
    void everyProfileWritesAContainerOfTheTable();
};

void TestOutputContainer::everyEntryIsTheMuxerItSays_data()
{
    QTest::addColumn<QString>("id");
    for (const OutputContainer &container : OutputContainer::All())
        QTest::newRow(qPrintable(container.id)) << container.id;
}

void TestOutputContainer::everyEntryIsTheMuxerItSays()
{
    QFETCH(QString, id);
    QVERIFY(OutputContainer::Known(id));
    const OutputContainer &container = OutputContainer::Of(id);
    QCOMPARE(container.id, id);
    const AVOutputFormat *muxer = av_guess_format(id.toLatin1().constData(), nullptr, nullptr);
    QVERIFY2(muxer, "FFmpeg has no such muxer");
    QCOMPARE(QString::fromLatin1(muxer->name), id);
    QVERIFY(!container.extensions.isEmpty());
    QVERIFY(!container.displayName.isEmpty());

    // The index moved to the front is the MP4 muxer's faststart; a muxer without it cannot.
    const AVClass *options = muxer->priv_class;
    const bool hasFaststart = options && av_opt_find(&options, "movflags", nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
    if (container.indexInFront)
        QVERIFY2(hasFaststart, "no movflags to move the index to the front");

    // One clock for every stream is ASF's alone, and only ASF has markers.
    QCOMPARE(container.isAsf(), id == QLatin1String("asf"));
    QCOMPARE(container.chapters == OutputContainer::Chapters::Markers, container.isAsf());
    // A muxer that writes its header before the first packet must have its chapters by then;
    // one with chapters at the end must take them in its trailer.
    if (container.chapters == OutputContainer::Chapters::Trailer)
        QVERIFY(container.clock == OutputContainer::Clock::Tracks);
    // Frames counted one after the other keep no stamps to trim by block.
    if (container.clock == OutputContainer::Clock::Frames)
        QVERIFY(container.trims == OutputContainer::Trims::None || container.trims == OutputContainer::Trims::Header);
}

void TestOutputContainer::namesTheOutput_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<ListType>("type");
    QTest::addColumn<QString>("written");  // the extension it writes
    QTest::addColumn<QString>("given");    // a name's extension
    QTest::addColumn<bool>("accepted");

    QTest::newRow("WMA list: .wma") << "asf" << ListType::Audio << "wma" << "WMA" << true;
    QTest::newRow("WMA list: .asf too") << "asf" << ListType::Audio << "wma" << "asf" << true;
    QTest::newRow("WMA list: not .wmv") << "asf" << ListType::Audio << "wma" << "wmv" << false;
    QTest::newRow("WMV list: .wmv") << "asf" << ListType::Video << "wmv" << "wmv" << true;
    QTest::newRow("WMV list: not .wma") << "asf" << ListType::Video << "wmv" << "wma" << false;
    QTest::newRow("M4A: .m4a") << "ipod" << ListType::Audio << "m4a" << "m4a" << true;
    QTest::newRow("M4A: an audiobook's .m4b") << "ipod" << ListType::Audio << "m4a" << "M4B" << true;
    QTest::newRow("M4A: not .mp4") << "ipod" << ListType::Audio << "m4a" << "mp4" << false;
    QTest::newRow("MP4: not .m4a") << "mp4" << ListType::Video << "mp4" << "m4a" << false;
    QTest::newRow("Matroska: .mkv") << "matroska" << ListType::Video << "mkv" << "mkv" << true;
    QTest::newRow("Matroska: not .webm") << "matroska" << ListType::Video << "mkv" << "webm" << false;
    QTest::newRow("WebM") << "webm" << ListType::Video << "webm" << "webm" << true;
    QTest::newRow("MP3") << "mp3" << ListType::Audio << "mp3" << "mp3" << true;
    QTest::newRow("FLAC: not .wma") << "flac" << ListType::Audio << "flac" << "wma" << false;
    QTest::newRow("Opus in Ogg") << "ogg" << ListType::Audio << "opus" << "opus" << true;
    QTest::newRow("an unknown muxer is ASF's") << "nut" << ListType::Audio << "wma" << "wma" << true;
}

void TestOutputContainer::namesTheOutput()
{
    QFETCH(QString, id);
    QFETCH(ListType, type);
    QFETCH(QString, written);
    QFETCH(QString, given);
    QFETCH(bool, accepted);
    const OutputContainer &container = OutputContainer::Of(id);
    QCOMPARE(container.extension(type), written);
    QCOMPARE(container.accepts(given, type), accepted);
    QCOMPARE(LosslessOutputExtension(id, type), written);
    // The name rules agree: a name without an extension gets the one written.
    const OutputName fitted = FitOutputName(QStringLiteral("/out/joined"), written, container.isAsf());
    QCOMPARE(fitted.path, QStringLiteral("/out/joined.") + written);
}

void TestOutputContainer::everyProfileWritesAContainerOfTheTable()
{
    int modern = 0;
    for (const OutputProfile &profile : BuiltInProfiles::All()) {
        const ProfileSettings &settings = profile.settings();
        QVERIFY2(OutputContainer::Known(settings.container), qPrintable(profile.name()));
        const ListType type = settings.hasVideo ? ListType::Video : ListType::Audio;
        const OutputContainer &container = settings.outputContainer();
        QVERIFY2(container.accepts(OutputExtension(settings, type), type), qPrintable(profile.name()));
        if (!container.isAsf())
            ++modern;
    }
    QVERIFY(modern > 0);
}

QTEST_GUILESS_MAIN(TestOutputContainer)
#include "tst_output_container.moc"
