/*
 * Drives the profile editor window through its named child widgets and checks that what it shows,
 * writes to a .prx file and reads back agree. Tests pick or type values, take the result from
 * settings(), then pass it to CheckProfileSettings or compare it with a profile loaded from disk.
 * File choices and message boxes go through one FakePlatform: a test queues the answers before the
 * click or call that needs them, and inspects the recorded requests and messages afterwards. That
 * fake lasts across tests, so init() clears its messages and supplies a new temporary folder
 * before each run.
 */
#include "profile_editor_window.h"

#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "fake_platform.h"
#include "output_profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Selects an item by its data and not by its label, so labels can change without touching the
// tests. A failed check returns from this helper alone: the test is marked as failed, but by
// default the caller runs on with the old selection.
void choose(ProfileEditorWindow &window, const char *name, const QVariant &value)
{
    auto *combo = window.findChild<QComboBox *>(QString::fromLatin1(name));
    QVERIFY2(combo, name);
    const int index = combo->findData(value);
    // findData() gives -1 for a value that is not offered, and setCurrentIndex(-1) would quietly
    // clear the selection instead of failing here with the box's name.
    QVERIFY2(index >= 0, name);
    combo->setCurrentIndex(index);
}

// Compares the audio fields and hasVideo first, and the video fields just when both sides have
// video. Two audio-only profiles therefore count as equal even if one holds a width of 0 and the
// other 640. Frame rates are compared part by part, so 25/1 and 50/2 would differ.
bool sameSettings(const ProfileSettings &a, const ProfileSettings &b)
{
    bool same = a.audioCodec == b.audioCodec && a.audioBitRate == b.audioBitRate && a.sampleRate == b.sampleRate
                && a.channels == b.channels && a.hasVideo == b.hasVideo;
    if (same && a.hasVideo)
        same = a.videoCodec == b.videoCodec && a.videoBitRate == b.videoBitRate && a.width == b.width
               && a.height == b.height && a.frameRateNumerator == b.frameRateNumerator
               && a.frameRateDenominator == b.frameRateDenominator;
    return same;
}

} // namespace

class TestProfileEditorWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void savedProfileLoadsBack_data();
    void savedProfileLoadsBack();
    void everyOfferedChoiceIsWritable();
    void typedSizeAndRate_data();
    void typedSizeAndRate();
    void savingAsksBeforeReplacing();
    void unreadableProfileIsReported();

private:
    // Held by pointer so that init() can swap in an empty folder; the old folder is deleted with
    // its files on reassignment.
    std::unique_ptr<QTemporaryDir> dir_;
    // Outlives the windows, which are locals of the tests and work with its services.
    FakePlatform platform_;
};

// Qt Test finds this by its name and runs it before each test function and again before each data
// row. Without the clearing, a check such as "one message shown" would also count messages from
// earlier runs.
void TestProfileEditorWindow::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    platform_.messages.shown.clear();
    platform_.messages.answers.clear();
    // Set before a test builds its window, so that the folder offered by the save dialog lies
    // inside dir_ and not in the data folder of whoever runs the tests.
    qputenv("XDG_DATA_HOME", dir_->path().toUtf8());
}

void TestProfileEditorWindow::savedProfileLoadsBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("audioBitRate");
    QTest::addColumn<bool>("video");
    QTest::addColumn<QString>("typedFile"); // as typed in the save dialog
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("rate");

    // The frame and rate cells are fillers here, since the test reads them just for rows with
    // video. The file is expected as speech.prx.
    QTest::newRow("audio, mono, no extension typed")
        << "Speech" << "wmav1" << 22050 << 1 << 32000 << false << "speech" << QSize() << QPoint();
    // The rate travels in a QPoint, numerator in x and denominator in y: 30000/1001 is about 29.97
    // frames per second.
    QTest::newRow("audio and video") << "Home Video" << "wmav2" << 44100 << 2 << 128000 << true << "home.prx"
                                     << QSize(640, 480) << QPoint(30000, 1001);
    // A size of 0 by 0 and a rate of 0/1 mean "take it from the first item" and must come back
    // from the file unchanged.
    QTest::newRow("video the same as the first item") << "As Filmed" << "wmav2" << 44100 << 2 << 128000 << true
                                                      << "filmed.prx" << QSize(0, 0) << QPoint(0, 1);
}

