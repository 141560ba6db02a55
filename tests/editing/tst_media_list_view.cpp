/*
 * Drives the real list widget with window, mouse and drag events and checks what it shows, stores
 * and signals. Most tests use a helper that ties a fixture's list to a shown view, and they wait
 * for the window before they measure rows or send events. Covered are column widths and their
 * saved settings, selection and focus, mouse signals, files dropped from outside, and the position
 * at which a dragged item would land. The settings are cleared before each test, because column
 * widths outlive a view.
 */
#include "editing_fixture.h"
#include "media_list_view.h"
#include "test_settings.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

// Counts the drags the view starts; the offscreen platform ends each one at once.
class CountingListView : public MediaListView
{
public:
    int drags = 0;

protected:
    void startDrag(Qt::DropActions actions) override
    {
        ++drags;
        // The base call keeps the view's own drag code running, so the test also sees that a drag
        // ended at once leaves the list as it was.
        MediaListView::startDrag(actions);
    }
};

class TestMediaListView : public QObject
{
    Q_OBJECT

    struct Shown
    {
        // Declared before the view so that it is destroyed after it: the view holds pointers to
        // this fixture's list and context.
        EditingFixture f;
        MediaListView view;
        explicit Shown(int items)
        {
            for (int i = 1; i <= items; ++i)
                f.addPath(QStringLiteral("/m/%1.wma").arg(i));
            view.setMediaList(&f.list);
            view.setListContext(&f.context);
            // Points the context at the real widget, so operations on the context, such as
            // StartNewList(), act on the view under test.
            f.context.view = &view;
            view.resize(500, 300);
            view.show();
        }
        // Gives a point in the row of a position counted from 1, while model rows count from 0.
        // The fraction runs from the row's top to its bottom: in a row 20 pixels high, 0.8 lies 16
        // pixels down, in the lower half.
        QPoint rowPoint(int pos, double fraction) const
        {
            const QRect rect = view.visualRect(f.list.index(pos - 1, 0));
            return QPoint(rect.left() + 5, rect.top() + int(rect.height() * fraction));
        }
    };

    TestSettings settings_;

private slots:
    void init() { settings_.reset(); }

    void columnsFitTheirContentsAndTheLastStretches()
    {
        Shown s(0);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        const QString longDate = QStringLiteral("Wednesday, 16 December 2026 06:59:59 Central European Standard Time");
        // Measured while the list is empty, so any growth comes from the long date set below.
        const int before = s.view.columnWidth(2);
        s.f.addPath(QStringLiteral("/m/a-file-with-a-rather-long-name-indeed.wma"));
        s.f.list.setCell(1, 2, longDate);
        RefreshListTotals(s.f.context);
        // Fitted once the burst of changes is over, when the event loop runs.
        QTRY_VERIFY(s.view.columnWidth(2) > before);
        QVERIFY(s.view.columnWidth(2) >= s.view.fontMetrics().horizontalAdvance(longDate));
        QVERIFY(s.view.header()->stretchLastSection());
    }

    void userWidthsAreRememberedPerListType()
    {
        {
            Shown s(2);
            QVERIFY(QTest::qWaitForWindowExposed(&s.view));
            // The setting is a comma-separated list that starts with column 0. It may be written a
            // little after the resize, hence the waiting check. The first view is gone when the
            // block ends, so the next one can know the width from the settings alone.
            s.view.header()->resizeSection(0, 222); // as the user's drag of the column edge does
            QTRY_VERIFY(ReadSetting("Columns", "WMA").startsWith("222,"));
        }
        Shown again(0);
        QCOMPARE(again.view.columnWidth(0), 222);
        // Filling the list keeps the user's widths.
        again.f.addPath(QStringLiteral("/m/a-file-with-a-much-longer-name-than-that-column-width-would-show.wma"));
        QCOMPARE(again.view.columnWidth(0), 222);

        EditingFixture video(QStringLiteral("WMV"));
        MediaListView other;
        other.setMediaList(&video.list);
        // The widths are kept under the list type's name, so a WMV list must not take over the 222
        // saved for WMA.
        QVERIFY(other.columnWidth(0) != 222);
    }

