#pragma once

struct CommandLine;

// splicewell-join [OPTION...] -o OUTPUT INPUT...  |  [--type WMA|WMV] --list-profiles: joins the
// files (or lists the profiles) as the command line asks. Returns the exit code.
int RunJoinCommand(const CommandLine &line);
