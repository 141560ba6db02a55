#pragma once

struct CommandLine;

// splicewell-join --check [--type WMA|WMV] (MEDIA... | LIST.swl): prints each item's cells as the
// list would show them, then the totals and the status. Returns the exit code.
int RunCheckCommand(const CommandLine &line);
