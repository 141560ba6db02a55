#pragma once
#include "fake_list_view.h"
#include "fake_platform.h"
#include "list_context.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_list.h"

#include <QStringList>

// One list with fakes around it, as the main window would hand it to an operation.
struct EditingFixture
{
    MediaList list;
    FakePlatform platform;
    FakeListView view;
    ListContext context;

    explicit EditingFixture(const QString &type = QStringLiteral("WMA"))
    {
        context.list = &list;
        context.services = platform.services();
        context.view = &view;
        context.yield = [] {};
        StartNewList(context, ListTypeFromName(type).value_or(ListType::None));
    }

    // Appends an item with the given path, as opening a list would: the file name is taken
    // from it, the other cells hold stored texts, and the totals count it.
    int addPath(const QString &path, const QString &extra = QString())
    {
        QStringList cells(list.columns().size());
        cells[0] = path.mid(path.lastIndexOf(u'/') + 1);
        cells[1] = QStringLiteral("1 KB");
        cells[MediaList::kFilepathColumn] = path;
        if (cells.size() > 4)
            cells[4] = list.listTypeText();
        if (cells.size() > 5)
            cells[5] = extra;
        const int pos = list.appendItem(cells);
        RefreshListTotals(context);
        return pos;
    }

    QStringList paths() const
    {
        QStringList result;
        for (int pos = 1; pos <= list.count(); ++pos)
            result << list.filepath(pos);
        return result;
    }
};