// Compares the saved file with the window, the file with the table, and a second window with the
// first. The table check is needed because a wrong value shared by window and file would pass the
// first comparison.
void TestProfileEditorWindow::savedProfileLoadsBack()
{
    QFETCH(QString, name);
    QFETCH(QString, audioCodec);
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(int, audioBitRate);
    QFETCH(bool, video);
    QFETCH(QString, typedFile);
    QFETCH(QSize, frame);
    QFETCH(QPoint, rate);

    ProfileEditorWindow window(platform_.services());
    window.findChild<QLineEdit *>(QStringLiteral("ProfileName"))->setText(name);
    choose(window, "AudioCodec", audioCodec);
    choose(window, "SampleRate", sampleRate);
    choose(window, "Channels", channels);
    choose(window, "AudioBitRate", audioBitRate);
    auto *includeVideo = window.findChild<QCheckBox *>(QStringLiteral("IncludeVideo"));
    // The video group has to be off before the box is ticked and on afterwards; the video choices
    // are made once it is enabled.
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("VideoGroup"))->isEnabled());
    if (video) {
        includeVideo->setChecked(true);
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("VideoGroup"))->isEnabled());
        choose(window, "VideoCodec", QStringLiteral("wmv1"));
        choose(window, "VideoBitRate", 1000000);
        choose(window, "FrameSize", frame);
        choose(window, "FrameRate", rate);
    }

    platform_.fileDialogs.saveAnswers << dir_->filePath(typedFile);
    window.findChild<QPushButton *>(QStringLiteral("SaveButton"))->click();
    QVERIFY2(platform_.messages.shown.isEmpty(), qPrintable(platform_.messages.lastText()));
    // Takes the last request because init() leaves recorded requests alone, so those of earlier
    // rows can still be in the list.
    const FileDialogRequest request = platform_.fileDialogs.saveRequests.constLast();
    QCOMPARE(request.filter, QStringLiteral("Windows Media Encoder Profiles|*.prx"));
    // The settings dialog's chooser starts in the same folder.
    QCOMPARE(request.initialFolder, dir_->path() + QStringLiteral("/Corvane/Splicewell/Profiles/"));

    const QString saved = typedFile.endsWith(QLatin1String(".prx")) ? dir_->filePath(typedFile)
                                                                    : dir_->filePath(typedFile + QStringLiteral(".prx"));
    QVERIFY(QFile::exists(saved));
    const OutputProfile loaded = OutputProfile::FromFile(saved);
    QCOMPARE(loaded.name(), name);
    const ProfileSettings expected = window.settings();
    QCOMPARE(expected.hasVideo, video);
    QVERIFY(sameSettings(loaded.settings(), expected));
    if (video) {
        QCOMPARE(loaded.settings().width, frame.width());
        QCOMPARE(loaded.settings().height, frame.height());
        QCOMPARE(loaded.settings().frameRateNumerator, rate.x());
        QCOMPARE(loaded.settings().frameRateDenominator, rate.y());
    }

    // Opening the file in a fresh window shows the same values.
    ProfileEditorWindow reopened(platform_.services());
    platform_.fileDialogs.openAnswers << QStringList{saved};
    reopened.findChild<QPushButton *>(QStringLiteral("OpenButton"))->click();
    QCOMPARE(reopened.profileName(), name);
    QVERIFY(sameSettings(reopened.settings(), expected));
}

// Steps each box through its items and validates the settings after each step. A box is left on
// its last item when the next one starts, so items are tried one at a time and not in every
// combination. The audio boxes run without video, the video boxes with it.
void TestProfileEditorWindow::everyOfferedChoiceIsWritable()
{
    ProfileEditorWindow window(platform_.services());
    auto *includeVideo = window.findChild<QCheckBox *>(QStringLiteral("IncludeVideo"));
    const QList<const char *> audio{"AudioCodec", "SampleRate", "Channels", "AudioBitRate"};
    const QList<const char *> video{"VideoCodec", "VideoBitRate", "FrameSize", "FrameRate"};
    for (bool withVideo : {false, true}) {
        includeVideo->setChecked(withVideo);
        for (const char *name : withVideo ? video : audio) {
            auto *combo = window.findChild<QComboBox *>(QString::fromLatin1(name));
            QVERIFY(combo->count() > 0);
            for (int i = 0; i < combo->count(); ++i) {
                combo->setCurrentIndex(i);
                try {
                    CheckProfileSettings(window.settings());
                } catch (const EncoderError &error) {
                    // Caught here so that the failure names the box and the item, which an
                    // escaping exception would not.
                    QFAIL(qPrintable(QStringLiteral("%1 %2: %3").arg(name, combo->itemText(i), error.description())));
                }
            }
        }
    }
}

