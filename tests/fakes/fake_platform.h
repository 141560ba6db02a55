/*
 * Bundles the fakes so that a test can hand them to code taking PlatformServices and then script
 * or inspect them directly.
 */
#pragma once
#include "fake_clipboard_text.h"
#include "fake_clock.h"
#include "fake_disk_space.h"
#include "fake_file_dialogs.h"
#include "fake_folder_browser.h"
#include "fake_message_boxes.h"
#include "fake_shell_launcher.h"
#include "platform_services.h"

// All fakes of one test, wired into a PlatformServices.
struct FakePlatform
{
    FakeMessageBoxes messages;
    FakeFileDialogs fileDialogs;
    FakeFolderBrowser folderBrowser;
    FakeShellLauncher shell;
    FakeClipboardText clipboard;
    FakeDiskSpace diskSpace;
    FakeClock clock;

    // The result points into this object, so the FakePlatform must outlive it. A copy of the
    // FakePlatform needs its own services() call.
    PlatformServices services()
    {
        PlatformServices s;
        s.messages = &messages;
        s.fileDialogs = &fileDialogs;
        s.folderBrowser = &folderBrowser;
        s.shell = &shell;
        s.clipboard = &clipboard;
        s.diskSpace = &diskSpace;
        s.clock = &clock;
        return s;
    }
};
