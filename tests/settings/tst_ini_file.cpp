/*
 * Reads and writes settings files with ReadIniValue and WriteIniValue, and checks both the values
 * that come back and the bytes left on disk. Tests put raw bytes or a pipe in place, make the
 * calls, then look at the result; a refused write must leave what was there. Apart from the full
 * disk test, each works in a temporary folder of its own. The full disk test also goes through
 * WriteSetting, and so sets the settings folder and failure handler that the whole process shares.
 */
#include "application_settings.h"
#include "debug_log.h"
#include "full_disk.h"
#include "ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

class tst_ini_file : public QObject
{
    Q_OBJECT

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        // A failure here leaves this helper only; the test is marked as failed, but its caller
        // goes on.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static QByteArray readFile(const QString &path)
    {
        // A file that cannot be opened gives the same empty result as an empty file, so a
        // comparison tells something only when the expected bytes are not empty.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool isPipe(const QString &path)
    {
        struct stat st = {};
        // stat follows links, so a link to a pipe counts as a pipe as well.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    // Runs f on another thread; false when it has not returned after some seconds (a reader
    // stuck in opening a pipe is then let go by a writer that comes and goes).
    template<typename F>
    static bool answersWithoutWaiting(const QString &pipe, F f)
    {
        // The future of std::async waits for its thread when destroyed. That keeps the caller's
        // variables alive for as long as f uses them, but a thread stuck for good would hang the
        // test at the return.
        auto running = std::async(std::launch::async, f);
        if (running.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            return true;
        // Opening the writing end wakes a reader that waits in open, so that the thread can end
        // before the future is destroyed.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
        return false;
    }

private slots:
    void readsWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("exact") << "NewList" << "ListType" << "WMV";
        QTest::newRow("other case") << "newlist" << "LISTTYPE" << "WMV";
        // The blanks around the equals sign and at the end of the line go, the one inside the
        // value stays: "Tip1 =  Hello there  " gives "Hello there" under the key Tip1.
        QTest::newRow("blanks dropped") << "Tips" << "Tip1" << "Hello there";
        // An absent key, an absent section and an empty value compare equal to the same empty
        // string, so a caller cannot tell them apart by comparing.
        QTest::newRow("absent key") << "NewList" << "Nothing" << "";
        QTest::newRow("absent section") << "Nowhere" << "ListType" << "";
        QTest::newRow("empty value") << "Tips" << "Count" << "";
    }
    void readsWithoutRegardToCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        writeFile(path, "[NewList]\r\nListType=WMV\r\n[Tips]\r\nTip1 =  Hello there  \r\nCount=\r\n");
        QCOMPARE(ReadIniValue(section, key, path), expected);
    }

    void longValuesAreReadWhole()
    {
        // A remembered folder deep in the tree: cut, it would name another folder, or none.
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        // Makes 11 + 300 + 7 = 318 characters. The value is plain text to the file, so no such
        // folder has to exist.
        const QString folder = QStringLiteral("/home/user/") + QString(300, QLatin1Char('d')) + QStringLiteral("/Music/");
        WriteIniValue("Commondialog", "AddFiles", folder, path);
        QCOMPARE(ReadIniValue("Commondialog", "AddFiles", path), folder);
    }

    void writeCreatesFileSectionAndKeyAndReplaces()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        // Reading must not need the file to exist; the write that follows creates it.
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString()); // missing file
        WriteIniValue("NewList", "ListType", "WMA", path);
        QVERIFY(QFile::exists(path));
        WriteIniValue("newlist", "listtype", "WMV", path); // same key, other case
        WriteIniValue("Commondialog", "AddFiles", "/home/user/Music/", path);
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString("WMV"));
        QCOMPARE(ReadIniValue("Commondialog", "AddFiles", path), QString("/home/user/Music/"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The count minds upper and lower case, so 1 also shows that the key keeps its first
        // spelling: a "listtype" put in its place would give 0.
        QCOMPARE(f.readAll().count("ListType"), 1); // replaced, not added twice
    }

    void readOnlyFileIsMadeWritable()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        writeFile(path, "[Tips]\nShowAtStartup=1\n");
        // Without the owner's write bit an ordinary user cannot open the file for writing, so the
        // write has to deal with the permissions itself.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        WriteIniValue("Tips", "ShowAtStartup", "0", path);
        QCOMPARE(ReadIniValue("Tips", "ShowAtStartup", path), QString("0"));
        QVERIFY(QFile::permissions(path) & QFileDevice::WriteOwner); // and stays writable
    }

    void windowsFilesStillRead()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        // FC and DF are ü and ß in the Western Windows code page but are not valid UTF-8, so the
        // reader has to notice the older encoding. The literal is split after \xdf because a hex
        // escape takes in every hex digit that follows, and the "e" is one.
        writeFile(path, "[Commondialog]\r\nAddFiles=C:\\Musik\\Gr\xfc\xdf""e\\\r\n");
        QCOMPARE(ReadIniValue("Commondialog", "AddFiles", path), QString::fromUtf8("C:\\Musik\\Grüße\\"));
        WriteIniValue("Tips", "Count", "3", path); // rewriting keeps the other value intact
        QCOMPARE(ReadIniValue("Commondialog", "AddFiles", path), QString::fromUtf8("C:\\Musik\\Grüße\\"));
    }

    // A folder name holding a line break, remembered as a dialog folder, once wrote keys and
    // sections of its own into the file.
    void lineBreaksAreNeverWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("LF") << QStringLiteral("/home/user/evil\n[Tips]\nShowAtStartup=0");
        QTest::newRow("CR LF") << QStringLiteral("/home/user/evil\r\n[Tips]\r\nShowAtStartup=0");
        QTest::newRow("lone CR") << QStringLiteral("/home/user/evil\r[Tips]\rShowAtStartup=0");
    }
    void lineBreaksAreNeverWritten()
    {
        QFETCH(QString, value);
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        writeFile(path, "[Tips]\r\nShowAtStartup=1\r\n");
        const QByteArray before = readFile(path);
        // Such a value is refused as a whole, not shortened or cleaned, and the caller learns it
        // from the result.
        QVERIFY(!WriteIniValue("Commondialog", "SaveList", value, path));
        QCOMPARE(readFile(path), before);
        QCOMPARE(ReadIniValue("Tips", "ShowAtStartup", path), QString("1"));
        QCOMPARE(ReadIniValue("Commondialog", "SaveList", path), QString());
        // An ordinary folder is still remembered.
        QVERIFY(WriteIniValue("Commondialog", "SaveList", "/home/user/[music]=1/", path));
        // The value begins after the first equals sign, so a later one belongs to it, and a
        // bracket in the middle of a line opens no section.
        QCOMPARE(ReadIniValue("Commondialog", "SaveList", path), QString("/home/user/[music]=1/"));
        QCOMPARE(ReadIniValue("Tips", "ShowAtStartup", path), QString("1"));
    }

    // Opening a named pipe waits for a writer: start-up hung on a Settings.ini that was one.
    void namedPipeIsLeftAlone()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const QString log = temp.filePath("debug.log");
        // The read gives an empty string, just as for a missing file, so the log is what shows
        // that the pipe was recognised.
        QVERIFY(DebugLog::start(log));
        // Both variables start with what the calls must change, so a call that did not run cannot
        // pass for a correct answer.
        QString read = QStringLiteral("not read");
        bool written = true;
        QVERIFY(answersWithoutWaiting(path, [&] {
            read = ReadIniValue("Tips", "ShowAtStartup", path);
            written = WriteIniValue("Tips", "ShowAtStartup", "1", path);
        }));
        DebugLog::stop();
        QCOMPARE(read, QString());
        QVERIFY(!written);
        QVERIFY(isPipe(path));
        QVERIFY(readFile(log).contains("is not a regular file"));
    }

    void oversizedFileIsLeftAlone()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        QByteArray big = "[Tips]\r\nShowAtStartup=1\r\n[Padding]\r\n";
        // Stops at the first size above the limit, so the file is too large by less than one added
        // line. Naming each key after the size so far keeps them distinct: the header takes 36
        // bytes, so the first is Key36, and its 88 bytes make the next Key124.
        while (big.size() <= kLargestIniFile)
            big += "Key" + QByteArray::number(big.size()) + "=" + QByteArray(80, 'x') + "\r\n";
        writeFile(path, big);
        // The key stands at the very top, yet reads as empty: a file that is too large is refused
        // whole, not read as far as the limit.
        QCOMPARE(ReadIniValue("Tips", "ShowAtStartup", path), QString());
        QVERIFY(!WriteIniValue("Tips", "ShowAtStartup", "0", path));
        QCOMPARE(readFile(path), big);
    }

    // The file is kept parsed, but a change made by someone else is seen at the next read.
    void changesFromOutsideAreSeen()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        writeFile(path, "[NewList]\nListType=WMA\n");
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString("WMA"));
        // WMA and WMV are equally long and the file is not replaced by another, so a check of size
        // or file identity alone would still answer WMA.
        writeFile(path, "[NewList]\nListType=WMV\n"); // same size, written in place
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString("WMV"));
        QVERIFY(QFile::remove(path));
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString());
        // The next write creates a file holding only that key.
        QVERIFY(WriteIniValue("Tips", "ShowAtStartup", "1", path));
        // The values of the deleted file must not come back from the parsed copy when a new file
        // is written.
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString());
        QCOMPARE(ReadIniValue("Tips", "ShowAtStartup", path), QString("1"));
        const QString other = temp.filePath("Other.ini");
        writeFile(other, "[NewList]\nListType=WMV\n");
        QVERIFY(QFile::remove(path));
        // Here the path stays and the file behind it changes. Its content differs from the last
        // one read, which had no NewList section.
        QVERIFY(QFile::rename(other, path)); // another file under the same name
        QCOMPARE(ReadIniValue("NewList", "ListType", path), QString("WMV"));
    }

    void unchangedValueIsNotRewritten()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("Settings.ini");
        // The comment line and the blanks around the equals sign are there so that anything lost
        // or tidied up by a rewrite would show.
        const QByteArray bytes = "; kept as the user wrote it\r\n[NewList]\r\nListType = WMV\r\n";
        writeFile(path, bytes);
        // Having nothing to change counts as success, so the result is true although the file
        // keeps its bytes.
        QVERIFY(WriteIniValue("NewList", "ListType", "WMV", path));
        QCOMPARE(readFile(path), bytes);
    }

    // A full disk used to leave a settings file holding one section; the old one must stay, and
    // the user hears of it once, not at every setting.
    void fullDiskKeepsEverySetting()
    {
        FullDisk disk(0);
        // The call takes a folder, so the file name is cut off again. From here on WriteSetting
        // works on the full disk's file.
        SetApplicationSettingsPath(QFileInfo(disk.path(QStringLiteral("Settings.ini"))).path());
        const QString path = SettingsFilePath();
        QByteArray old = "[Columns]\r\n";
        // With a hundred sections, a file cut short would lose the later ones; reading Section99
        // at the end looks at the last of them.
        for (int n = 0; n < 100; ++n)
            old += "[Section" + QByteArray::number(n) + "]\r\nKey=Value " + QByteArray::number(n) + "\r\n";
        writeFile(path, old);
        QStringList failures;
        SetSettingsWriteFailureHandler([&](const QString &file, const QString &reason) { failures << file + ": " + reason; });
        // Comes after the old file is written, which needs the space, and before the writes that
        // have to fail.
        QVERIFY(disk.fill());

        QString reason;
        QVERIFY(!WriteIniValue(QStringLiteral("Columns"), QStringLiteral("Width"), QStringLiteral("120"), path, &reason));
        QVERIFY(!reason.isEmpty());
        WriteSetting(QStringLiteral("Join"), QStringLiteral("EncodingThreads"), QStringLiteral("2"));
        WriteSetting(QStringLiteral("Join"), QStringLiteral("EncodingThreads"), QStringLiteral("3"));
        // The handler refers to the local list of failures, so it has to be taken away before this
        // test returns.
        SetSettingsWriteFailureHandler({});
        // Three writes have failed by now, one direct and two through WriteSetting, but only one
        // report may have reached the handler.
        QCOMPARE(failures.size(), 1);
        QVERIFY2(failures.constFirst().startsWith(path + ": "), qPrintable(failures.constFirst()));
        QCOMPARE(readFile(path), old);
        QCOMPARE(ReadIniValue(QStringLiteral("Section99"), QStringLiteral("Key"), path), QStringLiteral("Value 99"));
    }

    void settingsLinkedToPipeAreLeftAlone()
    {
        QTemporaryDir temp;
        const QString pipe = temp.filePath("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString path = temp.filePath("Settings.ini");
        QVERIFY(QFile::link(pipe, path));
        bool written = true;
        // The helper is given the pipe itself, as that is what a stuck thread would be waiting on.
        QVERIFY(answersWithoutWaiting(pipe, [&] { written = WriteIniValue("Tips", "ShowAtStartup", "1", path); }));
        QVERIFY(!written);
        QVERIFY(isPipe(pipe));
        // Looks at the link, not at its target: the write must neither swap the link for a regular
        // file nor touch the pipe behind it.
        QVERIFY(QFileInfo(path).isSymLink());
    }
};

QTEST_GUILESS_MAIN(tst_ini_file)
#include "tst_ini_file.moc"
