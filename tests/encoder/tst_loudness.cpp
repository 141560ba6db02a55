/*
 * Checks loudness levelling from the text a user types down to the sound of the finished join. The
 * table tests feed made-up figures to LoudnessTarget, PlanLoudness and ItemsNeedingTruePeak; the
 * later tests measure generated tones with LoudnessMeter and run JoinJob on them. Expected levels
 * for joined audio are worked out from ReadLoudness, a second meter, so the planner is not
 * compared with itself. initTestCase makes the shared tones in a temporary folder, so it has to
 * succeed first. Readings are remembered, so a test that needs a fresh one uses a sampling rate or
 * a file not yet measured.
 */
#include "required_tool.h"
#include "encoder_test_tools.h"
#include "join_test_setup.h"
#include "loudness_meter.h"
#include "loudness_plan.h"
#include "test_media.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <unistd.h>

using namespace EncoderTestTools;

namespace {

// Both names must match a built-in profile letter for letter, since the joins below look the
// profile up by this text.
const QString kAudioDefault = QStringLiteral("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)");
const QString kVideoDefault = QStringLiteral("Windows Media Video 8 for Local Area Network (768 Kbps)");

// How near a joined item must come to the level it is meant to reach, in LU.
constexpr double kLevelTolerance = 0.5;
// What the encoder may add to a peak held at the ceiling.
constexpr double kPeakTolerance = 0.5;

// A clip with pictures and such a tone.
bool MakeToneClip(const QString &path, double seconds, double levelDbfs)
{
    // Two generated inputs go into one file: a test picture as the video stream and the tone as
    // the audio stream. Both last the same number of seconds, so neither stream outlives the other
    // and the chapter times of a join follow from that one length.
    return TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds), QStringLiteral("-f"),
                           QStringLiteral("lavfi"), QStringLiteral("-i"), ToneFilter(seconds, levelDbfs),
                           QStringLiteral("-c:v"), QStringLiteral("wmv2"), QStringLiteral("-b:v"), QStringLiteral("300k"),
                           QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"), QStringLiteral("192k"),
                           path});
}

// Takes the list by value, so sorting leaves the caller's order alone; the caller still needs its
// levels in item order. The list must not be empty, as the even branch would then read index -1.
// For -30, -24, -20, -10 the middle is 2 and the result is (-24 + -20) / 2 = -22.
double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Sets both peaks to the same figure, so a planning row has one peak to reason about, whichever of
// the two the planner reads.
ItemLoudness Item(double integrated, double truePeak)
{
    ItemLoudness item;
    item.integratedLufs = integrated;
    item.samplePeakDbfs = truePeak;
    item.truePeakDbtp = truePeak;
    return item;
}

// An item measured without its true peak.
ItemLoudness SampledItem(double integrated, double samplePeak)
{
    // The true peak keeps the value a new ItemLoudness has, which ItemsNeedingTruePeak has to
    // recognise as not measured yet. Setting it here, even to the sample peak, would make the item
    // look fully measured.
    ItemLoudness item;
    item.integratedLufs = integrated;
    item.samplePeakDbfs = samplePeak;
    return item;
}

} // namespace

// Test table columns are stored as QVariant, which needs these types known to the meta type
// system. The macro must stand at global scope, outside the unnamed namespace and before the
// functions that add such columns.
Q_DECLARE_METATYPE(LoudnessTarget)
Q_DECLARE_METATYPE(std::vector<ItemLoudness>)

// Evening out the items' loudness: the target as asked for, the gains it gives, the measuring
// of the files, and joins whose items are read back with the ffmpeg program.
class TestLoudness : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the other tests and calls each _data slot just before the test
    // of the same name, so the pairs must keep matching names.
    void initTestCase();
    void readsTargets_data();
    void readsTargets();
    void plansOneGainForEachItem_data();
    void plansOneGainForEachItem();
    void namesTheItemsNeedingTheirTruePeak_data();
    void namesTheItemsNeedingTheirTruePeak();
    void measuresAsTheReferenceMeterDoes();
    void measuresAChangedFileAgain();
    void joinedItemsReachTheTarget_data();
    void joinedItemsReachTheTarget();
    void copyingRefusesToEvenOut();
    void measuringCountsTheFilesAndStops();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Removed with its contents when the test object goes. The tests share it, so a test that
    // writes its own files must pick names the others do not use.
    QTemporaryDir dir_;
};

