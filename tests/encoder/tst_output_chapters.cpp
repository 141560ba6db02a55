/*
 * Checks the titles chapters get and the times they end up with. The time test is driven by a
 * table: each row gives the item starts, a chapter count and the total length, then the starts and
 * ends expected. A row goes first through ChapterStarts alone, then through an AVFormatContext
 * that AddAsfChapter fills and CompleteChapters finishes, and both must give the same starts.
 */
#include "asf_tags.h"
#include "output_chapters.h"
#include "output_container.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QtTest>

using Times = std::vector<int64_t>;
Q_DECLARE_METATYPE(Times)

// The chapters of a finished (or stopped) join: one per item, back to back, none past the end.
class TestOutputChapters : public QObject
{
    Q_OBJECT

private slots:
    void namedAfterTheTitleWhereTheContainerShowsIt()
    {
        // An ASF marker keeps the file's name; today's containers take the title where there is one.
        QCOMPARE(ChapterTitle(QStringLiteral("03 intro"), QStringLiteral("Intro"), OutputContainer::Asf()), QStringLiteral("03 intro"));
        QCOMPARE(ChapterTitle(QStringLiteral("03 intro"), QStringLiteral("Intro"), OutputContainer::Of(QStringLiteral("mp4"))),
                 QStringLiteral("Intro"));
        QCOMPARE(ChapterTitle(QStringLiteral("03 intro"), QString(), OutputContainer::Of(QStringLiteral("mp4"))), QStringLiteral("03 intro"));
    }

    void completedOnePerItem_data()
    {
        QTest::addColumn<Times>("itemStarts");
        QTest::addColumn<int>("chapters");
        QTest::addColumn<int64_t>("total");
        QTest::addColumn<Times>("starts");
        QTest::addColumn<Times>("ends");
        QTest::newRow("every item reached") << Times{0, 100, 250} << 3 << int64_t(400) << Times{0, 100, 250} << Times{100, 250, 400};
        // The -1 stands for an item not reached: its chapter starts at the total, 150, and ends
        // there too, so it has no length.
        QTest::newRow("stopped before the last") << Times{0, 100, -1} << 3 << int64_t(150) << Times{0, 100, 150} << Times{100, 150, 150};
        // The start at 500 is pulled back to the total, 300, and the first chapter's end moves
        // with it.
        QTest::newRow("starts never past the end") << Times{0, 500} << 2 << int64_t(300) << Times{0, 300} << Times{300, 300};
        // One start for three chapters: the two without an entry start at the total, 90.
        QTest::newRow("items never told") << Times{0} << 3 << int64_t(90) << Times{0, 90, 90} << Times{90, 90, 90};
    }
    void completedOnePerItem()
    {
        QFETCH(Times, itemStarts);
        QFETCH(int, chapters);
        QFETCH(int64_t, total);
        QFETCH(Times, starts);
        QFETCH(Times, ends);
        QCOMPARE(ChapterStarts(itemStarts, size_t(chapters), total), starts);

        AVFormatContext *output = avformat_alloc_context();
        QVERIFY(output);
        for (int i = 0; i < chapters; ++i)
            QVERIFY(AddAsfChapter(output, i, 1000, QStringLiteral("Item %1").arg(i)));
        CompleteChapters(output, itemStarts, total);
        Times gotStarts, gotEnds;
        for (unsigned i = 0; i < output->nb_chapters; ++i) {
            gotStarts.push_back(output->chapters[i]->start);
            gotEnds.push_back(output->chapters[i]->end);
        }
        // Frees the chapters too, so their times are copied out first. The comparisons come after
        // it because a failing QCOMPARE returns at once and would skip the freeing.
        avformat_free_context(output);
        QCOMPARE(gotStarts, starts);
        QCOMPARE(gotEnds, ends);
    }
};

QTEST_GUILESS_MAIN(TestOutputChapters)
#include "tst_output_chapters.moc"
