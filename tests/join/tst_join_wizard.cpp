/*
 * Runs JoinWizard on real media made with ffmpeg and checks what the window shows, what the join
 * leaves on disk and what ffprobe reads in the output. initTestCase makes the shared inputs and
 * records their lengths, and init gives each run of a test a fresh output folder. A test fills a
 * JoinTestList, refreshes it, builds a wizard on its context, calls StartJoinProcess and lets the
 * event loop turn until isFinished. The fixture's fake platform records message boxes and shell
 * requests and supplies the clock. Ended runs are compared through verifyEnded, where the size
 * text tells success, cancel and failure apart.
 */
#include "media_mutation.h"
#include "required_tool.h"
#include "join_wizard.h"
#include "choose_output_settings.h"
#include "join_files.h"
#include "join_test_list.h"

#include "built_in_profiles.h"
#include "encoder_error.h"
#include "file_size_limit.h"
#include "join_job.h"
#include "prx_file_writer.h"
#include "test_media.h"
#include "test_settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <unistd.h>

extern "C" {
#include <libavutil/error.h>
}

namespace {

const QString kAudioProfile = QStringLiteral("WMA 8 for ISDN (Better than CD quality, 128 Kbps)");
const QString kVideoProfile = QStringLiteral("WMV 8 for Local Area Network (768 Kbps)");
// The fixed opening of the error box. The failure tests cut it off by its length or build the full
// text from it; what follows is the error number in parentheses and a description.
const QString kErrorStart = QStringLiteral("An error occurred!\n"
                                           "Please, verify that the files in your list are valid, and that the "
                                           "selected output profile is valid.\n"
                                           "\n"
                                           "Error Details:\n");

// ffprobe's reading of a file's length in seconds; -1 when it cannot read the file.
double probedSeconds(const QString &path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("format=duration"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), path});
    // waitForFinished returns false when ffprobe cannot start or runs past 60 seconds, so the exit
    // code is read only from a process that has ended.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// One codec name for each stream. The exit code is not looked at: a failed probe gives an empty
// list, which then fails the callers' comparisons.
QStringList probedCodecs(const QString &path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                            QStringLiteral("stream=codec_name"), QStringLiteral("-of"),
                                            QStringLiteral("csv=p=0"), path});
    probe.waitForFinished(60000);
    return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Makes a file immutable for the time of a test, even for root; undone on destruction.
struct ImmutableFile
{
    explicit ImmutableFile(const QString &file) : path(file)
    {
        // execute returns chattr's exit code, or a negative number when it cannot start or
        // crashes, so each of these failures leaves set false and the test can skip.
        set = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
    }
    ~ImmutableFile()
    {
        // An immutable file cannot be deleted, so the flag has to go before the temporary folder
        // is removed. It is touched only when the constructor did set it.
        if (set)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    }
    QString path;
    bool set = false;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls init before each data
// row. A slot whose name ends in _data supplies the rows for the slot of the same name without it.
class TestJoinWizard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void joinFinishes_data();
    void joinFinishes();
    void cancelRightAfterStart();
    void cancelledReplaceKeepsTheOldFile();
    void usesTheEncodingThreadsSetting_data();
    void usesTheEncodingThreadsSetting();
    void startFailureEndsCancelled_data();
    void startFailureEndsCancelled();
    void failureDuringRunIsNotFinished();
    void outputThatCannotTakeItsPlaceFails();
    void checkingShowsProgressAndCancels();
    void measuringLoudnessShowsProgressAndCancels();
    void longListKeepsTheWindowResponsive();
    void showsWhatWasSkipped();
    void namesTheItemsThePeakHeld();
    void progressMaximumBeyondSixteenBits_data();
    void progressMaximumBeyondSixteenBits();
    void windowAtLoad();
    void copyJoinFinishes();

private:
    // Looks a control up by its object name, so renaming a control in the window breaks the tests
    // at run time, not at compile time. The type has to match as well: a label asked for as a
    // button counts as missing.
    template <typename T> static T *control(JoinWizard &wizard, const char *name)
    {
        T *found = wizard.findChild<T *>(QString::fromLatin1(name));
        // qFatal ends the whole test program. QVERIFY cannot be used here, because on failure it
        // executes a plain return, which a function with a result does not allow.
        if (!found)
            qFatal("missing control %s", name);
        return found;
    }
    static QString text(JoinWizard &wizard, const char *label) { return control<QLabel>(wizard, label)->text(); }
    // Checks the display every ended run shares; sizeText is the size label's text.
    static void verifyEnded(JoinWizard &wizard, const QString &sizeText, bool optionsEnabled);
    QString media(const QString &name) const { return media_.filePath(name); }
    // The hidden files of a join in the making in the output folder.
    QStringList partFiles() const
    {
        return QDir(out_->path()).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System);
    }

    // Lives as long as the test object, so the inputs are made once and shared. Tests that damage
    // or multiply files do so in out_ instead, which keeps these inputs unchanged for the tests
    // after them.
    QTemporaryDir media_;
    std::unique_ptr<QTemporaryDir> out_;
    // Lengths as ffprobe reads them, keyed by the short file name. They are measured because an
    // encoded file can come out slightly longer or shorter than the length asked for.
    QHash<QString, double> lengths_;
};

void TestJoinWizard::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available() && !QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty(), "ffmpeg and ffprobe are needed to make and check the media");
    QVERIFY(media_.isValid());
    // The inputs differ in container and partly in the rate, channel and picture size arguments,
    // so joining them takes real conversion. The 20 seconds of long.wav give the cancel and
    // failure tests time to act while a join is under way.
    QVERIFY(TestMedia::makeAudio(media(QStringLiteral("a.wma")), 1.5));
    QVERIFY(TestMedia::makeAudio(media(QStringLiteral("b.wav")), 1.0, 22050, 1));
    QVERIFY(TestMedia::makeAudio(media(QStringLiteral("c.mp3")), 1.0, 48000));
    QVERIFY(TestMedia::makeAudio(media(QStringLiteral("long.wav")), 20.0));
    QVERIFY(TestMedia::makeVideo(media(QStringLiteral("v1.wmv")), 1.0));
    QVERIFY(TestMedia::makeVideo(media(QStringLiteral("v2.mpg")), 1.0, 352, 288));
    for (const QString &name : {"a.wma", "b.wav", "c.mp3", "long.wav", "v1.wmv", "v2.mpg"})
        lengths_[name] = probedSeconds(media(name));
}