void TestLoudness::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(dir_.isValid());
    // The plain tones lie 10 dB apart, so their order and their gains stay clear of the measuring
    // tolerances. For a target of -16 they need about +14, +4 and -6 dB.
    QVERIFY(MakeTone(path(QStringLiteral("quiet.wav")), 3, -30));
    QVERIFY(MakeTone(path(QStringLiteral("middle.wav")), 3, -20));
    QVERIFY(MakeTone(path(QStringLiteral("loud.wav")), 3, -10));
    // Quiet but for a burst that reaches full scale.
    QVERIFY(MakeTone(path(QStringLiteral("peak.wav")), 3, -24, 0.0));
    // The clips are encoded with a lossy codec, so their exact level is not known beforehand. The
    // join test therefore reads its inputs with the reference meter and does not rely on the -28
    // and -12 asked for here.
    QVERIFY(MakeToneClip(path(QStringLiteral("quiet.wmv")), 2, -28));
    QVERIFY(MakeToneClip(path(QStringLiteral("loud.wmv")), 2, -12));
}

void TestLoudness::readsTargets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<LoudnessTarget>("expected");
    QTest::addColumn<QString>("written");

    QTest::newRow("match") << "match" << true << LoudnessTarget::match() << "match";
    // The keyword is accepted in either case but is written back in lower case, so the written
    // form is the same however it was typed.
    QTest::newRow("match, any case") << "Match" << true << LoudnessTarget::match() << "match";
    QTest::newRow("level") << "-16" << true << LoudnessTarget::level(-16) << "-16";
    QTest::newRow("level with a fraction, spaced") << " -23.5 " << true << LoudnessTarget::level(-23.5) << "-23.5";
    // Both ends of the accepted range, -40 and -5, belong to it; the refused rows -41 and -4 lie
    // one step outside.
    QTest::newRow("quietest") << "-40" << true << LoudnessTarget::level(-40) << "-40";
    QTest::newRow("loudest") << "-5" << true << LoudnessTarget::level(-5) << "-5";
    QTest::newRow("too quiet") << "-41" << false << LoudnessTarget::off() << "";
    QTest::newRow("too loud") << "-4" << false << LoudnessTarget::off() << "";
    QTest::newRow("positive") << "16" << false << LoudnessTarget::off() << "";
    QTest::newRow("word") << "loud" << false << LoudnessTarget::off() << "";
    // The whole text has to be a number: reading the leading -16 and dropping the rest would
    // wrongly accept this.
    QTest::newRow("unit attached") << "-16LUFS" << false << LoudnessTarget::off() << "";
    QTest::newRow("not a number") << "nan" << false << LoudnessTarget::off() << "";
    QTest::newRow("empty") << "" << false << LoudnessTarget::off() << "";
}

void TestLoudness::readsTargets()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(LoudnessTarget, expected);
    QFETCH(QString, written);

    const std::optional<LoudnessTarget> target = LoudnessTarget::FromText(text);
    QCOMPARE(target.has_value(), valid);
    // A refused text leaves the optional empty, and dereferencing it below would be undefined. The
    // expected and written columns therefore count for accepted rows only.
    if (!valid)
        return;
    QVERIFY(*target == expected);
    QVERIFY(target->on());
    QCOMPARE(target->text(), written);
    // What is written reads back as the same.
    QVERIFY(LoudnessTarget::FromText(target->text()) == target);
}

