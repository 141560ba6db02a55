#include "list_layout.h"

#include "list_context.h"
#include "list_functions.h"
#include "list_totals.h"
#include "media_list.h"

QStringList CommonColumns()
{
    return {QStringLiteral("Filename"), QStringLiteral("Filesize"), QStringLiteral("Date Modified"),
            QStringLiteral("Filepath")};
}

QStringList WmaColumns()
{
    return {QStringLiteral("Audio Codec"), QStringLiteral("Artist"), QStringLiteral("Title"),
            QStringLiteral("Album"), QStringLiteral("Year"), QStringLiteral("Genre"),
            QStringLiteral("Duration"), QStringLiteral("Bitrate"), QStringLiteral("Hertz")};
}

QStringList WmvColumns()
{
    return {QStringLiteral("Video Codec"), QStringLiteral("Video Size"), QStringLiteral("Duration")};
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
    if (list.listType() == QLatin1String("WMA"))
        AddWmaColumns(list);
    else if (list.listType() == QLatin1String("WMV"))
        AddWmvColumns(list);
}

void StartNewList(ListContext &context, const QString &newListType)
{
    MediaList &list = *context.list;
    EndAdding(context);
    list.setListPath(QString());
    list.clearItems();
    list.setListType(newListType);
    ApplyListTypeLayout(list);
    RefreshListTotals(context);
}
