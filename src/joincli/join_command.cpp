#include "join_command.h"

#include "command_line.h"

#include "add_files.h"

#include "local_file_name.h"

#include "built_in_profiles.h"
#include "cell_text.h"
#include "join_job.h"
#include "join_request.h"
#include "item_line.h"
#include "list_file_format.h"
#include "list_type.h"
#include "output_container.h"
#include "output_name.h"
#include "write_target.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// From this many files on, the check of the files before the join shows its progress.
constexpr int kLongList = 100;

enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2, ExitInterrupted = 130 };

// A count in the user's digit grouping ("1,000"), "0" for none.
QString CountText(qint64 count)
{
    return count == 0 ? QStringLiteral("0") : FormatGrouped(count);
}

QTextStream &Err()
{
    static QTextStream stream(stderr);
    return stream;
}

int Failure(const QString &message)
{
    Err() << "splicewell-join: " << message << '\n';
    Err().flush();
    return ExitFailed;
}

int ListProfiles(std::optional<ListType> type)
{
    QTextStream out(stdout);
    for (const OutputProfile &profile : BuiltInProfiles::All()) {
        if (type && !BuiltInProfiles::Suits(profile, *type))
            continue;
        out << BuiltInProfiles::ShortName(profile.name()) << '\n';
    }
    return ExitOk;
}

// The file names to join and the list type, from the command line or a list file.
std::optional<QString> ResolveInputs(CommandLine &options, QStringList &files)
{
    if (options.inputs.size() == 1 && CommandLine::IsListFile(options.inputs.first())) {
        ListFileContents contents;
        QString reason;
        if (!ReadListFileContents(options.inputs.first(), &contents, &reason))
            return QStringLiteral("\"%1\" cannot be read as a list file: %2").arg(options.inputs.first(), reason);
        const std::optional<ListType> listType = ListTypeFromName(contents.listType);
        if (!listType)
            return QStringLiteral("the list file \"%1\" has the unknown list type \"%2\"")
                .arg(options.inputs.first(), contents.listType);
        if (options.type && *options.type != *listType)
            return QStringLiteral("the list file \"%1\" is a %2 list, not %3")
                .arg(options.inputs.first(), contents.listType, ListTypeName(*options.type));
        options.type = listType;
        for (const QStringList &item : contents.items) {
            if (item.size() <= kItemPathField || item.at(kItemPathField).isEmpty())
                return QStringLiteral("the list file \"%1\" has an item without a file path").arg(options.inputs.first());
            files.append(item.at(kItemPathField));
        }
    } else {
        for (const QString &input : options.inputs)
            if (CommandLine::IsListFile(input))
                return QStringLiteral("a list file must be the only input");
        files = options.inputs;
    }
    if (files.isEmpty())
        return QStringLiteral("nothing to join");
    if (!options.type)
        options.type = ListTypeForFiles(files);
    return std::nullopt;
}

QString SizeText(double kilobytes)
{
    return QLocale::system().toString(qint64(kilobytes + 0.5)) + QStringLiteral(" KB");
}

QString ClockText(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Ctrl-C and kill reach the event loop through a pipe: the handler only writes one byte.
int gSignalPipe[2] = {-1, -1};

void OnSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(gSignalPipe[1], &byte, 1);
}

class SignalCatcher
{
public:
    SignalCatcher()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
            return;
        struct sigaction action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
        // Closing the terminal ends the join like Ctrl-C: nothing is left behind.
        sigaction(SIGHUP, &action, &oldHup_);
        installed_ = true;
    }
    ~SignalCatcher()
    {
        if (!installed_)
            return;
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGHUP, &oldHup_, nullptr);
        ::close(gSignalPipe[0]);
        ::close(gSignalPipe[1]);
        gSignalPipe[0] = gSignalPipe[1] = -1;
    }
    int readEnd() const { return installed_ ? gSignalPipe[0] : -1; }

private:
    bool installed_ = false;
    struct sigaction oldInt_ = {};
    struct sigaction oldTerm_ = {};
    struct sigaction oldHup_ = {};
};