void TestLoudness::plansOneGainForEachItem_data()
{
    QTest::addColumn<std::vector<ItemLoudness>>("items");
    QTest::addColumn<LoudnessTarget>("target");
    QTest::addColumn<double>("expectedTarget");
    QTest::addColumn<QList<double>>("gains");
    QTest::addColumn<QList<bool>>("held");

    // Minus infinity serves twice: as the level and peak of a silent item, and as the plan's
    // target when there is none, either because levelling is off or because no item could be
    // measured.
    const double silent = -HUGE_VAL;
    QTest::newRow("off: nothing changes") << std::vector{Item(-30, -28), Item(-10, -8)} << LoudnessTarget::off() << silent
                                          << QList<double>{0, 0} << QList<bool>{false, false};
    // The gain is the target minus the item's level: -16 - -30 = 14 and -16 - -10 = -6. The peaks
    // end at -14 and -14, well below the ceiling.
    QTest::newRow("level: up and down") << std::vector{Item(-30, -28), Item(-10, -8)} << LoudnessTarget::level(-16) << -16.0
                                        << QList<double>{14, -6} << QList<bool>{false, false};
    // The wanted gain of 4 takes the peak from -5 to exactly -1, the ceiling. Reaching it is
    // allowed, so the item gets its full gain and does not count as held.
    QTest::newRow("level: a peak ends at the ceiling") << std::vector{Item(-20, -5)} << LoudnessTarget::level(-16) << -16.0
                                                       << QList<double>{4} << QList<bool>{false};
    // Both items want 4 dB. The first peak would go from -2 to 2, so its gain is cut to 1 and the
    // item reaches -19; the second goes from -10 to -6 and keeps its 4. One item being held does
    // not change the gain of the other.
    QTest::newRow("level: a peak holds the gain") << std::vector{Item(-20, -2), Item(-20, -10)} << LoudnessTarget::level(-16)
                                                  << -16.0 << QList<double>{1, 4} << QList<bool>{true, false};
    // The item is at the target already and wants no gain, but its peak of 0 is over the ceiling.
    // The limit applies all the same: it is turned down by 1 dB, ends at -17 and counts as held.
    QTest::newRow("level: a peak past the ceiling already lowers") << std::vector{Item(-16, 0)} << LoudnessTarget::level(-16)
                                                                   << -16.0 << QList<double>{-1} << QList<bool>{true};
    // Sorted, the levels are -30, -20, -10, so the target is the middle one, -20. The gains stay
    // in the order of the items, not in sorted order.
    QTest::newRow("match: the median of three") << std::vector{Item(-30, -28), Item(-10, -8), Item(-20, -18)}
                                                << LoudnessTarget::match() << -20.0 << QList<double>{10, -10, 0}
                                                << QList<bool>{false, false, false};
    // With an even count the target is the mean of the middle two: (-24 + -20) / 2 = -22. No item
    // has that level itself, so all four are changed.
    QTest::newRow("match: the median of four") << std::vector{Item(-30, -28), Item(-10, -8), Item(-20, -18), Item(-24, -22)}
                                               << LoudnessTarget::match() << -22.0 << QList<double>{8, -12, -2, 2}
                                               << QList<bool>{false, false, false, false};
    // The target of -20 asks for 10 dB, while the peak of -2 leaves room for 1. The median is
    // taken from the levels as measured and is not worked out again once an item turns out to be
    // held, so the others still go to -20.
    QTest::newRow("match: the peak holds one") << std::vector{Item(-30, -2), Item(-10, -8), Item(-20, -18)}
                                               << LoudnessTarget::match() << -20.0 << QList<double>{1, -10, 0}
                                               << QList<bool>{true, false, false};
    // The median is taken of -20 and -10 alone, giving -15. Counting the silent item would have
    // made the middle value -20. Its own gain is 0, as no finite gain can bring silence to a
    // level.
    QTest::newRow("silence keeps its level and is no part of the median")
        << std::vector{Item(silent, silent), Item(-20, -18), Item(-10, -8)} << LoudnessTarget::match() << -15.0
        << QList<double>{0, 5, -5} << QList<bool>{false, false, false};
    QTest::newRow("only silence: nothing to match") << std::vector{Item(silent, silent)} << LoudnessTarget::match() << silent
                                                    << QList<double>{0} << QList<bool>{false};
}

void TestLoudness::plansOneGainForEachItem()
{
    QFETCH(std::vector<ItemLoudness>, items);
    QFETCH(LoudnessTarget, target);
    QFETCH(double, expectedTarget);
    QFETCH(QList<double>, gains);
    QFETCH(QList<bool>, held);

    const LoudnessPlan plan = PlanLoudness(items, target);
    QCOMPARE(plan.targetLufs, expectedTarget);
    QCOMPARE(plan.gains.size(), items.size());
    // Gains are matched to items by position, so the plan must keep one entry for each item,
    // silent ones included.
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemGain &gain = plan.gains[i];
        QCOMPARE(gain.gainDb, gains[qsizetype(i)]);
        QCOMPARE(gain.heldByPeak, held[qsizetype(i)]);
        // A silent item has a level of minus infinity and cannot reach a target, so for it only
        // the gain of 0 and the held flag are checked.
        if (items[i].measurable()) {
            QCOMPARE(gain.reachedLufs, items[i].integratedLufs + gain.gainDb);
            // Never past the ceiling, and at the target unless held.
            QVERIFY(items[i].truePeakDbtp + gain.gainDb <= kTruePeakCeilingDbtp + 1e-9);
            // With levelling off the reached level is the item's own, while the plan's target is
            // minus infinity, so the two are not compared.
            if (target.on() && !gain.heldByPeak)
                QCOMPARE(gain.reachedLufs, plan.targetLufs);
        }
    }
}

