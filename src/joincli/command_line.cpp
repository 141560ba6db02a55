/*
 * Turns the program's arguments into a CommandLine, driven by one table of options. Parse
 * registers the table with Qt's parser, catches a missing last value itself, then picks the
 * command, copies the values and finally refuses combinations that contradict each other. Usage
 * prints the same table, so an option added there is accepted and documented at once, but Parse
 * must still read its value. Errors come back as translated text, which UsageError can print with
 * the usage.
 */
#include "command_line.h"

#include "join_request.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <vector>

namespace {

// One option of the command line: its names, the value it takes (none for a switch) and what it
// does. The parser and the usage text are both made from these.
struct Definition
{
    // Without dashes, the long name last: Parse looks options up and reports them by names.last().
    QStringList names;
    const char *value; // the value's name in the usage text; nullptr for a switch
    const char *description;
    // Parse refuses --check together with an option that has false here, so a new option needs a
    // deliberate choice.
    bool withCheck;    // may be given with --check
};

const std::vector<Definition> &Definitions()
{
    // Built on the first call and kept until the program ends, so the pointers Find returns into
    // it stay valid. The descriptions are only marked for translation here; Tr looks them up at
    // each use, in the language installed by then.
    static const std::vector<Definition> definitions{
        {{QStringLiteral("type")}, "WMA|WMV", QT_TRANSLATE_NOOP("CommandLine", "the list type (else the files' own)"), true},
        {{QStringLiteral("profile")}, "NAME", QT_TRANSLATE_NOOP("CommandLine", "a built-in profile (--list-profiles names them)"), false},
        {{QStringLiteral("custom-profile")}, "FILE.prx", QT_TRANSLATE_NOOP("CommandLine", "a profile file"), false},
        {{QStringLiteral("copy")}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "keep the files' own streams, without re-encoding"), false},
        {{QStringLiteral("o"), QStringLiteral("output")}, "OUTPUT", QT_TRANSLATE_NOOP("CommandLine", "the file to write"), false},
        {{QStringLiteral("overwrite")}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "replace OUTPUT when it exists"), false},
        {{QStringLiteral("title")}, "TEXT", QT_TRANSLATE_NOOP("CommandLine", "the output's title tag"), false},
        {{QStringLiteral("artist")}, "TEXT", QT_TRANSLATE_NOOP("CommandLine", "the output's artist tag"), false},
        {{QStringLiteral("album")}, "TEXT", QT_TRANSLATE_NOOP("CommandLine", "the output's album tag"), false},
        {{QStringLiteral("force-extension")}, nullptr,
         QT_TRANSLATE_NOOP("CommandLine", "keep OUTPUT's extension even when it names another kind of file"), false},
        {{QStringLiteral("threads")}, "N|auto", QT_TRANSLATE_NOOP("CommandLine", "encoders side by side (auto: one for each core)"), false},
        {{QStringLiteral("skip-damaged")}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "join damaged files as far as they can be read"), false},
        {{QStringLiteral("loudness")}, "TARGET|match",
         QT_TRANSLATE_NOOP("CommandLine",
                           "even out the files' loudness (EBU R128): TARGET is a level in LUFS from -40 to -5 (-14, -16, -18, "
                           "-23, ...), match brings them to the median of their own; no file's true peak is raised past -1 dBTP"),
         false},
        {{QStringLiteral("list-profiles")}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "name the built-in profiles (of --type's)"), false},
        {{QStringLiteral("check")}, nullptr,
         QT_TRANSLATE_NOOP("CommandLine", "show the list as the window would, its status, and whether --copy can join it"), true},
        {{QStringLiteral("h"), QStringLiteral("help")}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "show this text"), true},
        {{QStringLiteral("version")}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "show the version"), true},
    };
    return definitions;
}

QString Tr(const char *text)
{
    // The context must be the same "CommandLine" that the QT_TRANSLATE_NOOP marks name, or the
    // lookup falls back to the English text.
    return QCoreApplication::translate("CommandLine", text);
}