void TestJoinWizard::init()
{
    // Replacing the pointer deletes the previous run's folder with its contents, so no output,
    // part file or .prx of one data row can be mistaken for that of the next.
    out_ = std::make_unique<QTemporaryDir>();
    QVERIFY(out_->isValid());
}

// A failed check here returns from this helper only. The failure is recorded, but the calling test
// goes on with its next line.
void TestJoinWizard::verifyEnded(JoinWizard &wizard, const QString &sizeText, bool optionsEnabled)
{
    // The percentage shown in the title during the run has to be gone again.
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Join Wizard"));
    QCOMPARE(text(wizard, "HeaderSubText"), QStringLiteral("You may now close this wizard..."));
    QCOMPARE(text(wizard, "ElapsedTime"), QStringLiteral("Time taken:"));
    QCOMPARE(text(wizard, "WrittenSizeLabel"), sizeText);
    QCOMPARE(control<QPushButton>(wizard, "CancelButton")->text(), QStringLiteral("&Close"));
    QVERIFY(control<QPushButton>(wizard, "CancelButton")->isEnabled());
    // Options act on the output file, so callers pass true after a successful join and false after
    // a cancelled or failed one.
    QCOMPARE(control<QPushButton>(wizard, "OptionsButton")->isEnabled(), optionsEnabled);
}

void TestJoinWizard::joinFinishes_data()
{
    QTest::addColumn<QString>("listType");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("profile");  // a built-in profile's shortened name
    QTest::addColumn<bool>("customProfile"); // the same settings from a .prx file instead
    QTest::addColumn<int>("cells"); // each "Duration" cell: 0 the file's length, -1 "Unknown", n: n seconds
    // Left empty for sound-only rows, which skips the video check.
    QTest::addColumn<QString>("videoCodec");

    QStringList twelve;
    // Four rounds of three files make the 12 items, ordered so that neighbours differ in format.
    for (int i = 0; i < 4; ++i)
        twelve << QStringLiteral("a.wma") << QStringLiteral("b.wav") << QStringLiteral("c.mp3");
    QTest::newRow("WMA, 12 items") << "WMA" << twelve << kAudioProfile << false << 0 << "";
    QTest::newRow("WMA, custom profile, unknown durations")
        << "WMA" << QStringList{"b.wav", "a.wma"} << kAudioProfile << true << -1 << "";
    // The encoded length passes the list's total early: the bar stays full, the caption at 100%.
    QTest::newRow("WMA, cells shorter than the files")
        << "WMA" << QStringList{"long.wav", "a.wma"} << kAudioProfile << false << 1 << "";
    QTest::newRow("WMV") << "WMV" << QStringList{"v1.wmv", "v2.mpg"} << kVideoProfile << false << 0 << "wmv2";
}

