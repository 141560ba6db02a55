/*
 * Runs the splicewell-join program beside the test executable as a child process and compares its
 * exit code, standard output and standard error with expected text. The first slot finds the
 * program and makes media files in a temporary directory; QtTest runs it before the others, so the
 * rows can use those paths. Most tests go through one helper that splits the output into lines,
 * and they rely on line positions: a heading, a row per item, then five summary lines ending in
 * Status and Lossless. The memory test forks by hand as well, because it needs the resource usage
 * of that one child.
 */
#include "required_tool.h"
#include "list_file_format.h"
#include "media_fixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// splicewell-join --check, run as the user runs it.
class TestCheckCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void videoFiles_data();
    void videoFiles();
    void audioFilesMakeWmaList();
    void typeOption();
    void listFileCellsAreNotRead();
    void refusedListFileSaysWhy_data();
    void refusedListFileSaysWhy();
    void bigListFilesCostLittle_data();
    void bigListFilesCostLittle();
    void usageErrors_data();
    void usageErrors();
    void saysWhetherTheFilesCanBeCopied_data();
    void saysWhetherTheFilesCanBeCopied();

private:
    struct Result
    {
        // Stays -1 for a run that did not start, outlasted the time limit or was killed by a
        // signal. The tests expect 0, 1 or 2, so such a run fails the comparison.
        int exitCode = -1;
        // Blank lines are left out, so an index counts only lines with text.
        QStringList lines;
        QString errors;
    };
    Result check(const QStringList &arguments);

    // Shared by all tests and deleted with its contents when the test object goes: a file made for
    // one row is still there for the next.
    QTemporaryDir dir_;
    MediaFixtures media_;
    QString program_;
};

void TestCheckCommand::initTestCase()
{
    // The build must put both executables in one directory. This is checked ahead of the ffmpeg
    // check, so a program that was not built is reported even on a machine without ffmpeg.
    program_ = QCoreApplication::applicationDirPath() + QStringLiteral("/splicewell-join");
    QVERIFY2(QFileInfo(program_).isExecutable(), qPrintable(program_));
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixtures");
    QVERIFY(dir_.isValid());
    QVERIFY(media_.make(dir_.path()));
}

TestCheckCommand::Result TestCheckCommand::check(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables. The tests compare system messages such as
    // "No such file or directory", which would otherwise follow the user's language, and decode
    // the output as UTF-8.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    // The arguments go to the program as a list, with no shell between, so a name with a space
    // such as "04 vier.mp3" arrives whole.
    process.start(program_, QStringList{QStringLiteral("--check")} + arguments);
    Result result;
    if (!process.waitForFinished(60000))
        return result;
    // QProcess gives a meaningful exit code only after a normal exit; after a crash the value is
    // replaced by -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    result.errors = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestCheckCommand::videoFiles_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("codecs");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("lossless");
    // Status and Lossless are separate answers: a list can be green and still not be fit for a
    // lossless copy. The reason names the MPEG file although it is the second item here.
    QTest::newRow("wmv and mpeg") << QStringList{media_.wmv, media_.mpg} << QStringList{"WMV2", "MPEG Video"}
                                  << "Green" << "no (clip.mpg: MPEG-1 video in MPEG, not WMV, H.264/H.265 in MP4, or H.264/H.265/VP8/VP9/AV1 in Matroska)";
    // The engine joins MPEG files into a WMV file: two of them make a green list.
    QTest::newRow("two mpeg") << QStringList{media_.mpg, media_.mpg} << QStringList{"MPEG Video", "MPEG Video"}
                              << "Green" << "no (clip.mpg: MPEG-1 video in MPEG, not WMV, H.264/H.265 in MP4, or H.264/H.265/VP8/VP9/AV1 in Matroska)";
    QTest::newRow("two wmv") << QStringList{media_.wmv, media_.wmv} << QStringList{"WMV2", "WMV2"} << "Green" << "yes";
}