// "-o" or "--output", as a user types it.
QString Spelled(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

const Definition *Find(const QString &argument)
{
    // Compares the whole argument, dashes included: "-o" and "--output" both find the output
    // option, while "output", "-output" and "--output=a.wma" find nothing.
    for (const Definition &definition : Definitions())
        for (const QString &name : definition.names)
            if (argument == Spelled(name))
                return &definition;
    return nullptr;
}

} // namespace

QString CommandLine::Usage()
{
    // The tail is generated from the table, one entry for each option: the names and value on one
    // line, such as "-o, --output OUTPUT", and the translated description indented below.
    QString text = Tr("usage: splicewell-join [OPTION...] -o OUTPUT INPUT...\n"
                      "       splicewell-join [--type WMA|WMV] --list-profiles\n"
                      "       splicewell-join --check [--type WMA|WMV] (MEDIA... | LIST.swl)\n"
                      "INPUT is media files, joined in the order given, or one .swl list file; \"--\" ends the options.\n");
    for (const Definition &definition : Definitions()) {
        QStringList spelled;
        for (const QString &name : definition.names)
            spelled << Spelled(name);
        QString names = spelled.join(QStringLiteral(", "));
        if (definition.value)
            names += QLatin1Char(' ') + QString::fromLatin1(definition.value);
        text += QStringLiteral("  %1\n      %2\n").arg(names, Tr(definition.description));
    }
    return text;
}

int CommandLine::UsageError(const QString &message)
{
    QTextStream err(stderr);
    // The whole usage follows the message, on stderr, so that redirected standard output stays
    // free of it.
    err << "splicewell-join: " << message << '\n' << Usage();
    return 2;
}

