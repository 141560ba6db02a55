#include "program_arguments.h"

#include "product_info.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>

ProgramArguments ReadProgramArguments(const QString &program, const QString &description, const QString &usage,
                                      const QString &argumentsHelp, const QStringList &arguments, QTextStream &out,
                                      QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    if (!usage.isEmpty())
        parser.addPositionalArgument(QStringLiteral("files"), argumentsHelp, usage);

    ProgramArguments result;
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

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString VersionLine(const QString &program)
{
    return QStringLiteral("%1 %2.%3").arg(program, ProductInfo::versionText()).arg(ProductInfo::kRevision);
}
