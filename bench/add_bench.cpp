// Adding a folder through the shown main window, the way "Add Directory" does it, against a
// bare one-thread loop over the MediaInfo C interface on the same files; and the cost of
// refreshing the totals of a full list.
#include "add_files.h"
#include "file_adding.h"
#include "application_settings.h"
#include "cell_text.h"
#include "fake_platform.h"
#include "list_context.h"
#include "list_layout.h"
#include "list_totals.h"
#include "main_window.h"
#include "media_list.h"
#include "media_property_reader.h"
#include "ordered_reading_pool.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#define UNICODE
#include <MediaInfoDLL/MediaInfoDLL_Static.h>

namespace {

QTextStream out(stdout);

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The least a program can do to learn one property of each file, one file after the other,
// with the library's default options; or, humanTexts false, without the human-readable forms
// of every field that the library writes by default and the program's readings leave out. The
// switch is one setting of the whole library: it is left off afterwards, as the program's
// readings in this process expect it.
double Floor(const QStringList &paths, bool humanTexts = true)
{
    MediaInfo_Option(nullptr, L"ReadByHuman", humanTexts ? L"1" : L"0");
    QElapsedTimer timer;
    timer.start();
    std::size_t characters = 0;
    for (const QString &path : paths) {
        void *handle = MediaInfo_New();
        MediaInfo_Option(handle, L"Internet", L"no");
        MediaInfo_Open(handle, path.toStdWString().c_str());
        MediaInfo_Option(handle, L"Inform", L"General;%PlayTime%");
        characters += std::wcslen(MediaInfo_Inform(handle, 0));
        MediaInfo_Close(handle);
        MediaInfo_Delete(handle);
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    MediaInfo_Option(nullptr, L"ReadByHuman", L"0");
    if (characters == 0)
        out << "warning: MediaInfo read no duration at all\n";
    return ms;
}

// The bare loop in one process per core, each on its share of the files, started together: what
// reading in worker processes, free of any lock the library shares among threads, could reach at
// best on this machine, process starts included.
double FloorInProcesses(const QString &folder, int processes)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (int part = 0; part < processes; ++part) {
        auto process = std::make_unique<QProcess>();
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--bare-loop"), folder, QString::number(part), QString::number(processes)});
        running.push_back(std::move(process));
    }
    for (const auto &process : running)
        if (!process->waitForFinished(-1) || process->exitCode() != 0)
            out << "warning: a bare loop process failed\n";
    return timer.nsecsElapsed() / 1e6;
}

// The program's own reading of every file (all cells of a WMA item) on threads worker threads,
// taken in order, without any list or window: what the reading alone costs and how it scales.
double ReadOnly(const QStringList &paths, int threads)
{
    QElapsedTimer timer;
    timer.start();
    OrderedReadingPool<MediaItem> pool(
        paths, [](const QString &path) { return ReadMediaItem(ListType::Audio, path); }, threads);
    MediaItem item;
    int read = 0;
    while (pool.takeNext(&item))
        read += item.milliseconds ? 1 : 0;
    const double ms = timer.nsecsElapsed() / 1e6;
    if (read != paths.size())
        out << "warning: the reading missed durations\n";
    return ms;
}

// "Add Directory" on a freshly shown main window with a WMA list, the folder browser answering
// with folder. readingThreads 0 is the program's own choice (one per core).
double AddThroughWindow(const QString &folder, int expected, int readingThreads)
{
    FakePlatform platform;
    MainWindow window(platform.services());
    window.resize(900, 600);
    window.show();
    StartNewList(window.context(), ListType::Audio);
    window.context().readingThreads = readingThreads;
    QCoreApplication::processEvents();
    platform.folderBrowser.answers = {folder};
    QElapsedTimer timer;
    timer.start();
    window.action(QStringLiteral("AddDirectory"))->trigger();
    // The run goes on in the window's event loop; it has ended when the list has every file.
    QEventLoop loop;
    while (IsAdding(window.context()))
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (window.list().count() != expected || window.list().cell(1, Column::Duration).isEmpty())
        out << "warning: the list did not take every file\n";
    return ms;
}

void BenchRefresh()
{
    const int count = 32767;
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, ListType::Audio);
    std::vector<QStringList> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        items.push_back({QStringLiteral("track%1.mp3").arg(i), QStringLiteral("4,711 KB"), QStringLiteral("3/5/07"),
                         QStringLiteral("/music/track%1.mp3").arg(i), QStringLiteral("MP3"), QString(), QString(),
                         QString(), QString(), QString(), QStringLiteral("215 seconds"), QStringLiteral("128 kbps"),
                         QStringLiteral("44100 (Stereo)")});
    }
    QElapsedTimer timer;
    timer.start();
    list.setItems(std::move(items));
    const double load = timer.nsecsElapsed() / 1e6;

    double worst = 0;
    for (int round = 0; round < 20; ++round) {
        timer.restart();
        RefreshListTotals(context);
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
    }

    // Baseline: one pass over every item's cells, as a refresh without running sums would do.
    timer.restart();
    qint64 seconds = 0;
    qint64 kilobytes = 0;
    QString codecs;
    const int durationColumn = list.columnIndex(Column::Duration);
    for (int pos = 1; pos <= list.count(); ++pos) {
        seconds += ParseDurationCell(list.cell(pos, durationColumn));
        kilobytes += ParseKilobytesCell(list.cell(pos, 1));
        codecs += list.cell(pos, MediaList::kCodecColumn);
    }
    const bool named = codecs.contains(QStringLiteral("WMA"));
    const double walk = timer.nsecsElapsed() / 1e6;

    out << QStringLiteral("RefreshListTotals, %1 items: worst of 20 runs %2 ms (goal well under 100 ms)\n")
               .arg(count)
               .arg(worst, 0, 'f', 3);
    out << QStringLiteral("  baseline, one walk over every item's cells: %1 ms (%2, %3, %4)\n")
               .arg(walk, 0, 'f', 1)
               .arg(FormatDuration(seconds), FormatKilobytes(kilobytes), named ? "named" : "not named");
    out << QStringLiteral("  loading the list (running sums built once): %1 ms; shown: %2, %3, %4\n")
               .arg(load, 0, 'f', 1)
               .arg(list.durationText(), list.sizeText(), ListStatusName(list.status()));
}

} // namespace