bool CommandLine::IsListFile(const QString &path)
{
    // Judges by the name alone, without opening the file: "Mix.SWL" is a list file, "mix.swl.wma"
    // is not.
    return QFileInfo(path).suffix().compare(QLatin1String("swl"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> CommandLine::Parse(const QStringList &arguments, CommandLine &line)
{
    QCommandLineParser parser;
    // "-type" is --type, not -t -y -p -e.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Definition &definition : Definitions()) {
        // Both spellings go into one option, so isSet and value give the same answer for "o" and
        // "output".
        QCommandLineOption option(definition.names, Tr(definition.description));
        // A value name is what makes the parser expect a value; without one the option is a plain
        // switch.
        if (definition.value)
            option.setValueName(QString::fromLatin1(definition.value));
        parser.addOption(option);
    }
    // An option that wants a value at the very end has none (anywhere else it takes the next
    // argument, whatever that looks like).
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    // The last argument that can still be an option: the one before "--", or the very last when
    // there is no "--". It is empty when there are no arguments or "--" comes first, and Find then
    // matches nothing.
    const QString last = end < 0 ? (arguments.isEmpty() ? QString() : arguments.last()) : (end > 0 ? arguments.at(end - 1) : QString());
    if (const Definition *definition = Find(last); definition && definition->value) {
        // Unless it is itself the value of the option before it.
        const qsizetype at = end < 0 ? arguments.size() - 1 : end - 1;
        // In "--title --output" the last argument is the title's text, so it is no error. In
        // "--copy --output" the option before takes no value, so --output is reported as lacking
        // one.
        const Definition *before = at > 0 ? Find(arguments.at(at - 1)) : nullptr;
        if (!before || !before->value)
            return Tr("%1 needs a value").arg(last);
    }
    // The parser skips the first argument as the program's name, so one is put in front. parse()
    // only reports failure, whereas process() would print its own message and end the program.
    if (!parser.parse(QStringList{QStringLiteral("splicewell-join")} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // The parser gives unknown names without dashes; Spelled puts them back, so "fast" is
        // shown as "--fast".
        if (!unknown.isEmpty())
            return Tr("unknown option %1").arg(Spelled(unknown.first()));
        return parser.errorText();
    }

    // The order decides when several are given: help wins over version, then check, then
    // list-profiles. With none of them line.command is left as it came, so the caller should pass
    // a fresh CommandLine, whose default is Join.
    if (parser.isSet(QStringLiteral("help")))
        line.command = Command::Help;
    else if (parser.isSet(QStringLiteral("version")))
        line.command = Command::Version;
    else if (parser.isSet(QStringLiteral("check")))
        line.command = Command::Check;
    else if (parser.isSet(QStringLiteral("list-profiles")))
        line.command = Command::ListProfiles;
    // Returning here means that a bad value elsewhere, as in "--help --type MP3", does not keep
    // the help from being shown.
    if (line.command == Command::Help || line.command == Command::Version)
        return std::nullopt;
    if (line.command == Command::Check) {
        // Since check wins over list-profiles above, giving both ends here with "--list-profiles
        // cannot be used with --check".
        for (const Definition &definition : Definitions())
            if (!definition.withCheck && parser.isSet(definition.names.last()))
                return Tr("%1 cannot be used with --check").arg(Spelled(definition.names.last()));
    }

    if (parser.isSet(QStringLiteral("type"))) {
        // Upper-cased first, so that "wma" is taken as WMA; the message below quotes the text as
        // typed.
        line.type = ListTypeFromName(parser.value(QStringLiteral("type")).toUpper());
        if (!line.type)
            return Tr("--type must be WMA or WMV, not \"%1\"").arg(parser.value(QStringLiteral("type")));
    }
    // An option that was not given yields an empty string, so from here on an absent profile and
    // an empty one count as the same.
    line.profileName = parser.value(QStringLiteral("profile"));
    line.customProfile = parser.value(QStringLiteral("custom-profile"));
    line.output = parser.value(QStringLiteral("output"));
    line.title = parser.value(QStringLiteral("title"));
    line.artist = parser.value(QStringLiteral("artist"));
    line.album = parser.value(QStringLiteral("album"));
    line.overwrite = parser.isSet(QStringLiteral("overwrite"));
    line.forceExtension = parser.isSet(QStringLiteral("force-extension"));
    line.copy = parser.isSet(QStringLiteral("copy"));
    line.skipDamaged = parser.isSet(QStringLiteral("skip-damaged"));
    if (parser.isSet(QStringLiteral("threads"))) {
        const QString text = parser.value(QStringLiteral("threads"));
        bool number = false;
        const int threads = text.toInt(&number);
        // "auto" is stored as 0, but a typed "0" is refused, as the number must be at least 1.
        // Text that is no number, or too large for an int, leaves number false and is refused too.
        if (text.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
            line.threads = 0;
        else if (number && threads >= 1 && threads <= kMaxEncodingThreads)
            line.threads = threads;
        else
            return Tr("--threads must be a number from 1 to %1, or auto").arg(kMaxEncodingThreads);
    }
    if (parser.isSet(QStringLiteral("loudness"))) {
        const QString text = parser.value(QStringLiteral("loudness"));
        // Parsed into a local first, so line.loudness keeps its default, which the --copy check
        // below relies on, unless a valid target was given.
        const std::optional<LoudnessTarget> target = LoudnessTarget::FromText(text);
        if (!target)
            return Tr("--loudness must be match or a level in LUFS from %1 to %2 (for example -16), not \"%3\"")
                .arg(LoudnessTarget::kLowestLevel)
                .arg(LoudnessTarget::kHighestLevel)
                .arg(text);
        line.loudness = *target;
    }
    // Kept in the order given, which is the join order. An empty list is no error here;
    // RunCheckCommand makes that check for --check.
    line.inputs = parser.positionalArguments();

    // These checks come last because they compare stored values, so a malformed single option is
    // reported before a conflict between two.
    if (!line.profileName.isEmpty() && !line.customProfile.isEmpty())
        return Tr("give either --profile or --custom-profile, not both");
    // A copy has no profile: the output has the files' own streams.
    if (line.copy && (!line.profileName.isEmpty() || !line.customProfile.isEmpty()))
        return Tr("--copy keeps the files' own streams; it takes no --profile or --custom-profile");
    // Copied packets keep their level.
    if (line.copy && line.loudness.on())
        return Tr("--copy keeps the files' own streams; their loudness cannot be evened out (--loudness)");
    return std::nullopt;
}
