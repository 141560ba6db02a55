/*
 * Checks MakeJoinPlan, which turns a JoinRequest into a JoinPlan or throws an EncoderError with a
 * number, a text and the item at fault. The tests start from a valid request made by one helper,
 * change what they are about and look at the plan or the error. Profiles come from the built-in
 * list or from small .prx files that initTestCase writes first. The items mostly name files that
 * do not exist, so a plan that tried to open them would fail here.
 */
#include "built_in_profiles.h"
#include "encoder_error.h"
#include "join_request.h"
#include "prx_file_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Long names of the defaults. One test compares them with BuiltInProfiles::Default, so a renamed
// default shows up there.
const QString kAudioDefault = QStringLiteral("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)");
const QString kVideoDefault = QStringLiteral("Windows Media Video 8 for Local Area Network (768 Kbps)");

// Sets just the audio bit rate; the other fields keep what a new ProfileSettings has. A profile
// file written from this must read back to the same values, defaults included.
ProfileSettings AudioSettings()
{
    ProfileSettings settings;
    settings.audioBitRate = 64000;
    return settings;
}

// Builds on the audio settings, so the two kinds differ in the video fields alone. The frame
// rate's denominator keeps its default.
ProfileSettings VideoSettings()
{
    ProfileSettings settings = AudioSettings();
    settings.hasVideo = true;
    settings.videoBitRate = 300000;
    settings.width = 320;
    settings.height = 240;
    settings.frameRateNumerator = 25;
    return settings;
}

// Compares field by field, so a field added to ProfileSettings has to be added here too, or a
// difference in it goes unnoticed.
bool SameSettings(const ProfileSettings &a, const ProfileSettings &b)
{
    return a.audioCodec == b.audioCodec && a.audioBitRate == b.audioBitRate && a.sampleRate == b.sampleRate
        && a.channels == b.channels && a.hasVideo == b.hasVideo && a.videoCodec == b.videoCodec
        && a.videoBitRate == b.videoBitRate && a.width == b.width && a.height == b.height
        && a.frameRateNumerator == b.frameRateNumerator && a.frameRateDenominator == b.frameRateDenominator;
}

// A language where every text reads "[context] text", so a test sees which texts were translated.
class MarkingTranslator : public QTranslator
{
public:
    // A plain QTranslator with no file loaded counts as empty, and installTranslator() returns
    // false for an empty one. This makes the installation below succeed.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Both values go in with one arg() call, which does not look for place markers in the text
        // it has just inserted. A %1 in the source text therefore survives for the engine to fill
        // in, which two separate calls would spoil.
        return QStringLiteral("[%1] %2").arg(QString::fromUtf8(context), QString::fromUtf8(sourceText));
    }
};

} // namespace

// The engine's one entry: from a join as the user asks for it to the checked plan of that join.
// Nothing here opens a media file; that is the job's work.
class TestMakeJoinPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void takesTheProfileAskedFor_data();
    void takesTheProfileAskedFor();
    void refusesWhatCannotBeJoined_data();
    void refusesWhatCannotBeJoined();
    void itemsAndTheirChapters();
    void carriesTheRestOfTheRequest();
    void defaultProfilesAreBuiltIn();
    void refusalsSpeakTheUsersLanguage();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Gives a request that can be planned as it stands, so a test that breaks one thing knows what
    // the refusal is about.
    JoinRequest request(ListType type, const ProfileChoice &profile) const;
    QTemporaryDir dir_;
};

