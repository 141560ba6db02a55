/*
 * Decides which columns each list type has and builds them in the list as stored English captions.
 * The layout is made by clearing the columns and then appending group by group, so the order of
 * the calls is the order on screen.
 */
#include "list_layout.h"

#include "list_change.h"

#include "column.h"
#include "list_context.h"
#include "list_functions.h"
#include "list_totals.h"
#include "media_list.h"

#include <QCoreApplication>

namespace {

QStringList Captions(std::initializer_list<Column> columns)
{
    QStringList captions;
    for (const Column column : columns)
        captions << ColumnCaption(column);
    return captions;
}

} // namespace

QStringList CommonColumns()
{
    return Captions({Column::Filename, Column::Filesize, Column::DateModified, Column::Filepath});
}

QStringList WmaColumns()
{
    return Captions({Column::AudioCodec, Column::Artist, Column::Title, Column::Album, Column::Year, Column::Genre,
                     Column::Duration, Column::Bitrate, Column::Hertz});
}

QStringList WmvColumns()
{
    return Captions({Column::VideoCodec, Column::VideoSize, Column::Duration});
}

QString ShownColumnCaption(const QString &caption)
{
    // The "ListColumn" context must match the one marking the captions in column.cpp. A caption
    // without a translation comes back unchanged.
    return QCoreApplication::translate("ListColumn", caption.toUtf8().constData());
}

void ClearColumns(MediaList &list)
{
    list.clearColumns();
}

void AddCommonColumns(MediaList &list)
{
    list.appendColumns(CommonColumns());
}

void AddWmaColumns(MediaList &list)
{
    list.appendColumns(WmaColumns());
}

void AddWmvColumns(MediaList &list)
{
    list.appendColumns(WmvColumns());
}

void ApplyListTypeLayout(MediaList &list)
{
    ClearColumns(list);
    AddCommonColumns(list);
    // Any other type keeps just the common columns.
    if (list.listType() == ListType::Audio)
        AddWmaColumns(list);
    else if (list.listType() == ListType::Video)
        AddWmvColumns(list);
}

void StartNewList(ListContext &context, ListType newListType)
{
    MediaList &list = *context.list;
    // Must come first: ending the run still touches the list and may record an undo step, which
    // the reset at the end then discards.
    EndAdding(context);
    list.setListPath(QString());
    list.clearItems();
    // Set before the layout, which reads the type from the list.
    list.setListType(newListType);
    ApplyListTypeLayout(list);
    RefreshListTotals(context);
    if (context.history)
        context.history->reset();
}
