/*
 * Shows the media list as a flat table and turns mouse, keyboard and drag gestures into sorts,
 * moves and signals. Item positions count from 1 while model rows count from 0, so the two are
 * converted wherever they meet. Remembered column widths are applied when the list or its columns
 * change; without them a timer fits the columns until the user resizes one. An item drag starts in
 * the mouse handlers, passes through the drag handlers that place the drop line, and ends in the
 * drop handler, which also emits the paths of dropped files.
 */
#include "media_list_view.h"

#include "add_files.h"
#include "setting_keys.h"
#include "item_moves.h"
#include "list_change.h"
#include "list_context.h"
#include "sort_list.h"
#include "media_list.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QTimer>

namespace {

// The data under this type is the dragged item's position as decimal text, so it means something
// only to the view that wrote it.
const QString kItemMimeType = QStringLiteral("application/x-splicewell-list-item");
// Remembered column widths: [Columns] WMA=120,60,... (one per column, the hidden path's too).
constexpr int kItemDrag = 1;
constexpr int kFileDrag = 2;

} // namespace

MediaListView::MediaListView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Lets the tree measure one row and reuse its height, which holds only while all rows are
    // equally high.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting goes through sortByColumn instead; with this on, setting the header's indicator
    // would also make the view sort the model.
    setSortingEnabled(false);
    header()->setSectionsMovable(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);   // this view draws its own line between items
    header()->setStretchLastSection(true);
    saveWidths_ = new QTimer(this);
    saveWidths_->setSingleShot(true);
    saveWidths_->setInterval(500); // once a drag of a column edge has settled
    connect(saveWidths_, &QTimer::timeout, this, &MediaListView::rememberColumnWidths);
    // Fitting measures up to a thousand rows per column: once after a burst of changes (a
    // removal per item, a folder added), not after each of them.
    fitColumns_ = new QTimer(this);
    // With a zero interval the timer fires once control is back in the event loop, so many starts
    // within one command give a single fit.
    fitColumns_->setSingleShot(true);
    fitColumns_->setInterval(0);
    connect(fitColumns_, &QTimer::timeout, this, &MediaListView::fitColumnsToContents);
    connect(header(), &QHeaderView::sectionResized, this, &MediaListView::columnResized);
    // A click on a column's caption sorts by it (by value, as the Sort Wizard does); a second
    // click on the same caption turns the order round.
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    connect(header(), &QHeaderView::sectionClicked, this, &MediaListView::sortByColumn);
}

void MediaListView::sortByColumn(int column)
{
    if (!list_ || !context_ || list_->count() < 2)
        return;
    // Descending only when this column already shows an ascending indicator. Clicks on column 2
    // give ascending, descending, ascending; once the indicator has been hidden, the next click is
    // ascending again.
    const bool descending = header()->isSortIndicatorShown() && header()->sortIndicatorSection() == column
                            && header()->sortIndicatorOrder() == Qt::AscendingOrder;
    {
        ListChange change(*context_, tr("Sort List"));
        // The sort can make the model emit the signals that lead to forgetSortOrder; the flag
        // keeps those from hiding the indicator.
        sorting_ = true;
        SortListByColumn(*list_, column, descending);
        sorting_ = false;
    }
    header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
}

void MediaListView::forgetSortOrder()
{
    // Any other change of the order leaves the list unsorted.
    if (!sorting_)
        header()->setSortIndicatorShown(false);
}

MediaListView::~MediaListView()
{
    // Widths changed just before the window closed are kept too.
    if (saveWidths_->isActive())
        rememberColumnWidths();
}

void MediaListView::hideEvent(QHideEvent *event)
{
    // A pending save is written now and its timer stopped, so the destructor does not write the
    // same widths again.
    if (saveWidths_->isActive()) {
        saveWidths_->stop();
        rememberColumnWidths();
    }
    QTreeView::hideEvent(event);
}

void MediaListView::setMediaList(MediaList *list)
{
    if (list_)
        disconnect(list_, nullptr, this, nullptr);
    list_ = list;
    // The model must be set before the columns are hidden and sized below, since both work on the
    // header sections it creates.
    setModel(list);
    if (list) {
        // Resets and new columns bring back every section, the path's too.
        connect(list, &MediaList::columnsChanged, this, &MediaListView::hideFilepathColumn);
        connect(list, &QAbstractItemModel::modelReset, this, &MediaListView::hideFilepathColumn);
        // Connected after hideFilepathColumn because slots run in the order of connection:
        // applyColumnWidths skips hidden columns, so hiding has to come first.
        connect(list, &MediaList::columnsChanged, this, &MediaListView::applyColumnWidths);
        // Every command that changes which items the list holds ends with new totals.
        connect(list, &MediaList::totalsChanged, fitColumns_, qOverload<>(&QTimer::start));
        connect(list, &QAbstractItemModel::rowsInserted, this, &MediaListView::forgetSortOrder);
        connect(list, &QAbstractItemModel::rowsMoved, this, &MediaListView::forgetSortOrder);
        connect(list, &QAbstractItemModel::modelReset, this, &MediaListView::forgetSortOrder);
        connect(list, &QAbstractItemModel::layoutChanged, this, &MediaListView::forgetSortOrder);
    }
    hideFilepathColumn();
    applyColumnWidths();
}

