#pragma once
#include "file_adding.h"
#include "list_context.h"
#include "media_item.h"

#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

// Starts adding files that are read only once the returned flag is set: the run goes on, its
// display up, until the test stops it. Set the flag before the list goes away (its run waits for
// the files being read).
inline std::shared_ptr<std::atomic<bool>> StartEndlessAdding(ListContext &context, int files = 20)
{
    auto release = std::make_shared<std::atomic<bool>>(false);
    context.readItem = [release](ListType, const QString &path) {
        while (!release->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        MediaItem item;
        item.path = path;
        item.fileName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        return item;
    };
    QStringList paths;
    for (int i = 0; i < files; ++i)
        paths << QStringLiteral("/nowhere/%1.wav").arg(i);
    StartAdding(context, paths);
    return release;
}
