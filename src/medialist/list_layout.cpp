#include "list_layout.h"

#include "list_context.h"
#include "list_functions.h"
#include "list_totals.h"
#include "media_list.h"

#include <QCoreApplication>

// The captions are the columns' names in lists and list files and stay English there; they are
// marked here so that the places that show them can translate them (ShownColumnCaption).
QStringList CommonColumns()
{
    return {
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Filename")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Filesize")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Date Modified")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Filepath")),
    };
}

QStringList WmaColumns()
{
    return {
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Audio Codec")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Artist")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Title")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Album")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Year")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Genre")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Duration")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Bitrate")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Hertz")),
    };
}

QStringList WmvColumns()
{
    return {
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Video Codec")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Video Size")),
        QStringLiteral(QT_TRANSLATE_NOOP("ListColumn", "Duration")),
    };
}

QString ShownColumnCaption(const QString &caption)
{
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
