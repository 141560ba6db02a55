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

#define UNICODE
#include <MediaInfoDLL/MediaInfoDLL_Static.h>

namespace {

QTextStream out(stdout);

// The least a program can do to learn one property of each file.
double FloorMilliseconds(const QStringList &paths)
{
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
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (characters == 0)
        out << "warning: MediaInfo read no duration at all\n";
    return elapsed;
}

double AddMilliseconds(const QStringList &paths, bool withView)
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
    QElapsedTimer timer;
    timer.start();
    AddDroppedFiles(context, paths);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (list.count() != paths.size() || list.cell(1, QStringLiteral("Duration")).isEmpty())
        out << "warning: the list did not take every file\n";
    return elapsed;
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
    const int durationColumn = list.columnIndex(QStringLiteral("Duration"));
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
               .arg(list.durationText(), list.sizeText(), list.status());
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

    // Warm the file cache and the library once, then take the best of five alternating rounds.
    FloorMilliseconds(paths);
    double floor = 1e300;
    double adding = 1e300;
    double addingShown = 1e300;
    for (int round = 0; round < 5; ++round) {
        floor = std::min(floor, FloorMilliseconds(paths));
        adding = std::min(adding, AddMilliseconds(paths, false));
        addingShown = std::min(addingShown, AddMilliseconds(paths, true));
    }
    out << QStringLiteral("files: %1\n").arg(paths.size());
    out << QStringLiteral("floor, bare MediaInfo loop (New, Open, one Inform, Close, Delete): %1 ms\n")
               .arg(floor, 0, 'f', 1);
    out << QStringLiteral("AddDroppedFiles, list model, yield after each file:               %1 ms  = %2x floor (goal <= 1.2x)\n")
               .arg(adding, 0, 'f', 1)
               .arg(adding / floor, 0, 'f', 2);
    out << QStringLiteral("AddDroppedFiles, with a shown list view (offscreen):              %1 ms  = %2x floor\n")
               .arg(addingShown, 0, 'f', 1)
               .arg(addingShown / floor, 0, 'f', 2);
    BenchRefresh();
    return 0;
}
