#pragma once
#include "list_view_access.h"

#include <QPointer>
#include <QStringList>
#include <QTreeView>

class QTimer;

class MediaList;
struct ListContext;

// The main window's list: whole rows, one selected at a time, the "Filepath" column hidden.
// Files dragged in from outside are handed on as paths; an item dragged within the list is
// moved to where it is dropped.
class MediaListView : public QTreeView, public ListViewAccess
{
    Q_OBJECT
public:
    explicit MediaListView(QWidget *parent = nullptr);
    ~MediaListView() override;

    void setMediaList(MediaList *list);
    // Needed for moving items by dragging them; without it such drops are refused.
    void setListContext(ListContext *context) { context_ = context; }

    // ListViewAccess
    int selectedPosition() const override;
    void selectPosition(int pos) override;
    void focusList() override;

    // The item position (1..count) an item dragged from `from` lands on when dropped at a
    // viewport point; 0 when that drop would not move it.
    int dropTargetPosition(int from, const QPoint &viewportPos) const;

signals:
    void contextMenuRequestedAt(const QPoint &globalPos);
    void itemDoubleClicked();
    void filesDropped(const QStringList &paths);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void hideFilepathColumn();
    void sortByColumn(int column);
    void forgetSortOrder();
    // Columns take the widths remembered for the list type, or fit their contents once the
    // list has items; the last column takes what is left.
    void applyColumnWidths();
    void fitColumnsToContents();
    void rememberColumnWidths();
    void columnResized(int column);
    // Which kind of drag an event carries: 1 an item of this list, 2 files from outside, 0 none.
    int dragKind(const QDropEvent *event) const;
    int dropGap(const QPoint &viewportPos) const;
    void clearDropLine();

    // The window's list may go before its view does.
    QPointer<MediaList> list_;
    ListContext *context_ = nullptr;
    int dropLineY_ = -1;
    bool adjustingColumns_ = false;
    bool userSizedColumns_ = false;
    bool sorting_ = false; // the view sorts the list itself (the sort indicator stays)
    QTimer *saveWidths_ = nullptr;
    QTimer *fitColumns_ = nullptr;
    // Where the left button went down on an item; a move far enough from there drags it, once
    // until the button is released.
    QPoint pressPoint_;
    bool pressedOnItem_ = false;
    bool dragStarted_ = false;
};
