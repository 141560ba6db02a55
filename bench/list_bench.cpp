// Times the list operations on a full list (32,767 items with stored cells; no media file is
// read), each against a plain way of doing the same measured in the same run.
#include "application_settings.h"
#include "item_clipboard.h"
#include "fake_platform.h"
#include "item_operations.h"
#include "list_context.h"
#include "list_functions.h"
#include "list_file_commands.h"
#include "list_file_format.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_list.h"
#include "media_list_view.h"
#include "qt_clipboard_text.h"
#include "remove_wizard.h"
#include "sort_list.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <unistd.h>
#include <functional>
#include <numeric>

namespace {

constexpr int kItems = 32767;

// A list with its view, clipboard and context, wired together for the commands under test. The
// context keeps the addresses of sibling members, so a Bench has to stay where it was built.
// Members are destroyed from the last to the first: the context goes before the view, and the view
// before the list it shows.
struct Bench
{
    MediaList list;
    FakePlatform platform;
    QtClipboardText clipboard;
    MediaListView view;
    ListContext context;

    Bench()
    {
        context.list = &list;
        context.services = platform.services();
        // Comes after services is assigned as a whole, which would overwrite it. CopyList and its
        // baseline then write to the same clipboard object.
        context.services.clipboard = &clipboard;
        context.view = &view;
        view.setMediaList(&list);
        view.setListContext(&context);
        view.resize(900, 500);
        view.show();
        StartNewList(context, ListType::Audio);
    }
};

// Every other path names a file that exists; genres cycle through four values; the codec cells
// name no WMA, the costliest case for the status rules.
std::vector<QStringList> MakeItems(const QString &folder, int distinctPaths)
{
    const QStringList genres{QStringLiteral("Pop"), QStringLiteral("Jazz"), QStringLiteral("Rock"),
                             QStringLiteral("Classical")};
    std::vector<QStringList> items;
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        // All varying cells derive from n, so items i and i + distinctPaths are equal in every
        // cell. With distinctPaths equal to kItems there are no repeats.
        const int n = i % distinctPaths;
        // The numbers run backwards: n = 0 gives Track 32767 and n = 32766 gives Track 00001. An
        // ascending sort by name therefore starts from the reverse order. Padding to five digits
        // makes text order and number order agree.
        const QString name = QStringLiteral("Track %1 - Some Artist.mp3").arg(kItems - n, 5, 10, QLatin1Char('0'));
        // The order of the cells is relied on in main: 0 to 2 are the sorted columns, 3 is the
        // path and 9 the genre that the remove wizard checks.
        items.push_back({name, QStringLiteral("%1 KB").arg(4000 + n % 900), QStringLiteral("05/03/2007 14:07:09"),
                         folder + (n % 2 == 0 ? QStringLiteral("present/") : QStringLiteral("missing/")) + name,
                         QStringLiteral("MP3"), QStringLiteral("Some Artist"), QStringLiteral("Title %1").arg(n),
                         QStringLiteral("Album %1").arg(n / 12), QStringLiteral("2007"), genres.at(n % 4),
                         QStringLiteral("%1 seconds").arg(180 + n % 120), QStringLiteral("128 kbps"),
                         QStringLiteral("44100 (Stereo)")});
    }
    return items;
}

// Measures elapsed time, not processor time, so waiting for the disk counts as well; the fdatasync
// contender depends on that.
double TimeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// One way of doing a job. bestMs starts far above any real time, so the first round replaces it;
// it means nothing until Race has run.
struct Contender
{
    const char *name;
    std::function<void()> prepare;
    std::function<void()> work;
    double bestMs = 1e18;
};

// Runs the contenders in turns, five rounds, and keeps each one's best time: the machine's
// other load then weighs on all of them alike.
void Race(std::vector<Contender> &contenders, int rounds = 5)
{
    for (int round = 0; round < rounds; ++round) {
        for (Contender &c : contenders) {
            // Restores what the work uses up, such as the unsorted list, outside the timing. An
            // empty prepare has to be skipped, since calling an empty std::function throws.
            if (c.prepare)
                c.prepare();
            c.bestMs = std::min(c.bestMs, TimeMs(c.work));
        }
    }
}

// A ratio below 1 means the first way is faster: 50 ms against 100 ms prints 0.50 and ok. A tie is
// ok too. The verdict is printed and does not reach the exit code.
void Compare(const char *what, double ms, const char *baseline, double baselineMs)
{
    std::printf("%-44s %9.1f ms   %s %.1f ms   ratio %.2f   %s\n", what, ms, baseline, baselineMs, ms / baselineMs,
                ms <= baselineMs ? "ok" : "SLOWER");
}

} // namespace

