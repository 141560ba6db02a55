#pragma once
#include "event_yield.h"
#include "list_type.h"
#include "media_item.h"
#include "platform_services.h"

#include <functional>

class MediaList;
class AddingProgress;
class ListViewAccess;
class FileAdding;
class ListHistory;

// Everything a list operation works with: the list, the platform services, the window's
// adding display and list view, and the program-wide flags.
struct ListContext
{
    MediaList *list = nullptr;
    PlatformServices services;
    AddingProgress *progress = nullptr;
    ListViewAccess *view = nullptr;
    // Where changes of the list are kept for undoing them; none without a window.
    ListHistory *history = nullptr;
    // How deep the list's commands are nested (see ListChange).
    int changeDepth = 0;
    // The run of adding files that goes on, if any (see StartAdding); it is the list's child.
    FileAdding *adding = nullptr;
    // Threads that read the files of a multi-file add; 0 means one per core.
    int readingThreads = 0;
    // How an added file is read (on those threads); the property reader when not set.
    std::function<MediaItem(ListType, const QString &)> readItem;
    // True while the New List dialog shown at start-up has not created a list yet.
    bool startingUp = false;
    // Lets the window repaint and see clicks during the remove wizard's run.
    std::function<void()> yield = ThrottledYield();
};