void TestLoudness::namesTheItemsNeedingTheirTruePeak_data()
{
    QTest::addColumn<std::vector<ItemLoudness>>("items");
    QTest::addColumn<LoudnessTarget>("target");
    QTest::addColumn<double>("overshoot");
    QTest::addColumn<QList<int>>("needing");

    const double silent = -HUGE_VAL;
    // -16: gains of +14, -6 and +2; the sample peaks end at -14, -6 and -2.5.
    const std::vector items{SampledItem(-30, -28), SampledItem(-10, 0), SampledItem(-18, -4.5)};
    // An item is named when its sample peak, plus the gain it would get, plus the overshoot could
    // pass the ceiling of -1. With levelling off there is no gain to hold back, so none needs the
    // extra measuring.
    QTest::newRow("off: none") << items << LoudnessTarget::off() << 3.0 << QList<int>{};
    // The highest peak ends at -2.5, which is below -1 when nothing is added to it.
    QTest::newRow("-16, no overshoot: none") << items << LoudnessTarget::level(-16) << 0.0
                                                                  << QList<int>{};
    // The third item could reach -2.5 + 2 = -0.5, over the ceiling; the second only -6 + 2 = -4.
    QTest::newRow("-16, 2 dB overshoot: the one within reach") << items << LoudnessTarget::level(-16) << 2.0 << QList<int>{2};
    // The second item now could reach -6 + 6 = 0 and is named as well, while the first stays at
    // -14 + 6 = -8.
    QTest::newRow("-16, 6 dB overshoot: two within reach") << items << LoudnessTarget::level(-16) << 6.0 << QList<int>{1, 2};
    // The gains are 25, 5 and 13, so the sample peaks end at -3, 5 and 8.5. Even the lowest could
    // reach -3 + 3 = 0.
    QTest::newRow("-5: all") << items << LoudnessTarget::level(-5) << 3.0 << QList<int>{0, 1, 2};
    // The median of -30, -10, -18 is -18: gains +12, -8, 0.
    QTest::newRow("matched") << items << LoudnessTarget::match() << 4.0 << QList<int>{2};
    // The two items have the same level and sample peak, and 4 dB more takes both past the
    // ceiling. The first is left out because its true peak is known, so measuring it again would
    // tell nothing new.
    QTest::newRow("a true peak already measured") << std::vector{Item(-20, -2), SampledItem(-20, -2)}
                                                 << LoudnessTarget::level(-16) << 3.0 << QList<int>{1};
    // The silent item is no part of the median, so the target is -20 and the second item gets no
    // gain. Its peak could still be -2 + 3 = 1, so it is named even though its level stays as it
    // is.
    QTest::newRow("silence never") << std::vector{SampledItem(silent, silent), SampledItem(-20, -2)}
                                   << LoudnessTarget::match() << 3.0 << QList<int>{1};
}

void TestLoudness::namesTheItemsNeedingTheirTruePeak()
{
    QFETCH(std::vector<ItemLoudness>, items);
    QFETCH(LoudnessTarget, target);
    QFETCH(double, overshoot);
    QFETCH(QList<int>, needing);

    QList<int> named;
    // The indices are compared in the order they are given, so the function has to name the items
    // in list order.
    for (const size_t index : ItemsNeedingTruePeak(items, target, overshoot))
        named << int(index);
    QCOMPARE(named, needing);
}