// Without a profile named, the output's extension picks one of today's formats (-o book.m4b,
// -o x.mp3); any other name gets the list type's default.
void PickProfileByExtension(CommandLine &options)
{
    if (options.copy || !options.customProfile.isEmpty() || !options.profileName.isEmpty())
        return;
    if (const OutputProfile *profile = BuiltInProfiles::ForExtension(NameExtension(options.output), *options.type))
        options.profileName = profile->name();
}

void PrintWarnings(const JoinJob &job)
{
    for (const JoinWarning &warning : job.warnings())
        Err() << "splicewell-join: " << warning.description << '\n';
    Err().flush();
}

QString ErrorText(const EncoderError &error)
{
    return QStringLiteral("(%1) %2").arg(error.number()).arg(error.description());
}

// Why the join cannot be made, as the command line says it: with the option that would help.
int PlanFailure(const EncoderError &error, const CommandLine &options)
{
    switch (error.number()) {
    case ErrorOutputExtension:
        Err() << "splicewell-join: " << error.description() << " Rename the output, or add --force-extension to keep ."
              << NameExtension(options.output) << '\n';
        Err().flush();
        return ExitUsage;
    case ErrorOutputExists:
        return Failure(error.description() + QStringLiteral(" Add --overwrite to replace it."));
    case ErrorOutputNotAFile:
        return Failure(error.description());
    default:
        return Failure(ErrorText(error));
    }
}