void MediaListView::applyColumnWidths()
{
    if (!list_)
        return;
    // Cleared before the stored text is checked, so that a missing entry or one with another
    // number of columns leaves fitting by contents switched on.
    userSizedColumns_ = false;
    const QStringList widths = Settings::Read(Settings::ColumnWidthsKey(list_->listType())).split(QLatin1Char(','));
    if (widths.size() != list_->columns().size())
        return;
    // setColumnWidth emits sectionResized; without this flag columnResized would take these widths
    // for the user's and save them again.
    adjustingColumns_ = true;
    // The last column is left out because it stretches. With "120,60,0,90" the first two widths
    // are set, the 0 of a hidden column fails the range check, and 90 is not used.
    for (int column = 0; column + 1 < widths.size(); ++column) {
        bool ok = false;
        const int width = widths.at(column).toInt(&ok);
        if (ok && width > 0 && width < 10000 && !isColumnHidden(column))
            setColumnWidth(column, width);
    }
    adjustingColumns_ = false;
    userSizedColumns_ = true;
}

void MediaListView::fitColumnsToContents()
{
    if (!list_ || userSizedColumns_ || list_->count() == 0)
        return;
    adjustingColumns_ = true;
    for (int column = 0; column + 1 < list_->columns().size(); ++column)
        if (!isColumnHidden(column))
            resizeColumnToContents(column);
    adjustingColumns_ = false;
}

void MediaListView::columnResized(int column)
{
    // Only the user's own widths are remembered; the last column only fills the rest.
    if (adjustingColumns_ || !list_ || column + 1 >= list_->columns().size() || isColumnHidden(column))
        return;
    // From now on fitColumnsToContents leaves the widths alone, until applyColumnWidths clears the
    // flag.
    userSizedColumns_ = true;
    // Each further resize restarts the wait, so dragging an edge ends in one write.
    saveWidths_->start();
}

void MediaListView::rememberColumnWidths()
{
    if (!list_ || list_->listType() == ListType::None)
        return;
    QStringList widths;
    // Hidden columns are written as 0 to keep one entry per column, which applyColumnWidths checks
    // before it uses any of them.
    for (int column = 0; column < list_->columns().size(); ++column)
        widths << QString::number(isColumnHidden(column) ? 0 : columnWidth(column));
    Settings::Write(Settings::ColumnWidthsKey(list_->listType()), widths.join(QLatin1Char(',')));
}

void MediaListView::hideFilepathColumn()
{
    if (!list_)
        return;
    // Sets the state of every column, not just the path's, so a section that was hidden under
    // earlier columns becomes visible again.
    for (int column = 0; column < list_->columns().size(); ++column)
        setColumnHidden(column, list_->columns().at(column) == QLatin1String("Filepath"));
}

int MediaListView::selectedPosition() const
{
    if (!selectionModel())
        return 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : rows.constFirst().row() + 1;
}