void TestCheckCommand::videoFiles()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, codecs);
    QFETCH(QString, status);
    QFETCH(QString, lossless);
    const Result result = check(paths);
    QCOMPARE(result.exitCode, 0);
    // For two paths this is 1 + 2 + 5 = 8 lines. The rows that pass one path twice also show that
    // duplicates stay separate items.
    QCOMPARE(result.lines.size(), 1 + paths.size() + 5);
    QCOMPARE(result.lines.at(0), QStringLiteral("Filename\tFilesize\tDate Modified\tFilepath\tVideo Codec\tVideo Size\tDuration"));
    for (int i = 0; i < paths.size(); ++i) {
        const QStringList cells = result.lines.at(1 + i).split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 7);
        QCOMPARE(cells.at(0), QFileInfo(paths.at(i)).fileName());
        QCOMPARE(cells.at(3), paths.at(i));
        QCOMPARE(cells.at(4), codecs.at(i));
        // Two clips of 2 seconds each give the 00:00:04 expected in the totals below.
        QCOMPARE(cells.at(6), QStringLiteral("2 seconds"));
    }
    // Index of the first summary line: with two items the heading is 0, the items are 1 and 2, and
    // the summary runs from 3 to 7.
    const int totals = 1 + static_cast<int>(paths.size());
    QCOMPARE(result.lines.at(totals), QStringLiteral("Total items in list:\t%1").arg(paths.size()));
    QCOMPARE(result.lines.at(totals + 1), QStringLiteral("Duration:\t00:00:04"));
    // The size depends on what ffmpeg wrote, so only the label is compared.
    QVERIFY(result.lines.at(totals + 2).startsWith(QStringLiteral("Filesize:\t")));
    QCOMPARE(result.lines.at(totals + 3), QStringLiteral("Status:\t") + status);
    QCOMPARE(result.lines.at(totals + 4), QStringLiteral("Lossless:\t") + lossless);
}

void TestCheckCommand::audioFilesMakeWmaList()
{
    const Result result = check({media_.mp3, media_.wma});
    QCOMPARE(result.exitCode, 0);
    // No --type is given, so the list type comes from the files: 13 columns here against the 7 of
    // a video list.
    QCOMPARE(result.lines.at(0).split(QLatin1Char('\t')).size(), 13);
    QCOMPARE(result.lines.at(1).split(QLatin1Char('\t')).at(4), QStringLiteral("MP3"));
    QCOMPARE(result.lines.at(2).split(QLatin1Char('\t')).at(5), QStringLiteral("Ann Artist"));
    // Counted from the end, Status is the last line but one and Lossless the last, however many
    // items come before.
    QCOMPARE(result.lines.at(result.lines.size() - 2), QStringLiteral("Status:\tGreen"));
    QCOMPARE(result.lines.constLast(), QStringLiteral("Lossless:\tno (tone.wma: WMA v2 audio, the first item has MP3 audio)"));
}

void TestCheckCommand::typeOption()
{
    // An audio file in a video list has no video codec: the list is red.
    const Result result = check({QStringLiteral("--type"), QStringLiteral("WMV"), media_.wma, media_.wma});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.lines.at(0).split(QLatin1Char('\t')).size(), 7);
    // Cell 5 is Video Size in the seven-column layout; a file without a picture shows 0x0 there.
    QCOMPARE(result.lines.at(1).split(QLatin1Char('\t')).at(5), QStringLiteral("0x0"));
    QCOMPARE(result.lines.at(result.lines.size() - 2), QStringLiteral("Status:\tRed"));
    QCOMPARE(result.lines.constLast(), QStringLiteral("Lossless:\tno (tone.wma: no video)"));
}

