#pragma once

class MessageBoxes;
class FileDialogs;
class FolderBrowser;
class ShellLauncher;
class ClipboardText;
class DiskSpace;
class Clock;

// The platform services a window or operation may use. Tests fill it with fakes.
struct PlatformServices
{
    MessageBoxes *messages = nullptr;
    FileDialogs *fileDialogs = nullptr;
    FolderBrowser *folderBrowser = nullptr;
    ShellLauncher *shell = nullptr;
    ClipboardText *clipboard = nullptr;
    DiskSpace *diskSpace = nullptr;
    Clock *clock = nullptr;
};