void TestJoinWizard::joinFinishes()
{
    QFETCH(QString, listType);
    QFETCH(QStringList, files);
    QFETCH(QString, profile);
    QFETCH(bool, customProfile);
    QFETCH(int, cells);
    QFETCH(QString, videoCodec);
    const bool knownDurations = cells >= 0;

    JoinTestList fixture(listType);
    double expectedSeconds = 0;
    qint64 cellSeconds = 0;
    for (const QString &name : files) {
        // With cells at 0 the real length is rounded, so 1.5 would count as 2. With cells at 1,
        // long.wav and a.wma count one second each: the list totals 2 seconds while the media runs
        // for about 21.5.
        const qint64 seconds = cells > 0 ? cells : std::llround(lengths_.value(name));
        fixture.add(media(name), listType == QLatin1String("WMA") ? QStringLiteral("WMA") : QStringLiteral("WMV2"),
                    knownDurations ? seconds : -1);
        // Two sums are kept apart: the real lengths for judging the output, and the whole seconds
        // of the cells for judging the progress bar.
        expectedSeconds += lengths_.value(name);
        cellSeconds += seconds;
    }
    fixture.refresh();
    // Guards the premise of the row: the list's total has to read zero exactly when the durations
    // are unknown, otherwise the later check of the bar's maximum would test the wrong case.
    QCOMPARE(fixture.list.durationText() == QLatin1String("00:00:00"), !knownDurations);

    QString customPath;
    // The built-in profile's settings go through a .prx file, and the name is then replaced by one
    // that matches nothing. A finished join with the expected codecs therefore shows that the
    // settings came from the file.
    if (customProfile) {
        const OutputProfile *builtIn = BuiltInProfiles::Find(profile);
        QVERIFY(builtIn);
        customPath = out_->filePath(QStringLiteral("mine.prx"));
        WritePrxFile(builtIn->settings(), QStringLiteral("Mine"), customPath);
        profile = QStringLiteral("no such profile: the custom file wins");
    }

    const QString output = out_->filePath(listType == QLatin1String("WMA") ? QStringLiteral("joined.wma")
                                                                          : QStringLiteral("joined.wmv"));
    // Setup faults are reported before StartJoinProcess returns, so the check for an empty message
    // list right after it also ensures that the plan read below belongs to a join that was
    // accepted.
    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, profile, customPath);
    QVERIFY2(fixture.platform.messages.shown.isEmpty(), qPrintable(fixture.platform.messages.lastText()));

    // The list's items, in list order, each with a chapter of its file's name, into the output
    // file, with the profile's settings (video for a WMV list).
    QVERIFY(wizard.job());
    const JoinPlan &plan = wizard.job()->plan();
    QCOMPARE(int(plan.items.size()), files.size());
    for (int n = 0; n < files.size(); ++n) {
        QCOMPARE(plan.items[size_t(n)].path, media(files.at(n)));
        QCOMPARE(plan.items[size_t(n)].chapterTitle, QFileInfo(files.at(n)).completeBaseName());
    }
    QVERIFY(!plan.keepOriginalStreams);
    QCOMPARE(plan.settings.hasVideo, listType == QLatin1String("WMV"));
    QCOMPARE(plan.outputPath, output);

    auto *bar = control<QProgressBar>(wizard, "ProgressBar");
    // Attached before the event loop turns, so title changes from the running join are caught.
    // Changes made inside StartJoinProcess itself come too early for it.
    QSignalSpy titles(&wizard, &QWidget::windowTitleChanged);
    wizard.show();
    // Sent before the test waits for the end, to cover the window with its join under way. The
    // second Esc further down covers the finished window.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    QVERIFY(wizard.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isFinished(), 120000);
    // While it runs the caption shows the share done, never beyond the bar's maximum.
    const QRegularExpression caption(QStringLiteral("^Join Wizard( \\((\\d+)%\\))?$"));
    for (const QList<QVariant> &title : titles) {
        // "Join Wizard (37%)" captures 37. The bare title leaves the group empty, which toInt
        // turns into 0, so it passes the limit of 100 as well.
        const QRegularExpressionMatch match = caption.match(title.constFirst().toString());
        QVERIFY2(match.hasMatch(), qPrintable(title.constFirst().toString()));
        QVERIFY(match.captured(2).toInt() <= 100);
    }
    QVERIFY2(fixture.platform.messages.shown.isEmpty(), qPrintable(fixture.platform.messages.lastText()));

    QVERIFY(QFile::exists(output));
    // Rounded to the nearest kilobyte, as the label is expected to be: 1536 bytes are 1.5 and
    // become 2.
    const qint64 kilobytes = std::llround(QFileInfo(output).size() / 1024.0);
    verifyEnded(wizard, FormatKilobytes(kilobytes), true);
    // Known durations give the maximum from the cells. Without them the list has no total to
    // offer, so the maximum has to come from the input length the engine measured.
    const qint64 expectedMaximum = knownDurations ? cellSeconds
                                                  : std::llround(wizard.job()->progress().inputSeconds);
    QVERIFY(expectedMaximum > 0);
    QCOMPARE(wizard.progressMaximum(), expectedMaximum);
    // The bar holds an int while progressMaximum is compared as a 64-bit value, so both are
    // checked.
    QCOMPARE(bar->maximum(), int(expectedMaximum));
    QCOMPARE(bar->value(), bar->maximum());

    // The output plays for the summed length of the items.
    const double joined = probedSeconds(output);
    // The room grows with the list, since each item can bring a small deviation of its own: 0.2
    // seconds for 2 items, 0.7 for 12.
    QVERIFY2(std::abs(joined - expectedSeconds) <= 0.1 + 0.05 * files.size(),
             qPrintable(QStringLiteral("joined %1 s, items %2 s").arg(joined).arg(expectedSeconds)));
    // The sound has to be wmav2 in all rows; a video row has to show its picture codec in
    // addition.
    const QStringList codecs = probedCodecs(output);
    QVERIFY2(codecs.contains(QStringLiteral("wmav2")), qPrintable(codecs.join(QLatin1Char(','))));
    if (!videoCodec.isEmpty())
        QVERIFY2(codecs.contains(videoCodec), qPrintable(codecs.join(QLatin1Char(','))));

    // Options, then Close; Esc never closes the window.
    control<QAction>(wizard, "OptionsLaunchFile")->trigger();
    control<QAction>(wizard, "OptionsOpenFolder")->trigger();
    // Requests are recorded in the order they were made, so index 0 belongs to Launch File and
    // index 1 to Open Folder.
    QCOMPARE(fixture.platform.shell.requests.size(), 2);
    QCOMPARE(fixture.platform.shell.requests.at(0).kind, QStringLiteral("openFile"));
    QCOMPARE(fixture.platform.shell.requests.at(0).target, output);
    QCOMPARE(fixture.platform.shell.requests.at(1).kind, QStringLiteral("showInFolder"));
    QCOMPARE(fixture.platform.shell.requests.at(1).target, output);
    QTest::keyClick(&wizard, Qt::Key_Escape);
    QVERIFY(wizard.isVisible());
    // The button that cancels a running join is the Close button by now. Pressing it must hide the
    // window and leave the finished output alone, hence the last check.
    control<QPushButton>(wizard, "CancelButton")->click();
    QVERIFY(!wizard.isVisible());
    QVERIFY(QFile::exists(output));
}

// Cancels before the event loop has turned once after the start. The state is therefore still
// Checking when the button is clicked, however fast the machine is.
void TestJoinWizard::cancelRightAfterStart()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(media(QStringLiteral("long.wav")), QStringLiteral("PCM"), 20);
    fixture.add(media(QStringLiteral("a.wma")), QStringLiteral("WMA"), 2);
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("cancelled.wma"));

    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, kAudioProfile, QString());
    QVERIFY(wizard.job());
    QCOMPARE(wizard.job()->state(), JoinState::Checking);
    // QSignalSpy::wait needs an emission that happens while it waits. The later wait thus succeeds
    // only if a stop notice arrives after click() has returned, which is the case this test is
    // after.
    QSignalSpy concluded(wizard.job(), &JoinJob::concluded);
    control<QPushButton>(wizard, "CancelButton")->click();

    // Checked with no waiting in between: click() runs its slots directly, and the window has to
    // be in its ended state when it returns, without depending on the worker to answer.
    QCOMPARE(wizard.job()->state(), JoinState::Stopped);
    QVERIFY(!QFile::exists(output));
    QVERIFY(wizard.isFinished());
    verifyEnded(wizard, QStringLiteral("[Cancelled]"), false);
    // The window follows what the join tells: no timer looks at it; only the elapsed time ticks.
    QVERIFY(!wizard.findChild<QTimer *>(QStringLiteral("Timer")));
    QCOMPARE(control<QTimer>(wizard, "ElapsedTimer")->interval(), 1000);
    // A timer still running here would go on changing the time shown after the join has ended.
    QVERIFY(!control<QTimer>(wizard, "ElapsedTimer")->isActive());
    wizard.show();
    // The stop notice that follows comes in later and changes nothing.
    QVERIFY(concluded.wait(10000));
    QCOMPARE(concluded.last().at(0).value<JoinConclusion>().state, JoinState::Stopped);
    verifyEnded(wizard, QStringLiteral("[Cancelled]"), false);
    QVERIFY(!QFile::exists(output));
    QVERIFY(fixture.platform.messages.shown.isEmpty());
}

