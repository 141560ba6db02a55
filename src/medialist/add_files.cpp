#include "add_files.h"

#include "list_change.h"

#include "file_adding.h"

#include "adding_progress.h"
#include "setting_keys.h"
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
#include <vector>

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

namespace {

// One entry of the add dialog's filter: a kind of file and its patterns.
struct FileKind
{
    const char *name;
    const char *patterns;
};

const std::vector<FileKind> &FileKinds(ListType listType)
{
    static const std::vector<FileKind> audio = {
        {QT_TRANSLATE_NOOP("AddFiles", "WMA Files"), "*.wma"},
        {QT_TRANSLATE_NOOP("AddFiles", "MP3 Files"), "*.mp3"},
        {QT_TRANSLATE_NOOP("AddFiles", "WAV Files"), "*.wav"},
        {QT_TRANSLATE_NOOP("AddFiles", "FLAC Files"), "*.flac"},
        {QT_TRANSLATE_NOOP("AddFiles", "Ogg Vorbis Files"), "*.ogg;*.oga"},
        {QT_TRANSLATE_NOOP("AddFiles", "Opus Files"), "*.opus"},
        {QT_TRANSLATE_NOOP("AddFiles", "AAC and ALAC Files"), "*.m4a;*.m4b;*.aac"},
        {QT_TRANSLATE_NOOP("AddFiles", "AIFF Files"), "*.aif;*.aiff"},
        {QT_TRANSLATE_NOOP("AddFiles", "Matroska Audio Files"), "*.mka"},
    };
    static const std::vector<FileKind> video = {
        {QT_TRANSLATE_NOOP("AddFiles", "WMV Files"), "*.wmv"},
        {QT_TRANSLATE_NOOP("AddFiles", "MPEG Files"), "*.mpg;*.mpeg"},
        {QT_TRANSLATE_NOOP("AddFiles", "MP4 Files"), "*.mp4;*.m4v"},
        {QT_TRANSLATE_NOOP("AddFiles", "Matroska and WebM Files"), "*.mkv;*.webm"},
        {QT_TRANSLATE_NOOP("AddFiles", "QuickTime Files"), "*.mov"},
        {QT_TRANSLATE_NOOP("AddFiles", "AVI Files"), "*.avi"},
        {QT_TRANSLATE_NOOP("AddFiles", "MPEG Transport Stream Files"), "*.ts;*.m2ts;*.mts"},
        {QT_TRANSLATE_NOOP("AddFiles", "3GP Files"), "*.3gp"},
        {QT_TRANSLATE_NOOP("AddFiles", "ASF Files"), "*.asf"},
    };
    static const std::vector<FileKind> none;
    switch (listType) {
    case ListType::Audio:
        return audio;
    case ListType::Video:
        return video;
    case ListType::None:
        break;
    }
    return none;
}

} // namespace

QString AddFilesDialogFilter(ListType listType)
{
    // "All Supported Files" first, so the dialog opens on every file the list takes, then one
    // entry per kind. Built from the shown descriptions and the fixed patterns, so that the
    // "All Supported Files" entry stays the one AddFilesAllSupportedFilter names in any language.
    if (listType == ListType::None)
        return {};
    QString filter = AddFilesAllSupportedFilter(listType) + u'|' + AddFilesFolderPatterns(listType) + u'|';
    for (const FileKind &kind : FileKinds(listType))
        filter += QCoreApplication::translate("AddFiles", kind.name) + u'|' + QLatin1String(kind.patterns) + u'|';
    return filter + QCoreApplication::translate("AddFiles", "All Files (*.*)") + QStringLiteral("|*.*");
}

ListType ListTypeForFiles(const QStringList &paths)
{
    const bool allAudio = std::all_of(paths.cbegin(), paths.cend(),
                                      [](const QString &path) { return MediaFileListType(path) == ListType::Audio; });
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
    QStringList patterns;
    for (const FileKind &kind : FileKinds(listType))
        patterns << QLatin1String(kind.patterns);
    return patterns.join(u';');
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
    const QString initialFolder = Settings::Read(Settings::kAddFilesFolder);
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

    RememberDialogFolder(Settings::kAddFilesFolder, paths.constFirst(), initialFolder);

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
