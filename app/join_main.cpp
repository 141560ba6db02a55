#include "check_command.h"
#include "command_line.h"
#include "join_command.h"
#include "local_file_name.h"
#include "program_arguments.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A reader of the output that goes away (`| head -1`) must not end a join: the exit code is
    // about the join, and a failed write to a closed pipe is no failure of it.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("splicewell-join"));
    // Taken as the bytes they are: a file name that is not valid UTF-8 still names its file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << FileNameFromLocal(QByteArray(argv[i]));
    // One reading of the arguments for every command: a value is never taken for a command
    // (`--title --check` titles the output).
    CommandLine line;
    if (const std::optional<QString> error = CommandLine::Parse(arguments, line))
        return CommandLine::UsageError(*error);
    switch (line.command) {
    case CommandLine::Command::Help:
        std::printf("%s", qPrintable(CommandLine::Usage()));
        return 0;
    case CommandLine::Command::Version:
        std::printf("%s\n", qPrintable(VersionLine(QStringLiteral("splicewell-join"))));
        return 0;
    case CommandLine::Command::Check:
        return RunCheckCommand(line);
    case CommandLine::Command::Join:
    case CommandLine::Command::ListProfiles:
        break;
    }
    return RunJoinCommand(line);
}