// Yes to the overwrite question, then Cancel while the join writes: the old file is still
// there, byte for byte, and nothing of the join is left.
void TestJoinWizard::cancelledReplaceKeepsTheOldFile()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    // 20 items of 20 seconds make 400 seconds of sound, enough for the join to be still writing
    // when Cancel is pressed.
    for (int n = 0; n < 20; ++n)
        fixture.add(media(QStringLiteral("long.wav")), QStringLiteral("PCM"), 20);
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("kept.wma"));
    const QByteArray old("the user's old file\n");
    {
        // The inner scope closes the file, and so flushes it, before the join gets to see it.
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }

    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, kAudioProfile, QString(), false, true); // the user agreed to replace it
    wizard.show();
    // Running alone is not enough, as the state may change before the hidden part file exists.
    // Waiting for both makes Cancel land while there is something on disk to remove.
    QTRY_VERIFY_WITH_TIMEOUT(wizard.job()->state() == JoinState::Running && !partFiles().isEmpty(), 60000);
    control<QPushButton>(wizard, "CancelButton")->click();
    QVERIFY(wizard.isFinished());
    verifyEnded(wizard, QStringLiteral("[Cancelled]"), false);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // The part file may still be there when click() returns, so its removal is waited for. The
    // window's state and the old file's content are checked without waiting.
    QTRY_VERIFY(partFiles().isEmpty());
}

void TestJoinWizard::usesTheEncodingThreadsSetting_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("threads");
    QTest::newRow("no setting: automatic") << QByteArray() << 0;
    QTest::newRow("one") << QByteArray("[Join]\nEncodingThreads=1\n") << 1;
    QTest::newRow("three") << QByteArray("[Join]\nEncodingThreads=3\n") << 3;
    QTest::newRow("not a count: automatic") << QByteArray("[Join]\nEncodingThreads=all\n") << 0;
}

// The Preferences' "Encoding threads:" reaches the engine of the window's joins.
void TestJoinWizard::usesTheEncodingThreadsSetting()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, threads);
    TestSettings store;
    // A row without content writes no settings, which leaves the default to be tested. The others
    // have to be written before the wizard starts its join.
    if (!settings.isEmpty())
        QVERIFY(store.write(settings));
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(media(QStringLiteral("a.wma")), QStringLiteral("WMA"), 2);
    fixture.add(media(QStringLiteral("b.wav")), QStringLiteral("PCM"), 1);
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("threads.wma"));

    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, kAudioProfile, QString());
    QVERIFY2(fixture.platform.messages.shown.isEmpty(), qPrintable(fixture.platform.messages.lastText()));
    // The count has to be in the plan as soon as StartJoinProcess returns, with 0 standing for
    // automatic. The run that follows shows that a join with that count also completes.
    QCOMPARE(wizard.job()->plan().encodingThreads, threads);
    wizard.show();
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isFinished(), 120000);
    QVERIFY(QFile::exists(output));
}

// The test's list is of type WMA, which makes the video profile in the second row a mismatch. The
// .prx row breaks off with its elements still open, so it cannot be parsed as XML.
void TestJoinWizard::startFailureEndsCancelled_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QByteArray>("customContent"); // a .prx file of this content; empty: none
    QTest::addColumn<bool>("missingInput");
    QTest::addColumn<int>("number"); // 0: any number the engine gives

    QTest::newRow("empty profile name") << "" << QByteArray() << false << int(ErrorNoProfile);
    QTest::newRow("profile the list type has not") << kVideoProfile << QByteArray() << false << int(ErrorProfileMismatch);
    QTest::newRow("bad .prx file") << "" << QByteArray("<profile version=\"589824\"><streamconfig>") << false
                                   << int(ErrorProfileMalformed);
    // Found when the engine checks the files, after StartJoinProcess has returned.
    QTest::newRow("missing input file") << kAudioProfile << QByteArray() << true << AVERROR(ENOENT);
}

void TestJoinWizard::startFailureEndsCancelled()
{
    QFETCH(QString, profile);
    QFETCH(QByteArray, customContent);
    QFETCH(bool, missingInput);
    QFETCH(int, number);

    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(media(QStringLiteral("a.wma")), QStringLiteral("WMA"), 2);
    // The path lies in the fresh output folder and is never created, so the item is in the list
    // but has no file behind it.
    fixture.add(missingInput ? out_->filePath(QStringLiteral("gone.wma")) : media(QStringLiteral("b.wav")),
                QStringLiteral("WMA"), 1, 20);
    fixture.refresh();
    QString custom;
    if (!customContent.isEmpty()) {
        custom = out_->filePath(QStringLiteral("broken.prx"));
        // Goes out of scope, and so is flushed and closed, before the wizard is given the path.
        QFile file(custom);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(customContent);
    }
    const QString output = out_->filePath(QStringLiteral("never.wma"));

    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, profile, custom);
    // A fault of the setup is found before StartJoinProcess returns, one of a file by the check.
    if (!missingInput)
        QCOMPARE(fixture.platform.messages.shown.size(), 1);
    QTRY_COMPARE(fixture.platform.messages.shown.size(), 1);
    // Waited for on its own, since a message box may be recorded before the window has reached its
    // ended state.
    QTRY_VERIFY(wizard.isFinished());
    const FakeMessageBoxes::Shown shown = fixture.platform.messages.shown.constFirst();
    QCOMPARE(shown.icon, MessageIcon::Critical);
    QCOMPARE(shown.buttons, MessageButtons::Ok);
    QVERIFY2(shown.text.startsWith(kErrorStart), qPrintable(shown.text));
    // Matches what follows the fixed opening, for example "(-2)" and a text for a missing file, as
    // AVERROR negates the errno value and ENOENT is 2 on Linux. The \S demands a description after
    // the number.
    const QRegularExpressionMatch details =
        QRegularExpression(QStringLiteral("^\\((-?\\d+)\\) \\S.*$")).match(shown.text.mid(kErrorStart.size()));
    QVERIFY2(details.hasMatch(), qPrintable(shown.text));
    if (number != 0)
        QCOMPARE(details.captured(1).toInt(), number);

    // The window is already in its cancelled state before it is shown.
    QVERIFY(wizard.isFinished());
    verifyEnded(wizard, QStringLiteral("[Cancelled]"), false);
    auto *bar = control<QProgressBar>(wizard, "ProgressBar");
    // The bar stands full after a failed start too, so it says nothing about success; the size
    // label does.
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(!QFile::exists(output));
}

