/*
 * Runs the splicewell-join program as a child process, as a user would from a shell, and checks
 * its exit code, its messages on stderr and the files it leaves. initTestCase makes the shared
 * inputs in one temporary folder with ffmpeg; the later tests name those files, so nothing works
 * unless it has run first. Table-driven tests take their rows from the slot with the same name
 * plus _data. Short runs go through RunJoin, which waits for the end, while tests that step in
 * during a run start their own QProcess and wait for WritingStarted. Outputs land in the same
 * folder, so several tests also check that no partial file stays behind.
 */
#include "built_in_profiles.h"
#include "encoder_error.h"
#include "required_tool.h"
#include "encoder_test_tools.h"
#include "media_mutation.h"
#include "list_file_format.h"
#include "prx_file_writer.h"
#include "test_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

extern "C" {
#include <libavutil/error.h>
}

using namespace EncoderTestTools;

namespace {

// What one finished run gave back. The exit code stays -1 when the program could not be started,
// ran out of time or died from a signal, so it cannot be mistaken for the 0, 1 or 2 that the tests
// expect.
struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The program is looked for beside the test's own executable, so both must be built into the same
// folder. It needs a running QCoreApplication, which the main macro at the end provides.
QString JoinProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("splicewell-join"));
}

// Starts the program and blocks until it ends, for at most 120 seconds. Both output channels are
// collected by QProcess meanwhile and read in one go afterwards, so a talkative run does not stall
// on a full pipe.
Result RunJoin(const QStringList &arguments)
{
    QProcess process;
    process.start(JoinProgram(), arguments);
    Result result;
    // On a timeout the result keeps its -1 and empty texts. The local QProcess then goes out of
    // scope, and its destructor kills a child that still runs, so a hung command does not outlive
    // its test.
    if (!process.waitForFinished(120000))
        return result;
    // exitCode() means something only after a normal exit. A crash is turned into -1 here instead
    // of passing on whatever number is left there.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Creates the file or empties an existing one before writing. The QFile closes when the function
// returns, so the bytes can be seen by a program started afterwards.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A file that cannot be opened reads as empty. The tests compare the result with texts that are
// not empty, so a file that has vanished fails the comparison just as a changed one does.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a join writing into folder has written its first bytes (to its hidden file).
bool WritingStarted(const QString &folder)
{
    // The partial file lies in the output's own folder, so the caller passes that folder. The
    // empty list must be ruled out before first() is called. Asking for a size above zero matters
    // too: the file may exist before anything has been written to it.
    const QStringList parts = PartFiles(folder);
    return !parts.isEmpty() && QFileInfo(QDir(folder).filePath(parts.first())).size() > 0;
}

} // namespace

// The tests share dir_ and the files in it. Qt Test calls initTestCase first and then the slots in
// the order they are declared here, so a file left by one test is seen by the later ones; tests
// that reuse an output name therefore remove or overwrite it first.
class TestJoinCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsProfiles_data();
    void listsProfiles();
    void joins_data();
    void joins();
    void replacesOnlyWhenAsked();
    void reportsFailures_data();
    void reportsFailures();
    void copyNamesTheFirstFileThatCannotBeCopied_data();
    void copyNamesTheFirstFileThatCannotBeCopied();
    void interruptKeepsTheOldFile_data();
    void interruptKeepsTheOldFile();
    void diskFullKeepsTheOldFile();
    void doesNotReplaceAFileThatAppeared();
    void outputFolderRemovedMidRun();
    void outputFolderRenamedMidRun();
    void closedStandardErrorDoesNotFailTheJoin();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void fitsTheOutputExtension_data();
    void fitsTheOutputExtension();
    void refusesOutputsThatAreNotFiles_data();
    void refusesOutputsThatAreNotFiles();
    void setsTagsByHand();
    void optionValuesAreNeverCommands();
    void showsTheCheckOfLongLists();
    void reportsSkippedDamage();
    void damagedItemsAreNamed_data();
    void damagedItemsAreNamed();
    void copiesTheFilesOwnStreams();
    void copiesMp3FilesIntoAnMp3File();
    void evensOutTheLoudness();

private:
    // Takes names relative to the temporary folder. QTemporaryDir::filePath refuses an absolute
    // path and gives back an empty string, so names such as /dev/null must not go through here.
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Fifteen minutes of sound, for joins that are still running when the test steps in.
    QString longInput()
    {
        // The file is made on the first call and reused by every later one, since making it takes
        // time. No test may change or remove it.
        const QString input = path(QStringLiteral("long.wav"));
        if (!QFileInfo::exists(input))
            TestMedia::makeAudio(input, 900, 8000, 1);
        return input;
    }
    // Holds inputs, lists and most outputs, and is deleted with the test object. Because it is
    // shared, a partial file left by one join also fails the later tests that look for such files
    // here.
    QTemporaryDir dir_;
};

// Makes the inputs that the other tests name. When this function fails or skips, Qt Test runs none
// of the others, so they need not check again for ffmpeg or for these files.
void TestJoinCommand::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(QFileInfo(JoinProgram()).isExecutable());
    QVERIFY(dir_.isValid());
    // The lengths matter later: one.mp3 lasts 0.8 s and clip.wmv 0.6 s, and damagedItemsAreNamed
    // tells from the output's length whether more than its first item is in there.
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("one.mp3")), 0.8));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("two.wav")), 0.5));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("clip.wmv")), 0.6));
    // WMA files that --copy can join (128 kbps), and one it cannot put after them.
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("w1.wma")), 0.9));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("w2.wma")), 0.6));
    // Same codec and sample rate as a usual WMA file but 96 kbps, so that the bit rate is what
    // sets it apart from w1.wma. It is made with a direct ffmpeg call because the bit rate has to
    // be given.
    QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=frequency=440:sample_rate=44100:duration=0.5"), QStringLiteral("-ac"),
                            QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-b:a"),
                            QStringLiteral("96k"), path(QStringLiteral("w96.wma"))}));

    // A small video profile whose numbers differ from the defaults: 176 pixels wide and 22050 Hz,
    // against the 320 and 44100 that the default rows of joins expect. An output with these values
    // shows that the custom profile was really used. The failure tests use the same file as a
    // video profile that does not fit a WMA list.
    ProfileSettings small;
    small.hasVideo = true;
    small.videoBitRate = 100000;
    small.width = 176;
    small.height = 144;
    small.frameRateNumerator = 15;
    small.audioBitRate = 32000;
    small.sampleRate = 22050;
    small.channels = 1;
    WritePrxFile(small, QStringLiteral("Small"), path(QStringLiteral("small.prx")));

    // A list file with two items, given to the program as its only input. The items carry full
    // paths, so it does not matter from which folder the program is started.
    QFile list(path(QStringLiteral("clips.swl")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(FormatListFile(QStringLiteral("WMV"),
                              {QStringList{QStringLiteral("clip.wmv"), QStringLiteral("1"), QStringLiteral("x"), path(QStringLiteral("clip.wmv")), QString(), QString()},
                               QStringList{QStringLiteral("one.mp3"), QStringLiteral("1"), QStringLiteral("x"), path(QStringLiteral("one.mp3")), QString(), QString()}}));
    // The list is read by another process, so what QFile still buffers has to reach the disk. The
    // pipe list below gets the same from its destructor at the end of the function.
    list.close();

    // A named pipe among the inputs used to block every command in its opening, for good.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.wma"))).constData(), 0600), 0);
    // Opening a pipe for reading waits until someone opens it for writing, and nobody does that
    // here. The ordinary w1.wma comes first, so the refusal has to come from looking at the second
    // item as well.
    QFile pipeList(path(QStringLiteral("pipe.swl")));
    QVERIFY(pipeList.open(QIODevice::WriteOnly));
    pipeList.write(FormatListFile(QStringLiteral("WMA"),
                                  {QStringList{QStringLiteral("w1.wma"), QStringLiteral("1"), QStringLiteral("x"), path(QStringLiteral("w1.wma"))},
                                   QStringList{QStringLiteral("pipe.wma"), QStringLiteral("1"), QStringLiteral("x"), path(QStringLiteral("pipe.wma"))}}));
}

// The two typed rows give --type once before and once after --list-profiles, so the order of the
// options must not matter. An empty prefix means that no type was asked for and switches the type
// check off.
void TestJoinCommand::listsProfiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("mustContain");
    QTest::newRow("all") << QStringList{QStringLiteral("--list-profiles")} << QString()
                         << QStringLiteral("WMV 8 for Local Area Network (768 Kbps)");
    QTest::newRow("audio") << QStringList{QStringLiteral("--type"), QStringLiteral("WMA"), QStringLiteral("--list-profiles")}
                           << QStringLiteral("WMA ") << QStringLiteral("WMA 8 for ISDN (Better than CD quality, 128 Kbps)");
    QTest::newRow("video") << QStringList{QStringLiteral("--list-profiles"), QStringLiteral("--type"), QStringLiteral("WMV")}
                           << QStringLiteral("WMV ") << QStringLiteral("WMV 8 for Local Area Network (768 Kbps)");
}