void TestCheckCommand::listFileCellsAreNotRead()
{
    const QString listPath = dir_.path() + QStringLiteral("/stored.swl");
    // Neither item would give these cells if its file were read: the first path does not exist,
    // and the second is the real clip, which the program reports as 2 seconds long, stored here as
    // "Unknown". The totals come from the cells too: 215 seconds is 00:03:35 with "Unknown" adding
    // nothing, and 1,024 + 2,048 KB is 3,072 KB.
    const std::vector<QStringList> items = {
        {"gone.wmv", "1,024 KB", "3/5/07", "/nowhere/gone.wmv", "WMV3", "640x480", "215 seconds"},
        {"clip.mpg", "2,048 KB", "3/5/07", media_.mpg, "MPEG Video", "176x144", "Unknown"},
    };
    QFile file(listPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(FormatListFile(QStringLiteral("WMV"), items));
    // Closing writes out the buffered bytes before the child process opens the file.
    file.close();

    const Result result = check({listPath});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.lines.at(1), items.at(0).join(QLatin1Char('\t')));
    QCOMPARE(result.lines.at(2), items.at(1).join(QLatin1Char('\t')));
    // The cells are shown as stored; only the answer for --copy needs the files themselves.
    QCOMPARE(result.lines.mid(3), (QStringList{"Total items in list:\t2", "Duration:\t00:03:35",
                                               "Filesize:\t3,072 KB", "Status:\tGreen",
                                               "Lossless:\tno (gone.wmv: cannot be read (No such file or directory))"}));
}

void TestCheckCommand::refusedListFileSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // nothing written when null
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "gone.swl" << QByteArray() << "it does not exist";
    QTest::newRow("folder") << "folder.swl" << QByteArray() << "it is a folder";
    // An empty QByteArray made from "" is not null, so this row creates a file of zero bytes,
    // while the null ones above create no file.
    QTest::newRow("empty") << "empty.swl" << QByteArray("") << "it is empty";
    // The header text is right and only the line ends differ, so the reason must name the line
    // ends, not the header.
    QTest::newRow("LF line ends") << "unix.swl" << QByteArray("SWL List v1.0\n<WMA>\n")
                                  << "its lines end with LF only; a list file's lines end with CR LF";
    QTest::newRow("another file") << "song.swl" << QByteArray("ID3\x03\0\0\0\0")
                                  << "its first line is not \"SWL List v1.0\"";
    QTest::newRow("older header") << "old.swl" << QByteArray("SWL List v0.9\r\n<WMA>\r\n")
                                  << "its first line is not \"SWL List v1.0\"";
}

void TestCheckCommand::refusedListFileSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(name);
    if (name == QLatin1String("folder.swl")) {
        QVERIFY(QDir().mkpath(path));
    } else if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const Result result = check({path});
    // A list file that cannot be read gives 1; mistakes in the arguments give 2, as in
    // usageErrors_data.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.errors.trimmed(),
             QStringLiteral("splicewell-join: cannot read the list file %1: %2").arg(path, reason));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Multiplies the memory limit in bigListFilesCostLittle: 320 MB with the address sanitizer, 80 MB
// without. The conditions are nested because a preprocessor that lacks __has_feature could not
// parse its call in the same #if as the defined() test.
constexpr long kMemoryScale = 4;
#else
constexpr long kMemoryScale = 1;
#endif
#else
constexpr long kMemoryScale = 1;
#endif

void TestCheckCommand::bigListFilesCostLittle_data()
{
    // A row's values must have exactly the column's type, hence the qint64 casts in the rows; a
    // plain int product would not match.
    QTest::addColumn<qint64>("size");  // the whole file, after its first two lines
    QTest::addColumn<char>("filler");  // what fills it
    QTest::addColumn<QString>("reason");
    // These took 51 s and 751 MB, and 951 MB: the whole file was held several times over.
    QTest::newRow("100 MB of NUL bytes") << qint64(100) * 1024 * 1024 << '\0'
                                         << "line 3 is longer than an item's line can be (64 KB)";
    QTest::newRow("a line of 20 MB of \"|\"") << qint64(20) * 1024 * 1024 << '|'
                                               << "line 3 is longer than an item's line can be (64 KB)";
    // 32,767 items of 4 KB are 131,068 KB, just under 128 MB. The 100 MB and 20 MB rows stay below
    // that, so they are refused for the length of their third line instead.
    QTest::newRow("larger than any list") << qint64(200) * 1024 * 1024 << '\0'
                                          << "it is larger (200 MB) than a list file can be (128 MB: 32,767 items of 4 KB)";
}