// A disk that fills up during the run (the process's file size limit stands in for it).
void TestJoinWizard::failureDuringRunIsNotFinished()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(media(QStringLiteral("long.wav")), QStringLiteral("PCM"), 20);
    fixture.add(media(QStringLiteral("b.wav")), QStringLiteral("WMA"), 1);
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("failed.wma"));

    // 100 KB is 102,400 bytes. At 128 Kbps, or 16,000 bytes a second, that is reached after about
    // 6.4 seconds of sound, so the first item of 20 seconds already runs into the limit and the
    // failure comes in mid-run.
    const FileSizeLimit full(100 * 1024);
    QVERIFY(full.set);
    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, kAudioProfile, QString());
    QVERIFY(fixture.platform.messages.shown.isEmpty());
    // The window manager cannot close the window while the failure is still being handled.
    bool closedWhileReporting = false;
    // The hook tries to close the window from inside the message box, while the failure is being
    // reported. close() returns false when the window refuses, so the flag has to stay false.
    fixture.platform.messages.onShow = [&](const FakeMessageBoxes::Shown &) { closedWhileReporting = wizard.close(); };
    wizard.show();
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isFinished(), 120000);
    QTRY_COMPARE(fixture.platform.messages.shown.size(), 1);
    QVERIFY(!closedWhileReporting);
    QVERIFY(wizard.isVisible());

    QVERIFY(wizard.job()->error());
    const EncoderError error = *wizard.job()->error();
    // EFBIG is what a write beyond the process's file size limit reports, so this shows that the
    // run failed for the intended reason.
    QCOMPARE(error.number(), AVERROR(EFBIG));
    const FakeMessageBoxes::Shown shown = fixture.platform.messages.shown.constFirst();
    QCOMPARE(shown.text, kErrorStart + QStringLiteral("(%1) ").arg(error.number()) + error.description());
    // The text has to name the file the user asked for. The path of a hidden part file would not
    // satisfy this, because a dot stands between the folder and its name.
    QVERIFY2(error.description().contains(output), qPrintable(error.description()));
    QCOMPARE(shown.icon, MessageIcon::Critical);
    verifyEnded(wizard, QStringLiteral("[Failed]"), false);
    QVERIFY(!QFile::exists(output));
    // Checked without waiting, unlike after a cancel: once the failure has been reported, the part
    // file has to be gone already.
    QVERIFY(partFiles().isEmpty());
}

// An output that cannot take its name's place (the old file there is immutable) fails the run;
// the old file stays as it was and nothing of the join is left.
void TestJoinWizard::outputThatCannotTakeItsPlaceFails()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(media(QStringLiteral("a.wma")), QStringLiteral("WMA"), 2);
    fixture.add(media(QStringLiteral("b.wav")), QStringLiteral("PCM"), 1);
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("locked.wma"));
    {
        QFile file(output);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // Declared before the wizard, so it is destroyed after it: the file stays immutable for the
    // whole join, and the flag is cleared before init replaces the output folder and has to delete
    // the file.
    ImmutableFile locked(output);
    SKIP_WITHOUT_TOOL(locked.set, "chattr +i does not work here (it needs root and a file system that keeps the flag)");

    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, kAudioProfile, QString(), false, true); // the user agreed to replace it
    wizard.show();
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isFinished(), 120000);
    QTRY_COMPARE(fixture.platform.messages.shown.size(), 1);
    QVERIFY(fixture.platform.messages.shown.at(0).text.startsWith(kErrorStart));
    QVERIFY2(fixture.platform.messages.shown.at(0).text.contains(output), qPrintable(fixture.platform.messages.lastText()));
    verifyEnded(wizard, QStringLiteral("[Failed]"), false);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArrayLiteral("old"));
    QVERIFY(partFiles().isEmpty());
}

// A long list: the window shows the check of the files as it goes, and Cancel during it stops
// the join with nothing written.
void TestJoinWizard::checkingShowsProgressAndCancels()
{
    const QString tick = out_->filePath(QStringLiteral("tick.wav"));
    // A twentieth of a second keeps the 300 copies small. What takes time in this test is the
    // number of files to check, not their length.
    QVERIFY(TestMedia::makeAudio(tick, 0.05));
    JoinTestList fixture(QStringLiteral("WMA"));
    constexpr int kFiles = 300;
    for (int n = 0; n < kFiles; ++n) {
        // Pads the number to three digits, so 7 gives tick007.wav.
        const QString file = out_->filePath(QStringLiteral("tick%1.wav").arg(n, 3, 10, QLatin1Char('0')));
        QVERIFY(QFile::copy(tick, file));
        fixture.add(file, n == 0 ? QStringLiteral("WMA") : QStringLiteral("PCM"), 0);
    }
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("ticks.wma"));

    JoinWizard wizard(fixture.context);
    wizard.StartJoinProcess(output, kAudioProfile, QString());
    wizard.show();
    auto *bar = control<QProgressBar>(wizard, "ProgressBar");
    const QRegularExpression checking(QStringLiteral("^Checking files\\.\\.\\. (\\d+) of 300$"));
    // Reads 37 from "Checking files... 37 of 300" and gives -1 for any other header text, so
    // neither the opening text nor that of a later stage can satisfy the wait below.
    const auto checked = [&] {
        const QRegularExpressionMatch match = checking.match(text(wizard, "HeaderSubText"));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    // Strictly between the ends: at 0 no progress has been shown, and at 300 the check is over and
    // Cancel would hit a later stage.
    QTRY_VERIFY(checked() > 0 && checked() < kFiles);
    QCOMPARE(bar->maximum(), kFiles);
    // The event loop does not turn between reading the bar and reading the label, so both have to
    // show the same count.
    QCOMPARE(bar->value(), checked());
    // During the check the title carries no percentage, since nothing has been encoded yet.
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Join Wizard"));

    control<QPushButton>(wizard, "CancelButton")->click();
    QVERIFY(wizard.isFinished());
    verifyEnded(wizard, QStringLiteral("[Cancelled]"), false);
    QVERIFY(wizard.job()->checkedFiles() < kFiles);
    QCOMPARE(wizard.job()->state(), JoinState::Stopped);
    QVERIFY(!QFile::exists(output));
    QVERIFY(partFiles().isEmpty());
    QVERIFY(fixture.platform.messages.shown.isEmpty());
}