// Reads the printed list back line by line and looks each one up among the built-in profiles. A
// heading, a note or a misspelt name on stdout would find no profile and fail, so the list stays
// usable by scripts.
void TestJoinCommand::listsProfiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, prefix);
    QFETCH(QString, mustContain);
    const Result result = RunJoin(arguments);
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.contains(mustContain));
    // A lower limit instead of an exact number, so that profiles can be added without touching the
    // test.
    QVERIFY(lines.size() >= 5);
    for (const QString &line : lines) {
        // Each by its short name, which --profile takes; only those of the type asked for.
        const OutputProfile *profile = BuiltInProfiles::Find(line);
        QVERIFY2(profile, qPrintable(line));
        // With the prefix "WMV " every listed profile must have video, with "WMA " none may. The
        // check asks the profile itself, not its name, because names of other formats start with
        // neither.
        if (!prefix.isEmpty())
            QCOMPARE(profile->hasVideo(), prefix == QLatin1String("WMV "));
        // Only ASF profiles carry the WMA or WMV prefix. Those of other formats are let through
        // here with whatever name they have.
        if (profile->settings().asf())
            QVERIFY2(line.startsWith(QLatin1String("WMA ")) || line.startsWith(QLatin1String("WMV ")), qPrintable(line));
        QVERIFY(!line.contains(QStringLiteral("Windows Media")));
    }
}

// Each row gives the arguments and what ffprobe should find in the output. A width of 0 stands for
// sound only and is not compared. The chapter count is the number of joined items, with a file
// given twice counted twice.
void TestJoinCommand::joins_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("video");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("chapters");
    QTest::newRow("audio files, default profile") << QStringList{QStringLiteral("one.mp3"), QStringLiteral("two.wav")}
                                                  << false << 44100 << 0 << 2;
    QTest::newRow("a video among them, default profile")
        << QStringList{QStringLiteral("clip.wmv"), QStringLiteral("one.mp3")} << true << 44100 << 320 << 2;
    // two.wav appears at both ends, so the output has three chapters from two different files.
    QTest::newRow("named profile") << QStringList{QStringLiteral("--profile"),
                                                  QStringLiteral("WMA 8 for Dial-up Modem (Mono, 22.05 kHz, 32 Kbps)"),
                                                  QStringLiteral("two.wav"), QStringLiteral("one.mp3"), QStringLiteral("two.wav")}
                                   << false << 22050 << 0 << 3;
    QTest::newRow("custom profile") << QStringList{QStringLiteral("--custom-profile"), QStringLiteral("small.prx"),
                                                   QStringLiteral("clip.wmv"), QStringLiteral("clip.wmv")}
                                    << true << 22050 << 176 << 2;
    // One argument on the command line, but two chapters: the items inside the list count, not the
    // list. clip.wmv among them makes the output a video of 320 pixels.
    QTest::newRow("list file") << QStringList{QStringLiteral("clips.swl")} << true << 44100 << 320 << 2;
    QTest::newRow("one encoder") << QStringList{QStringLiteral("--threads"), QStringLiteral("1"), QStringLiteral("one.mp3"),
                                                QStringLiteral("two.wav")}
                                 << false << 44100 << 0 << 2;
    // Five encoders for only two inputs: there may be more of them than items to share out.
    QTest::newRow("more encoders than cores")
        << QStringList{QStringLiteral("--threads"), QStringLiteral("5"), QStringLiteral("clip.wmv"), QStringLiteral("one.mp3")}
        << true << 44100 << 320 << 2;
    // Written in capitals on purpose: the word is accepted whatever its case, although the error
    // message spells it "auto".
    QTest::newRow("encoders chosen automatically")
        << QStringList{QStringLiteral("--threads"), QStringLiteral("AUTO"), QStringLiteral("one.mp3"), QStringLiteral("two.wav")}
        << false << 44100 << 0 << 2;
}

