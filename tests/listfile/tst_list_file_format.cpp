/*
 * Pins down the text form of a list file in both directions: which bytes are read as which header,
 * type and items, and which bytes a list is written as. Table-driven slots feed raw bytes to
 * ParseListFileBytes, or write rows with FormatListFile and parse the result back, so reader and
 * writer are held to the same rules. Reading through a path, a named pipe and a QIODevice has
 * tests of its own, because those routes can also fail on the source. Each test builds its own
 * input, so their order does not matter.
 */
#include "list_file_format.h"

#include <QBuffer>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using Items = QList<QStringList>;
Q_DECLARE_METATYPE(Items)

namespace {
Items ToList(const std::vector<QStringList> &items)
{
    return Items(items.begin(), items.end());
}
} // namespace

class TestListFileFormat : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives raw bytes and what must come out of them. In rows that are not accepted the
    // last three columns are only placeholders, as readingRules returns before it looks at them.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("hasListType");
        QTest::addColumn<QString>("listType");
        QTest::addColumn<Items>("items");

        const QByteArray header = "SWL List v1.0\r\n";
        QTest::newRow("no line at all") << QByteArray() << false << false << QString() << Items{};
        QTest::newRow("only a line end") << QByteArray("\r\n") << false << false << QString() << Items{};
        // The header alone makes a valid list. hasListType tells a file without a type line from
        // one whose type was read.
        QTest::newRow("header only") << header << true << false << QString() << Items{};
        QTest::newRow("header without line end") << QByteArray("SWL List v1.0") << true << false << QString()
                                                 << Items{};
        QTest::newRow("UTF-8 byte-order mark before the header")
            << QByteArray("\xEF\xBB\xBFSWL List v1.0\r\n<WMA>\r\n") << true << true << QStringLiteral("WMA")
            << Items{};
        // The byte E9 followed by CR is not valid UTF-8, so the text falls back to Windows-1252
        // even though the mark announces UTF-8. The mark itself must still be removed, or the
        // header would not match.
        QTest::newRow("byte-order mark, then Windows-1252 text")
            << QByteArray("\xEF\xBB\xBFSWL List v1.0\r\n<WMA>\r\nBeyonc\xe9\r\n") << true << true
            << QStringLiteral("WMA") << Items{{QString::fromUtf8("Beyonc\u00e9")}};
        QTest::newRow("header with a trailing space")
            << QByteArray("SWL List v1.0 \r\n<WMA>\r\n") << false << false << QString() << Items{};
        QTest::newRow("header in lower case")
            << QByteArray("swl list v1.0\r\n<WMA>\r\n") << false << false << QString() << Items{};
        // LF does not end a line, so the first line here runs to the end of the input and cannot
        // equal the header.
        QTest::newRow("LF line ends make one long first line")
            << QByteArray("SWL List v1.0\n<WMA>\na|b\n") << false << false << QString() << Items{};
        QTest::newRow("a lone CR ends a line")
            << QByteArray("SWL List v1.0\r<WMV>\ra|b|c\r") << true << true << QStringLiteral("WMV")
            << Items{{"a", "b", "c"}};
        QTest::newRow("a lone LF stays in the line")
            << header + "<WMA>\r\na\nb|c\r\n" << true << true << QStringLiteral("WMA") << Items{{"a\nb", "c"}};
        QTest::newRow("type without brackets") << header + "WMV\r\n" << true << true << QStringLiteral("WMV")
                                               << Items{};
        QTest::newRow("every bracket removed") << header + "<w<m>a>\r\n" << true << true << QStringLiteral("wma")
                                               << Items{};
        // After a|b and its line end come a lone CR and a CR LF, which make two blank lines;
        // together with the one before a|b, three lines are skipped and two items remain.
        QTest::newRow("blank lines skipped")
            << header + "<WMA>\r\n\r\na|b\r\n\r\r\nc|d\r\n" << true << true << QStringLiteral("WMA")
            << Items{{"a", "b"}, {"c", "d"}};
        // Four fields come from three bars: the empty one in the middle and the one after the last
        // bar both count, which keeps later cells in their columns.
        QTest::newRow("empty fields kept") << header + "<WMV>\r\na||c|\r\n" << true << true << QStringLiteral("WMV")
                                           << Items{{"a", "", "c", ""}};
        QTest::newRow("a line of one space is an item")
            << header + "<WMV>\r\n \r\n" << true << true << QStringLiteral("WMV") << Items{{" "}};
        QTest::newRow("last line without line end")
            << header + "<WMV>\r\nx|y" << true << true << QStringLiteral("WMV") << Items{{"x", "y"}};
        QTest::newRow("UTF-8 text") << header + "<WMA>\r\n" + QString::fromUtf8("Beyonc\u00e9|\u266b").toUtf8()
                                    << true << true << QStringLiteral("WMA")
                                    << Items{{QString::fromUtf8("Beyonc\u00e9"), QString::fromUtf8("\u266b")}};
        // E9 before a bar is invalid UTF-8 and selects Windows-1252. The byte 80 tells that code
        // page from Latin-1: it must come out as the euro sign, not as a control character.
        QTest::newRow("Windows-1252 text") << header + "<WMA>\r\nBeyonc\xe9|\x80\r\n" << true << true
                                           << QStringLiteral("WMA")
                                           << Items{{QString::fromUtf8("Beyonc\u00e9"), QString::fromUtf8("\u20ac")}};
    }
    void readingRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(bool, hasListType);
        QFETCH(QString, listType);
        QFETCH(Items, items);

        ListFileContents contents;
        QCOMPARE(ParseListFileBytes(bytes, &contents), accepted);
        if (!accepted)
            return;
        QCOMPARE(contents.hasListType, hasListType);
        QCOMPARE(contents.listType, listType);
        QCOMPARE(ToList(contents.items), items);

        // The file reader follows the same rules.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.swl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the buffered bytes to disk, which must happen before the reader opens
        // the path by itself.
        file.close();
        ListFileContents fromFile;
        QVERIFY(ReadListFileContents(path, &fromFile));
        QCOMPARE(fromFile.listType, listType);
        QCOMPARE(ToList(fromFile.items), items);
    }

    void unreadableFilesAreRefused()
    {
        QTemporaryDir dir;
        ListFileContents contents;
        QVERIFY(!ReadListFileContents(dir.filePath(QStringLiteral("missing.swl")), &contents));
        QVERIFY(!ReadListFileContents(dir.path(), &contents));
        // A file that only starts like a list file is refused on its first line.
        QFile file(dir.filePath(QStringLiteral("video.swl")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The real header is a prefix of this line, so a test for how the line starts would accept
        // it; the extra 0 demands a comparison of the whole line.
        file.write(QByteArray("SWL List v1.00\r\n<WMA>\r\n"));
        file.close();
        QVERIFY(!ReadListFileContents(file.fileName(), &contents));
    }

    // Opening a FIFO for reading normally blocks until a writer opens it. Nobody writes to this
    // one, so the reader has to notice what the path is and refuse it instead of waiting.
    void namedPipeIsRefusedWithoutWaiting()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe.swl"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The async policy forces a separate thread; a deferred task would not start until get,
        // and wait_for would never report it ready. The path is captured by value, so the thread
        // holds its own copy.
        auto reading = std::async(std::launch::async, [pipe] {
            ListFileContents contents;
            return ReadListFileContents(pipe, &contents);
        });
        const bool answered = reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!answered) {
            // A reader stuck in opening the pipe is let go by a writer that comes and goes.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
            if (fd >= 0)
                ::close(fd);
        }
        // Checked only after the writer has come and gone: a failing QVERIFY returns from the
        // test, and the destructor of a future from std::async waits for its task, so a stuck
        // reader would hang the program.
        QVERIFY(answered);
        QVERIFY(!reading.get());
    }

    void formatsExactBytes()
    {
        // Seven cells need six bars. In the second row the empty cells still get theirs, so the
        // path stays fourth.
        const std::vector<QStringList> items{{"a.wmv", "1 KB", "d", "/m/a.wmv", "WMV2", "320x240", "3 seconds"},
                                             {"b.wmv", "", "", "/m/b.wmv", "", "", ""}};
        QCOMPARE(FormatListFile(QStringLiteral("WMV"), items),
                 QByteArray("SWL List v1.0\r\n<WMV>\r\n"
                            "a.wmv|1 KB|d|/m/a.wmv|WMV2|320x240|3 seconds\r\n"
                            "b.wmv|||/m/b.wmv|||\r\n"));
        QCOMPARE(FormatListFile(QStringLiteral("WMA"), {}), QByteArray("SWL List v1.0\r\n<WMA>\r\n"));
        // Text is written as UTF-8, here C3 A9 for one letter, with no byte-order mark before the
        // header.
        QCOMPARE(FormatListFile(QStringLiteral("WMA"), {{QString::fromUtf8("\u00e9")}}),
                 QByteArray("SWL List v1.0\r\n<WMA>\r\n\xc3\xa9\r\n"));
    }

    // A raw bar would split a cell and a raw CR would end the line, so such characters are
    // replaced. Each is exchanged for exactly one other: a bar for U+00A6, CR and LF for a space
    // each, so CR LF gives two spaces.
    void cellBreakersAreWrittenHarmlessly_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("bar") << QStringLiteral("AC|DC") << QString::fromUtf8("AC\u00a6DC");
        QTest::newRow("CR LF") << QStringLiteral("two\r\nlines") << QStringLiteral("two  lines");
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a b");
        QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a b");
        QTest::newRow("all of them at the ends") << QStringLiteral("|x\n") << QString::fromUtf8("\u00a6x ");
    }
    void cellBreakersAreWrittenHarmlessly()
    {
        QFETCH(QString, cell);
        QFETCH(QString, readBack);
        const QStringList cells{QStringLiteral("name"), cell, QString(), QStringLiteral("/path")};
        ListFileContents contents;
        QVERIFY(ParseListFileBytes(FormatListFile(QStringLiteral("WMA"), {cells, cells}), &contents));
        // Two equal rows go in, so a break that got through would show up as additional items or
        // as a damaged second one.
        QCOMPARE(contents.items.size(), size_t(2));
        const QStringList expected{QStringLiteral("name"), readBack, QString(), QStringLiteral("/path")};
        QCOMPARE(contents.items.at(0), expected);
        QCOMPARE(contents.items.at(1), expected);
    }

    // The path is the item's identity: it must come back exactly, "|" and all, while tag cells
    // keep their look-alike.
    void pathsComeBackExactly_data()
    {
        QTest::addColumn<QString>("listType");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("readBack");
        const QStringList tail{"WMA", "AC|DC", "T", "Al", "2007", "Rock", "215 seconds", "128 kbps", "44100 (Stereo)"};
        QStringList readTail = tail;
        readTail[1] = QString::fromUtf8("AC\u00a6DC");
        const auto wma = [&](const QString &name, const QString &path) {
            return QStringList{name, "4 KB", "d"} << path << tail;
        };
        const auto wmaRead = [&](const QString &name, const QString &path) {
            return QStringList{name, "4 KB", "d"} << path << readTail;
        };
        QTest::newRow("bar in the file name") << "WMA" << wma("a|b.wma", "/m/a|b.wma") << wmaRead("a|b.wma", "/m/a|b.wma");
        QTest::newRow("bars in folders") << "WMA" << wma("c.wma", "/m|x/y|z/c.wma") << wmaRead("c.wma", "/m|x/y|z/c.wma");
        QTest::newRow("bars everywhere") << "WMA" << wma("|a||b|.wma", "/|/x||/|a||b|.wma")
                                         << wmaRead("|a||b|.wma", "/|/x||/|a||b|.wma");
        // The name also occurs as a folder of its own path, so the first place where it matches is
        // not the end of the path.
        QTest::newRow("name repeated in the folder") << "WMA" << wma("a|b", "/a|b/a|b") << wmaRead("a|b", "/a|b/a|b");
        QTest::newRow("WMV item") << "WMV" << QStringList{"v|w.wmv", "9 KB", "d", "/v|w.wmv", "WMV2", "320x240", "3 seconds"}
                                  << QStringList{"v|w.wmv", "9 KB", "d", "/v|w.wmv", "WMV2", "320x240", "3 seconds"};
        QTest::newRow("list of another type") << "wma" << QStringList{"a|b", "1 KB", "", "/a|b"}
                                              << QStringList{"a|b", "1 KB", "", "/a|b"};
        // A name that starts with a zero-width no-break space (U+FEFF, a byte order mark's
        // character) keeps it: only the file's first bytes are its mark.
        const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("Intro.wma");
        QTest::newRow("name starting with U+FEFF") << "WMA" << wma(marked, "/m/" + marked) << wmaRead(marked, "/m/" + marked);
    }
    void pathsComeBackExactly()
    {
        QFETCH(QString, listType);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, readBack);
        QVERIFY(!ListFileRefusal(listType, {cells}));
        ListFileContents contents;
        QVERIFY(ParseListFileBytes(FormatListFile(listType, {cells, cells}), &contents));
        QCOMPARE(contents.items.size(), size_t(2));
        QCOMPARE(contents.items.at(0), readBack);
        QCOMPARE(contents.items.at(1), readBack);
    }

    // Files from older versions and Windows peers hold a raw "|" only inside tags; they open
    // as before: the leading fields, the rest dropped by the list.
    void peerFilesOpenAsBefore()
    {
        const QByteArray bytes = "SWL List v1.0\r\n<WMA>\r\n"
                                 "a.wma|4 KB|d|C:\\m\\a.wma|WMA|AC|DC|T|Al|2007|Rock|215 seconds|128 kbps|44100 (Stereo)\r\n";
        ListFileContents contents;
        QVERIFY(ParseListFileBytes(bytes, &contents));
        // A row has 13 cells; the raw bar in AC|DC splits one of them, which gives 14. Fields
        // before the split keep their index, so the path is still at 3.
        QCOMPARE(contents.items.at(0).size(), 14);
        QCOMPARE(contents.items.at(0).at(3), QStringLiteral("C:\\m\\a.wma"));
        QCOMPARE(contents.items.at(0).at(5), QStringLiteral("AC"));
    }

    void pathWithLineBreakIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("named");
        QTest::newRow("LF") << QStringLiteral("/m/a\nb.wma") << QStringLiteral("\"/m/a\\nb.wma\"");
        QTest::newRow("CR") << QStringLiteral("/m/a\rb.wma") << QStringLiteral("\"/m/a\\rb.wma\"");
    }
    void pathWithLineBreakIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, named);
        // The good item comes first, so the message has to name the second one, counted from 1.
        const std::vector<QStringList> items{{"ok.wma", "1 KB", "", "/m/ok.wma"},
                                             {FileNameOf(path), "1 KB", "", path}};
        const std::optional<QString> refusal = ListFileRefusal(QStringLiteral("WMA"), items);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(QStringLiteral("item 2")), qPrintable(*refusal));
        QVERIFY2(refusal->contains(named), qPrintable(*refusal));
        QVERIFY(refusal->contains(QStringLiteral("line break")));
    }

    void hugeItemLineIsReadInLinearTime()
    {
        // A crafted line of 13,000 fields that each could be a size and a path: as long as a
        // line may be.
        QByteArray line = "/ KB";
        for (int i = 0; i < 13000; ++i)
            line += "|/ KB";
        // 4 bytes and 13,000 times 5 make 65,004. The check makes sure that the line is judged by
        // its content and not refused for its length.
        QVERIFY(line.size() <= kLongestListFileLine);
        ListFileContents contents;
        QVERIFY(ParseListFileBytes("SWL List v1.0\r\n<WMV>\r\n" + line + "\r\n", &contents));
        QCOMPARE(contents.items.size(), size_t(1));
    }

    // A line longer than any item's (a file of NUL bytes, one long run of "|") is refused when
    // it is met, and says so.
    void overlongLineIsRefused()
    {
        const QByteArray line(kLongestListFileLine + 1, '|');
        QBuffer buffer;
        buffer.setData("SWL List v1.0\r\n<WMA>\r\na|1 KB||/a.wma\r\n" + line + "\r\n");
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ListFileContents contents;
        QString reason;
        QVERIFY(!ParseListFileDevice(buffer, &contents, &reason));
        // Lines are counted from 1: header, type, one good item, then the long line as number 4.
        QCOMPARE(reason, QStringLiteral("line 4 is longer than an item's line can be (64 KB)"));
        QVERIFY(contents.items.empty());
    }

private:
    static QString FileNameOf(const QString &path) { return path.mid(path.lastIndexOf(u'/') + 1); }
};

QTEST_GUILESS_MAIN(TestListFileFormat)
#include "tst_list_file_format.moc"
