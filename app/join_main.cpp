#include "check_command.h"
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
    if (arguments.contains(QStringLiteral("--version"))) {
        std::printf("%s\n", qPrintable(VersionLine(QStringLiteral("splicewell-join"))));
        return 0;
    }
    if (arguments.contains(QStringLiteral("--check")))
        return RunCheckCommand(arguments);
    return RunJoinCommand(arguments);
}
