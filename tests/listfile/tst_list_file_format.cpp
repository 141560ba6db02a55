#include "list_file_format.h"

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
        QTest::newRow("header only") << header << true << false << QString() << Items{};
        QTest::newRow("header without line end") << QByteArray("SWL List v1.0") << true << false << QString()
                                                 << Items{};
        QTest::newRow("UTF-8 byte-order mark before the header")
            << QByteArray("\xEF\xBB\xBFSWL List v1.0\r\n<WMA>\r\n") << true << true << QStringLiteral("WMA")
            << Items{};
        QTest::newRow("byte-order mark, then Windows-1252 text")
            << QByteArray("\xEF\xBB\xBFSWL List v1.0\r\n<WMA>\r\nBeyonc\xe9\r\n") << true << true
            << QStringLiteral("WMA") << Items{{QString::fromUtf8("Beyonc\u00e9")}};
        QTest::newRow("header with a trailing space")
            << QByteArray("SWL List v1.0 \r\n<WMA>\r\n") << false << false << QString() << Items{};
        QTest::newRow("header in lower case")
            << QByteArray("swl list v1.0\r\n<WMA>\r\n") << false << false << QString() << Items{};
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
        QTest::newRow("blank lines skipped")
            << header + "<WMA>\r\n\r\na|b\r\n\r\r\nc|d\r\n" << true << true << QStringLiteral("WMA")
            << Items{{"a", "b"}, {"c", "d"}};
        QTest::newRow("empty fields kept") << header + "<WMV>\r\na||c|\r\n" << true << true << QStringLiteral("WMV")
                                           << Items{{"a", "", "c", ""}};
        QTest::newRow("a line of one space is an item")
            << header + "<WMV>\r\n \r\n" << true << true << QStringLiteral("WMV") << Items{{" "}};
        QTest::newRow("last line without line end")
            << header + "<WMV>\r\nx|y" << true << true << QStringLiteral("WMV") << Items{{"x", "y"}};
        QTest::newRow("UTF-8 text") << header + "<WMA>\r\n" + QString::fromUtf8("Beyonc\u00e9|\u266b").toUtf8()
                                    << true << true << QStringLiteral("WMA")
                                    << Items{{QString::fromUtf8("Beyonc\u00e9"), QString::fromUtf8("\u266b")}};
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
        file.write(QByteArray("SWL List v1.00\r\n<WMA>\r\n"));
        file.close();
        QVERIFY(!ReadListFileContents(file.fileName(), &contents));
    }

    void namedPipeIsRefusedWithoutWaiting()
    {
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe.swl"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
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
        QVERIFY(answered);
        QVERIFY(!reading.get());
    }

    void formatsExactBytes()
    {
        const std::vector<QStringList> items{{"a.wmv", "1 KB", "d", "/m/a.wmv", "WMV2", "320x240", "3 seconds"},
                                             {"b.wmv", "", "", "/m/b.wmv", "", "", ""}};
        QCOMPARE(FormatListFile(QStringLiteral("WMV"), items),
                 QByteArray("SWL List v1.0\r\n<WMV>\r\n"
                            "a.wmv|1 KB|d|/m/a.wmv|WMV2|320x240|3 seconds\r\n"
                            "b.wmv|||/m/b.wmv|||\r\n"));
        QCOMPARE(FormatListFile(QStringLiteral("WMA"), {}), QByteArray("SWL List v1.0\r\n<WMA>\r\n"));
        QCOMPARE(FormatListFile(QStringLiteral("WMA"), {{QString::fromUtf8("\u00e9")}}),
                 QByteArray("SWL List v1.0\r\n<WMA>\r\n\xc3\xa9\r\n"));
    }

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
        QCOMPARE(contents.items.size(), size_t(2));
        const QStringList expected{QStringLiteral("name"), readBack, QString(), QStringLiteral("/path")};
        QCOMPARE(contents.items.at(0), expected);
        QCOMPARE(contents.items.at(1), expected);
    }
};

QTEST_GUILESS_MAIN(TestListFileFormat)
#include "tst_list_file_format.moc"