// A list file made to exhaust memory is refused with a reason, its cost bounded: the program's
// peak memory is measured by the kernel (wait4), not guessed.
void TestCheckCommand::bigListFilesCostLittle()
{
    QFETCH(qint64, size);
    QFETCH(char, filler);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(QStringLiteral("big.swl"));
    {
        // The inner block closes the file before the fork, so the child sees all its bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("SWL List v1.0\r\n<WMA>\r\n");
        const QByteArray block(1024 * 1024, filler);
        if (size > kLargestListFile) {
            QVERIFY(file.resize(size)); // refused by its size alone: no need to fill it
        } else {
            for (qint64 written = 0; written < size; written += block.size())
                QCOMPARE(file.write(block), block.size());
        }
    }
    // Encoded before the fork, so that the child has nothing to allocate and makes only plain
    // system calls until it becomes the program.
    const QByteArray program = QFile::encodeName(program_);
    const QByteArray list = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // The output is thrown away here; the message is compared in a second run below. If execl
        // fails, _exit leaves without running the exit handlers copied from the test, and 127
        // fails the comparison with 1.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execl(program.constData(), program.constData(), "--check", list.constData(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    QVERIFY(child > 0);
    int status = 0;
    // Filled by wait4 for this child alone. On Linux ru_maxrss is in KB, so 80 * 1024 stands for
    // 80 MB.
    rusage usage = {};
    QCOMPARE(::wait4(child, &status, 0, &usage), child);
    // False when a signal ended the child, for example when the kernel killed it for its memory
    // use; the exit status has no meaning then.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 1);
    // The program alone (Qt, FFmpeg, MediaInfo) takes about 25 MB; a sanitizer's shadow memory
    // several times that.
    QVERIFY2(usage.ru_maxrss < kMemoryScale * 80 * 1024, qPrintable(QStringLiteral("%1 KB").arg(usage.ru_maxrss)));
    QCOMPARE(check({path}).errors.trimmed(), QStringLiteral("splicewell-join: cannot read the list file %1: %2").arg(path, reason));
    // Frees the disk space before the next row. If a check above fails, the next row truncates the
    // file, or the temporary directory takes it away at the end.
    QFile::remove(path);
}

void TestCheckCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The helper adds --check itself, so the program gets that option and nothing else.
    QTest::newRow("no input") << QStringList() << 2;
    QTest::newRow("unknown type") << QStringList{"--type", "AVI", "x.avi"} << 2;
    QTest::newRow("type without value") << QStringList{"--type"} << 2;
    QTest::newRow("unknown short option") << QStringList{"-o", "x.wma"} << 2;
    QTest::newRow("unreadable list file") << QStringList{"/nowhere/list.swl"} << 1;
}

void TestCheckCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const Result result = check(arguments);
    QCOMPARE(result.exitCode, exitCode);
    // On an error the standard output stays empty; the message goes to standard error only.
    QVERIFY(result.lines.isEmpty());
    QVERIFY(result.errors.startsWith(QStringLiteral("splicewell-join: ")));
}