// Evening out the loudness, the check measures every file: counted as each is measured, and
// Cancel stops it with nothing written.
void TestJoinWizard::measuringLoudnessShowsProgressAndCancels()
{
    // Long files, so the measuring takes a while; each its own name for one file.
    const QString master = out_->filePath(QStringLiteral("long.wav"));
    // Ten minutes of sound take a while to measure, while the low sample rate holds the file to
    // about 9.6 MB: 600 seconds of 8000 samples at 2 bytes.
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=300:sample_rate=8000:duration=600"), master}));
    JoinTestList fixture(QStringLiteral("WMA"));
    constexpr int kFiles = 6;
    for (int n = 0; n < kFiles; ++n) {
        const QString file = out_->filePath(QStringLiteral("long%1.wav").arg(n));
        // Hard links give six paths without copying the data. They need both names on one file
        // system, which holds here as both are in the output folder.
        QCOMPARE(::link(QFile::encodeName(master).constData(), QFile::encodeName(file).constData()), 0);
        fixture.add(file, QStringLiteral("PCM"), 600);
    }
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("evened.wma"));

    JoinWizard wizard(fixture.context);
    // The two false arguments leave stream copying and replacing off. The loudness target makes
    // the check read each file's sound through, which slows it enough to be caught halfway.
    wizard.StartJoinProcess(output, kAudioProfile, QString(), false, false, LoudnessTarget::level(-16));
    wizard.show();
    auto *bar = control<QProgressBar>(wizard, "ProgressBar");
    const QRegularExpression checking(QStringLiteral("^Checking files\\.\\.\\. (\\d+) of 6$"));
    const auto checked = [&] {
        const QRegularExpressionMatch match = checking.match(text(wizard, "HeaderSubText"));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    // Waits longer than the default 5 seconds, because the count leaves 0 only after a whole
    // ten-minute file has been measured.
    QTRY_VERIFY_WITH_TIMEOUT(checked() > 0 && checked() < kFiles, 60000);
    QCOMPARE(bar->maximum(), kFiles);
    QCOMPARE(bar->value(), checked());

    control<QPushButton>(wizard, "CancelButton")->click();
    QVERIFY(wizard.isFinished());
    verifyEnded(wizard, QStringLiteral("[Cancelled]"), false);
    QVERIFY(wizard.job()->checkedFiles() < kFiles);
    QCOMPARE(wizard.job()->state(), JoinState::Stopped);
    QVERIFY(!QFile::exists(output));
    QVERIFY(partFiles().isEmpty());
    QVERIFY(fixture.platform.messages.shown.isEmpty());
}

// From Join Files to the Join Wizard checking the files of a long list, the event loop keeps
// turning: the checks of every item run on the join's worker, not before the windows appear.
void TestJoinWizard::longListKeepsTheWindowResponsive()
{
    const QString tick = out_->filePath(QStringLiteral("tick.wav"));
    QVERIFY(TestMedia::makeAudio(tick, 0.05));
    // link() does not create folders, so the one for the links has to exist first.
    QVERIFY(QDir().mkpath(out_->filePath(QStringLiteral("many"))));
    JoinTestList fixture(QStringLiteral("WMA"));
    constexpr int kFiles = 12000;
    for (int n = 0; n < kFiles; ++n) {
        // Links: as many files as a user's list, in the room of one.
        const QString file = out_->filePath(QStringLiteral("many/tick %1.wav").arg(n));
        QVERIFY(::link(QFile::encodeName(tick).constData(), QFile::encodeName(file).constData()) == 0);
        fixture.add(file, QStringLiteral("PCM"), 0, 1);
    }
    fixture.refresh();
    const QString output = out_->filePath(QStringLiteral("ticks.wma"));
    // Supplies the answer to the save dialog in advance; it is used when ChooseOutputLocation asks
    // for a file further down.
    fixture.platform.fileDialogs.saveAnswers << output;

    // The longest time the event loop did not turn, from before Join Files to the end.
    QElapsedTimer sinceLastTurn;
    qint64 longestStall = 0;
    QTimer monitor;
    monitor.setInterval(5);
    // restart() returns the time since the previous tick and starts over. With the loop free a
    // tick comes about every 5 ms; if something holds the thread for 300 ms, the next tick records
    // roughly 300.
    connect(&monitor, &QTimer::timeout, this, [&] {
        longestStall = std::max(longestStall, sinceLastTurn.restart());
    });

    // Finds the first visible top-level window of a type. The argument is a null pointer that is
    // never followed and only carries the type, which decltype reads back for the cast and the
    // result.
    const auto visible = [](auto *typed) {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<decltype(typed)>(widget); found && found->isVisible())
                return found;
        return decltype(typed)(nullptr);
    };
    // "Checking files... 1,234 of 12,000", in the locale's digits.
    const QRegularExpression checking(QStringLiteral("^Checking files\\.\\.\\. ([\\d,.\\s]+) of "));
    // The stage of the walk: 0 waits for the output settings dialog, 1 for a file count in the
    // wizard, 2 for the cancelled join to end, and 3 means the wizard's Close has been ordered.
    int step = 0;
    int checkedWhenCancelled = 0;
    QTimer driver;
    driver.setInterval(10);
    // Each step starts what it does on a zero timer: a dialog's own loop then runs it.
    connect(&driver, &QTimer::timeout, this, [&] {
        if (step == 0) {
            if (ChooseOutputSettings *dialog = visible(static_cast<ChooseOutputSettings *>(nullptr))) {
                // Moved on before the action is run, because this timer keeps firing inside the
                // loops of the dialogs that follow. Otherwise the next tick would find the dialog
                // still visible and press the button again.
                step = 1;
                QTimer::singleShot(0, dialog, [dialog] {
                    dialog->ChooseOutputLocation();
                    dialog->findChild<QPushButton *>(QStringLiteral("cmdJoinFiles"))->click();
                });
            }
        } else if (step == 1) {
            JoinWizard *wizard = visible(static_cast<JoinWizard *>(nullptr));
            if (!wizard)
                return;
            const QRegularExpressionMatch match = checking.match(text(*wizard, "HeaderSubText"));
            // Drops the group separators before converting, so "1,234" becomes 1234; toInt would
            // fail on the text as shown and give 0.
            const int checked = match.hasMatch() ? match.captured(1).remove(QRegularExpression(QStringLiteral("\\D"))).toInt() : 0;
            if (checked > 0) {
                step = 2;
                checkedWhenCancelled = checked;
                // The wizard is given as the timer's context, so the click is dropped if the
                // window is destroyed first.
                QTimer::singleShot(0, wizard, [wizard] { control<QPushButton>(*wizard, "CancelButton")->click(); });
            }
        } else if (step == 2) {
            JoinWizard *wizard = visible(static_cast<JoinWizard *>(nullptr));
            // The same button closes the window once the join has ended. Without this second click
            // the wizard would stay open and RequestJoin would not return.
            if (wizard && wizard->isFinished()) {
                step = 3;
                QTimer::singleShot(0, wizard, [wizard] { control<QPushButton>(*wizard, "CancelButton")->click(); });
            }
        }
    });
    driver.start();
    // Has to run before the monitor does, since its first tick already calls restart() on it.
    sinceLastTurn.start();
    monitor.start();
    // Returns only when the windows it opens are closed. The driver and the monitor do their work
    // meanwhile, inside the event loops of those windows.
    RequestJoin(fixture.context, nullptr);
    monitor.stop();
    driver.stop();

    // Reaching 3 shows that both windows appeared and a count was seen. Without it, a RequestJoin
    // that gave up early would pass with a very short stall.
    QCOMPARE(step, 3);
    QVERIFY(checkedWhenCancelled < kFiles);
    QVERIFY(!QFile::exists(output));
    qInfo("longest stall of the event loop: %lld ms", longestStall);
    // The goal is a tenth of a second; the bound leaves room for a busy machine and still
    // catches checks of every item on the window's thread (seconds for such a list).
    QVERIFY2(longestStall < 1000, qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestStall)));
}

