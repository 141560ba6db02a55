#include "check_command.h"
#include "join_command.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("splicewell-join"));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.contains(QStringLiteral("--check")))
        return RunCheckCommand(arguments);
    return RunJoinCommand(arguments);
}