// Joins the row's inputs and compares the output's streams and chapters with the row.
void TestJoinCommand::joins()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, video);
    QFETCH(int, sampleRate);
    QFETCH(int, width);
    QFETCH(int, chapters);
    // The rows hold bare names because the temporary folder is not known when they are written. A
    // name that exists there gets its full path; options, numbers and profile names match no file
    // and stay as they are.
    for (QString &argument : arguments)
        if (QFileInfo::exists(path(argument)))
            argument = path(argument);
    // The row's name is part of the file name, as in "joined_list file.wmv", so no row finds an
    // output of another and none needs --overwrite. The extension has to follow the kind of
    // output, because a wrong one is refused.
    const QString output = path(QStringLiteral("joined_%1.%2").arg(QTest::currentDataTag()).arg(video ? "wmv" : "wma"));
    const Result result = RunJoin(QStringList{QStringLiteral("-o"), output} + arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // Progress is written to stderr, together with the other messages, and must have reached its
    // end.
    QVERIFY(result.err.contains(QStringLiteral("100%")));

    const QJsonObject probe = Probe(output);
    QCOMPARE(StreamOfType(probe, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmav2"));
    // ffprobe writes the sample rate as a JSON string and the width as a number. Hence
    // toString().toInt() here and plain toInt() for the width; toInt() on a string would give 0.
    QCOMPARE(StreamOfType(probe, QStringLiteral("audio")).value(QStringLiteral("sample_rate")).toString().toInt(), sampleRate);
    // Works in both directions: a video stream must be there when the row asks for one and must be
    // missing when it does not.
    QCOMPARE(!StreamOfType(probe, QStringLiteral("video")).isEmpty(), video);
    if (video)
        QCOMPARE(StreamOfType(probe, QStringLiteral("video")).value(QStringLiteral("width")).toInt(), width);
    QCOMPARE(probe.value(QStringLiteral("chapters")).toArray().size(), chapters);
}

// Three runs against the same output, in an order that matters: the first two must leave the old
// file alone, and only the third may replace it. Swapping them would leave nothing to protect.
void TestJoinCommand::replacesOnlyWhenAsked()
{
    const QString output = path(QStringLiteral("existing.wma"));
    QFile file(output);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    Result result = RunJoin({QStringLiteral("-o"), output, path(QStringLiteral("one.mp3"))});
    QVERIFY(result.exitCode != 0);
    QVERIFY2(result.err.contains(QStringLiteral("--overwrite")), qPrintable(result.err));
    // "keep me" is 7 bytes long, and a WMA file of any sound is far larger, so the size is enough
    // to tell the old file from a new one.
    QCOMPARE(QFileInfo(output).size(), 7);

    // A join that fails its checks does not cost the old file.
    result = RunJoin({QStringLiteral("--overwrite"), QStringLiteral("-o"), output, path(QStringLiteral("one.mp3")),
                      path(QStringLiteral("gone.mp3"))});
    // gone.mp3 does not exist, so this run fails although --overwrite allows the replacement. The
    // old file may only go once there is a finished one to take its place.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(QFileInfo(output).size(), 7);

    result = RunJoin({QStringLiteral("--overwrite"), QStringLiteral("-o"), output, path(QStringLiteral("one.mp3"))});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(StreamOfType(Probe(output), QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(),
             QStringLiteral("wmav2"));
}

// Exit code 2 stands for a command line that is refused as it is written, such as an unknown
// option, a value out of range or options that exclude each other. Exit code 1 stands for what
// comes to light only on looking further, at the files or the profile. Scripts can tell the two
// apart, so a row pins the code as well as the message.
void TestJoinCommand::reportsFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // The number is the system's "no such file" error, ENOENT, which is 2 on Linux and is negated
    // the way FFmpeg does it.
    QTest::newRow("missing input") << QStringList{QStringLiteral("one.mp3"), QStringLiteral("gone.mp3")} << 1
                                   << QStringLiteral("(-2)");
    QTest::newRow("empty input") << QStringList{QStringLiteral("one.mp3"), QStringLiteral("empty.mp3")} << 1
                                 << QStringLiteral("empty.mp3\" is empty.");
    QTest::newRow("unknown profile") << QStringList{QStringLiteral("--profile"), QStringLiteral("WMA 3000"),
                                                    QStringLiteral("one.mp3")}
                                     << 1 << QStringLiteral("WMA 3000");
    QTest::newRow("video profile for audio") << QStringList{QStringLiteral("--type"), QStringLiteral("WMA"),
                                                            QStringLiteral("--custom-profile"), QStringLiteral("small.prx"),
                                                            QStringLiteral("one.mp3")}
                                             << 1 << QStringLiteral("(1008)");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--fast"), QStringLiteral("one.mp3")} << 2
                                    << QStringLiteral("--fast");
    QTest::newRow("bad type") << QStringList{QStringLiteral("--type"), QStringLiteral("MP3"), QStringLiteral("one.mp3")} << 2
                              << QStringLiteral("WMA or WMV");
    const QString threadsRange = QStringLiteral("--threads must be a number from 1 to 32, or auto");
    // 0 and 33 are the nearest numbers outside 1 to 32. "-2" starts like an option but must be
    // read as the value, "2x" starts with a valid number but goes on, and the last one is an empty
    // value. An empty value is out of range, which is not the same as no value at all in the next
    // row.
    for (const QString &threads : {QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("33"), QStringLiteral("two"),
                                   QStringLiteral("2x"), QString()})
        QTest::addRow("threads \"%s\"", qPrintable(threads))
            << QStringList{QStringLiteral("--threads"), threads, QStringLiteral("one.mp3")} << 2 << threadsRange;
    QTest::newRow("threads without a number") << QStringList{QStringLiteral("one.mp3"), QStringLiteral("--threads")} << 2
                                              << QStringLiteral("--threads needs a value");
    // --copy refuses a list that does not fit with the first file that does not and why.
    QTest::newRow("copy: another bit rate")
        << QStringList{QStringLiteral("--copy"), QStringLiteral("w1.wma"), QStringLiteral("w2.wma"), QStringLiteral("w96.wma")}
        << 1 << QStringLiteral("w96.wma: 96 kbps, the first item has 128 kbps");
    QTest::newRow("copy: an MP3 item") << QStringList{QStringLiteral("--copy"), QStringLiteral("w1.wma"), QStringLiteral("one.mp3")}
                                       << 1 << QStringLiteral("one.mp3: MP3 audio, the first item has WMA v2 audio");
    // A pipe is refused before it is opened (RunJoin gives up on a command that hangs).
    const QString pipe = QStringLiteral("pipe.wma\" is a named pipe, not a file.");
    // The same message is expected for a pipe given directly and for one named in a list file, so
    // both ways in must share the check. --copy words it differently, as a reason after the file's
    // name.
    QTest::newRow("named pipe input") << QStringList{QStringLiteral("w1.wma"), QStringLiteral("pipe.wma")} << 1 << pipe;
    QTest::newRow("copy: a named pipe") << QStringList{QStringLiteral("--copy"), QStringLiteral("w1.wma"), QStringLiteral("pipe.wma")}
                                        << 1 << QStringLiteral("pipe.wma: is a named pipe, not a file");
    QTest::newRow("list with a named pipe") << QStringList{QStringLiteral("pipe.swl")} << 1 << pipe;
    // "WMA 3000" does not exist, which alone gives exit code 1 in a row above. Here the code is 2,
    // so the clash of the two options has to be noticed before the profile is looked up.
    QTest::newRow("copy with a profile") << QStringList{QStringLiteral("--copy"), QStringLiteral("--profile"),
                                                        QStringLiteral("WMA 3000"), QStringLiteral("w1.wma")}
                                         << 2 << QStringLiteral("--copy");
    const QString loudnessRange = QStringLiteral("--loudness must be match or a level in LUFS from -40 to -5");
    // -4 and -41 are the nearest whole levels outside -40 to -5. "16" has lost its minus sign, and
    // "-16LUFS" must not be cut down to the number it starts with.
    for (const QString &level : {QStringLiteral("-4"), QStringLiteral("-41"), QStringLiteral("16"), QStringLiteral("loud"),
                                 QStringLiteral("-16LUFS"), QString()})
        QTest::addRow("loudness \"%s\"", qPrintable(level))
            << QStringList{QStringLiteral("--loudness"), level, QStringLiteral("one.mp3")} << 2 << loudnessRange;
    QTest::newRow("loudness without a target") << QStringList{QStringLiteral("one.mp3"), QStringLiteral("--loudness")} << 2
                                               << QStringLiteral("--loudness needs a value");
    QTest::newRow("copy with loudness") << QStringList{QStringLiteral("--copy"), QStringLiteral("--loudness"),
                                                       QStringLiteral("match"), QStringLiteral("w1.wma"), QStringLiteral("w2.wma")}
                                        << 2 << QStringLiteral("their loudness cannot be evened out (--loudness)");
    // Here --copy comes after the option it clashes with, in the row above the profile it comes
    // before. The clash must be found in either order.
    QTest::newRow("copy with a custom profile") << QStringList{QStringLiteral("--custom-profile"), QStringLiteral("small.prx"),
                                                               QStringLiteral("--copy"), QStringLiteral("w1.wma")}
                                                << 2 << QStringLiteral("--copy");
}

// Runs a command that must fail and checks that it says why and leaves nothing: no success
// message, no output and no partial file.
void TestJoinCommand::reportsFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // Unlike in joins, asking whether the file exists would not do, because gone.mp3 must get its
    // full path too. Whatever contains a dot counts as a file name, except profile names that
    // start with WMA.
    for (QString &argument : arguments)
        if (argument.contains(QLatin1Char('.')) && !argument.startsWith(QLatin1String("WMA")))
            argument = path(argument);
    // Written before every row, though only one row names it. The empty array makes a file of zero
    // bytes.
    WriteFile(path(QStringLiteral("empty.mp3")), QByteArray());
    // All rows share this name. That works because none of them may create it, which is checked
    // after each run.
    const QString output = path(QStringLiteral("failed.wma"));
    const Result result = RunJoin(QStringList{QStringLiteral("-o"), output} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!result.err.contains(QStringLiteral("Wrote")));
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

// The output names have the extension of their inputs, so the name gives no cause for complaint
// and the first file is the only thing wrong.
void TestJoinCommand::copyNamesTheFirstFileThatCannotBeCopied_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::newRow("Opus in Ogg") << QStringList{QStringLiteral("a.opus"), QStringLiteral("b.opus")} << "joined.opus"
                                 << "a.opus: ";
    QTest::newRow("an unreadable first file") << QStringList{QStringLiteral("bad.mp3"), QStringLiteral("one.mp3")}
                                              << "joined.mp3" << "bad.mp3";
}

// A first file that cannot be copied at all is named with the reason, not taken for an ASF list
// whose output name is wrong.
void TestJoinCommand::copyNamesTheFirstFileThatCannotBeCopied()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, output);
    QFETCH(QString, message);
    // The Opus files are made once and are still there for the next row, which does not use them.
    for (const QString &name : {QStringLiteral("a.opus"), QStringLiteral("b.opus")})
        if (!QFileInfo::exists(path(name)))
            QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                    QStringLiteral("sine=frequency=440:sample_rate=48000:duration=0.5"), QStringLiteral("-c:a"),
                                    QStringLiteral("libopus"), path(name)}));
    // 4096 times the letter x holds no start of an MP3 frame, which needs eleven set bits in a
    // row, so only the name says MP3.
    WriteFile(path(QStringLiteral("bad.mp3")), QByteArray(4096, 'x'));
    QStringList arguments{QStringLiteral("--copy"), QStringLiteral("-o"), path(output)};
    for (const QString &input : inputs)
        arguments << path(input);
    const Result result = RunJoin(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QStringLiteral("(ASF)")), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(path(output)));
}