void TestLoudness::measuresAsTheReferenceMeterDoes()
{
    // The items as the default profile's output takes them (44.1 kHz stereo), and a mono item
    // at another rate that the measuring converts first.
    const QString mono = path(QStringLiteral("mono.wav"));
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), ToneFilter(3, -18),
                            QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("22050"), mono}));
    // The flag that measure() takes to be told to stop. It stays false here, so an empty result in
    // these checks cannot mean a stop.
    const std::atomic<bool> running{false};
    const LoudnessMeter meter(44100, 2);
    for (const QString &name : {QStringLiteral("quiet.wav"), QStringLiteral("middle.wav"), QStringLiteral("loud.wav"),
                                QStringLiteral("peak.wav")}) {
        // The second argument says whether the file must have audio: the checks on the silent clip
        // below show both of its meanings.
        const std::optional<ItemLoudness> ours = meter.measure(path(name), true, running);
        QVERIFY(ours);
        const LoudnessReading reference = ReadLoudness(path(name));
        QVERIFY2(std::abs(ours->integratedLufs - reference.integrated) < 0.1,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(name).arg(ours->integratedLufs).arg(reference.integrated)));
        QVERIFY2(std::abs(ours->truePeakDbtp - reference.truePeak) < 0.2,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(name).arg(ours->truePeakDbtp).arg(reference.truePeak)));
        // The sample peak is at most the true peak, and the true peak at most the overshoot
        // above it.
        QVERIFY(ours->samplePeakDbfs <= ours->truePeakDbtp + 1e-6);
        QVERIFY2(ours->truePeakDbtp <= ours->samplePeakDbfs + meter.truePeakOvershootDb(),
                 qPrintable(QStringLiteral("%1: %2 over %3").arg(name).arg(ours->truePeakDbtp).arg(ours->samplePeakDbfs)));
    }
    // The overshoot the meter's filter allows: some, but not without bounds.
    QVERIFY2(meter.truePeakOvershootDb() > 0 && meter.truePeakOvershootDb() < 12,
             qPrintable(QString::number(meter.truePeakOvershootDb())));

    // Asked for the sample peak only, the true peak is left unmeasured (at another rate, so
    // nothing measured above is remembered).
    const LoudnessMeter sampling(48000, 2);
    const std::optional<ItemLoudness> sampled = sampling.measure(path(QStringLiteral("peak.wav")), true, running,
                                                                 LoudnessMeter::Peak::Sample);
    QVERIFY(sampled);
    // NaN marks a true peak that was not measured. Unlike minus infinity, it cannot be mistaken
    // for the peak of a silent item.
    QVERIFY(std::isnan(sampled->truePeakDbtp));
    // The burst in this file reaches full scale, so its sample peak must read close to 0 dBFS
    // although the tone around it is 24 dB lower.
    QVERIFY2(std::abs(sampled->samplePeakDbfs) < 0.2, qPrintable(QString::number(sampled->samplePeakDbfs)));
    // Asked again with the true peak, it is measured after all.
    const std::optional<ItemLoudness> full = sampling.measure(path(QStringLiteral("peak.wav")), true, running);
    // The same meter has just measured this file without the true peak. A remembered reading that
    // lacks it must not be given as the answer to the fuller question.
    QVERIFY(full && std::isfinite(full->truePeakDbtp));
    // The mono tone is measured as the join hears it: converted to stereo the usual way.
    const std::optional<ItemLoudness> converted = meter.measure(mono, true, running);
    QVERIFY(converted);
    // The meter works on 44.1 kHz stereo, so the reference has to hear the same. Loudness adds up
    // the power of the channels, so one channel and two equal ones read differently, and the mono
    // file itself would be the wrong thing to compare with. Float samples keep the conversion from
    // rounding or clipping.
    const LoudnessReading referenceStereo = [&] {
        const QString stereo = path(QStringLiteral("mono_as_stereo.wav"));
        TestMedia::run({QStringLiteral("-i"), mono, QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-ar"),
                        QStringLiteral("44100"), QStringLiteral("-c:a"), QStringLiteral("pcm_f32le"), stereo});
        return ReadLoudness(stereo);
    }();
    QVERIFY2(std::abs(converted->integratedLufs - referenceStereo.integrated) < 0.1,
             qPrintable(QStringLiteral("%1 against %2").arg(converted->integratedLufs).arg(referenceStereo.integrated)));

    // A file without audio has nothing to measure in a video join, and fails an audio join's.
    const QString pictures = path(QStringLiteral("pictures.wmv"));
    QVERIFY(TestMedia::makeVideo(pictures, 0.5, 160, 120, false));
    const std::optional<ItemLoudness> none = meter.measure(pictures, false, running);
    QVERIFY(none);
    QVERIFY(!none->measurable());
    // The same meter has just answered for this file without an error. Whether missing audio is a
    // failure depends on the argument of this call, not on what was found out before.
    QVERIFY_THROWS_EXCEPTION(EncoderError, meter.measure(pictures, true, running));

    // Stopped, it gives nothing.
    const std::atomic<bool> stopped{true};
    const LoudnessMeter other(32000, 2); // nothing remembered at this rate
    // Stopping shows as an empty optional, not as an exception or a reading of part of the file,
    // so callers have to tell it apart from a failure.
    QVERIFY(!other.measure(path(QStringLiteral("quiet.wav")), true, stopped));
}