// What the join skipped is in the window when it ends.
void TestJoinWizard::showsWhatWasSkipped()
{
    const QString damaged = out_->filePath(QStringLiteral("damaged.mp3"));
    QVERIFY(TestMedia::makeAudio(damaged, 3.0));
    // Damages a few places and leaves the rest of the file intact, so the join has something to
    // skip and still enough to finish with.
    QVERIFY(MediaMutation::ZeroRuns(damaged, {10000, 20000, 30000}, 300));
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(media(QStringLiteral("a.wma")), QStringLiteral("WMA"), 2);
    fixture.add(damaged, QStringLiteral("MPEG Audio"), 3);
    fixture.refresh();

    JoinWizard wizard(fixture.context);
    auto *warnings = control<QLabel>(wizard, "WarningsLabel");
    wizard.StartJoinProcess(out_->filePath(QStringLiteral("despite.wma")), kAudioProfile, QString());
    wizard.show();
    // isHidden tells whether the label itself is hidden, regardless of whether its window is on
    // screen, so the check does not depend on the window having been exposed.
    QVERIFY(warnings->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isFinished(), 120000);
    QVERIFY(!warnings->isHidden());
    // The number of packets is left open, as it depends on how the damage falls on the encoder's
    // packets. Both "1 damaged packet ... was" and the plural form are accepted.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ damaged packets? in 'damaged.mp3' (was|were) skipped$"))
                 .match(warnings->text())
                 .hasMatch(),
             qPrintable(warnings->text()));
    // Skipped packets do not make the join a failure: the written size is shown and Options are
    // enabled.
    verifyEnded(wizard, FormatKilobytes(std::llround(QFileInfo(out_->filePath(QStringLiteral("despite.wma"))).size() / 1024.0)),
                true);
}

// Evening out the loudness, an item whose peak keeps it below the target is named with the
// loudness it reached; the others are not.
void TestJoinWizard::namesTheItemsThePeakHeld()
{
    const auto tone = [this](const QString &name, const QString &level) {
        // The level is an expression in t that scales a 1 kHz sine, so it can be a plain number or
        // change over time. The same text then fills both channels, and the quotes around it keep
        // its commas from splitting the filter description.
        const QString channel = QStringLiteral("%1*sin(2*PI*1000*t)").arg(level);
        return TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("aevalsrc=exprs='%1|%1':s=44100:d=2").arg(channel), out_->filePath(name)});
    };
    // About -30 LUFS; and about -26 LUFS with a 10 ms burst at full scale.
    QVERIFY(tone(QStringLiteral("soft.wav"), QStringLiteral("0.0316")));
    // Reaching -16 LUFS takes about 14 dB for the soft tone, which lifts its peak from 0.0316 to
    // about 0.16. The other needs about 10 dB, but its burst already peaks at 1, so it has no room
    // to be raised.
    QVERIFY(tone(QStringLiteral("burst.wav"), QStringLiteral("if(between(t,1,1.01),1,0.05)")));
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(out_->filePath(QStringLiteral("soft.wav")), QStringLiteral("Wave"), 2);
    fixture.add(out_->filePath(QStringLiteral("burst.wav")), QStringLiteral("Wave"), 2);
    fixture.refresh();

    JoinWizard wizard(fixture.context);
    auto *warnings = control<QLabel>(wizard, "WarningsLabel");
    wizard.StartJoinProcess(out_->filePath(QStringLiteral("evened.wma")), kAudioProfile, QString(), false, false,
                            LoudnessTarget::level(-16));
    wizard.show();
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isFinished(), 120000);
    QVERIFY(!warnings->isHidden());
    // Anchored at both ends, so the label may hold this one sentence and nothing about soft.wav.
    // The loudness reached is left open.
    QVERIFY2(QRegularExpression(QStringLiteral("^'burst.wav' reached -\\d+\\.\\d LUFS instead of -16.0 LUFS: its peak allows no more$"))
                 .match(warnings->text())
                 .hasMatch(),
             qPrintable(warnings->text()));
    verifyEnded(wizard, FormatKilobytes(std::llround(QFileInfo(out_->filePath(QStringLiteral("evened.wma"))).size() / 1024.0)),
                true);
}

void TestJoinWizard::progressMaximumBeyondSixteenBits_data()
{
    QTest::addColumn<qint64>("seconds");
    // 36,000 lies above 32,767, the limit of a signed 16-bit number, and 360,001 also above
    // 65,535, that of an unsigned one.
    QTest::newRow("10 hours") << qint64(36000);
    QTest::newRow("more than a day") << qint64(360001);
}

void TestJoinWizard::progressMaximumBeyondSixteenBits()
{
    QFETCH(qint64, seconds);
    // The list's total of the items' durations, as the Duration cells say.
    JoinTestList fixture(QStringLiteral("WMA"));
    // The two cells add up to the wanted total, for example 35,999 and 1 for ten hours, so the sum
    // over the items is tested too. The files themselves last only a second or so; it is the cells
    // that count here.
    fixture.add(media(QStringLiteral("a.wma")), QStringLiteral("WMA"), seconds - 1);
    fixture.add(media(QStringLiteral("b.wav")), QStringLiteral("PCM"), 1);
    fixture.refresh();

    JoinWizard wizard(fixture.context);
    // An empty profile name fails at once; the window still loads its maximum.
    wizard.StartJoinProcess(out_->filePath(QStringLiteral("x.wma")), QString(), QString());
    QCOMPARE(wizard.progressMaximum(), seconds);
    auto *bar = control<QProgressBar>(wizard, "ProgressBar");
    // Widened to the type of the expected value, since QCOMPARE wants both sides to be of one
    // type.
    QCOMPARE(qint64(bar->maximum()), seconds);
    QCOMPARE(bar->value(), bar->maximum());
}