// The exit code follows the shell's rule of 128 plus the signal's number: 130 for SIGINT, 143 for
// SIGTERM and 129 for SIGHUP. Each signal comes once with an older file under the output's name
// and once without.
void TestJoinCommand::interruptKeepsTheOldFile_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("oldFile"); // an older file of the output's name, replaced with --overwrite
    QTest::newRow("Ctrl-C") << int(SIGINT) << false;
    QTest::newRow("kill") << int(SIGTERM) << false;
    QTest::newRow("Ctrl-C, --overwrite") << int(SIGINT) << true;
    QTest::newRow("kill, --overwrite") << int(SIGTERM) << true;
    // Closing the terminal used to leave the partial file.
    QTest::newRow("hang-up") << int(SIGHUP) << false;
    QTest::newRow("hang-up, --overwrite") << int(SIGHUP) << true;
}

// Ctrl-C or kill stops the join and leaves nothing of it; an older file of the output's name is
// byte for byte as it was. The exit code names the signal.
void TestJoinCommand::interruptKeepsTheOldFile()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, oldFile);
    const QString output = path(QStringLiteral("interrupted.wma"));
    // The rows share the output name, and a row with --overwrite leaves the older file in place.
    // Without this line the next plain row, such as "hang-up" after "kill, --overwrite", would be
    // refused at the start and never write a byte.
    QFile::remove(output);
    const QByteArray old = QByteArrayLiteral("an older join the user keeps");
    if (oldFile)
        WriteFile(output, old);
    QProcess process;
    // Half an hour of input and a 192 kbps profile give the join enough work to be still running
    // when the signal arrives.
    QStringList arguments{QStringLiteral("--profile"), QStringLiteral("WMA 8 for Archiving (Stereo, 48 kHz, 192 Kbps)"),
                          QStringLiteral("-o"), output, longInput(), longInput()};
    if (oldFile)
        arguments.prepend(QStringLiteral("--overwrite"));
    process.start(JoinProgram(), arguments);
    QVERIFY(process.waitForStarted());
    // Interrupted while it writes.
    QTRY_VERIFY_WITH_TIMEOUT(WritingStarted(dir_.path()), 20000);
    // Had the join already ended, the signal would reach nothing and the checks below would judge
    // a finished run. This line makes that case fail with a clear reason.
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), signalNumber);
    // Ten seconds are for stopping and cleaning up, far less than other tests allow for a whole
    // join. A program that ignored the signal and carried on is meant to be caught here.
    QVERIFY(process.waitForFinished(10000));
    // A process that is killed by a signal counts as CrashExit. NormalExit shows that the program
    // caught the signal and left by itself, which it has to do in order to remove its partial
    // file.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signalNumber);
    if (oldFile)
        QCOMPARE(ReadFile(output), old);
    else
        QVERIFY(!QFileInfo::exists(output));
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

