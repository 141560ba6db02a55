/*
 * Bundles the Qt-backed services and hands them out through one PlatformServices table of
 * pointers. The constructor fills the table with the addresses of sibling members, so the table is
 * valid only as long as this object lives.
 */
#pragma once
#include "platform_services.h"
#include "qt_clipboard_text.h"
#include "qt_disk_space.h"
#include "qt_file_dialogs.h"
#include "qt_folder_browser.h"
#include "qt_message_boxes.h"
#include "qt_shell_launcher.h"
#include "system_clock.h"

// Owns the real desktop services of a running program.
class QtPlatform
{
public:
    QtPlatform()
    {
        services_.messages = &messages_;
        services_.fileDialogs = &fileDialogs_;
        services_.folderBrowser = &folderBrowser_;
        services_.shell = &shell_;
        services_.clipboard = &clipboard_;
        services_.diskSpace = &diskSpace_;
        services_.clock = &clock_;
    }
    // A copy's table would still point into the object it was copied from.
    QtPlatform(const QtPlatform &) = delete;
    QtPlatform &operator=(const QtPlatform &) = delete;

    PlatformServices &services() { return services_; }

private:
    QtMessageBoxes messages_;
    QtFileDialogs fileDialogs_;
    QtFolderBrowser folderBrowser_;
    QtShellLauncher shell_;
    QtClipboardText clipboard_;
    QtDiskSpace diskSpace_;
    SystemClock clock_;
    PlatformServices services_;
};
