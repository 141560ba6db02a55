#pragma once
#include "platform_services.h"

#include <QCoreApplication>
#include <functional>

class MediaList;
class AddingProgress;
class ListViewAccess;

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
    // True while the New List dialog shown at start-up has not created a list yet.
    bool startingUp = false;
    // Lets the window repaint and see clicks during long loops.
    std::function<void()> yield = [] { QCoreApplication::processEvents(); };
};
