#pragma once
#include <QStringList>

// splicewell-join [--type WMA|WMV] [--profile NAME | --custom-profile FILE.prx | --copy] [--overwrite]
//                 [--title TEXT] [--artist TEXT] [--album TEXT] [--force-extension]
//                 [--threads N|auto] -o OUTPUT INPUT...   |   --list-profiles
// Returns the exit code.
int RunJoinCommand(const QStringList &arguments);
