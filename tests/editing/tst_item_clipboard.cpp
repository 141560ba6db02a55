/*
 * Checks how a list item travels as clipboard text: copying and cutting write its cells behind an
 * SWL: prefix, pasting looks for the path in that text, and copying the whole list writes quoted
 * lines. The tests build their own EditingFixture, act through its context and then look at the
 * list, the clipboard and the recorded messages. A pasted item gets its cells from the file at
 * that path. The paste test therefore makes a real video with ffmpeg, while the others use paths
 * that need not exist.
 */
#include "required_tool.h"
#include "editing_fixture.h"
#include "item_clipboard.h"
#include "media_property_reader.h"
#include "test_media.h"

#include <QTemporaryDir>
#include <QTest>

#include <climits>

class TestItemClipboard : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString video_;

private slots:
    void entryFormat()
    {
        EditingFixture f(QStringLiteral("WMV"));
        // The cells are joined in column order with bars, and an empty cell keeps its place: the
        // third one gives the double bar and the last one the trailing bar. The path is the fourth
        // field, where a paste looks for it.
        f.list.appendItem({"a.wmv", "1 KB", "", "/m/a.wmv", "WMV2", "320x240", ""});
        CopyItem(f.context, 1, false);
        QCOMPARE(f.platform.clipboard.content, QStringLiteral("SWL:a.wmv|1 KB||/m/a.wmv|WMV2|320x240|"));
        QCOMPARE(f.platform.clipboard.clears, 1);
        QCOMPARE(f.list.count(), 1);

        // No selection: nothing happens.
        CopyItem(f.context, 0, true);
        // Still 1 from the first copy: position 0 is turned away before the clipboard is cleared,
        // even with the cut flag set.
        QCOMPARE(f.platform.clipboard.clears, 1);
        QCOMPARE(f.list.count(), 1);
    }

    void cutRemovesAndRefreshes()
    {
        EditingFixture f;
        f.addPath(QStringLiteral("/m/a.wma"));
        f.addPath(QStringLiteral("/m/b.wma"));
        CopyItem(f.context, 1, true);
        QVERIFY(f.platform.clipboard.content.startsWith(QStringLiteral("SWL:a.wma|")));
        QCOMPARE(f.paths(), QStringList{"/m/b.wma"});
        QCOMPARE(f.list.countText(), QStringLiteral("1"));
    }

    void invalidEntriesAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty clipboard") << QString();
        QTest::newRow("shorter than the prefix") << QStringLiteral("SWL");
        QTest::newRow("prefix in lower case") << QStringLiteral("swl:a|b|c|/m/a.wma");
        QTest::newRow("other text") << QStringLiteral("hello");
        // No fourth field means no path to read.
        QTest::newRow("fewer than four fields") << QStringLiteral("SWL:a|b|c");
        // No file has a name that long.
        QTest::newRow("path beyond the system's limit") << QStringLiteral("SWL:n|1 KB|d|/") + QString(PATH_MAX, u'n');
        // The limit counts encoded bytes, not characters. With a PATH_MAX of 4096 this path has
        // 2049 characters but 4097 bytes, as this letter takes two bytes in UTF-8.
        QTest::newRow("path beyond the limit in bytes") << QStringLiteral("SWL:n|1 KB|d|/") + QString(PATH_MAX / 2, QChar(0xE9));
    }
    void invalidEntriesAreRefused()
    {
        QFETCH(QString, text);
        EditingFixture f;
        f.addPath(QStringLiteral("/m/a.wma"));
        f.platform.clipboard.content = text;
        PasteItem(f.context);
        QCOMPARE(f.list.count(), 1);
        QCOMPARE(f.platform.messages.shown.size(), 1);
        QCOMPARE(f.platform.messages.lastText(), QStringLiteral("Invalid Clipboard Entry."));
        QCOMPARE(f.platform.messages.shown.constFirst().icon, MessageIcon::Exclamation);
    }

    void pathFromEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << QStringLiteral("SWL:a.wma|1 KB|d|/m/a.wma|WMA|x") << QStringLiteral("/m/a.wma");
        // An empty fourth field still counts as found: the result holds an empty string, unlike an
        // entry of three fields, which is refused.
        QTest::newRow("exactly four fields") << QStringLiteral("SWL:a|b|c|") << QString();
        // The name fills two fields here, so the fourth field is the date. The path is recognised
        // by ending in the same name, a|b.wma.
        QTest::newRow("bar in the file name")
            << QStringLiteral("SWL:a|b.wma|1 KB|3/5/2007 2:07 PM|/m/a|b.wma|WMA|x") << QStringLiteral("/m/a|b.wma");
        // The fourth field alone would give /m. The path has to run on to c.wma, yet stop before
        // the tag with its own bar.
        QTest::newRow("bar in a folder and a tag")
            << QStringLiteral("SWL:c.wma|9 KB|d|/m|x/c.wma|WMA|AC|DC") << QStringLiteral("/m|x/c.wma");
        QTest::newRow("path from another system") << QStringLiteral("SWL:c.wma|9 KB|d|C:\\m\\c.wma|WMA")
                                                  << QStringLiteral("C:\\m\\c.wma");
        // The shorter /a|b also ends in the name a|b, so taking the first match would cut the path
        // short.
        QTest::newRow("name again in a folder") << QStringLiteral("SWL:a|b|1 KB|d|/a|b/a|b|WMA") << QStringLiteral("/a|b/a|b");
        QTest::newRow("bars around the name") << QStringLiteral("SWL:|a||.wma|1 KB|d|/|/x||/|a||.wma|WMA|t|u")
                                              << QStringLiteral("/|/x||/|a||.wma");
        // The slash and PATH_MAX - 2 letters make PATH_MAX - 1 bytes, which leaves room for the
        // closing null byte. The name field n differs from the path's last part, so the path must
        // be found without a matching name.
        QTest::newRow("longest path there can be") << QStringLiteral("SWL:n|1 KB|d|/") + QString(PATH_MAX - 2, u'n')
                                                   << QStringLiteral("/") + QString(PATH_MAX - 2, u'n');
    }
    void pathFromEntry()
    {
        QFETCH(QString, entry);
        QFETCH(QString, path);
        const std::optional<QString> found = PathFromClipboardEntry(entry);
        QVERIFY(found.has_value());
        QCOMPARE(*found, path);
    }

    // Once quadratic: 4,000 fields took seconds, and the time grew with the square.
    void craftedEntryIsReadInLinearTime()
    {
        // The loop brings this to 100,001 equal fields. Each has a slash and ends in KB, so the
        // text offers a great many places where a name, a size or a path might end.
        QString entry = QStringLiteral("SWL:/ KB");
        for (int i = 0; i < 100000; ++i)
            entry += QStringLiteral("|/ KB");
        const std::optional<QString> path = PathFromClipboardEntry(entry);
        QVERIFY(path.has_value());
        QCOMPARE(*path, QStringLiteral("/ KB"));
    }

    void copyListText()
    {
        EditingFixture f(QStringLiteral("WMV"));
        f.list.appendItem({"a.wmv", "1 KB", "d", "/m/a.wmv", "WMV2", "320x240", "3 seconds"});
        // Quotes within a cell are written as they are, not doubled, and an empty cell still gets
        // its pair of quotes. The last line ends in CR LF too.
        f.list.appendItem({"say \"hi\", b.wmv", "", "", "/m/b.wmv", "", "", ""});
        CopyList(f.context);
        QCOMPARE(f.platform.clipboard.content,
                 QStringLiteral("\"a.wmv\",\"1 KB\",\"d\",\"/m/a.wmv\",\"WMV2\",\"320x240\",\"3 seconds\"\r\n"
                                "\"say \"hi\", b.wmv\",\"\",\"\",\"/m/b.wmv\",\"\",\"\",\"\"\r\n"));
    }

    void copyListOfEmptyListLeavesClipboard()
    {
        EditingFixture f;
        // With nothing to copy the old content must survive, so the empty list has to be noticed
        // before the clipboard is cleared.
        f.platform.clipboard.content = QStringLiteral("keep me");
        CopyList(f.context);
        QCOMPARE(f.platform.clipboard.content, QStringLiteral("keep me"));
        QCOMPARE(f.platform.clipboard.clears, 0);
    }

    void pasteReadsItemAnewIntoOtherListType()
    {
        SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media fixture");
        const QString path = dir_.filePath(QStringLiteral("clip.wmv"));
        QVERIFY(TestMedia::makeVideo(path, 0.5, 160, 120));

        EditingFixture source(QStringLiteral("WMV"));
        int pos = source.addPath(path);
        ReadMediaProperties(source.context, pos);
        CopyItem(source.context, 1, false);

        EditingFixture target(QStringLiteral("WMA"));
        // This item takes position 1, so the two pastes land at 2 and 3, and the later one ends up
        // selected.
        target.addPath(QStringLiteral("/m/first.wma"));
        // The two fixtures have separate clipboards, so the text is carried over by hand.
        target.platform.clipboard.content = source.platform.clipboard.content;
        PasteItem(target.context);
        PasteItem(target.context);

        QCOMPARE(target.list.count(), 3);
        QCOMPARE(target.list.filepath(2), path);
        QCOMPARE(target.list.filepath(3), path);
        QCOMPARE(target.list.cell(3, 0), QStringLiteral("clip.wmv"));
        // WMA cells, read from the file: the codec cell is the extension in capitals.
        QCOMPARE(target.list.cell(3, Column::AudioCodec), QStringLiteral("WMV"));
        QCOMPARE(target.view.selected, 3);
        QCOMPARE(target.list.countText(), QStringLiteral("3"));
        QVERIFY(target.platform.messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestItemClipboard)
#include "tst_item_clipboard.moc"