void MediaListView::selectPosition(int pos)
{
    // A position outside 1..count leaves the current selection as it is.
    if (!model() || pos < 1 || pos > model()->rowCount())
        return;
    const QModelIndex index = model()->index(pos - 1, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void MediaListView::focusList()
{
    setFocus(Qt::OtherFocusReason);
}

void MediaListView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
    // Without a context no item drag is armed, and moves go to the base view.
    pressedOnItem_ = event->button() == Qt::LeftButton && context_ && indexAt(event->position().toPoint()).isValid();
    // Reset on the press as well as the release, so a flag left from an earlier drag cannot block
    // this one.
    dragStarted_ = false;
    pressPoint_ = event->position().toPoint();
    if (event->button() == Qt::RightButton)
        emit contextMenuRequestedAt(event->globalPosition().toPoint());
}

void MediaListView::mouseMoveEvent(QMouseEvent *event)
{
    // The list's items carry no drag flag, so the base view would never start a drag; and with
    // the button held on an item, a move means dragging it rather than selecting other rows.
    if (pressedOnItem_ && (event->buttons() & Qt::LeftButton)) {
        if (!dragStarted_
            && (event->position().toPoint() - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
            dragStarted_ = true;
            startDrag(Qt::MoveAction);
        }
        // The base view gets no moves while an item is held, even before the drag distance is
        // reached.
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void MediaListView::mouseReleaseEvent(QMouseEvent *event)
{
    pressedOnItem_ = false;
    dragStarted_ = false;
    QTreeView::mouseReleaseEvent(event);
}

void MediaListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit itemDoubleClicked();
}

void MediaListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The mouse's menu was already asked for on the press; the keyboard's menu key comes here.
    if (event->reason() != QContextMenuEvent::Mouse) {
        // The keyboard gives no useful mouse point, so the menu opens below the current item, or
        // at the viewport's corner when none is visible.
        const QRect item = visualRect(currentIndex());
        const QPoint at = item.isValid() ? item.bottomLeft() : QPoint(0, 0);
        emit contextMenuRequestedAt(viewport()->mapToGlobal(at));
    }
    event->accept();
}

// Puts the current row on the drag as a 1-based position, row 0 as "1". The drag takes ownership
// of the mime data, and exec returns only when the drag is over.
void MediaListView::startDrag(Qt::DropActions)
{
    const int row = currentIndex().row();
    if (row < 0 || !context_)
        return;
    auto *mime = new QMimeData;
    mime->setData(kItemMimeType, QByteArray::number(row + 1));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

int MediaListView::dragKind(const QDropEvent *event) const
{
    const QMimeData *mime = event->mimeData();
    // The item type is tested first: an item from another view is refused outright and never
    // looked at as files.
    if (mime->hasFormat(kItemMimeType))
        return event->source() == this && context_ ? kItemDrag : 0;
    return mime->hasUrls() && !DroppedPaths(mime).isEmpty() ? kFileDrag : 0;
}

// Returns the gap between rows, 0 above the first to count below the last. For a row 2 covering y
// 40 to 59 the centre is 49, so y 48 gives gap 2 and y 49 gives gap 3.
int MediaListView::dropGap(const QPoint &viewportPos) const
{
    const int count = model() ? model()->rowCount() : 0;
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return viewportPos.y() < 0 ? 0 : count;
    const QRect rect = visualRect(index);
    return index.row() + (viewportPos.y() >= rect.center().y() ? 1 : 0);
}

int MediaListView::dropTargetPosition(int from, const QPoint &viewportPos) const
{
    const int count = model() ? model()->rowCount() : 0;
    if (from < 1 || from > count)
        return 0;
    // The gap is counted before the item leaves its place.
    const int gap = dropGap(viewportPos);
    // Taking the item out shifts later gaps down by one. For item 2 of 5, gap 0 gives position 1
    // and gap 5 gives 5, while gaps 1 and 2 touch the item itself and give 2, which means no move.
    const int to = gap >= from ? gap : gap + 1;
    return to == from ? 0 : to;
}

void MediaListView::dragEnterEvent(QDragEnterEvent *event)
{
    const int kind = dragKind(event);
    if (kind == 0) {
        event->ignore();
        return;
    }
    // The base handler is not called, so the view's dragging state is set here; leaving or
    // dropping sets it back.
    setState(DraggingState);
    event->setDropAction(kind == kItemDrag ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
}

void MediaListView::dragMoveEvent(QDragMoveEvent *event)
{
    const int kind = dragKind(event);
    if (kind == 0) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (kind == kItemDrag) {
        const int gap = dropGap(pos);
        const int count = model()->rowCount();
        int y = 0;
        if (count > 0) {
            // The last gap has no row beneath it: with 3 rows, gap 3 is drawn just below row 2.
            y = gap < count ? visualRect(model()->index(gap, 0)).top()
                            : visualRect(model()->index(count - 1, 0)).bottom() + 1;
        }
        // Repaints only when the line moves to another gap, as move events arrive far more often.
        if (y != dropLineY_) {
            dropLineY_ = y;
            viewport()->update();
        }
        event->setDropAction(Qt::MoveAction);
    } else {
        event->setDropAction(Qt::CopyAction);
    }
    event->accept();
    if (hasAutoScroll() && (pos.y() < autoScrollMargin() || pos.y() > viewport()->height() - autoScrollMargin()))
        startAutoScroll();
}

void MediaListView::dragLeaveEvent(QDragLeaveEvent *event)
{
    clearDropLine();
    stopAutoScroll();
    setState(NoState);
    event->accept();
}

void MediaListView::dropEvent(QDropEvent *event)
{
    // Line, scrolling and state are cleared first, whichever kind of drop follows and even if it
    // is refused.
    clearDropLine();
    stopAutoScroll();
    setState(NoState);
    const int kind = dragKind(event);
    if (kind == kItemDrag) {
        const int from = event->mimeData()->data(kItemMimeType).toInt();
        const int to = dropTargetPosition(from, event->position().toPoint());
        // A drop that would leave the item in place is still accepted; it just moves nothing.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        if (to > 0)
            MoveItemTo(*context_, from, to);
    } else if (kind == kFileDrag) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        emit filesDropped(DroppedPaths(event->mimeData()));
    } else {
        event->ignore();
    }
}

void MediaListView::clearDropLine()
{
    if (dropLineY_ < 0)
        return;
    // A negative value means no line, which paintEvent relies on; 0 is a real place at the top
    // edge.
    dropLineY_ = -1;
    viewport()->update();
}

void MediaListView::paintEvent(QPaintEvent *event)
{
    // The rows are painted first so that the line lies on top of them.
    QTreeView::paintEvent(event);
    if (dropLineY_ < 0)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, dropLineY_, viewport()->width(), dropLineY_);
}