void TestCheckCommand::saysWhetherTheFilesCanBeCopied_data()
{
    QTest::addColumn<QStringList>("files"); // made here: tNNN.wma at NNN kbps, or an .mp3
    QTest::addColumn<QString>("lossless");
    QTest::addColumn<QString>("status");
    // The first letter is free, so t128 and u128 are two separate files of one bit rate; t128 also
    // appears twice.
    QTest::newRow("matching WMA files") << QStringList{"t128.wma", "t128.wma", "u128.wma"} << "yes" << "Green";
    QTest::newRow("another bit rate") << QStringList{"t128.wma", "u128.wma", "t96.wma"}
                                      << "no (t96.wma: 96 kbps, the first item has 128 kbps)" << "Green";
    QTest::newRow("an MP3 item") << QStringList{"t128.wma", "04 vier.mp3"} << "no (04 vier.mp3: MP3 audio, the first item has WMA v2 audio)"
                                 << "Green";
    // A named pipe used to block the check in its opening, for good.
    QTest::newRow("a named pipe") << QStringList{"t128.wma", "pipe.wma"} << "no (pipe.wma: is a named pipe, not a file)"
                                  << "Red";
    // Damage in any format, from the reading the lossless join does: the list is red and the
    // copy refused with the file's name (a trailing "*": the answer starts so).
    QTest::newRow("a FLAC file cut short") << QStringList{"a.flac", "cut.flac"} << "no (cut.flac: damaged: only *" << "Red";
    QTest::newRow("an MP3 file cut short") << QStringList{"a.mp3", "cut.mp3"} << "no (cut.mp3: damaged: only *" << "Red";
}

void TestCheckCommand::saysWhetherTheFilesCanBeCopied()
{
    QFETCH(QStringList, files);
    QFETCH(QString, lossless);
    QFETCH(QString, status);
    QStringList paths;
    // A file is made by the first row that names it and reused by later ones, so t128.wma is
    // encoded once and a cut file is not cut again.
    for (const QString &name : files) {
        const QString file = dir_.path() + QLatin1Char('/') + name;
        if (name.startsWith(QLatin1String("pipe")) && !QFileInfo::exists(file)) {
            // Opening a pipe for reading blocks until a writer comes, and none does here. A check
            // that hung would end at the helper's limit of 60 seconds with exit code -1.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (!QFileInfo::exists(file)) {
            QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"), QStringLiteral("-ac"),
                             QStringLiteral("2")};
            // The bit rate is read from the name: in "t96.wma" the dot is at 3, so mid(1, 2) gives
            // "96" and the option "96k". For the other extensions ffmpeg picks its default
            // encoder.
            if (name.endsWith(QLatin1String(".wma")))
                args << QStringLiteral("-c:a") << QStringLiteral("wmav2") << QStringLiteral("-b:a")
                     << name.mid(1, name.indexOf(QLatin1Char('.')) - 1) + QStringLiteral("k");
            QVERIFY(TestMedia::run(args << file));
            if (name.startsWith(QLatin1String("cut"))) {
                QFile cut(file);
                QVERIFY(cut.open(QIODevice::ReadWrite));
                // Keeps the beginning of the file, headers included, and drops the rest: 10,000
                // bytes would become 5,007.
                QVERIFY(cut.resize(cut.size() / 2 + 7));
            }
        }
        paths << file;
    }
    const Result result = check(paths);
    // The check itself succeeds whatever it finds: a red list or a "no" still exits with 0.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.lines.at(result.lines.size() - 2), QStringLiteral("Status:\t") + status);
    // The text after "only" varies with the encoded file, so the star is chopped off and the rest
    // compared as a prefix.
    if (lossless.endsWith(QLatin1Char('*')))
        QVERIFY2(result.lines.constLast().startsWith(QStringLiteral("Lossless:\t") + lossless.chopped(1)), qPrintable(result.lines.constLast()));
    else
        QCOMPARE(result.lines.constLast(), QStringLiteral("Lossless:\t") + lossless);
}

// No window is opened, so a QCoreApplication is enough and the test needs no display;
// applicationDirPath needs that object to exist.
QTEST_GUILESS_MAIN(TestCheckCommand)
#include "tst_check_command.moc"
