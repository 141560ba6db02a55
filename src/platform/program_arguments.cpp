/*
 * Answers a command line before any window exists: ReadProgramArguments() parses the options,
 * prints help, the version or a refusal to the streams it is handed, and returns either an exit
 * code or the positional arguments. ArgumentList() makes the text list that the parsing functions
 * take, program name first. WithoutQtOptions() and HasDisplay() both recognise Qt's own options
 * through QtOptionName(), so they agree on what one looks like, and both stop looking at "--".
 */
#include "program_arguments.h"

#include "product_info.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

// The checks run in a fixed order: a wrong option is refused first, then help beats version, and
// stray arguments are looked at last, so "--help extra" still prints the help of a program that
// takes no arguments.
ProgramArguments ReadProgramArguments(const QString &program, const QString &description, const QString &usage,
                                      const QString &argumentsHelp, const QStringList &arguments, QTextStream &out,
                                      QTextStream &err)
{
    QCommandLineParser parser;
    // "-foo" is one unknown option, named as typed, not the letters f and o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    // The parser does not enforce positional arguments; this entry only shapes the help text, and
    // the check after parsing is what refuses them.
    if (!usage.isEmpty())
        parser.addPositionalArgument(QStringLiteral("files"), argumentsHelp, usage);

    ProgramArguments result;
    // Works on result by reference, sets exit code 2 in it and returns a copy, so that a refusal
    // is a single return statement.
    const auto refuse = [&](const QString &why) {
        err << program << ": " << why << '\n' << "Try '" << program << " --help' for more information.\n";
        err.flush();
        result.exitCode = 2;
        return result;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        // Qt's own text names the binary as it was called; the program's name reads better.
        QString text = parser.helpText();
        const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
        // Only the first line is replaced; trimmed() drops the space left at the end when usage is
        // empty.
        text.replace(0, firstLineEnd, QStringLiteral("Usage: %1 [options] %2").arg(program, usage).trimmed());
        out << text;
        out.flush();
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        out << VersionLine(program) << '\n';
        out.flush();
        result.exitCode = 0;
        return result;
    }
    result.positional = parser.positionalArguments();
    if (usage.isEmpty() && !result.positional.isEmpty())
        return refuse(QStringLiteral("unexpected argument \"%1\"").arg(result.positional.constFirst()));
    return result;
}

QStringList ArgumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

namespace {

// Qt's standard options for a window program (QGuiApplication's and QApplication's), the
// ones that take a value and the ones that stand alone. Qt takes them with one dash or two.
const char *const kQtOptionsWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                           "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                           "style", "stylesheet", "display", "geometry", "name", "title",
                                           "visual", "qmljsdebugger"};
const char *const kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// The option's name without its dashes and any "=value"; empty for what is not an option.
QString QtOptionName(const QString &argument, bool *valueAttached)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-") || argument == QLatin1String("--"))
        return QString();
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    *valueAttached = equals >= 0;
    return equals >= 0 ? name.left(equals) : name;
}

// The array's length is deduced, so a new option needs no count to be changed. The empty name of
// an ordinary argument matches no entry.
template <size_t N>
bool Names(const char *const (&names)[N], const QString &name)
{
    for (const char *known : names)
        if (name == QLatin1String(known))
            return true;
    return false;
}

} // namespace

// Copies what is not Qt's. From "prog -style Fusion a.wma -- -style" it keeps "prog a.wma --
// -style": the first "-style" takes "Fusion" with it, while the one after "--" is a file name.
// "-style=Fusion" carries its value, so only that one argument goes.
QStringList WithoutQtOptions(const QStringList &arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i == 0) {
            rest << argument;
            continue;
        }
        if (argument == QLatin1String("--")) { // everything after it is a file
            rest << arguments.mid(i);
            break;
        }
        bool valueAttached = false;
        const QString name = QtOptionName(argument, &valueAttached);
        if (Names(kQtOptionsWithValue, name)) {
            // When the option is the last argument, the index just passes the end and the loop
            // stops.
            if (!valueAttached)
                ++i; // its value goes with it
            continue;
        }
        if (Names(kQtSwitches, name))
            continue;
        rest << argument;
    }
    return rest;
}

bool HasDisplay(const QStringList &arguments)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    // "-platform offscreen" (or any other) chooses the display itself.
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != QLatin1String("--"); ++i) {
        bool valueAttached = false;
        if (QtOptionName(arguments.at(i), &valueAttached) == QLatin1String("platform"))
            return true;
    }
    return false;
}

QString VersionLine(const QString &program)
{
    // The first arg() call fills two places at once and the revision takes the one left over, so
    // "1.2" and 9 give "1.2.9".
    return QStringLiteral("%1 %2.%3").arg(program, ProductInfo::versionText()).arg(ProductInfo::kRevision);
}