// A disk that fills up during an --overwrite join: exit 1 with the error, the old file byte for
// byte as it was, nothing of the join left. The file size limit stands in for the full disk.
void TestJoinCommand::diskFullKeepsTheOldFile()
{
    const QString output = path(QStringLiteral("full.wma"));
    const QByteArray old = QByteArrayLiteral("the only copy of something");
    WriteFile(output, old);
    QProcess process;
    // The modifier runs in the child after the fork and before the program starts, so the limit
    // holds for the join alone and not for the test. Ignoring SIGXFSZ is needed because its
    // default action ends the process; when it is ignored, the write fails with EFBIG instead. An
    // ignored signal stays ignored in the program that is then started.
    process.setChildProcessModifier([] {
        rlimit limit = {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered; the hard limit keeps the value just read. 100 * 1024 is
        // 102400 bytes, while fifteen minutes of sound at as little as 32 kbps take 3600000, so
        // the limit is hit in the middle of the writing.
        limit.rlim_cur = 100 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    process.start(JoinProgram(), {QStringLiteral("--overwrite"), QStringLiteral("-o"), output, longInput()});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // The message must give both the error number, (-27) on Linux, and the output's name. It is
    // the name the user asked for that counts, not that of the partial file.
    QVERIFY2(err.contains(QStringLiteral("(%1)").arg(AVERROR(EFBIG))) && err.contains(output), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Wrote")), qPrintable(err));
    QCOMPARE(ReadFile(output), old);
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

// Without --overwrite, not even a file that appears under the output's name during the join is
// replaced: the join fails and that file stays as it is.
void TestJoinCommand::doesNotReplaceAFileThatAppeared()
{
    const QString output = path(QStringLiteral("appeared.wma"));
    // The program refuses an existing output before it starts, so the name must be free at first.
    // Otherwise the test would only see that early refusal.
    QFile::remove(output);
    QProcess process;
    process.start(JoinProgram(), {QStringLiteral("--profile"), QStringLiteral("WMA 8 for Archiving (Stereo, 48 kHz, 192 Kbps)"),
                                  QStringLiteral("-o"), output, longInput()});
    QVERIFY(process.waitForStarted());
    // Once bytes are written, the check at the start is over. A file made from here on can only be
    // noticed when the finished join is about to take its name.
    QTRY_VERIFY_WITH_TIMEOUT(WritingStarted(dir_.path()), 20000);
    const QByteArray theirs = QByteArrayLiteral("made by another program meanwhile");
    WriteFile(output, theirs);
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("(%1)").arg(int(ErrorOutputExists))) && err.contains(output), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Wrote")), qPrintable(err));
    QCOMPARE(ReadFile(output), theirs);
    QVERIFY(PartFiles(dir_.path()).isEmpty());
    // The other program's file is still there by design and is cleared away by the test itself.
    QFile::remove(output);
}

// The output's folder goes away during the join: the join fails, and says so.
void TestJoinCommand::outputFolderRemovedMidRun()
{
    // The join gets a folder of its own, because the partial file is written beside the output and
    // the whole folder is about to be deleted. Doing this in the shared one would take the inputs
    // along.
    const QString folder = path(QStringLiteral("doomed"));
    QVERIFY(QDir().mkpath(folder));
    const QString output = QDir(folder).filePath(QStringLiteral("out.wma"));
    QProcess process;
    process.start(JoinProgram(), {QStringLiteral("--profile"), QStringLiteral("WMA 8 for Archiving (Stereo, 48 kHz, 192 Kbps)"),
                                  QStringLiteral("-o"), output, longInput()});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(WritingStarted(folder), 20000);
    // Unix lets a folder be emptied and removed while a program still has a file open in it, so
    // the join can go on writing for a while. That is why the wait below is as long as for a full
    // join.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.contains(output), qPrintable(err));
    QVERIFY2(!err.contains(QStringLiteral("Wrote")), qPrintable(err));
    // Also shows that the join did not bring the folder back in order to save its output.
    QVERIFY(!QFileInfo::exists(output));
}

// The partial file is found where its folder went and removed; it used to stay there.
void TestJoinCommand::outputFolderRenamedMidRun()
{
    const QString folder = path(QStringLiteral("moving"));
    // Both names lie in the same temporary folder, so the rename only changes the name and copies
    // nothing. The join's open file stays the same file, now reached through "moved".
    const QString moved = path(QStringLiteral("moved"));
    QVERIFY(QDir().mkpath(folder));
    const QString output = QDir(folder).filePath(QStringLiteral("out.wma"));
    QProcess process;
    process.start(JoinProgram(), {QStringLiteral("--profile"), QStringLiteral("WMA 8 for Archiving (Stereo, 48 kHz, 192 Kbps)"),
                                  QStringLiteral("-o"), output, longInput()});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(WritingStarted(folder), 20000);
    QVERIFY(QDir().rename(folder, moved));
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    // The message still names the path the user gave, although the folder has another name by now.
    QVERIFY2(err.contains(output), qPrintable(err));
    // Compared with an empty list instead of asked for isEmpty(), so a failure shows how the two
    // lists differ.
    QCOMPARE(PartFiles(moved), QStringList());
    QVERIFY(QDir(moved).removeRecursively());
}

// A reader of the messages that goes away (`2>&1 | head -c 1`) used to end the join with 141.
void TestJoinCommand::closedStandardErrorDoesNotFailTheJoin()
{
    const QString output = path(QStringLiteral("piped.wma"));
    QFile::remove(output);
    QProcess shell;
    // bash takes the first word after the script as $0 and the next ones as $1 and $2, so the
    // paths need no quoting of their own. head leaves after one byte, and whatever the join writes
    // afterwards meets a closed pipe. PIPESTATUS[0] is the join's exit code, where $? would be
    // that of head; plain sh need not have it, hence bash.
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("\"$0\" -o \"$1\" \"$2\" \"$2\" 2>&1 | head -c 1 >/dev/null; exit ${PIPESTATUS[0]}"),
                 JoinProgram(), output, longInput()});
    QVERIFY(shell.waitForFinished(120000));
    QCOMPARE(shell.exitCode(), 0);
    // Exit code 0 alone could come from a join that gave up quietly, so the output must be there
    // and hold something.
    QVERIFY(QFileInfo(output).size() > 0);
}

void TestJoinCommand::namesThatAreNotUtf8_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("re-encoded") << false;
    QTest::newRow("copied") << true;
}

// Latin-1 bytes in a name: the input used to "not exist" and the output to be written under
// another name (the byte turned into U+FFFD).
void TestJoinCommand::namesThatAreNotUtf8()
{
    QFETCH(bool, copy);
    // From here on the paths are kept as bytes. In UTF-8 the byte E9 opens a character of three
    // bytes and cannot be followed by a dot, so a QString cannot carry these names unharmed.
    const QByteArray folder = QFile::encodeName(dir_.path());
    const QByteArray input = folder + "/caf\xe9.wma";
    const QByteArray output = folder + (copy ? "/copie\xe9.wma" : "/r\xe9sum\xe9.wma");
    // Qt makes the copy under a plain name first, and rename() then gives it the byte name, which
    // QFile could not be asked for. The rename also frees plain.wma for the next row, since
    // QFile::copy does not replace an existing file.
    QVERIFY(QFile::copy(path(QStringLiteral("w2.wma")), dir_.filePath(QStringLiteral("plain.wma"))));
    QCOMPARE(::rename(QFile::encodeName(dir_.filePath(QStringLiteral("plain.wma"))).constData(), input.constData()), 0);

    // The names go through the shell's $'\xNN' quoting as bytes; QProcess would encode them
    // as UTF-8.
    const QByteArray script = "exec \"$0\" " + QByteArray(copy ? "--copy " : "") + "-o $'" + output.toPercentEncoding("/._-", "").replace('%', "\\x")
        + "' \"$1\" $'" + input.toPercentEncoding("/._-", "").replace('%', "\\x") + "'";
    QProcess join;
    // By now the script is plain ASCII: percent encoding turned the byte E9 into %E9, and the
    // replacement made that \xE9, which bash turns back into the single byte. Letters, digits and
    // the characters / . _ - stay readable. exec puts the join in the shell's place, so the exit
    // code checked below is the join's own.
    join.start(QStringLiteral("bash"), {QStringLiteral("-c"), QString::fromLatin1(script), JoinProgram(), path(QStringLiteral("w1.wma"))});
    QVERIFY(join.waitForFinished(120000));
    const QString err = QString::fromUtf8(join.readAllStandardError());
    QVERIFY2(join.exitCode() == 0, qPrintable(err));
    // Asks the system with the exact bytes. An output written under a changed name would not be
    // found here, even though the join reported success.
    struct stat written = {};
    QCOMPARE(::stat(output.constData(), &written), 0);
    QVERIFY(written.st_size > 0);
    QVERIFY(PartFiles(dir_.path()).isEmpty());
    ::unlink(output.constData());
    ::unlink(input.constData());
}

// Refused rows have exit code 2 and an empty name in "written"; their format is not looked at. The
// other rows name the one file that must exist afterwards, which differs from the name given to -o
// when an extension was added.
void TestJoinCommand::fitsTheOutputExtension_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("written"); // the file that must exist afterwards, or none
    QTest::addColumn<QString>("format"); // ffprobe's name of what was written
    const QString asf = QStringLiteral("asf");
    QTest::newRow("WMA list to .ogg") << QStringList{QStringLiteral("-o"), QStringLiteral("mix.ogg"), QStringLiteral("one.mp3")}
                                      << 2 << QStringLiteral("written as a .wma file") << QString() << asf;
    QTest::newRow("forced") << QStringList{QStringLiteral("--force-extension"), QStringLiteral("-o"), QStringLiteral("forced.ogg"),
                                           QStringLiteral("one.mp3")}
                            << 0 << QStringLiteral("Wrote") << QStringLiteral("forced.ogg") << asf;
    // Only the name without an extension is completed, here to plain.wma, and stderr says so,
    // because the file is not where the user's own words put it.
    QTest::newRow("no extension") << QStringList{QStringLiteral("-o"), QStringLiteral("plain"), QStringLiteral("one.mp3")} << 0
                                  << QStringLiteral("the output has no extension; writing") << QStringLiteral("plain.wma") << asf;
    // The clip makes this a WMV list, so .wma is refused although it is right for a list of sound
    // files.
    QTest::newRow("WMV list to .wma") << QStringList{QStringLiteral("-o"), QStringLiteral("clip.wma"), QStringLiteral("clip.wmv")}
                                      << 2 << QStringLiteral("written as a .wmv file") << QString() << asf;
    QTest::newRow("capitals") << QStringList{QStringLiteral("-o"), QStringLiteral("LOUD.WMA"), QStringLiteral("two.wav")} << 0
                              << QStringLiteral("Wrote") << QStringLiteral("LOUD.WMA") << asf;
    // Without --profile, the extension of one of today's formats picks its profile.
    QTest::newRow("picked by .mp3") << QStringList{QStringLiteral("-o"), QStringLiteral("mix.mp3"), QStringLiteral("one.mp3")}
                                    << 0 << QStringLiteral("Wrote") << QStringLiteral("mix.mp3") << QStringLiteral("mp3");
    // The extension is recognised in any case, and the name keeps the user's capitals. The long
    // format name is the single name ffprobe uses for the whole MP4 family.
    QTest::newRow("picked by .m4b") << QStringList{QStringLiteral("-o"), QStringLiteral("Book.M4B"), QStringLiteral("one.mp3")}
                                    << 0 << QStringLiteral("Wrote") << QStringLiteral("Book.M4B") << QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");
    QTest::newRow("a video format for a WMA list") << QStringList{QStringLiteral("-o"), QStringLiteral("mix.mp4"), QStringLiteral("one.mp3")}
                                                   << 2 << QStringLiteral("written as a .wma file") << QString() << asf;
    QTest::newRow("profile's own extension added") << QStringList{QStringLiteral("--profile"), QStringLiteral("Opus (Stereo, 48 kHz, 96 Kbps)"),
                                                                  QStringLiteral("-o"), QStringLiteral("talk"), QStringLiteral("one.mp3")}
                                                   << 0 << QStringLiteral("writing") << QStringLiteral("talk.opus") << QStringLiteral("ogg");
    // With a profile named, the extension no longer picks one. .mp3 would choose an MP3 profile by
    // itself, but here it contradicts the Opus profile and is refused.
    QTest::newRow("another profile's extension") << QStringList{QStringLiteral("--profile"), QStringLiteral("Opus (Stereo, 48 kHz, 96 Kbps)"),
                                                                QStringLiteral("-o"), QStringLiteral("talk.mp3"), QStringLiteral("one.mp3")}
                                                 << 2 << QStringLiteral("writes a .opus file, not .mp3") << QString() << asf;
}