// Runs the comparisons one after the other on a single Bench. What one section leaves in the list
// is what the next one finds, so sections that change the list reload it first.
int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which picks the platform plugin. A value
    // already in the environment wins, so the run can also be made on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SetApplicationSettingsPath(dir.path());
    const QString folder = dir.path() + QStringLiteral("/music/");
    QDir().mkpath(folder + QStringLiteral("present"));
    QDir().mkpath(folder + QStringLiteral("missing"));
    // Opening for writing creates an empty file for each path under present; the missing folder
    // stays empty. Even values of n are present, which makes 16384 files for 32767 items.
    for (const QStringList &cells : MakeItems(folder, kItems)) {
        if (cells.at(3).contains(QLatin1String("/present/"))) {
            QFile file(cells.at(3));
            file.open(QIODevice::WriteOnly);
        }
    }

    Bench bench;
    const std::vector<QStringList> unique = MakeItems(folder, kItems);
    const QString listPath = dir.filePath(QStringLiteral("big.swl"));
    std::printf("%d items, WMA list (13 cells each)\n\n", kItems);

    bench.list.setItems(unique);
    // SaveListFile is given no path, so the list has to know it before the save.
    bench.list.setListPath(listPath);
    SaveListFile(bench.context, false);
    std::printf("list file: %lld bytes\n\n", static_cast<long long>(QFileInfo(listPath).size()));

    // Save against a QTextStream writing the same lines, without and with waiting for the disk
    // (the save reaches the disk before it replaces the old file).
    const QString plainPath = dir.filePath(QStringLiteral("plain.swl"));
    const auto plainWriter = [&](bool sync) {
        QFile file(plainPath);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QTextStream out(&file);
        out << "SWL List v1.0\r\n<WMA>\r\n";
        for (const QStringList &cells : unique)
            out << cells.join(u'|') << "\r\n";
        // There are two buffers to empty, in this order: the stream's into the file object, then
        // the file object's into the system. Before that, fdatasync would miss data still held in
        // the process.
        out.flush();
        file.flush();
        if (sync)
            ::fdatasync(file.handle());
    };
    std::vector<Contender> saving{
        {"save (SaveListFile)", {}, [&] { SaveListFile(bench.context, false); }},
        {"plain line writer", {}, [&] { plainWriter(false); }},
        {"plain line writer + fdatasync", {}, [&] { plainWriter(true); }},
    };
    Race(saving);
    Compare(saving[0].name, saving[0].bestMs, saving[1].name, saving[1].bestMs);
    Compare(saving[0].name, saving[0].bestMs, saving[2].name, saving[2].bestMs);

    // Open (read, bulk load into the list, totals) against a QTextStream reading the lines.
    ListFileContents contents;
    std::vector<Contender> opening{
        {"open (OpenListFile)",
         [&] {
             // Clearing the old items and queueing the file dialog's answer are preparation, so
             // neither counts towards the time of opening.
             bench.list.clearItems();
             bench.platform.fileDialogs.openAnswers << QStringList{listPath};
         },
         [&] { OpenListFile(bench.context); }},
        {"read list file (ReadListFileContents)", {}, [&] { ReadListFileContents(listPath, &contents); }},
        {"plain line reader + split at |", {},
         [&] {
             QFile file(listPath);
             file.open(QIODevice::ReadOnly);
             QTextStream in(&file);
             std::vector<QStringList> read;
             while (!in.atEnd())
                 read.push_back(in.readLine().split(u'|'));
         }},
        {"plain line reader, lines only", {},
         [&] {
             QFile file(listPath);
             file.open(QIODevice::ReadOnly);
             QTextStream in(&file);
             QStringList read;
             while (!in.atEnd())
                 read << in.readLine();
         }},
        {"list model bulk load (MediaList::setItems)", {}, [&] { bench.list.setItems(unique); }},
    };
    Race(opening);
    // The indexes follow the order of the contenders above: 0 is the whole opening, 1 the reading
    // alone, 2 and 3 the plain readers, 4 the bulk load. A contender inserted in between shifts
    // them.
    Compare(opening[1].name, opening[1].bestMs, opening[2].name, opening[2].bestMs);
    Compare(opening[0].name, opening[0].bestMs, opening[2].name, opening[2].bestMs);
    Compare(opening[0].name, opening[0].bestMs, opening[3].name, opening[3].bestMs);
    std::printf("  (open includes the list model's own bulk load and sums: %.1f ms)\n", opening[4].bestMs);
    // The race ended with setItems, so the list is opened once more for the count to tell what
    // came out of the file.
    bench.platform.fileDialogs.openAnswers << QStringList{listPath};
    OpenListFile(bench.context);
    if (bench.list.count() != kItems)
        std::printf("open read %d items!\n", bench.list.count());

    std::printf("\n");

    // Each editing command against the plain way of doing the same: a sort without collation
    // keys, removals one RemoveItem at a time, the list text joined in one go.
    const auto sortBaseline = [&](int column, bool descending) {
        // Holds item indexes from 0, while cell counts positions from 1, hence the a + 1 and b + 1
        // below.
        std::vector<int> order(static_cast<size_t>(bench.list.count()));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int result = QString::compare(bench.list.cell(a + 1, column), bench.list.cell(b + 1, column),
                                                Qt::CaseInsensitive);
            // Both directions compare strictly. Equal cells give false either way, which
            // stable_sort requires, and so keep their order in a descending sort too.
            return descending ? result > 0 : result < 0;
        });
        bench.list.reorder(order);
    };
    // Used as untimed preparation: it undoes the previous contender's sort or removals and brings
    // the totals up to date again.
    const auto reload = [&](const std::vector<QStringList> &items) {
        bench.list.setItems(items);
        RefreshListTotals(bench.context);
    };
    const auto removeOneByOne = [&](const std::function<bool(int)> &goes) {
        // Goes from the last position down, so a removal moves only items already visited. Going
        // up, removing item 5 would put item 6 in its place and the loop would step over it.
        for (int pos = bench.list.count(); pos >= 1; --pos) {
            if (goes(pos))
                RemoveItem(bench.context, pos);
        }
    };
    // 32767 / 2 + 1 is 16384 distinct paths; the other 16383 items repeat the first 16383.
    const std::vector<QStringList> halfDuplicates = MakeItems(folder, kItems / 2 + 1);

    std::vector<Contender> sortingName{
        {"sort by Filename, ascending", [&] { reload(unique); }, [&] { SortListByColumn(bench.list, 0, false); }},
        {"stable_sort + QString::compare", [&] { reload(unique); }, [&] { sortBaseline(0, false); }},
    };
    Race(sortingName);
    Compare(sortingName[0].name, sortingName[0].bestMs, sortingName[1].name, sortingName[1].bestMs);
    std::vector<Contender> sortingSize{
        {"sort by Filesize, descending", [&] { reload(unique); }, [&] { SortListByColumn(bench.list, 1, true); }},
        {"stable_sort + QString::compare", [&] { reload(unique); }, [&] { sortBaseline(1, true); }},
    };
    // All sizes have four digits, 4000 KB to 4899 KB, so the baseline's text comparison orders
    // them as numbers would.
    Race(sortingSize);
    Compare(sortingSize[0].name, sortingSize[0].bestMs, sortingSize[1].name, sortingSize[1].bestMs);
    // Dates are read from their cells when sorted; the text sort is the old, wrong order's cost.
    std::vector<Contender> sortingDate{
        {"sort by Date Modified, ascending", [&] { reload(unique); }, [&] { SortListByColumn(bench.list, 2, false); }},
        {"stable_sort + QString::compare", [&] { reload(unique); }, [&] { sortBaseline(2, false); }},
    };
    // All items carry the same date cell, so this race measures reading and comparing equal keys,
    // with no item having to change places.
    Race(sortingDate);
    Compare(sortingDate[0].name, sortingDate[0].bestMs, sortingDate[1].name, sortingDate[1].bestMs);

    std::vector<Contender> dupes{
        {"remove duplicated files (half duplicates)", [&] { reload(halfDuplicates); },
         [&] { RemoveDuplicatedFiles(bench.context); }},
        {"RemoveItem per duplicate", [&] { reload(halfDuplicates); },
         [&] {
             QSet<QString> seen;
             removeOneByOne([&](int pos) {
                 // A set that does not grow already held the path, so this item is a duplicate. As
                 // the walk starts at the end, the last item with a given path is the one that
                 // stays.
                 const qsizetype before = seen.size();
                 seen.insert(bench.list.filepath(pos));
                 return seen.size() == before;
             });
         }},
    };
    // With a single round, bestMs is simply the one time measured.
    Race(dupes, 1);
    // The baseline ran last, so the count is its result: 16384, one item for each distinct path.
    std::printf("  (%s; %d left after the baseline)\n",
                qPrintable(bench.platform.messages.lastText().replace(u'\n', u' ')), bench.list.count());
    Compare(dupes[0].name, dupes[0].bestMs, dupes[1].name, dupes[1].bestMs);

    std::vector<Contender> dead{
        {"remove dead files (half missing)", [&] { reload(unique); }, [&] { RemoveDeadFiles(bench.context); }},
        {"RemoveItem per dead file", [&] { reload(unique); },
         [&] { removeOneByOne([&](int pos) { return !IsPresentFile(bench.list.filepath(pos)); }); }},
    };
    Race(dead, 1);
    // Again the baseline's count: the 16384 items with an even n, whose files were created above.
    std::printf("  (%s; %d left after the baseline)\n",
                qPrintable(bench.platform.messages.lastText().replace(u'\n', u' ')), bench.list.count());
    Compare(dead[0].name, dead[0].bestMs, dead[1].name, dead[1].bestMs);

    // Copying leaves the list as it is, so one reload serves all the rounds.
    reload(unique);
    std::vector<Contender> copying{
        {"copy list", {}, [&] { CopyList(bench.context); }},
        {"QStringList joins + one clipboard set", {},
         [&] {
             QStringList lines;
             lines.reserve(bench.list.count());
             // Joining with quote, comma, quote and adding the outer quotes turns the cells a and
             // b into "a","b" and a line break.
             for (int pos = 1; pos <= bench.list.count(); ++pos)
                 lines << u'"' + bench.list.item(pos).join(QStringLiteral("\",\"")) + QStringLiteral("\"\r\n");
             // The lines already end in their line breaks, so they are joined with nothing in
             // between.
             bench.clipboard.setText(lines.join(QString()));
         }},
    };
    Race(copying);
    std::printf("  (clipboard: %lld characters)\n", static_cast<long long>(bench.clipboard.text().size()));
    Compare(copying[0].name, copying[0].bestMs, copying[1].name, copying[1].bestMs);

    // The remove wizard in a shown dialog over a shown list, yielding to the real event loop.
    const auto runWizard = [&](bool removeMatching) {
        double ms = 0;
        RemoveWizard wizard(bench.context, &bench.view);
        // The column is chosen before the value, which is then looked up by its text among the
        // entries of ValueToCheck. Index 9 is the genre cell, the same one the baseline reads.
        wizard.findChild<QComboBox *>(QStringLiteral("ColumnToCheck"))->setCurrentIndex(9);
        auto *values = wizard.findChild<QComboBox *>(QStringLiteral("ValueToCheck"));
        values->setCurrentIndex(values->findText(QStringLiteral("Jazz")));
        wizard.findChild<QRadioButton *>(removeMatching ? QStringLiteral("RemoveMatchingRows")
                                                       : QStringLiteral("KeepMatchingRows"))->setChecked(true);
        // exec blocks, so the click is queued beforehand: the zero timer fires once the dialog's
        // event loop runs. It writes ms by reference, and the click has to close the dialog for
        // exec to return.
        QTimer::singleShot(0, &wizard, [&] {
            ms = TimeMs([&] { wizard.findChild<QPushButton *>(QStringLiteral("FinishButton"))->click(); });
        });
        wizard.exec();
        return ms;
    };
    // A yield after literally every item costs minutes on a shown list; the baseline yields as
    // often as the wizard does and differs in removing one RemoveItem at a time.
    const auto yieldingLoop = [&](bool removeMatching) {
        // Made once per run and shared by all items; a new one for each item could not space its
        // yields over the run.
        const std::function<void()> yield = ThrottledYield(15);
        removeOneByOne([&](int pos) {
            // With removeMatching true the Jazz items go; with false the comparison turns round
            // and all the others go.
            const bool goes = (bench.list.cell(pos, 9) == QLatin1String("Jazz")) == removeMatching;
            yield();
            return goes;
        });
    };
    // Jazz is every n with remainder 1 after division by 4, which is 8192 items. Removing them
    // leaves 24575, keeping them leaves 8192. The wizard and the baseline each start from a fresh
    // full list.
    for (const bool removeMatching : {true, false}) {
        reload(unique);
        const double wizardMs = runWizard(removeMatching);
        std::printf("  (%d items left, totals %s / %s, status %s)\n", bench.list.count(),
                    qPrintable(bench.list.durationText()), qPrintable(bench.list.sizeText()),
                    qPrintable(ListStatusName(bench.list.status())));
        reload(unique);
        const double loopMs = TimeMs([&] { yieldingLoop(removeMatching); });
        Compare(removeMatching ? "remove wizard (remove a quarter)" : "remove wizard (keep a quarter)", wizardMs,
                "RemoveItem per removal, 15 ms yields", loopMs);
    }
    return 0;
}
