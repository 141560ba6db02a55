#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// What a program's command line asks for, answered before any window or display is needed:
// --help and --version are printed and end the program, a wrong option ends it with a message.
struct ProgramArguments
{
    // Set when the program is to end at once with this exit code.
    std::optional<int> exitCode;
    // The arguments that are not options, in their order ("--" ends the options).
    QStringList positional;
};

// program: the command's name; description: what it does; usage: the arguments' syntax after
// the name ("[LIST.swl | MEDIA...]"), with what they are (argumentsHelp). A program whose
// usage is empty takes no arguments and refuses them.
ProgramArguments ReadProgramArguments(const QString &program, const QString &description, const QString &usage,
                                      const QString &argumentsHelp, const QStringList &arguments, QTextStream &out,
                                      QTextStream &err);
// The command line as text, from main()'s arguments (file names in the system's encoding).
QStringList ArgumentList(int argc, char *argv[]);
// The command line without Qt's standard window options (-style Fusion, -platform xcb, ...),
// for reading it where QApplication cannot take them itself (there is no display).
QStringList WithoutQtOptions(const QStringList &arguments);
// True when a window can be shown: X11 or Wayland is there, or the environment or the command
// line chose a Qt platform itself (QT_QPA_PLATFORM, -platform).
bool HasDisplay(const QStringList &arguments);
// "splicewell 1.2.9"
QString VersionLine(const QString &program);
