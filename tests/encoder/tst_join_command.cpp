#include "required_tool.h"
#include "encoder_test_tools.h"
#include "list_file_format.h"
#include "prx_file_writer.h"
#include "test_media.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

using namespace EncoderTestTools;

namespace {

struct Result
{
    int exitCode = -1;
    QString out;
    QString err;
};

QString JoinProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("splicewell-join"));
}

Result RunJoin(const QStringList &arguments)
{
    QProcess process;
    process.start(JoinProgram(), arguments);
    Result result;
    if (!process.waitForFinished(120000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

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
    void interruptDeletesThePartialOutput_data();
    void interruptDeletesThePartialOutput();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void TestJoinCommand::initTestCase()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is not installed");
    QVERIFY(QFileInfo(JoinProgram()).isExecutable());
    QVERIFY(dir_.isValid());
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("one.mp3")), 0.8));
    QVERIFY(TestMedia::makeAudio(path(QStringLiteral("two.wav")), 0.5));
    QVERIFY(TestMedia::makeVideo(path(QStringLiteral("clip.wmv")), 0.6));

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

    QFile list(path(QStringLiteral("clips.swl")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(FormatListFile(QStringLiteral("WMV"),
                              {QStringList{QStringLiteral("clip.wmv"), QStringLiteral("1"), QStringLiteral("x"), path(QStringLiteral("clip.wmv")), QString(), QString()},
                               QStringList{QStringLiteral("one.mp3"), QStringLiteral("1"), QStringLiteral("x"), path(QStringLiteral("one.mp3")), QString(), QString()}}));
}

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

void TestJoinCommand::listsProfiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, prefix);
    QFETCH(QString, mustContain);
    const Result result = RunJoin(arguments);
    QCOMPARE(result.exitCode, 0);
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.contains(mustContain));
    QVERIFY(lines.size() >= 5);
    for (const QString &line : lines) {
        QVERIFY2(line.startsWith(prefix), qPrintable(line));
        QVERIFY(!line.contains(QStringLiteral("Windows Media")));
    }
}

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
    QTest::newRow("named profile") << QStringList{QStringLiteral("--profile"),
                                                  QStringLiteral("WMA 8 for Dial-up Modem (Mono, 22.05 kHz, 32 Kbps)"),
                                                  QStringLiteral("two.wav"), QStringLiteral("one.mp3"), QStringLiteral("two.wav")}
                                   << false << 22050 << 0 << 3;
    QTest::newRow("custom profile") << QStringList{QStringLiteral("--custom-profile"), QStringLiteral("small.prx"),
                                                   QStringLiteral("clip.wmv"), QStringLiteral("clip.wmv")}
                                    << true << 22050 << 176 << 2;
    QTest::newRow("list file") << QStringList{QStringLiteral("clips.swl")} << true << 44100 << 320 << 2;
}

void TestJoinCommand::joins()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, video);
    QFETCH(int, sampleRate);
    QFETCH(int, width);
    QFETCH(int, chapters);
    for (QString &argument : arguments)
        if (QFileInfo::exists(path(argument)))
            argument = path(argument);
    const QString output = path(QStringLiteral("joined_%1.%2").arg(QTest::currentDataTag()).arg(video ? "wmv" : "wma"));
    const Result result = RunJoin(QStringList{QStringLiteral("-o"), output} + arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.err.contains(QStringLiteral("100%")));

    const QJsonObject probe = Probe(output);
    QCOMPARE(StreamOfType(probe, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(), QStringLiteral("wmav2"));
    QCOMPARE(StreamOfType(probe, QStringLiteral("audio")).value(QStringLiteral("sample_rate")).toString().toInt(), sampleRate);
    QCOMPARE(!StreamOfType(probe, QStringLiteral("video")).isEmpty(), video);
    if (video)
        QCOMPARE(StreamOfType(probe, QStringLiteral("video")).value(QStringLiteral("width")).toInt(), width);
    QCOMPARE(probe.value(QStringLiteral("chapters")).toArray().size(), chapters);
}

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
    QCOMPARE(QFileInfo(output).size(), 7);

    // A join that fails its checks does not cost the old file.
    result = RunJoin({QStringLiteral("--overwrite"), QStringLiteral("-o"), output, path(QStringLiteral("one.mp3")),
                      path(QStringLiteral("gone.mp3"))});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(QFileInfo(output).size(), 7);

    result = RunJoin({QStringLiteral("--overwrite"), QStringLiteral("-o"), output, path(QStringLiteral("one.mp3"))});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(StreamOfType(Probe(output), QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(),
             QStringLiteral("wmav2"));
}

void TestJoinCommand::reportsFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing input") << QStringList{QStringLiteral("one.mp3"), QStringLiteral("gone.mp3")} << 1
                                   << QStringLiteral("(-2)");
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
}

void TestJoinCommand::reportsFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    for (QString &argument : arguments)
        if (argument.contains(QLatin1Char('.')) && !argument.startsWith(QLatin1String("WMA")))
            argument = path(argument);
    const QString output = path(QStringLiteral("failed.wma"));
    const Result result = RunJoin(QStringList{QStringLiteral("-o"), output} + arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(output));
}

void TestJoinCommand::interruptDeletesThePartialOutput_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("Ctrl-C") << int(SIGINT);
    QTest::newRow("kill") << int(SIGTERM);
}

// Ctrl-C or kill stops the encoder and leaves no half-written file; the exit code names the signal.
void TestJoinCommand::interruptDeletesThePartialOutput()
{
    QFETCH(int, signalNumber);
    const QString longInput = path(QStringLiteral("long.wav"));
    if (!QFileInfo::exists(longInput))
        QVERIFY(TestMedia::makeAudio(longInput, 900, 8000, 1));
    const QString output = path(QStringLiteral("interrupted.wma"));
    QProcess process;
    process.start(JoinProgram(), {QStringLiteral("--profile"), QStringLiteral("WMA 8 for Archiving (Stereo, 48 kHz, 192 Kbps)"),
                                  QStringLiteral("-o"), output, longInput, longInput});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(output).size() > 0, 20000);
    QTest::qWait(100);
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signalNumber);
    QVERIFY(!QFileInfo::exists(output));
}

QTEST_GUILESS_MAIN(TestJoinCommand)
#include "tst_join_command.moc"