void TestJoinWizard::windowAtLoad()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    QWidget owner; // the main window, off in a corner
    // A small window in the corner has its centre far from the screen's, so the position check
    // below can tell centring on the screen from centring on the owner.
    owner.setGeometry(0, 0, 160, 120);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    JoinWizard wizard(fixture.context, &owner);
    // Masks the three title bar buttons out of the flags and requires that none of them is set.
    QCOMPARE(wizard.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
             Qt::WindowFlags());
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Join Wizard"));
    QCOMPARE(text(wizard, "HeaderText"), QStringLiteral("Join Wizard"));
    QCOMPARE(text(wizard, "HeaderSubText"), QStringLiteral("Your files are being joined..."));
    QCOMPARE(text(wizard, "ElapsedTime"), QStringLiteral("Elapsed time:"));
    QCOMPARE(text(wizard, "ElapsedTimeLabel"), QStringLiteral("00:00:00"));
    QCOMPARE(text(wizard, "WrittenSize"), QStringLiteral("Total written size:"));
    QCOMPARE(text(wizard, "WrittenSizeLabel"), QStringLiteral("0 KB"));
    QCOMPARE(control<QPushButton>(wizard, "CancelButton")->text(), QStringLiteral("&Cancel"));
    QCOMPARE(control<QPushButton>(wizard, "OptionsButton")->text(), QStringLiteral("&Options"));
    QVERIFY(!control<QPushButton>(wizard, "OptionsButton")->isEnabled());
    QCOMPARE(control<QAction>(wizard, "OptionsLaunchFile")->text(), QStringLiteral("&Launch File"));
    QCOMPARE(control<QAction>(wizard, "OptionsOpenFolder")->text(), QStringLiteral("&Open Folder"));

    // No join is started in this test. The texts above are those of the window before it is shown;
    // from here on its timer and the fake clock drive what it displays.
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QCOMPARE(wizard.frameGeometry().center(), wizard.screen()->availableGeometry().center());
    // Nothing written yet: the size has no digits. A tick a second in shows one second.
    QTRY_COMPARE(text(wizard, "WrittenSizeLabel"), QStringLiteral(" KB"));
    // Moves the fake clock on by 1000 ms. The label follows at the window's next tick, which is
    // why it is waited for.
    fixture.platform.clock.steady += 1000;
    QTRY_COMPARE(text(wizard, "ElapsedTimeLabel"), QStringLiteral("00:00:01"));
    // The time is measured, not counted in ticks: a window too busy to tick for an hour still
    // shows the hour at its next tick.
    fixture.platform.clock.steady += 3660 * 1000;
    // The clock has moved by 1000 and then 3,660,000 ms in all, which is 3661 seconds: one hour,
    // one minute and one second.
    QTRY_COMPARE(text(wizard, "ElapsedTimeLabel"), QStringLiteral("01:01:01"));
    // A running join ignores the window manager's close.
    QVERIFY(!wizard.close());
    QVERIFY(wizard.isVisible());
}

// A join that keeps the files' own streams runs in the window like any other and ends finished
// with a file that plays.
void TestJoinWizard::copyJoinFinishes()
{
    const QStringList files{QStringLiteral("a.wma"), QStringLiteral("a2.wma"), QStringLiteral("a.wma")};
    // Made on first need and kept in the shared media folder, so it does not have to be made again
    // while that folder exists.
    if (!QFileInfo::exists(media(QStringLiteral("a2.wma"))))
        QVERIFY(TestMedia::makeAudio(media(QStringLiteral("a2.wma")), 2.0));
    JoinTestList fixture(QStringLiteral("WMA"));
    double expectedSeconds = 0;
    for (const QString &name : files) {
        fixture.add(media(name), QStringLiteral("WMA"), 2);
        // Probed here because a2.wma is not among the files initTestCase measured. a.wma is in the
        // list twice and counts twice.
        expectedSeconds += probedSeconds(media(name));
    }
    fixture.refresh();

    const QString output = out_->filePath(QStringLiteral("copied.wma"));
    JoinWizard wizard(fixture.context);
    // Both profile arguments are empty, which fails an encoding join. It is accepted here because
    // the fourth argument asks to keep the files' own streams, so no profile is needed.
    wizard.StartJoinProcess(output, QString(), QString(), true);
    QVERIFY2(fixture.platform.messages.shown.isEmpty(), qPrintable(fixture.platform.messages.lastText()));
    QVERIFY(wizard.job()->plan().keepOriginalStreams);
    wizard.show();
    QTRY_VERIFY_WITH_TIMEOUT(wizard.isFinished(), 60000);
    QVERIFY2(fixture.platform.messages.shown.isEmpty(), qPrintable(fixture.platform.messages.lastText()));
    verifyEnded(wizard, FormatKilobytes(std::llround(QFileInfo(output).size() / 1024.0)), true);
    QVERIFY(partFiles().isEmpty());

    // Compared as a whole list, so the output has to hold exactly one stream, in the codec of the
    // inputs.
    QCOMPARE(probedCodecs(output), QStringList{QStringLiteral("wmav2")});
    const double joined = probedSeconds(output);
    // A fixed 0.15 seconds for three items, tighter than the 0.25 that joinFinishes would allow
    // for a list of that size.
    QVERIFY2(std::abs(joined - expectedSeconds) <= 0.15,
             qPrintable(QStringLiteral("joined %1 s, items %2 s").arg(joined).arg(expectedSeconds)));
    // Decodes the file from start to end and throws the result away. A file can report the right
    // codec and length and still fail to decode, which the probes above would not notice.
    QProcess decoder;
    decoder.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), output,
                                             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    QVERIFY(decoder.waitForFinished(60000));
    QCOMPARE(decoder.exitCode(), 0);
    // With the log level at error ffmpeg stays silent unless it meets a problem, so any output
    // counts as a failure even when the exit code is 0.
    QVERIFY2(decoder.readAllStandardError().trimmed().isEmpty(), "the joined file does not decode cleanly");
    control<QPushButton>(wizard, "CancelButton")->click();
    QVERIFY(QFile::exists(output));
}

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestJoinWizard)
#include "tst_join_wizard.moc"