// The output is what the profile writes whatever its name: an extension that says otherwise is
// refused unless forced, and a name without one gets the profile's (the list type's for ASF).
void TestJoinCommand::fitsTheOutputExtension()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, written);
    QFETCH(QString, format);
    // Each row writes into a folder of its own, such as extensions_no_extension, so that its
    // complete contents can be checked afterwards.
    QDir out(path(QStringLiteral("extensions_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'))));
    QVERIFY(out.mkpath(QStringLiteral(".")));
    // Goes by index because the meaning of an argument can depend on the one before it. Names of
    // existing inputs go to the shared folder, options stay, and what remains is the output, which
    // goes to the row's folder: "-o mix.ogg one.mp3" becomes the row's mix.ogg and the shared
    // one.mp3. A profile's name has to be skipped, or it would be taken for an output.
    for (int i = 0; i < arguments.size(); ++i) {
        QString &argument = arguments[i];
        if (i > 0 && arguments.at(i - 1) == QLatin1String("--profile"))
            continue; // a profile's name
        argument = QFileInfo::exists(path(argument)) ? path(argument) : argument.startsWith(QLatin1Char('-')) ? argument : out.filePath(argument);
    }
    const Result result = RunJoin(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // The whole folder is compared, hidden files included. A refused run must leave it empty, and
    // a successful one must leave exactly one file, so neither a partial file nor a second copy
    // under the name without extension gets through.
    if (written.isEmpty()) {
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden), QStringList());
    } else {
        QCOMPARE(out.entryList(QDir::Files | QDir::Hidden), QStringList{written});
        QCOMPARE(Probe(out.filePath(written)).value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString(),
                 format);
    }
}

// The device comes with and without --overwrite: permission to replace a file must not extend to
// something that is not a file.
void TestJoinCommand::refusesOutputsThatAreNotFiles_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("says");
    QTest::newRow("device") << "/dev/null" << false << "\"/dev/null\" is a device, not a file.";
    QTest::newRow("device, --overwrite") << "/dev/null" << true << "\"/dev/null\" is a device, not a file.";
    QTest::newRow("folder") << "a_folder.wma" << true << "a_folder.wma\" is a folder, not a file.";
}

void TestJoinCommand::refusesOutputsThatAreNotFiles()
{
    QFETCH(QString, output);
    QFETCH(bool, overwrite);
    QFETCH(QString, says);
    // Only the bare name becomes a path in the temporary folder, and a folder is made there for
    // it. /dev/null is used as it is.
    if (!output.startsWith(QLatin1Char('/'))) {
        output = path(output);
        QVERIFY(QDir().mkpath(output));
    }
    QStringList arguments{QStringLiteral("-o"), output, path(QStringLiteral("one.mp3"))};
    if (overwrite)
        arguments.prepend(QStringLiteral("--overwrite"));
    const Result result = RunJoin(arguments);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(says), qPrintable(result.err));
    // The thing must still be there and must not have become a regular file, which would happen if
    // the join removed it and put its output in its place.
    QVERIFY(!QFileInfo(output).isFile());
    QVERIFY(QFileInfo::exists(output));
    // /dev/null has no extension, and a name without one gets .wma added. The refusal has to come
    // first, or the join would turn to /dev/null.wma.
    QVERIFY(!QFileInfo::exists(output + QStringLiteral(".wma")));
}

// --title, --artist and --album name the output by hand.
void TestJoinCommand::setsTagsByHand()
{
    const QString output = path(QStringLiteral("tagged_by_hand.wma"));
    const Result result = RunJoin({QStringLiteral("--title"), QStringLiteral("My Mix"), QStringLiteral("--artist"),
                                   QStringLiteral("Me"), QStringLiteral("--album"), QStringLiteral("Hand Picked"),
                                   QStringLiteral("-o"), output, path(QStringLiteral("one.mp3")), path(QStringLiteral("two.wav"))});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(MediaInfo(output, QStringLiteral("General;%Title%|%Performer%|%Album%")),
             QStringLiteral("My Mix|Me|Hand Picked"));
}

// A value that looks like an option or a command is the option's value: the output is titled
// "--check", not checked; the artist is "--help", the album "--version".
void TestJoinCommand::optionValuesAreNeverCommands()
{
    const QString output = path(QStringLiteral("odd tags.wma"));
    // A file from an earlier run would make the program refuse the name and hide what is tested
    // here.
    QFile::remove(output);
    const Result result = RunJoin({QStringLiteral("--title"), QStringLiteral("--check"), QStringLiteral("--artist"),
                                   QStringLiteral("--help"), QStringLiteral("--album"), QStringLiteral("--version"),
                                   QStringLiteral("-o"), output, path(QStringLiteral("one.mp3")), path(QStringLiteral("two.wav"))});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(!result.out.contains(QStringLiteral("Lossless:")), qPrintable(result.out));
    // Exit code 0 would also fit a program that printed its help and stopped. The three odd values
    // found in the file's tags show that the join took place and where each word went.
    QCOMPARE(MediaInfo(output, QStringLiteral("General;%Title%|%Performer%|%Album%")),
             QStringLiteral("--check|--help|--version"));
}

