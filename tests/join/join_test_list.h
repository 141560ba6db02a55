#pragma once
#include "cell_text.h"
#include "fake_adding_progress.h"
#include "fake_platform.h"
#include "list_context.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_list.h"

#include <QFileInfo>
#include <cmath>

// A list of one type wired to the fakes, filled with cells as the property reader writes them.
struct JoinTestList
{
    explicit JoinTestList(const QString &type)
    {
        context.list = &list;
        context.services = platform.services();
        context.progress = &progress;
        StartNewList(context, ListTypeFromName(type).value_or(ListType::None));
    }

    // codec: the fifth cell ("WMA", "WMV3", ...); seconds < 0 writes "Unknown". The item has a
    // stream of the list's kind (44100 Hz stereo, or a 320x240 picture).
    void add(const QString &path, const QString &codec, qint64 seconds, qint64 kilobytes = -1)
    {
        const int pos = list.appendItem();
        list.setCell(pos, Column::Filename, QFileInfo(path).fileName());
        if (kilobytes < 0)
            kilobytes = static_cast<qint64>(std::nearbyint(QFileInfo(path).size() / 1024.0));
        list.setCell(pos, Column::Filesize, FormatKilobytes(kilobytes));
        list.setCell(pos, Column::Filepath, path);
        list.setCell(pos, MediaList::kCodecColumn, codec);
        if (list.listType() == ListType::Audio)
            list.setCell(pos, Column::Hertz, QStringLiteral("44100 (Stereo)"));
        else
            list.setCell(pos, Column::VideoSize, QStringLiteral("320x240"));
        list.setCell(pos, Column::Duration,
                     seconds < 0 ? QStringLiteral("Unknown") : QString::number(seconds) + QStringLiteral(" seconds"));
    }
    void refresh() { RefreshListTotals(context); }

    FakePlatform platform;
    FakeAddingProgress progress;
    MediaList list;
    ListContext context;
};