void TestLoudness::measuresAChangedFileAgain()
{
    const QString file = path(QStringLiteral("changing.wav"));
    QVERIFY(MakeTone(file, 2, -20));
    const std::atomic<bool> running{false};
    const LoudnessMeter meter(44100, 2);
    const std::optional<ItemLoudness> before = meter.measure(file, true, running);
    QVERIFY(before);
    // The tone's level in dBFS and its loudness in LUFS come out nearly equal, so adding 20 to a
    // reading near -20 leaves almost nothing.
    QVERIFY2(std::abs(before->integratedLufs + 20) < 0.2, qPrintable(QString::number(before->integratedLufs)));

    // The same length, so the same size: only the time it was changed tells it apart.
    const QDateTime changed = QFileInfo(file).lastModified();
    QVERIFY(MakeTone(file, 2, -30));
    // The time can be set only through an open file. ReadWrite keeps the contents, where WriteOnly
    // alone would empty the file just written.
    QFile handle(file);
    QVERIFY(handle.open(QIODevice::ReadWrite));
    // Both versions may be written within one tick of the file system's clock and so carry the
    // same time. Moving it 5 seconds past the old time makes the difference certain.
    QVERIFY(handle.setFileTime(changed.addSecs(5), QFileDevice::FileModificationTime));
    handle.close();
    const std::optional<ItemLoudness> after = meter.measure(file, true, running);
    QVERIFY(after);
    // A reading remembered from the first version would still be near -20 and miss this by 10.
    QVERIFY2(std::abs(after->integratedLufs + 30) < 0.2, qPrintable(QString::number(after->integratedLufs)));
}

void TestLoudness::joinedItemsReachTheTarget_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("target");
    // The items whose peak keeps them below the target.
    QTest::addColumn<QStringList>("heldNames");

    const QStringList audio{QStringLiteral("quiet.wav"), QStringLiteral("middle.wav"), QStringLiteral("loud.wav"),
                            QStringLiteral("peak.wav")};
    const QStringList burst{QStringLiteral("peak.wav")};
    QTest::newRow("-16 LUFS") << audio << false << "-16" << burst;
    // With its peak near 0, peak.wav has a headroom of about -1 dB, so it is held unless the
    // target asks for a cut of more than that. The burst raises its measured loudness far enough
    // that -23 does ask for one.
    QTest::newRow("-23 LUFS: room for the burst") << audio << false << "-23" << QStringList();
    QTest::newRow("matched") << audio << false << "match" << burst;
    // Both clips have room to spare, so this row shows that the audio of a video join is levelled,
    // not how peaks are held.
    QTest::newRow("video, -18 LUFS") << QStringList{QStringLiteral("quiet.wmv"), QStringLiteral("loud.wmv")} << true << "-18"
                                     << QStringList();
}