// A long list shows the check of its files on stderr before the join.
void TestJoinCommand::showsTheCheckOfLongLists()
{
    const QString tick = path(QStringLiteral("tick.wav"));
    QVERIFY(TestMedia::makeAudio(tick, 0.05));
    QStringList arguments{QStringLiteral("-o"), path(QStringLiteral("ticks.wma"))};
    for (int n = 0; n < 120; ++n) {
        arguments << path(QStringLiteral("tick%1.wav").arg(n));
        // QFile::copy fails when the target exists, so a leftover must go first. Separate copies
        // are used so that every item is a file of its own.
        QFile::remove(arguments.last());
        QVERIFY(QFile::copy(tick, arguments.last()));
    }
    const Result result = RunJoin(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("Checking files... 0 of 120\n")), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("Checking files... 120 of 120\n")), qPrintable(result.err));
    // Both messages being there is not enough: the check has to be complete before the output is
    // reported as written.
    QVERIFY(result.err.indexOf(QStringLiteral("120 of 120")) < result.err.indexOf(QStringLiteral("Wrote")));
}

// Skipped damage is reported when the join ends.
void TestJoinCommand::reportsSkippedDamage()
{
    const QString damaged = path(QStringLiteral("damaged.mp3"));
    QVERIFY(TestMedia::makeAudio(damaged, 3.0));
    QVERIFY(MediaMutation::ZeroRuns(damaged, {10000, 20000, 30000}, 300));
    const Result result = RunJoin({QStringLiteral("-o"), path(QStringLiteral("despite.wma")), path(QStringLiteral("one.mp3")), damaged});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The number of packets is left open, since it depends on how the zeroed stretches fall across
    // them. Singular and plural are both allowed for the same reason.
    QVERIFY2(QRegularExpression(QStringLiteral("splicewell-join: \\d+ damaged packets? in 'damaged.mp3' (was|were) skipped\n"))
                 .match(result.err)
                 .hasMatch(),
             qPrintable(result.err));
}

// "value" means something different for each mutation: a packet size in bytes, the part of the
// file to keep, or a length in seconds; zeroing the data does not use it. "%1" in a message is
// replaced by the damaged file's path. longestOutput is only read for joins that succeed.
void TestJoinCommand::damagedItemsAreNamed_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("mutation");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("skipDamaged");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("longestOutput"); // seconds, for a join that succeeds

    // Each used to give exit 0, "Wrote" and an output without the damaged item.
    for (const int size : {0, 1, 24, 65536, 1000000})
        QTest::addRow("WMA packet size %d", size) << "six.wma" << "packet size" << double(size) << false << 1
                                                  << "(1035) The file \"%1\" is damaged (its header gives packet" << 0.0;
    QTest::newRow("WMA data zeroed") << "six.wma" << "zero data" << 0.0 << false << 1
                                     << "(1035) The file \"%1\" is damaged (its first data packet cannot be read): nothing of its 6.0 s can be read."
                                     << 0.0;
    QTest::newRow("WMA cut in half") << "six.wma" << "cut" << 0.5 << false << 1
                                     << "(1035) The file \"%1\" is damaged (it ends after" << 0.0;
    QTest::newRow("WMV packet size 65536, re-encoded") << "six.wmv" << "packet size" << 65536.0 << false << 1
                                                       << "(1035) The file \"%1\" is damaged" << 0.0;
    // FFmpeg reads a Matroska file cut short as far as it goes without a word.
    QTest::newRow("Matroska clip cut in half, re-encoded") << "six.mkv" << "cut" << 0.5 << false << 1
                                                           << "(1035) The file \"%1\" is damaged (it ends" << 0.0;
    // Asked to, the join goes on and says how much is missing.
    QTest::newRow("WMA cut in half, skipping damage") << "six.wma" << "cut" << 0.5 << true << 0
                                                      << "is damaged (it ends after" << 5.0;
    // A header that claims more than the streams hold is not taken as a length.
    QTest::newRow("WMV claiming 60 s") << "six.wmv" << "play duration" << 60.0 << false << 0
                                       << "says it lasts 60.0 s, but its streams end at 6.0 s" << 8.0;
    // 30 * 86400 is 2592000 s, the number the message must repeat. The output limit stays at 8 s,
    // because the 0.6 s clip and the clip's real 6 s make about 6.6 s together.
    QTest::newRow("WMV claiming 30 days") << "six.wmv" << "play duration" << 30 * 86400.0 << false << 0
                                          << "says it lasts 2592000.0 s" << 8.0;
}

// Puts an intact file first and the damaged one second, so that a join which quietly dropped the
// second would still have something to write. That is the result these rows rule out.
void TestJoinCommand::damagedItemsAreNamed()
{
    QFETCH(QString, source);
    QFETCH(QString, mutation);
    QFETCH(double, value);
    QFETCH(bool, skipDamaged);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(double, longestOutput);
    // Each original is made by the first row that needs it and kept. The damage goes into a copy
    // with "damaged-" before the name, so the original stays whole for the next row.
    const QString original = path(source);
    if (!QFileInfo::exists(original)) {
        if (source.endsWith(QLatin1String(".wma")))
            QVERIFY(TestMedia::makeAudio(original, 6.0));
        else if (source.endsWith(QLatin1String(".mkv")))
            QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                    QStringLiteral("testsrc=size=160x120:rate=25:duration=6"), QStringLiteral("-c:v"),
                                    QStringLiteral("libx264"), original}));
        else
            QVERIFY(TestMedia::makeVideo(original, 6.0, 160, 120));
    }
    const QString damaged = path(QStringLiteral("damaged-") + source);
    if (mutation == QLatin1String("packet size"))
        QVERIFY(MediaMutation::SetPacketSize(original, damaged, quint32(value)));
    else if (mutation == QLatin1String("zero data"))
        QVERIFY(MediaMutation::ZeroData(original, damaged));
    else if (mutation == QLatin1String("cut"))
        QVERIFY(MediaMutation::CutShort(original, damaged, value));
    else
        QVERIFY(MediaMutation::SetPlayDuration(original, damaged, value));

    // The first item is of the kind of the damaged one, sound with sound and video with video, so
    // nothing but the damage can be the cause of a refusal.
    const QString first = source.endsWith(QLatin1String(".wma")) ? path(QStringLiteral("w1.wma")) : path(QStringLiteral("clip.wmv"));
    const QString output = path(QStringLiteral("with-damage") + source.right(4));
    QFile::remove(output);
    QStringList arguments{QStringLiteral("-o"), output, first, damaged};
    if (skipDamaged)
        arguments.prepend(QStringLiteral("--skip-damaged"));
    const Result result = RunJoin(arguments);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.err));
    // arg() is only called when the message has a place for the path. Without one it would change
    // nothing and print a warning.
    QVERIFY2(result.err.contains(message.contains(QLatin1String("%1")) ? message.arg(damaged) : message), qPrintable(result.err));
    QVERIFY2(result.err.contains(QFileInfo(damaged).fileName()), qPrintable(result.err));
    if (exitCode != 0) {
        QVERIFY(!QFileInfo::exists(output));
        return;
    }
    // ffprobe gives the length as a string of seconds. w1.wma lasts 0.9 s and clip.wmv 0.6 s, so
    // more than 1 s shows that the second item is in the output at least in part. The upper limit
    // shows that a false length in the header did not stretch it: cut in half, 0.9 s and 3 s make
    // about 3.9 s, below the limit of 5.
    const double seconds = Probe(output).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    QVERIFY2(seconds > 1 && seconds < longestOutput, qPrintable(QString::number(seconds)));
}