void TestMakeJoinPlan::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Profile files whose names say one kind and whose settings say the other: the settings count.
    WritePrxFile(AudioSettings(), QStringLiteral("Windows Media Video for talk"), path(QStringLiteral("talk.prx")));
    WritePrxFile(VideoSettings(), QStringLiteral("Windows Media Audio clips"), path(QStringLiteral("clips.prx")));
    QFile broken(path(QStringLiteral("broken.prx")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // The XML ends with its elements still open, so it cannot be read as a profile. The file is
    // written out when the QFile is destroyed at the end of this function, before the tests read
    // it.
    broken.write("<profile version=\"589824\"><streamconfig>");
}

JoinRequest TestMakeJoinPlan::request(ListType type, const ProfileChoice &profile) const
{
    JoinRequest request;
    // Neither file is created. Planning works from the names alone, so their absence must not
    // matter.
    request.items = {path(QStringLiteral("one.mp3")), path(QStringLiteral("two.wav"))};
    request.listType = type;
    request.profile = profile;
    // Named for what the join writes; a copy's name is left to the plan to complete.
    request.outputPath = profile.kind == ProfileChoice::Kind::OriginalStreams ? path(QStringLiteral("out"))
        : type == ListType::Video                                             ? path(QStringLiteral("out.wmv"))
                                                                              : path(QStringLiteral("out.wma"));
    return request;
}

void TestMakeJoinPlan::takesTheProfileAskedFor_data()
{
    QTest::addColumn<ListType>("type");
    QTest::addColumn<ProfileChoice>("profile");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<ProfileSettings>("settings");

    // Find() gives a pointer that is used without a check, so the names passed here have to be
    // built-in ones.
    const auto builtIn = [](const QString &name) { return BuiltInProfiles::Find(name)->settings(); };
    QTest::newRow("built-in, long name") << ListType::Audio << ProfileChoice::builtIn(kAudioDefault) << false
                                         << builtIn(kAudioDefault);
    // The short name must lead to the same settings as the long one, so the expected value is
    // looked up by the long name.
    QTest::newRow("built-in, short name")
        << ListType::Video << ProfileChoice::builtIn(QStringLiteral("WMV 8 for Local Area Network (768 Kbps)")) << false
        << builtIn(kVideoDefault);
    // The profile's name says video but its settings hold audio only, so an audio list must accept
    // it. The next row is the reverse case.
    QTest::newRow("audio file named as video, audio list")
        << ListType::Audio << ProfileChoice::file(path(QStringLiteral("talk.prx"))) << false << AudioSettings();
    QTest::newRow("video file named as audio, video list")
        << ListType::Video << ProfileChoice::file(path(QStringLiteral("clips.prx"))) << false << VideoSettings();
    // For a copy the plan knows just whether there is video, which follows from the type of the
    // list; no profile supplies the other settings.
    ProfileSettings audioStreams;
    ProfileSettings videoStreams;
    videoStreams.hasVideo = true;
    QTest::newRow("own streams, audio list") << ListType::Audio << ProfileChoice::originalStreams() << true << audioStreams;
    QTest::newRow("own streams, video list") << ListType::Video << ProfileChoice::originalStreams() << true << videoStreams;
}

void TestMakeJoinPlan::takesTheProfileAskedFor()
{
    QFETCH(ListType, type);
    QFETCH(ProfileChoice, profile);
    QFETCH(bool, copy);
    QFETCH(ProfileSettings, settings);
    const JoinPlan plan = MakeJoinPlan(request(type, profile));
    QCOMPARE(plan.keepOriginalStreams, copy);
    if (copy)
        QCOMPARE(plan.settings.hasVideo, settings.hasVideo); // the rest is the files' own
    else
        QVERIFY(SameSettings(plan.settings, settings));
}

void TestMakeJoinPlan::refusesWhatCannotBeJoined_data()
{
    // The fault is a key that the test turns into a change of the request. A new row needs a
    // branch there as well, as an unknown key would leave the request valid and the join would be
    // planned.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("item");
    QTest::newRow("nothing to join") << "no items" << int(ErrorNoSources) << "nothing to join" << -1;
    // The message counts items from 1 for the user, while the error's item counts from 0, so "Item
    // 2" goes with 1. Faults that belong to no single item give -1.
    QTest::newRow("an item without a file") << "empty item" << int(ErrorNoSources) << "Item 2" << 1;
    QTest::newRow("unknown profile") << "unknown profile" << int(ErrorNoProfile) << "WMA 3000" << -1;
    QTest::newRow("no profile chosen") << "empty profile" << int(ErrorNoProfile) << "does not exist" << -1;
    QTest::newRow("video profile, audio list") << "video for audio" << int(ErrorProfileMismatch) << "Windows Media Audio clips" << -1;
    QTest::newRow("audio profile, video list") << "audio for video" << int(ErrorProfileMismatch) << "Windows Media Video for talk" << -1;
    QTest::newRow("built-in video profile, audio list") << "built-in video" << int(ErrorProfileMismatch) << kVideoDefault << -1;
    QTest::newRow("unreadable profile file") << "broken file" << int(ErrorProfileMalformed) << "broken.prx" << -1;
    QTest::newRow("no output") << "no output" << int(ErrorNoOutputFile) << "output" << -1;
    QTest::newRow("output is a folder") << "folder" << int(ErrorOutputNotAFile) << "is a folder, not a file." << -1;
    QTest::newRow("output there, not to be replaced") << "exists" << int(ErrorOutputExists) << "exists already" << -1;
    // The item is the second one, two.wav, whose path the test also uses as the output.
    QTest::newRow("output is an item") << "item" << int(ErrorOutputFailed) << "one of the files to join" << 1;
}

void TestMakeJoinPlan::refusesWhatCannotBeJoined()
{
    QFETCH(QString, fault);
    QFETCH(int, number);
    QFETCH(QString, says);
    QFETCH(int, item);
    // Starts from a request that would be accepted, so the one change made below is the sole
    // reason for a refusal.
    JoinRequest asked = request(ListType::Audio, ProfileChoice::builtIn(kAudioDefault));
    if (fault == QLatin1String("no items"))
        asked.items.clear();
    else if (fault == QLatin1String("empty item"))
        asked.items[1].clear();
    else if (fault == QLatin1String("unknown profile"))
        asked.profile = ProfileChoice::builtIn(QStringLiteral("WMA 3000"));
    else if (fault == QLatin1String("empty profile"))
        asked.profile = ProfileChoice::builtIn(QString());
    else if (fault == QLatin1String("video for audio"))
        asked.profile = ProfileChoice::file(path(QStringLiteral("clips.prx")));
    else if (fault == QLatin1String("audio for video"))
        asked = request(ListType::Video, ProfileChoice::file(path(QStringLiteral("talk.prx"))));
    else if (fault == QLatin1String("built-in video"))
        asked.profile = ProfileChoice::builtIn(kVideoDefault);
    else if (fault == QLatin1String("broken file"))
        asked.profile = ProfileChoice::file(path(QStringLiteral("broken.prx")));
    else if (fault == QLatin1String("no output"))
        asked.outputPath.clear();
    else if (fault == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(asked.outputPath = path(QStringLiteral("folder.wma"))));
    else if (fault == QLatin1String("item"))
        asked.outputPath = asked.items.at(1);
    // Both faults need a file that is really there. For "item" replacing is allowed, so the
    // refusal must come from the output being one of the items and not from the file existing; for
    // "exists" replacing is off.
    if (fault == QLatin1String("exists") || fault == QLatin1String("item")) {
        QFile file(asked.outputPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("there");
        file.close();
        asked.replaceExisting = fault == QLatin1String("item");
    }
    // QFAIL does not throw; it records the failure and returns, so a join that is planned by
    // mistake cannot end up in the catch block.
    try {
        MakeJoinPlan(asked);
        QFAIL("the join was planned");
    } catch (const EncoderError &error) {
        QCOMPARE(error.number(), number);
        QVERIFY2(error.description().contains(says, Qt::CaseInsensitive), qPrintable(error.description()));
        QCOMPARE(error.item(), item);
    }
    // Nothing is made or touched.
    if (fault == QLatin1String("exists") || fault == QLatin1String("item")) {
        QFile file(asked.outputPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("there"));
        // The tests share the folder and its file names, so the file must go, or a later request
        // with the same output would find it there.
        QVERIFY(file.remove());
    }
    // Part files start with a dot, and entryList() leaves such names out unless Hidden is asked
    // for.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden), QStringList());
}

// Every item in the order asked for, each with a chapter named after its file.
void TestMakeJoinPlan::itemsAndTheirChapters()
{
    JoinRequest asked = request(ListType::Audio, ProfileChoice::builtIn(kAudioDefault));
    // The same file appears twice and must stay twice, as a list may repeat an item. The names
    // also show how a title is made: only the last extension is cut, so "a.b.c.wav" gives "a.b.c",
    // and a name without a dot stays whole.
    asked.items = {path(QStringLiteral("03 Third.mp3")), path(QStringLiteral("a.b.c.wav")), path(QStringLiteral("03 Third.mp3")),
                   QStringLiteral("/elsewhere/no extension")};
    const JoinPlan plan = MakeJoinPlan(asked);
    const QStringList titles{QStringLiteral("03 Third"), QStringLiteral("a.b.c"), QStringLiteral("03 Third"),
                             QStringLiteral("no extension")};
    // Comes before the loop, which would read past the end of a plan with fewer items.
    QCOMPARE(int(plan.items.size()), asked.items.size());
    for (int i = 0; i < asked.items.size(); ++i) {
        QCOMPARE(plan.items[size_t(i)].path, asked.items.at(i));
        QCOMPARE(plan.items[size_t(i)].chapterTitle, titles.at(i));
        QCOMPARE(plan.items[size_t(i)].probedSeconds, 0.0); // not looked at yet
    }
}

void TestMakeJoinPlan::carriesTheRestOfTheRequest()
{
    JoinRequest asked = request(ListType::Audio, ProfileChoice::builtIn(kAudioDefault));
    asked.tags.title = QStringLiteral("My Mix");
    asked.tags.artist = QStringLiteral("Me");
    asked.tags.album = QStringLiteral("Hand Picked");
    asked.encodingThreads = 3;
    asked.skipDamaged = true;
    asked.replaceExisting = false;
    JoinPlan plan = MakeJoinPlan(asked);
    QCOMPARE(plan.outputPath, asked.outputPath);
    QCOMPARE(plan.tags.title, QStringLiteral("My Mix"));
    QCOMPARE(plan.tags.artist, QStringLiteral("Me"));
    QCOMPARE(plan.tags.album, QStringLiteral("Hand Picked"));
    // Tags that were not asked for stay empty in the plan, so that a later step can tell them from
    // tags the user set.
    QVERIFY(plan.tags.genre.isEmpty() && plan.tags.year.isEmpty()); // from the files, when they agree
    QCOMPARE(plan.encodingThreads, 3);
    QVERIFY(plan.skipDamaged);
    QVERIFY(!plan.replaceExisting);
    // A count below one becomes 0 in the plan and is not refused, so code that reads the plan
    // meets no negative number.
    asked.encodingThreads = -4; // below one: one encoder for each core
    asked.skipDamaged = false;
    plan = MakeJoinPlan(asked);
    QCOMPARE(plan.encodingThreads, 0);
    QVERIFY(!plan.skipDamaged);
}

// Each list type's default is a built-in profile of its kind, by both its names.
void TestMakeJoinPlan::defaultProfilesAreBuiltIn()
{
    QCOMPARE(BuiltInProfiles::Default(ListType::Audio).name(), kAudioDefault);
    QCOMPARE(BuiltInProfiles::Default(ListType::Video).name(), kVideoDefault);
    QVERIFY(!BuiltInProfiles::Default(ListType::Audio).hasVideo());
    QVERIFY(BuiltInProfiles::Default(ListType::Video).hasVideo());
    for (const ListType type : {ListType::Audio, ListType::Video}) {
        const QString shortName = BuiltInProfiles::ShortName(BuiltInProfiles::Default(type).name());
        QVERIFY(shortName.startsWith(type == ListType::Audio ? QLatin1String("WMA ") : QLatin1String("WMV ")));
        // Compares addresses: the short name must find the very same entry as the default, not one
        // that merely has equal settings.
        QCOMPARE(BuiltInProfiles::Find(shortName), &BuiltInProfiles::Default(type));
        // Goes the whole way once more, from the short name through a request to the plan, for
        // both list types.
        const JoinPlan plan = MakeJoinPlan(request(type, ProfileChoice::builtIn(shortName)));
        QVERIFY(SameSettings(plan.settings, BuiltInProfiles::Default(type).settings()));
    }
}

// With a translation installed, as the window has one, the engine's words are translated; the
// command line, which installs none, gets the English text.
void TestMakeJoinPlan::refusalsSpeakTheUsersLanguage()
{
    // A video profile for an audio list is a refusal whose text has a place for the profile's
    // name, so both the translation and the filling in are seen.
    JoinRequest asked = request(ListType::Audio, ProfileChoice::builtIn(kVideoDefault));
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QString translated;
    try {
        MakeJoinPlan(asked);
    } catch (const EncoderError &error) {
        // If nothing is thrown, the string stays empty and the comparison below fails, so this
        // block needs no QFAIL.
        translated = error.description();
    }
    // Taken out before the comparisons, since a failing one returns at once and would leave the
    // application with a translator that no longer exists.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    // The mark in front names the context the text was looked up in. The profile's name is filled
    // in after translating, so it appears inside the marked text unchanged.
    QCOMPARE(translated, QStringLiteral("[JoinRequest] The profile \"%1\" is a video profile; a WMA list is joined with an audio "
                                        "profile.")
                             .arg(kVideoDefault));
    // The same request again without a translator: the text has to be looked up when the refusal
    // is made, not kept from the first time.
    try {
        MakeJoinPlan(asked);
        QFAIL("the join was planned");
    } catch (const EncoderError &error) {
        QCOMPARE(error.description(), QStringLiteral("The profile \"%1\" is a video profile; a WMA list is joined with an audio "
                                                     "profile.")
                                          .arg(kVideoDefault));
    }
}

// Provides the core application that installTranslator() works on, without needing a display.
QTEST_GUILESS_MAIN(TestMakeJoinPlan)
#include "tst_make_join_plan.moc"