void TestLoudness::joinedItemsReachTheTarget()
{
    QFETCH(QStringList, names);
    QFETCH(bool, video);
    QFETCH(QString, target);
    QFETCH(QStringList, heldNames);

    QStringList files;
    QList<LoudnessReading> inputs;
    for (const QString &name : names) {
        files << path(name);
        inputs << ReadLoudness(files.last());
        // A silent or unreadable input would bring an infinite level into the median and the
        // gains, and the comparisons below would mean nothing.
        QVERIFY2(std::isfinite(inputs.last().integrated), qPrintable(name));
    }
    // The levels each item should reach, by the reference meter's reading of the inputs.
    QList<double> levels;
    for (const LoudnessReading &input : inputs)
        levels << input.integrated;
    const double targetLufs = target == QLatin1String("match") ? Median(levels) : target.toDouble();
    QList<double> expected;
    QList<bool> held;
    for (const LoudnessReading &input : inputs) {
        // The planner's rule worked out again from the reference readings. An input at -20 with
        // its peak at -2 and a target of -16 wants 4 dB but has -1 - -2 = 1 dB of headroom, so it
        // should end at -19 and count as held.
        const double headroom = kTruePeakCeilingDbtp - input.truePeak;
        const double gain = std::min(targetLufs - input.integrated, headroom);
        // The table's items are clearly on one side of the ceiling or the other.
        QVERIFY2(std::abs((targetLufs - input.integrated) - headroom) > 0.5, "an item too near the ceiling to tell");
        expected << input.integrated + gain;
        held << (targetLufs - input.integrated > headroom);
    }
    // Checks the table against the media before the join runs. If a tone comes out differently,
    // the test stops here and does not blame the join.
    for (int i = 0; i < names.size(); ++i)
        QVERIFY2(held[i] == heldNames.contains(names[i]), qPrintable(names[i]));

    // The row's name goes into the file name, so the rows do not overwrite each other's output.
    // The colon is replaced: "-23 LUFS: room for the burst" gives "evened_-23 LUFS_ room for the
    // burst.wma".
    const QString output = path(QStringLiteral("evened_%1.%2").arg(QTest::currentDataTag()).replace(QLatin1Char(':'), QLatin1Char('_')).arg(video ? "wmv" : "wma"));
    JoinRequest request = Request(files, video, video ? kVideoDefault : kAudioDefault, output);
    request.loudness = *LoudnessTarget::FromText(target);
    request.replaceExisting = true;
    JoinJob job(MakeJoinPlan(request));
    // Has to exist before the job runs, as a spy does not see signals sent earlier.
    QSignalSpy warned(&job, &JoinJob::warned);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));

    // Only the held items are named, each with the level it reached.
    QList<JoinWarning> warnings;
    // The job may warn about other things too, so the notices are collected first and then
    // searched by item and kind.
    for (const QList<QVariant> &notice : warned)
        warnings << notice.at(0).value<JoinWarning>();
    for (int i = 0; i < names.size(); ++i) {
        const auto found = std::find_if(warnings.cbegin(), warnings.cend(), [i](const JoinWarning &warning) {
            return warning.item == i && warning.kind == JoinWarning::Kind::LoudnessHeldByPeak;
        });
        // Checked both ways: a held item must have its warning, and an item that reached the
        // target must not have one.
        QVERIFY2((found != warnings.cend()) == held[i], qPrintable(names[i]));
        if (found == warnings.cend())
            continue;
        QVERIFY2(found->description.contains(names[i]), qPrintable(found->description));
        // The amount told is the level the item reached, not the gain and not the target.
        QVERIFY2(std::abs(found->amount - expected[i]) < kLevelTolerance,
                 qPrintable(QStringLiteral("%1 told, %2 expected").arg(found->amount).arg(expected[i])));
        // The text shows the same amount rounded to one decimal, so a user reads the figure that
        // the code gets.
        QVERIFY2(found->description.contains(QString::number(found->amount, 'f', 1)), qPrintable(found->description));
    }

    // Each item's chapter, read back.
    const QJsonObject probe = Probe(output);
    const QJsonArray chapters = probe.value(QStringLiteral("chapters")).toArray();
    // The loop below pairs chapters with items by position, which needs one chapter for each item
    // in the order of the join.
    QCOMPARE(chapters.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QJsonObject chapter = chapters.at(i).toObject();
        const double start = chapter.value(QStringLiteral("start_time")).toString().toDouble();
        const double end = chapter.value(QStringLiteral("end_time")).toString().toDouble();
        const LoudnessReading got = ReadLoudness(output, start, end);
        const QByteArray what = QStringLiteral("%1: %2 LUFS, peak %3 dBTP; expected %4 LUFS")
                                    .arg(names[i])
                                    .arg(got.integrated)
                                    .arg(got.truePeak)
                                    .arg(expected[i])
                                    .toUtf8();
        QVERIFY2(std::abs(got.integrated - expected[i]) <= kLevelTolerance, what.constData());
        // The plan holds the peak at the ceiling before encoding. The lossy encoder can push it a
        // little over, which the tolerance allows for.
        QVERIFY2(got.truePeak <= kTruePeakCeilingDbtp + kPeakTolerance, what.constData());
        if (!held[i])
            QVERIFY2(std::abs(got.integrated - targetLufs) <= kLevelTolerance, what.constData());
    }
}