// --copy: the files' packets in one output, no profile; the old output replaced only when asked.
void TestJoinCommand::copiesTheFilesOwnStreams()
{
    // w1.wma is given twice, which must work for a copy as well and gives two seams to check.
    const QStringList inputs{path(QStringLiteral("w1.wma")), path(QStringLiteral("w2.wma")), path(QStringLiteral("w1.wma"))};
    const QString output = path(QStringLiteral("copied.wma"));
    WriteFile(output, QByteArrayLiteral("an old file"));
    Result result = RunJoin(QStringList{QStringLiteral("--copy"), QStringLiteral("-o"), output} + inputs);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(QStringLiteral("--overwrite")), qPrintable(result.err));
    QCOMPARE(ReadFile(output), QByteArrayLiteral("an old file"));

    result = RunJoin(QStringList{QStringLiteral("--copy"), QStringLiteral("--overwrite"), QStringLiteral("-o"), output} + inputs);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.err.contains(QStringLiteral("100%")));
    QVERIFY(result.err.contains(QStringLiteral("Wrote ")));
    const QJsonObject probe = Probe(output);
    const QJsonObject audio = StreamOfType(probe, QStringLiteral("audio"));
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmav2"));
    // The bit rate of the inputs, which shows that the stream was taken over and not encoded with
    // other settings.
    QCOMPARE(audio.value(QStringLiteral("bit_rate")).toString().toInt(), 128000);
    QCOMPARE(probe.value(QStringLiteral("chapters")).toArray().size(), 3);
    // The decoder holds back the first frame of a stream (2048 samples): each file alone loses
    // one, the joined file only its first.
    qint64 sum = 0;
    for (const QString &input : inputs)
        sum += DecodedFrames(input, 44100, 2);
    // Three files decoded alone lose three frames, the joined one loses only one. It must
    // therefore come to exactly 2 * 2048 = 4096 samples more than the sum. A smaller number would
    // mean that sound was lost at a seam.
    QCOMPARE(DecodedFrames(output, 44100, 2), sum + 2 * 2048);
    QVERIFY(PartFiles(dir_.path()).isEmpty());
}

// --copy of MP3 files writes an MP3 file: a name without an extension gets .mp3, and .wma is
// refused with the reason.
void TestJoinCommand::copiesMp3FilesIntoAnMp3File()
{
    const QStringList inputs{path(QStringLiteral("one.mp3")), path(QStringLiteral("one.mp3"))};
    // The type of the output follows from the inputs here, as there is no profile. .wma would be
    // right for the default profile, so this refusal has to come from what --copy found in the
    // files.
    Result result = RunJoin(QStringList{QStringLiteral("--copy"), QStringLiteral("-o"), path(QStringLiteral("twice.wma"))} + inputs);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.err.contains(QStringLiteral("MP3 files joined without re-encoding make a .mp3 file, not .wma")), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("twice.wma"))));

    result = RunJoin(QStringList{QStringLiteral("--copy"), QStringLiteral("-o"), path(QStringLiteral("twice"))} + inputs);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QString output = path(QStringLiteral("twice.mp3"));
    const QJsonObject probe = Probe(output);
    QCOMPARE(probe.value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString(), QStringLiteral("mp3"));
    QCOMPARE(probe.value(QStringLiteral("chapters")).toArray().size(), 2);
    // The second copy keeps its encoder delay and the first its padding, at the seam.
    const qint64 once = DecodedFrames(inputs.first(), 44100, 2);
    const qint64 joined = DecodedFrames(output, 44100, 2);
    // Decoded alone, the file has its delay and padding cut off; in the middle of the joined file
    // they stay. An MP3 frame holds 1152 samples, so up to two frames may be added. If one copy
    // had 35280 samples, which is 0.8 s at 44100 Hz, the joined file would have to hold between
    // 70561 and 72863.
    QVERIFY2(joined > 2 * once && joined < 2 * once + 1152 * 2, qPrintable(QStringLiteral("%1 of %2").arg(joined).arg(once)));
}

// Two quiet files are raised to the same target. One can reach it and the other is held back by
// its peak, so both the levelling and the message about falling short are checked. The levels are
// measured again in the finished output, one chapter at a time.
void TestJoinCommand::evensOutTheLoudness()
{
    const QString quiet = path(QStringLiteral("quiet.wav"));
    const QString burst = path(QStringLiteral("burst.wav"));
    QVERIFY(MakeTone(quiet, 2, -30));
    // Quiet too, but with a full-scale burst: it can be raised by no more than 1 dB less than
    // its peak allows.
    QVERIFY(MakeTone(burst, 2, -26, 0.0));
    const QString output = path(QStringLiteral("evened.wma"));
    const Result result = RunJoin({QStringLiteral("--loudness"), QStringLiteral("-16"), QStringLiteral("-o"), output, quiet, burst});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The measuring is part of the check, which is shown even for a short list.
    QVERIFY2(result.err.contains(QStringLiteral("Checking files... 2 of 2")), qPrintable(result.err));
    // The level the program says it reached is captured, to be compared below with what is
    // measured in the file.
    const QRegularExpression held(QStringLiteral("splicewell-join: 'burst.wav' reached (-[0-9.]+) LUFS instead of -16.0 LUFS"));
    const QRegularExpressionMatch match = held.match(result.err);
    QVERIFY2(match.hasMatch(), qPrintable(result.err));
    // A file that reaches the target is not mentioned. From -30 the quiet one has to rise by 14
    // dB, and its peak leaves room for that.
    QVERIFY2(!result.err.contains(QStringLiteral("'quiet.wav' reached")), qPrintable(result.err));

    const QJsonArray chapters = Probe(output).value(QStringLiteral("chapters")).toArray();
    QCOMPARE(chapters.size(), 2);
    // Measures only the stretch of one chapter, whose limits ffprobe gives as strings of seconds.
    // Measured as a whole, the two files would blend into one number. The chapter count has to be
    // checked before this is called with index 0 and 1.
    const auto chapterLoudness = [&](int index) {
        const QJsonObject chapter = chapters.at(index).toObject();
        return ReadLoudness(output, chapter.value(QStringLiteral("start_time")).toString().toDouble(),
                            chapter.value(QStringLiteral("end_time")).toString().toDouble());
    };
    const LoudnessReading first = chapterLoudness(0);
    // The target is negative, so adding 16 gives the distance from it. From -16.5 to -15.5 is
    // accepted, since lossy encoding shifts the level a little.
    QVERIFY2(std::abs(first.integrated + 16) <= 0.5, qPrintable(QString::number(first.integrated)));
    const LoudnessReading second = chapterLoudness(1);
    // The held-back file is compared with the level the program reported, not with -16, which it
    // cannot reach. This ties the message to what is really in the file.
    QVERIFY2(std::abs(second.integrated - match.captured(1).toDouble()) <= 0.5,
             qPrintable(QStringLiteral("%1 read, %2 told").arg(second.integrated).arg(match.captured(1))));
    // The gain should leave the peak 1 dB below full scale. Half a decibel is allowed on top,
    // because encoding can lift single peaks.
    QVERIFY2(second.truePeak <= -0.5, qPrintable(QString::number(second.truePeak)));
}

// Provides a main with a QCoreApplication and no window system, so the test also runs on a machine
// without a display. That object is what applicationDirPath() in JoinProgram relies on.
QTEST_GUILESS_MAIN(TestJoinCommand)
#include "tst_join_command.moc"