int Join(const CommandLine &options, const QStringList &files)
{
    // Caught from before anything is checked, so a Ctrl-C while the inputs are probed stops the
    // join like any other.
    SignalCatcher catcher;
    JoinRequest request;
    request.items = files;
    request.listType = *options.type;
    if (options.copy) {
        request.profile = ProfileChoice::originalStreams();
    } else if (!options.customProfile.isEmpty()) {
        request.profile = ProfileChoice::file(options.customProfile);
    } else {
        const QString wanted =
            options.profileName.isEmpty() ? BuiltInProfiles::Default(request.listType).name() : options.profileName;
        if (!BuiltInProfiles::Find(wanted))
            return Failure(QStringLiteral("there is no profile \"%1\" (see --list-profiles)").arg(wanted));
        request.profile = ProfileChoice::builtIn(wanted);
    }
    request.outputPath = options.output;
    request.keepOutputExtension = options.forceExtension;
    // Without --overwrite not even a file that appears during the join is replaced.
    request.replaceExisting = options.overwrite;
    request.encodingThreads = options.threads;
    request.skipDamaged = options.skipDamaged;
    request.loudness = options.loudness;
    request.tags.title = options.title;
    request.tags.artist = options.artist;
    request.tags.album = options.album;

    JoinPlan plan;
    try {
        plan = MakeJoinPlan(request);
    } catch (const EncoderError &error) {
        return PlanFailure(error, options);
    }
    const QString outputPath = plan.outputPath;
    if (plan.outputExtensionAdded) {
        Err() << "splicewell-join: the output has no extension; writing \"" << outputPath << "\"\n";
        Err().flush();
    }
    // Not removed here: the join writes beside it and takes its place only once complete, so a
    // failed or interrupted join leaves the old file as it was.
    if (LocalPathExists(outputPath) && !LocalFileWritable(outputPath))
        return Failure(QStringLiteral("\"%1\" is write-protected and is not replaced").arg(outputPath));
    std::optional<JoinJob> job;
    job.emplace(std::move(plan));

    QEventLoop loop;
    int interrupted = 0; // the signal that came
    QObject::connect(&*job, &JoinJob::concluded, &loop, [&loop] { loop.quit(); });

    std::optional<QSocketNotifier> signalNotifier;
    if (catcher.readEnd() >= 0) {
        signalNotifier.emplace(catcher.readEnd(), QSocketNotifier::Read);
        QObject::connect(&*signalNotifier, &QSocketNotifier::activated, &loop, [&] {
            char byte = 0;
            const ssize_t got = ::read(catcher.readEnd(), &byte, 1);
            interrupted = got == 1 && byte > 0 ? int(byte) : SIGINT;
            loop.quit();
        });
    }

    const bool terminal = ::isatty(STDERR_FILENO);
    // Measuring the loudness reads every file through, which takes a while even for a few.
    const bool longList = files.size() >= kLongList || options.loudness.on();
    // What the join told last; the display's own tick shows it with the time that has passed.
    bool checking = true;
    int checkedFiles = 0;
    JoinProgress progress;
    QObject::connect(&*job, &JoinJob::filesChecked, &loop, [&](int checked, int) { checkedFiles = checked; });
    QObject::connect(&*job, &JoinJob::stateChanged, &loop, [&](JoinState state) { checking = state == JoinState::Checking; });
    QObject::connect(&*job, &JoinJob::progressed, &loop, [&](const JoinProgress &told) { progress = told; });

    QElapsedTimer clock;
    qint64 lastLine = -1;
    bool checkShown = false;
    bool checkEnded = false;
    const auto showCheck = [&](int checked, int total, bool force) {
        const qint64 elapsed = clock.elapsed() / 1000;
        if (!terminal && !force && elapsed / 10 == lastLine)
            return;
        lastLine = elapsed / 10;
        Err() << (terminal ? "\r" : "") << "Checking files... " << CountText(checked) << " of " << CountText(total)
              << (terminal && checked < total ? "   " : "\n");
        Err().flush();
        checkShown = true;
    };
    const auto showProgress = [&](const JoinProgress &shown, bool final) {
        if (checking && !final) {
            if (longList)
                showCheck(checkedFiles, job->fileCount(), false);
            return;
        }
        if (!checkEnded) {
            checkEnded = true;
            lastLine = -1;
            if (checkShown && checkedFiles == job->fileCount())
                showCheck(job->fileCount(), job->fileCount(), true);
        }
        const double total = shown.inputSeconds;
        // The probed lengths are estimates; only the end is 100%.
        const int percent = final ? 100 : std::min(99, total > 0 ? int(100.0 * shown.secondsWritten / total + 0.5) : 0);
        const qint64 elapsed = clock.elapsed() / 1000;
        // Without a terminal, one line every ten seconds is enough for a log.
        if (!terminal && !final && elapsed / 10 == lastLine)
            return;
        lastLine = elapsed / 10;
        Err() << (terminal ? "\r" : "") << percent << "%  elapsed " << ClockText(elapsed) << "  written "
              << SizeText(double(shown.bytesWritten) / 1024.0) << (terminal && !final ? "   " : "\n");
        Err().flush();
    };
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] { showProgress(progress, false); });

    clock.start();
    try {
        // The files are checked on the join's worker, so a long list can be interrupted.
        job->start();
    } catch (const EncoderError &error) {
        return Failure(ErrorText(error));
    }
    if (longList)
        showCheck(0, int(files.size()), true);
    tick.start(terminal ? 200 : 1000);
    loop.exec();
    tick.stop();

    if (interrupted) {
        job->stop(); // removes what was written; a file of the output's name stays as it was
        if (terminal)
            Err() << '\n';
        if (job->outputCompleted()) {
            // The signal came as the output took its name: the join is done, and says so.
            Err() << "splicewell-join: interrupted as the join completed; the output is in place\n";
        } else {
            PrintWarnings(*job);
            Err() << "splicewell-join: interrupted; nothing was written\n";
            Err().flush();
            return ExitInterrupted + interrupted - SIGINT; // 128 plus the signal, as shells report it
        }
    }
    job->stop(); // the worker has ended; this only waits for it to be gone
    if (const std::optional<EncoderError> error = job->error()) {
        if (terminal)
            Err() << '\n';
        PrintWarnings(*job);
        return Failure(ErrorText(*error));
    }
    showProgress(job->progress(), true);
    PrintWarnings(*job);
    Err() << "Wrote " << outputPath << " (" << SizeText(double(LocalFileSize(outputPath)) / 1024.0) << ")\n";
    Err().flush();
    return ExitOk;
}

} // namespace

int RunJoinCommand(const CommandLine &line)
{
    CommandLine options = line;
    if (options.command == CommandLine::Command::ListProfiles)
        return ListProfiles(options.type);
    if (options.output.isEmpty())
        return CommandLine::UsageError(QStringLiteral("no output file (-o OUTPUT)"));
    if (options.inputs.isEmpty())
        return CommandLine::UsageError(QStringLiteral("no input files"));

    QStringList files;
    if (const std::optional<QString> error = ResolveInputs(options, files))
        return Failure(*error);
    PickProfileByExtension(options);
    return Join(options, files);
}
