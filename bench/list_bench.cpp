// Times the list operations on a full list (32,767 items with stored cells; no media file is
// read) and compares opening and saving with a plain line reader and writer over the same bytes.
#include "application_settings.h"
#include "item_clipboard.h"
#include "fake_platform.h"
#include "item_operations.h"
#include "list_context.h"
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
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <unistd.h>
#include <functional>

namespace {

constexpr int kItems = 32767;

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
        context.services.clipboard = &clipboard;
        context.view = &view;
        view.setMediaList(&list);
        view.setListContext(&context);
        view.resize(900, 500);
        view.show();
        StartNewList(context, QStringLiteral("WMA"));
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
        const int n = i % distinctPaths;
        const QString name = QStringLiteral("Track %1 - Some Artist.mp3").arg(kItems - n, 5, 10, QLatin1Char('0'));
        items.push_back({name, QStringLiteral("%1 KB").arg(4000 + n % 900), QStringLiteral("05/03/2007 14:07:09"),
                         folder + (n % 2 == 0 ? QStringLiteral("present/") : QStringLiteral("missing/")) + name,
                         QStringLiteral("MP3"), QStringLiteral("Some Artist"), QStringLiteral("Title %1").arg(n),
                         QStringLiteral("Album %1").arg(n / 12), QStringLiteral("2007"), genres.at(n % 4),
                         QStringLiteral("%1 seconds").arg(180 + n % 120), QStringLiteral("128 kbps"),
                         QStringLiteral("44100 (Stereo)")});
    }
    return items;
}

double TimeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

struct Contender
{
    const char *name;
    std::function<void()> prepare;
    std::function<void()> work;
    double bestMs = 1e18;
};

// Runs the contenders in turns, five rounds, and keeps each one's best time: the machine's
// other load then weighs on all of them alike.
void Race(std::vector<Contender> &contenders)
{
    for (int round = 0; round < 5; ++round) {
        for (Contender &c : contenders) {
            if (c.prepare)
                c.prepare();
            c.bestMs = std::min(c.bestMs, TimeMs(c.work));
        }
    }
}

void Report(const char *what, double ms, double goalMs)
{
    std::printf("%-44s %9.1f ms   goal < %5.0f ms   %s\n", what, ms, goalMs, ms < goalMs ? "ok" : "SLOW");
}

void Compare(const char *what, double ms, const char *baseline, double baselineMs)
{
    std::printf("%-44s %9.1f ms   %s %.1f ms   ratio %.2f   %s\n", what, ms, baseline, baselineMs, ms / baselineMs,
                ms <= baselineMs ? "ok" : "SLOWER");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SetApplicationSettingsPath(dir.path());
    const QString folder = dir.path() + QStringLiteral("/music/");
    QDir().mkpath(folder + QStringLiteral("present"));
    QDir().mkpath(folder + QStringLiteral("missing"));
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
    Compare(opening[1].name, opening[1].bestMs, opening[2].name, opening[2].bestMs);
    Compare(opening[0].name, opening[0].bestMs, opening[2].name, opening[2].bestMs);
    Compare(opening[0].name, opening[0].bestMs, opening[3].name, opening[3].bestMs);
    std::printf("  (open includes the list model's own bulk load and sums: %.1f ms)\n", opening[4].bestMs);
    bench.platform.fileDialogs.openAnswers << QStringList{listPath};
    OpenListFile(bench.context);
    if (bench.list.count() != kItems)
        std::printf("open read %d items!\n", bench.list.count());

    std::printf("\n");

    const double sortName = TimeMs([&] { SortListByColumn(bench.list, 0, false); });
    Report("sort by Filename, ascending", sortName, 1000);
    const double sortSize = TimeMs([&] { SortListByColumn(bench.list, 1, true); });
    Report("sort by Filesize, descending", sortSize, 1000);

    bench.list.setItems(MakeItems(folder, kItems / 2 + 1));
    RefreshListTotals(bench.context);
    const double dupes = TimeMs([&] { RemoveDuplicatedFiles(bench.context); });
    std::printf("  (%s)\n", qPrintable(bench.platform.messages.lastText().replace(u'\n', u' ')));
    Report("remove duplicated files (half duplicates)", dupes, 1000);

    bench.list.setItems(unique);
    RefreshListTotals(bench.context);
    const double dead = TimeMs([&] { RemoveDeadFiles(bench.context); });
    std::printf("  (%s)\n", qPrintable(bench.platform.messages.lastText().replace(u'\n', u' ')));
    Report("remove dead files (half missing)", dead, 1000);

    bench.list.setItems(unique);
    RefreshListTotals(bench.context);
    const double copy = TimeMs([&] { CopyList(bench.context); });
    std::printf("  (clipboard: %lld characters)\n", static_cast<long long>(bench.clipboard.text().size()));
    Report("copy list", copy, 1000);

    // The remove wizard in a shown dialog over a shown list, yielding to the real event loop.
    bench.list.setItems(unique);
    RefreshListTotals(bench.context);
    double wizardMs = 0;
    {
        RemoveWizard wizard(bench.context, &bench.view);
        wizard.findChild<QComboBox *>(QStringLiteral("ColumnToCheck"))->setCurrentIndex(9);
        auto *values = wizard.findChild<QComboBox *>(QStringLiteral("ValueToCheck"));
        values->setCurrentIndex(values->findText(QStringLiteral("Jazz")));
        wizard.findChild<QRadioButton *>(QStringLiteral("RemoveMatchingRows"))->setChecked(true);
        QTimer::singleShot(0, &wizard, [&] {
            wizardMs = TimeMs([&] { wizard.findChild<QPushButton *>(QStringLiteral("FinishButton"))->click(); });
        });
        wizard.exec();
    }
    std::printf("  (%d items left, totals %s / %s, status %s)\n", bench.list.count(),
                qPrintable(bench.list.durationText()), qPrintable(bench.list.sizeText()),
                qPrintable(bench.list.status()));
    Report("remove wizard, all items (remove a quarter)", wizardMs, 3000);

    bench.list.setItems(unique);
    RefreshListTotals(bench.context);
    {
        RemoveWizard wizard(bench.context, &bench.view);
        wizard.findChild<QComboBox *>(QStringLiteral("ColumnToCheck"))->setCurrentIndex(9);
        auto *values = wizard.findChild<QComboBox *>(QStringLiteral("ValueToCheck"));
        values->setCurrentIndex(values->findText(QStringLiteral("Jazz")));
        QTimer::singleShot(0, &wizard, [&] {
            wizardMs = TimeMs([&] { wizard.findChild<QPushButton *>(QStringLiteral("FinishButton"))->click(); });
        });
        wizard.exec();
    }
    std::printf("  (%d items left)\n", bench.list.count());
    Report("remove wizard, all items (keep a quarter)", wizardMs, 3000);
    return 0;
}
