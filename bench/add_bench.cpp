// Adding files the way the window does, against the floor of reading the same files with the
// bare MediaInfo C interface; and the cost of refreshing the totals of a full list.
#include "add_files.h"
#include "cell_text.h"
#include "fake_adding_progress.h"
#include "list_context.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_list.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeView>
#include <QTextStream>
#include <algorithm>
#include <cstddef>
#include <string>
#include <time.h>

#define UNICODE
#include <MediaInfoDLL/MediaInfoDLL_Static.h>

namespace {

QTextStream out(stdout);

// Wall time and this thread's processor time: other programs on a busy machine stretch the
// first, hardly the second.
struct Stopwatch
{
    Stopwatch() { wall.start(); cpuStart = CpuNow(); }
    static double CpuNow()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }
    double wallMs() const { return wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return CpuNow() - cpuStart; }
    QElapsedTimer wall;
    double cpuStart;
};

struct Times
{
    double wall = 0;
    double cpu = 0;
    void add(const Stopwatch &watch)
    {
        wall += watch.wallMs();
        cpu += watch.cpuMs();
    }
};

// The least a program can do to learn one property of each file.
void Floor(const QStringList &paths, Times &times)
{
    const Stopwatch watch;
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
    times.add(watch);
    if (characters == 0)
        out << "warning: MediaInfo read no duration at all\n";
}

void Add(const QStringList &paths, bool withView, Times &times)
{
    MediaList list;
    FakeAddingProgress progress;
    ListContext context;
    context.list = &list;
    context.progress = &progress;
    StartNewList(context, QStringLiteral("WMA"));
    // Set up like the main window's list view.
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    if (withView) {
        view.setModel(&list);
        view.resize(900, 600);
        view.show();
        QCoreApplication::processEvents();
    }
    const Stopwatch watch;
    AddDroppedFiles(context, paths);
    times.add(watch);
    if (list.count() != paths.size() || list.cell(1, Column::Duration).isEmpty())
        out << "warning: the list did not take every file\n";
}

void BenchRefresh()
{
    const int count = 32767;
    MediaList list;
    ListContext context;
    context.list = &list;
    StartNewList(context, QStringLiteral("WMA"));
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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        QTextStream(stderr) << "usage: add_bench FOLDER\n";
        return 2;
    }
    QDir folder(arguments.at(1));
    QStringList paths;
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    for (const QString &name : names)
        paths << folder.absoluteFilePath(name);
    if (paths.isEmpty()) {
        QTextStream(stderr) << "add_bench: no files in " << arguments.at(1) << '\n';
        return 2;
    }

    // Warm the file cache and the library once. Then the floor and the adding take turns over
    // slices of 100 files, three times over, so a busy moment of the machine hits both alike.
    Times warm;
    Floor(paths, warm);
    Times floor;
    Times adding;
    for (int pass = 0; pass < 3; ++pass) {
        for (int first = 0; first < paths.size(); first += 100) {
            const QStringList slice = paths.mid(first, 100);
            Floor(slice, floor);
            Add(slice, false, adding);
        }
    }
    // The whole run into one list shown in a view, as the window does it.
    Times shown;
    Add(paths, true, shown);
    const double passes = 3;
    out << QStringLiteral("files: %1\n").arg(paths.size());
    out << QStringLiteral("floor, bare MediaInfo loop (New, Open, one Inform, Close, Delete): %1 ms (cpu %2 ms)\n")
               .arg(floor.wall / passes, 0, 'f', 1)
               .arg(floor.cpu / passes, 0, 'f', 1);
    out << QStringLiteral("AddDroppedFiles into the list model, the window's yield:              %1 ms (cpu %2 ms)\n")
               .arg(adding.wall / passes, 0, 'f', 1)
               .arg(adding.cpu / passes, 0, 'f', 1);
    out << QStringLiteral("  ratio to the floor: %1x wall, %2x cpu (goal <= 1.2x)\n")
               .arg(adding.wall / floor.wall, 0, 'f', 2)
               .arg(adding.cpu / floor.cpu, 0, 'f', 2);
    out << QStringLiteral("AddDroppedFiles with a shown list view (offscreen), one run:      %1 ms (cpu %2 ms) = %3x floor;\n"
                          "  the view repaints at most every 15 ms, as in the window\n")
               .arg(shown.wall, 0, 'f', 1)
               .arg(shown.cpu, 0, 'f', 1)
               .arg(shown.wall / (floor.wall / passes), 0, 'f', 2);
    BenchRefresh();
    return 0;
}