// Each row separates two stages: frame and fraction are what settings() makes of the text,
// writable is whether CheckProfileSettings accepts the result. For example, 641x480 is read as
// typed and then refused, while "wide" already reads as no size.
void TestProfileEditorWindow::typedSizeAndRate_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QSize>("frame");      // (-1, -1) when the size reads as none, (0, 0) the first item's
    QTest::addColumn<QPoint>("fraction");  // numerator, denominator; -1 when the rate reads as none, 0 the first item's
    QTest::addColumn<bool>("writable");
    QTest::newRow("PAL") << "720x576" << "25" << QSize(720, 576) << QPoint(25, 1) << true;
    QTest::newRow("spaces and fps") << " 1280 x 720 " << "50 fps" << QSize(1280, 720) << QPoint(50, 1) << true;
    // Not taken literally as 2997/100 but as 30000/1001. In the same way 23.976 becomes
    // 24000/1001, whereas 12.5 becomes the exact 25/2.
    QTest::newRow("NTSC") << "640x480" << "29.97" << QSize(640, 480) << QPoint(30000, 1001) << true;
    QTest::newRow("film") << "640x360" << "23.976" << QSize(640, 360) << QPoint(24000, 1001) << true;
    QTest::newRow("fraction") << "352x288" << "30000/1001" << QSize(352, 288) << QPoint(30000, 1001) << true;
    QTest::newRow("half rate") << "176x144" << "12.5" << QSize(176, 144) << QPoint(25, 2) << true;
    QTest::newRow("odd width") << "641x480" << "25" << QSize(641, 480) << QPoint(25, 1) << false;
    QTest::newRow("too large") << "4096x2160" << "25" << QSize(4096, 2160) << QPoint(25, 1) << false;
    // A text that reads as no size or rate is refused, never taken for "the same as the first item".
    QTest::newRow("no size") << "wide" << "25" << QSize(-1, -1) << QPoint(25, 1) << false;
    QTest::newRow("no rate") << "320x240" << "fast" << QSize(320, 240) << QPoint(-1, 1) << false;
    // Written as a fraction, 0/1 equals the marker for the first item's rate, so it must read as
    // -1 and not pass for that choice.
    QTest::newRow("zero rate") << "320x240" << "0/1" << QSize(320, 240) << QPoint(-1, 1) << false;
    QTest::newRow("same as the first item") << "Same as the first item" << "Same as the first item" << QSize(0, 0)
                                            << QPoint(0, 1) << true;
}

void TestProfileEditorWindow::typedSizeAndRate()
{
    QFETCH(QString, size);
    QFETCH(QString, rate);
    QFETCH(QSize, frame);
    QFETCH(QPoint, fraction);
    QFETCH(bool, writable);
    ProfileEditorWindow window(platform_.services());
    window.findChild<QCheckBox *>(QStringLiteral("IncludeVideo"))->setChecked(true);
    auto *sizeBox = window.findChild<QComboBox *>(QStringLiteral("FrameSize"));
    auto *rateBox = window.findChild<QComboBox *>(QStringLiteral("FrameRate"));
    QVERIFY(sizeBox->isEditable() && rateBox->isEditable());
    // setEditText() leaves the current index where it was, so settings() has to go by the text;
    // the selected item's data would give the old choice.
    sizeBox->setEditText(size);
    rateBox->setEditText(rate);
    const ProfileSettings s = window.settings();
    QCOMPARE(QSize(s.width, s.height), frame);
    QCOMPARE(QPoint(s.frameRateNumerator, s.frameRateDenominator), fraction);
    bool accepted = true;
    try {
        CheckProfileSettings(s);
    } catch (const EncoderError &) {
        accepted = false;
    }
    QCOMPARE(accepted, writable);
}

void TestProfileEditorWindow::savingAsksBeforeReplacing()
{
    const QString path = dir_->filePath(QStringLiteral("taken.prx"));
    {
        // The inner block closes the file, so "old" has been written out before the window looks
        // at the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ProfileEditorWindow window(platform_.services());
    platform_.messages.answers = {MessageAnswer::No};
    platform_.fileDialogs.saveAnswers << path;
    window.SaveProfile();
    QCOMPARE(platform_.messages.shown.size(), 1);
    QCOMPARE(platform_.messages.shown.constLast().title, QStringLiteral("File Already Exists!"));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    kept.close();

    // The same path again, now with Yes: the three old bytes must give way to a readable profile.
    // No name was typed, so "My Profile" is the one a new window starts with.
    platform_.messages.answers = {MessageAnswer::Yes};
    platform_.fileDialogs.saveAnswers << path;
    window.SaveProfile();
    const OutputProfile loaded = OutputProfile::FromFile(path);
    QCOMPARE(loaded.name(), QStringLiteral("My Profile"));
}

// The text breaks off inside a tag and cannot be parsed as XML. The error has to end in one
// critical message, and the form must keep the values it had before the call.
void TestProfileEditorWindow::unreadableProfileIsReported()
{
    const QString path = dir_->filePath(QStringLiteral("broken.prx"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<profile><streamconfig");
    }
    ProfileEditorWindow window(platform_.services());
    const ProfileSettings before = window.settings();
    platform_.fileDialogs.openAnswers << QStringList{path};
    window.OpenProfile();
    QCOMPARE(platform_.messages.shown.size(), 1);
    QVERIFY(platform_.messages.lastText().startsWith(QStringLiteral("The profile could not be opened.")));
    QCOMPARE(platform_.messages.shown.constLast().icon, MessageIcon::Critical);
    QVERIFY(sameSettings(window.settings(), before));
}

// Supplies main() with the application object that widgets need. The .moc include is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestProfileEditorWindow)
#include "tst_profile_editor_window.moc"