    void longCellsAreShownShortAndKeptWhole()
    {
        EditingFixture f;
        f.addPath(QStringLiteral("/m/a.wma"));
        const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
        f.list.setCell(1, 5, huge);
        const QString shown = f.list.data(f.list.index(0, 5), Qt::DisplayRole).toString();
        // At most 1000 characters of the cell and the ellipsis, so neither painting nor the
        // tooltip has to lay out ten million characters. The list itself keeps the full text.
        QVERIFY(shown.size() <= 1001);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(f.list.data(f.list.index(0, 5), Qt::ToolTipRole).toString(), shown);
        QCOMPARE(f.list.cell(1, 5), huge);
    }

    void showsListAsRows()
    {
        Shown s(3);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        QVERIFY(!s.view.rootIsDecorated());
        QVERIFY(s.view.uniformRowHeights());
        QVERIFY(!s.view.isSortingEnabled());
        QCOMPARE(s.view.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(s.view.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(s.view.header()->count(), 13);
        QVERIFY(s.view.isColumnHidden(MediaList::kFilepathColumn));
        QVERIFY(!s.view.isColumnHidden(0));
        // A new list of the other type brings new columns; the path stays hidden.
        StartNewList(s.f.context, ListType::Video);
        // The new list type has fewer columns, 7 instead of 13, so the header is rebuilt and the
        // path column has to be hidden again.
        QCOMPARE(s.view.header()->count(), 7);
        QVERIFY(s.view.isColumnHidden(MediaList::kFilepathColumn));
        QVERIFY(!s.view.isColumnHidden(4));
    }

    void selectionAndFocus()
    {
        Shown s(3);
        // Keyboard focus needs an active window; an exposed one would do for the selection alone.
        QVERIFY(QTest::qWaitForWindowActive(&s.view));
        QCOMPARE(s.view.selectedPosition(), 0);
        s.view.selectPosition(2);
        QCOMPARE(s.view.selectedPosition(), 2);
        // Position 9 is beyond the three items, so the request is ignored and the earlier
        // selection stays.
        s.view.selectPosition(9);
        QCOMPARE(s.view.selectedPosition(), 2);
        // Focus is taken away first, so the check below can succeed only through focusList().
        s.view.clearFocus();
        s.view.focusList();
        QTRY_VERIFY(s.view.hasFocus());
    }

    void mouseSignals()
    {
        Shown s(3);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        QSignalSpy menu(&s.view, &MediaListView::contextMenuRequestedAt);
        QSignalSpy doubleClicks(&s.view, &MediaListView::itemDoubleClicked);
        const QPoint onSecond = s.rowPoint(2, 0.5);
        QTest::mousePress(s.view.viewport(), Qt::RightButton, {}, onSecond);
        // Checked before the release: the menu is asked for on the press. By then the row under
        // the mouse is selected, so the menu applies to the item that was clicked, and the point
        // is given in screen coordinates.
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.constFirst().constFirst().toPoint(), s.view.viewport()->mapToGlobal(onSecond));
        QCOMPARE(s.view.selectedPosition(), 2);
        QTest::mouseRelease(s.view.viewport(), Qt::RightButton, {}, onSecond);
        QCOMPARE(doubleClicks.size(), 0);
        QTest::mouseDClick(s.view.viewport(), Qt::LeftButton, {}, s.rowPoint(3, 0.5));
        QCOMPARE(doubleClicks.size(), 1);
    }

    void filesDroppedFromOutside()
    {
        Shown s(1);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        QSignalSpy dropped(&s.view, &MediaListView::filesDropped);
        QMimeData mime;
        // A web address has no local path and is left out. The folder is passed on like a file,
        // and neither path needs to exist, as the view just reports them.
        mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/music/a b.mp3")), QUrl(QStringLiteral("https://x.org/y.mp3")),
                      QUrl::fromLocalFile(QStringLiteral("/music/folder"))});
        const QPoint at = s.rowPoint(1, 0.5);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(s.view.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(s.view.viewport(), &drop);
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.constFirst().constFirst().toStringList(), (QStringList{"/music/a b.mp3", "/music/folder"}));
        // The view signals the drop and leaves the adding to whoever listens, so the list still
        // has its one item.
        QCOMPARE(s.f.list.count(), 1);
    }

    void foreignDragsAreRefused()
    {
        Shown s(2);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        QSignalSpy dropped(&s.view, &MediaListView::filesDropped);
        // An item of a list, but not dragged from this view; and plain text.
        QMimeData item;
        item.setData(QStringLiteral("application/x-splicewell-list-item"), "1");
        QMimeData text;
        text.setText(QStringLiteral("/music/a.mp3"));
        for (QMimeData *mime : {&item, &text}) {
            // An event built by hand has no source widget, so the item's format alone must not be
            // enough to be accepted.
            QDragEnterEvent enter(s.rowPoint(2, 0.9), Qt::MoveAction, mime, Qt::LeftButton, {});
            QApplication::sendEvent(s.view.viewport(), &enter);
            QVERIFY(!enter.isAccepted());
        }
        QCOMPARE(s.f.paths(), (QStringList{"/m/1.wma", "/m/2.wma"}));
        QCOMPARE(dropped.size(), 0);
    }

    void pressAndMoveStartsAnItemDrag()
    {
        EditingFixture f;
        for (int i = 1; i <= 3; ++i)
            f.addPath(QStringLiteral("/m/%1.wma").arg(i));
        CountingListView view;
        view.setMediaList(&f.list);
        view.setListContext(&f.context);
        view.resize(500, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint start = view.visualRect(f.list.index(1, 0)).center();
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
        // Qt starts a drag once the mouse is farther from the press than the drag distance. The
        // first step just reaches it and later ones pass it, yet the four moves must give one
        // drag.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(view.viewport(), start + QPoint(0, step * QApplication::startDragDistance()));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, start + QPoint(0, 4 * QApplication::startDragDistance()));
        QCOMPARE(view.drags, 1);
        QCOMPARE(view.selectedPosition(), 2);
        QCOMPARE(f.paths(), (QStringList{"/m/1.wma", "/m/2.wma", "/m/3.wma"}));
    }

    // The target is the position the item has after the move. A drop on a row's upper half means
    // the gap above it, on the lower half the gap below, and taking the item out shifts later gaps
    // by one. Item 1 on the upper half of row 3 thus lands at 2, on the lower half at 3. A result
    // of 0 means the item would stay where it is, as for item 2 dropped just above row 3.
    void dropTarget_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<int>("to");
        QTest::newRow("first onto lower half of third") << 1 << 3 << 0.8 << 3;
        QTest::newRow("first onto upper half of third") << 1 << 3 << 0.2 << 2;
        QTest::newRow("fourth onto upper half of first") << 4 << 1 << 0.2 << 1;
        QTest::newRow("fourth onto lower half of first") << 4 << 1 << 0.8 << 2;
        QTest::newRow("onto itself") << 2 << 2 << 0.8 << 0;
        QTest::newRow("just below itself") << 2 << 3 << 0.2 << 0;
        QTest::newRow("below every item") << 1 << 0 << 0.0 << 4;
    }
    void dropTarget()
    {
        QFETCH(int, from);
        QFETCH(int, row);
        QFETCH(double, fraction);
        QFETCH(int, to);
        Shown s(4);
        QVERIFY(QTest::qWaitForWindowExposed(&s.view));
        // Row 0 in the data means the empty space near the bottom of the view, which four rows are
        // too few to fill.
        const QPoint at = row > 0 ? s.rowPoint(row, fraction) : QPoint(5, s.view.viewport()->height() - 2);
        QCOMPARE(s.view.dropTargetPosition(from, at), to);
    }
};

QTEST_MAIN(TestMediaListView)
#include "tst_media_list_view.moc"