QStringList MatchingPaths(const QString &folder)
{
    QStringList paths;
    for (const QString &name : ListMatchingFiles(folder, AddFilesFolderPatterns(ListType::Audio)))
        paths << folder + QLatin1Char('/') + name;
    return paths;
}

int main(int argc, char *argv[])
{
    if (argc == 5 && std::string(argv[1]) == "--bare-loop") {
        // One share of the files for FloorInProcesses: every parts-th file from part on.
        const QStringList paths = MatchingPaths(QString::fromLocal8Bit(argv[2]));
        const int part = std::atoi(argv[3]);
        const int parts = std::max(1, std::atoi(argv[4]));
        QStringList share;
        for (qsizetype i = part; i < paths.size(); i += parts)
            share << paths.at(i);
        Floor(share);
        return 0;
    }
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: add_bench FOLDER [ROUNDS]\n";
        return 2;
    }
    QTemporaryDir settings;
    SetApplicationSettingsPath(settings.path());
    const QString folder = QDir(arguments.at(1)).absolutePath();
    const int rounds = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 5;
    const QStringList paths = MatchingPaths(folder);
    if (paths.isEmpty()) {
        QTextStream(stderr) << "add_bench: no files in " << folder << '\n';
        return 2;
    }
    const int files = static_cast<int>(paths.size());

    // Warm the file cache and the library once; then the three take turns, round after round,
    // so a busy moment of the machine hits them alike.
    Floor(paths);
    AddThroughWindow(folder, files, 0);
    std::vector<double> floor;
    std::vector<double> floorValues;
    std::vector<double> window;
    std::vector<double> oneThread;
    std::vector<double> readAll;
    std::vector<double> readOne;
    std::vector<double> processes;
    const int cores = std::max(1, QThread::idealThreadCount());
    for (int round = 0; round < rounds; ++round) {
        floor.push_back(Floor(paths));
        floorValues.push_back(Floor(paths, false));
        processes.push_back(FloorInProcesses(folder, cores));
        window.push_back(AddThroughWindow(folder, files, 0));
        oneThread.push_back(AddThroughWindow(folder, files, 1));
        readAll.push_back(ReadOnly(paths, 0));
        readOne.push_back(ReadOnly(paths, 1));
    }
    const double floorMs = Median(floor);
    const double windowMs = Median(window);
    const double oneMs = Median(oneThread);
    out << QStringLiteral("files: %1, cores: %2, rounds: %3 (medians)\n").arg(files).arg(QThread::idealThreadCount()).arg(rounds);
    out << QStringLiteral("baseline, bare one-thread MediaInfo loop (New, Open, one Inform, Close, Delete): %1 ms\n")
               .arg(floorMs, 0, 'f', 1);
    out << QStringLiteral("the bare loop without the library's human-readable texts, which the program does not read: "
                          "%1 ms = %2x baseline\n")
               .arg(Median(floorValues), 0, 'f', 1)
               .arg(Median(floorValues) / floorMs, 0, 'f', 2);
    out << QStringLiteral("Add Directory through the shown main window, one reading thread per core:   %1 ms = %2x baseline (goal <= 0.6)"
                          ", %3x the loop without human-readable texts\n")
               .arg(windowMs, 0, 'f', 1)
               .arg(windowMs / floorMs, 0, 'f', 2)
               .arg(windowMs / Median(floorValues), 0, 'f', 2);
    out << QStringLiteral("Add Directory through the shown main window, one reading thread:            %1 ms = %2x baseline\n")
               .arg(oneMs, 0, 'f', 1)
               .arg(oneMs / floorMs, 0, 'f', 2);
    out << QStringLiteral("  speed-up from one reading thread to one per core: %1x\n").arg(oneMs / windowMs, 0, 'f', 2);
    out << QStringLiteral("the reading alone (every cell, no list, no window), one thread per core / one thread: "
                          "%1 / %2 ms = %3x / %4x baseline\n")
               .arg(Median(readAll), 0, 'f', 1)
               .arg(Median(readOne), 0, 'f', 1)
               .arg(Median(readAll) / floorMs, 0, 'f', 2)
               .arg(Median(readOne) / floorMs, 0, 'f', 2);
    out << QStringLiteral("the bare loop in %1 processes side by side, each on its share of the files (starts included): "
                          "%2 ms = %3x baseline\n")
               .arg(cores)
               .arg(Median(processes), 0, 'f', 1)
               .arg(Median(processes) / floorMs, 0, 'f', 2);
    BenchRefresh();
    return 0;
}