void TestLoudness::copyingRefusesToEvenOut()
{
    // The empty profile name asks for a copy of the original streams, as the last check of this
    // test shows. Copied audio is not decoded and encoded again, so there is no step where a gain
    // could be applied.
    JoinRequest request = Request({path(QStringLiteral("quiet.wav")), path(QStringLiteral("loud.wav"))}, false, QString(),
                                  path(QStringLiteral("copied.wma")));
    request.loudness = LoudnessTarget::level(-16);
    try {
        // The refusal comes while planning, before a job exists or an output is begun.
        MakeJoinPlan(request);
        QFAIL("a copy that evens out the loudness was planned");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), int(ErrorLoudnessNotOffered));
    }
    // Without it the copy is planned.
    request.loudness = LoudnessTarget::off();
    QVERIFY(MakeJoinPlan(request).keepOriginalStreams);
}

void TestLoudness::measuringCountsTheFilesAndStops()
{
    // Long items, so the measuring takes a while: each its own name for one file.
    const QString master = path(QStringLiteral("long.wav"));
    // Ten minutes at a low sampling rate: long to measure but small on disk.
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=300:sample_rate=8000:duration=600"), master}));
    QStringList files;
    for (int n = 0; n < 8; ++n) {
        files << path(QStringLiteral("long%1.wav").arg(n));
        QFile::remove(files.last());
        // Hard links give eight paths to one file's data, so the job sees eight items without
        // eight copies being written. link() fails when the name is taken, hence the removal
        // before it, and it needs both names on one file system, which the shared folder provides.
        QCOMPARE(::link(QFile::encodeName(master).constData(), QFile::encodeName(files.last()).constData()), 0);
    }
    const QString output = path(QStringLiteral("long.wma"));
    JoinRequest request = Request(files, false, kAudioDefault, output);
    request.loudness = LoudnessTarget::level(-16);
    request.encodingThreads = 2;
    {
        // The job lives in its own block, so it is gone before the second one is made for the same
        // output path.
        JoinJob job(MakeJoinPlan(request));
        QSignalSpy checked(&job, &JoinJob::filesChecked);
        QSignalSpy concluded(&job, &JoinJob::concluded);
        job.start();
        // Told as each file is measured, of all of them.
        QTRY_VERIFY_WITH_TIMEOUT(!checked.isEmpty() && checked.last().at(0).toInt() > 0, 60000);
        // The signal carries the number of files done first and the number of all files second.
        QCOMPARE(checked.last().at(1).toInt(), 8);
        job.stop();
        // The state changes before stop() returns, while the conclusion is a signal that is waited
        // for further down.
        QCOMPARE(job.state(), JoinState::Stopped);
        // Shows that the stop came during the measuring. Had all eight been counted, the checks
        // below would say nothing about breaking it off.
        QVERIFY2(job.checkedFiles() < 8, qPrintable(QString::number(job.checkedFiles())));
        QVERIFY(!job.error());
        QVERIFY(!QFileInfo::exists(output));
        // Neither the output nor a partly written file may stay behind after a stop.
        QVERIFY(PartFiles(dir_.path()).isEmpty());
        QVERIFY(WaitForConclusion(concluded));
        QCOMPARE(ConclusionOf(concluded).state, JoinState::Stopped);
    }

    // Left alone, every file is counted once measured, and the join is made.
    request.items = files.mid(0, 3);
    // The earlier stop must not affect this job. It takes three of the same files and the same
    // output path, and now runs to its end.
    JoinJob job(MakeJoinPlan(request));
    QSignalSpy checked(&job, &JoinJob::filesChecked);
    QVERIFY(RunToEnd(job));
    QVERIFY2(!job.error(), ErrorOf(job));
    QCOMPARE(job.checkedFiles(), 3);
    QVERIFY(QFileInfo::exists(output));
}

// No window is needed, but the jobs rely on an event loop, which the core application made here
// provides. The moc include below is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestLoudness)
#include "tst_loudness.moc"
