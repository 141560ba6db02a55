#pragma once
#include "platform_services.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>

class MediaList;
class AddingProgress;
class ListViewAccess;

// Handles pending window events, but not more often than every intervalMs: a yield that comes
// sooner than a screen refresh after the last one only costs a repaint nobody sees.
inline std::function<void()> ThrottledYield(int intervalMs = 15)
{
    auto last = std::make_shared<QElapsedTimer>();
    return [last, intervalMs] {
        if (last->isValid() && last->elapsed() < intervalMs)
            return;
        QCoreApplication::processEvents();
        last->start();
    };
}

// Everything a list operation works with: the list, the platform services, the window's
// adding display and list view, and the program-wide flags.
struct ListContext
{
    MediaList *list = nullptr;
    PlatformServices services;
    AddingProgress *progress = nullptr;
    ListViewAccess *view = nullptr;
    // Set by the "(Cancel)" link, polled by the adding loops between files.
    bool addingCancelled = false;
    // Threads that read the files of a multi-file add; 0 means one per core.
    int readingThreads = 0;
    // True while the New List dialog shown at start-up has not created a list yet.
    bool startingUp = false;
    // Lets the window repaint and see clicks during long loops.
    std::function<void()> yield = ThrottledYield();
};
