#include "join_command.h"

#include <cstdio>

int RunJoinCommand(const QStringList &)
{
    std::fputs("splicewell-join: this command is not available yet\n", stderr);
    return 2;
}
