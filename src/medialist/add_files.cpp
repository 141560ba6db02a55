#include "add_files.h"

#include "list_change.h"

#include "file_adding.h"

#include "adding_progress.h"
#include "application_settings.h"
#include "file_dialogs.h"
#include "folder_browser.h"
#include "list_context.h"
#include "list_totals.h"
#include "media_info_handle.h"
#include "media_list.h"
#include "media_property_reader.h"
#include "dialog_folders.h"
#include "ordered_reading_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

// The list has no item limit of its own: adding goes on past 32,767 items, since positions are
// plain ints and nothing in the program stores them in 16 bits.

namespace {

// Functions rather than constants: the texts are translated once the translator is installed.
QString addingFileText()
{
    return QCoreApplication::translate("AddFiles", "Adding File...");
}

QString JoinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString AddFilesDialogFilter(ListType listType)
{
    // Built from the shown descriptions and the fixed patterns, so that the "All Supported
    // Files" entry stays the one AddFilesAllSupportedFilter names in any language.
    QString entries;
    if (listType == ListType::Audio) {
        entries = QCoreApplication::translate("AddFiles", "WMA Files") + QStringLiteral("|*.wma|")
            + QCoreApplication::translate("AddFiles", "MP3 Files") + QStringLiteral("|*.mp3|")
            + QCoreApplication::translate("AddFiles", "WAV Files") + QStringLiteral("|*.wav|");
    } else if (listType == ListType::Video) {
        entries = QCoreApplication::translate("AddFiles", "WMV Files") + QStringLiteral("|*.wmv|")
            + QCoreApplication::translate("AddFiles", "MPEG Files") + QStringLiteral("|*.mpg;*.mpeg|");
    } else {
        return {};
    }
    return entries + AddFilesAllSupportedFilter(listType) + u'|' + AddFilesFolderPatterns(listType) + u'|'
        + QCoreApplication::translate("AddFiles", "All Files (*.*)") + QStringLiteral("|*.*");
}

ListType ListTypeForFiles(const QStringList &paths)
{
    const QStringList audio = AddFilesFolderPatterns(ListType::Audio).remove(QStringLiteral("*")).split(QLatin1Char(';'));
    const bool allAudio = std::all_of(paths.cbegin(), paths.cend(), [&audio](const QString &path) {
        return std::any_of(audio.cbegin(), audio.cend(), [&path](const QString &suffix) {
            return path.endsWith(suffix, Qt::CaseInsensitive);
        });
    });
    return allAudio ? ListType::Audio : ListType::Video;
}

std::optional<ListType> MediaFileListType(const QString &path)
{
    for (const ListType type : {ListType::Audio, ListType::Video}) {
        const QStringList suffixes = AddFilesFolderPatterns(type).remove(QStringLiteral("*")).split(QLatin1Char(';'));
        if (std::any_of(suffixes.cbegin(), suffixes.cend(),
                        [&path](const QString &suffix) { return path.endsWith(suffix, Qt::CaseInsensitive); }))
            return type;
    }
    return std::nullopt;
}

QString AddFilesAllSupportedFilter(ListType listType)
{
    const QString patterns = AddFilesFolderPatterns(listType);
    return patterns.isEmpty() ? QString() : QCoreApplication::translate("AddFiles", "All Supported Files (%1)").arg(patterns);
}

QString AddFilesFolderPatterns(ListType listType)
{
    switch (listType) {
    case ListType::Audio:
        return QStringLiteral("*.wma;*.mp3;*.wav");
    case ListType::Video:
        return QStringLiteral("*.wmv;*.mpg;*.mpeg");
    case ListType::None:
        break;
    }
    return {};
}

QStringList ListMatchingFiles(const QString &folder, const QString &patterns)
{
    QDir dir(folder);
    dir.setNameFilters(patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    // No QDir::Hidden and no QDir::System: dot files, sockets and devices are not listed.
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Unsorted);
    QStringList names = dir.entryList();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int byName = QString::compare(a, b, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a < b;
    });
    return names;
}

void AppendItemFromPath(ListContext &context, const QString &path)
{
    // The cells are read before the item is appended, so the list (and a view showing it) takes
    // the whole item in one change instead of one per cell.
    MediaList &list = *context.list;
    list.appendItem(ReadMediaItem(list.listType(), path));
}

void AddFilesFromDialog(ListContext &context)
{
    const QString initialFolder = ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("AddFiles"));
    FileDialogRequest request;
    request.title = QCoreApplication::translate("AddFiles", "Add File(s)");
    request.initialFolder = initialFolder;
    request.filter = AddFilesDialogFilter(context.list->listType());
    // Every file the list type takes is in sight at first, not only one format.
    request.selectedFilter = AddFilesAllSupportedFilter(context.list->listType());
    request.multiSelect = true;
    // The dialog returns full paths in its order; nothing means cancelled.
    const QStringList paths = context.services.fileDialogs->getOpenFileNames(request);
    if (paths.isEmpty())
        return;

    RememberDialogFolder(QStringLiteral("AddFiles"), paths.constFirst(), initialFolder);

    if (paths.size() == 1 && !IsAdding(context)) {
        // A single file: read at once, no cancel.
        if (context.progress) {
            context.progress->showProgress(addingFileText(), 1);
            context.progress->setProgressValue(1);
        }
        {
            ListChange change(context, QCoreApplication::translate("ListChange", "Add Files"));
            AppendItemFromPath(context, paths.constFirst());
        }
        if (context.progress)
            context.progress->hideProgress();
        RefreshListTotals(context);
    } else {
        StartAdding(context, paths);
    }
}

void AddFilesFromDirectory(ListContext &context)
{
    QString patterns = AddFilesFolderPatterns(context.list->listType());
    if (patterns.isEmpty())
        patterns = QStringLiteral("*.*");
    const QString folder = context.services.folderBrowser->browseForFolder(
        QCoreApplication::translate("AddFiles", "Browse for a directory...\nSupported Filetypes: ") + patterns);
    QStringList names;
    if (!folder.isEmpty())
        names = ListMatchingFiles(folder, patterns);
    if (names.isEmpty()) {
        RefreshListTotals(context);
        return;
    }
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths << JoinPath(folder, name);
    StartAdding(context, paths);
}

void AddDroppedFiles(ListContext &context, const QStringList &paths)
{
    if (paths.isEmpty()) {
        RefreshListTotals(context);
        return;
    }
    StartAdding(context, paths);
}

QStringList DroppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        QString path = url.toLocalFile();
        // A folder arrives as "…/folder/"; the list names it without the final "/".
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}
