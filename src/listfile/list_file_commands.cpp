#include "list_file_commands.h"

#include "list_change.h"

#include "setting_keys.h"
#include "atomic_file.h"
#include "file_dialogs.h"
#include "list_context.h"
#include "list_file_format.h"
#include "list_layout.h"
#include "list_functions.h"
#include "list_totals.h"
#include "media_list.h"
#include "media_property_reader.h"
#include "message_boxes.h"
#include "dialog_folders.h"
#include "write_target.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Commondialog");
// A function rather than a constant: the text is translated once the translator is installed.
QString listFileFilter()
{
    return QCoreApplication::translate("ListFileCommands", "SWL Files") + QStringLiteral("|*.swl");
}

void SetOutcome(SaveOutcome *outcome, SaveOutcome value)
{
    if (outcome)
        *outcome = value;
}

// The file is written beside the target and renamed over it, so a failed write never
// leaves a half-written list in place of the old one. The rename would also put a file in place
// of a device or pipe the name links to, so only a regular file or a new name is written.
bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    if (const std::optional<QString> refusal = WriteTargetRefusal(path)) {
        *reason = *refusal;
        return false;
    }
    if (const std::optional<QString> failure = WriteFileSafely(path, bytes)) {
        *reason = *failure;
        return false;
    }
    return true;
}

} // namespace

QString WithListFileExtension(const QString &path)
{
    const QString name = FileNameFromPath(path);
    // ".name" is a hidden file without an extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (name.isEmpty() || (dot > 0 && dot + 1 < name.size()))
        return path;
    return path + (path.endsWith(QLatin1Char('.')) ? QStringLiteral("swl") : QStringLiteral(".swl"));
}

QString SaveListFile(ListContext &context, bool saveAs, SaveOutcome *outcome)
{
    MediaList &list = *context.list;
    QString path = list.listPath();
    if (path.isEmpty() || saveAs) {
        FileDialogRequest request;
        request.title = QCoreApplication::translate("ListFileCommands", "Save List");
        request.initialFolder = Settings::Read(Settings::kSaveListFolder);
        request.filter = listFileFilter();
        path = context.services.fileDialogs->getSaveFileName(request);
        if (path.isEmpty()) {
            SetOutcome(outcome, SaveOutcome::Cancelled);
            return {};
        }
        // A name typed without an extension gets the list files' own, or Open List would not
        // show the file.
        path = WithListFileExtension(path);
        RememberDialogFolder(Settings::kSaveListFolder, path, request.initialFolder);
    }

    std::vector<QStringList> items;
    items.reserve(static_cast<size_t>(list.count()));
    for (int pos = 1; pos <= list.count(); ++pos)
        items.push_back(list.item(pos));

    QString reason;
    const std::optional<QString> refusal = ListFileRefusal(list.listTypeText(), items);
    if (refusal)
        reason = *refusal;
    if (refusal || !WriteWholeFile(path, FormatListFile(list.listTypeText(), items), &reason)) {
        context.services.messages->ask(
            QCoreApplication::translate("ListFileCommands", "Unable to save the list to:\n%1\n\n%2").arg(path, reason),
            MessageIcon::Exclamation);
        SetOutcome(outcome, SaveOutcome::Failed);
        return {};
    }
    list.setListPath(path);
    if (context.history)
        context.history->markSaved();
    SetOutcome(outcome, SaveOutcome::Saved);
    return path;
}

void OpenListFile(ListContext &context)
{
    FileDialogRequest request;
    request.title = QCoreApplication::translate("ListFileCommands", "Open List");
    request.initialFolder = Settings::Read(Settings::kOpenListFolder);
    request.filter = listFileFilter();
    const QStringList chosen = context.services.fileDialogs->getOpenFileNames(request);
    const QString path = chosen.isEmpty() ? QString() : chosen.constFirst();
    if (path.isEmpty())
        return;
    RememberDialogFolder(Settings::kOpenListFolder, path, request.initialFolder);
    OpenListFileAt(context, path);
}

bool OpenListFileAt(ListContext &context, const QString &path)
{
    ListFileContents contents;
    QString reason;
    if (!ReadListFileContents(path, &contents, &reason)) {
        context.services.messages->ask(QCoreApplication::translate("ListFileCommands", "Unable to open; Invalid File!")
                                           + QStringLiteral("\n\n")
                                           + QCoreApplication::translate("ListFileCommands", "%1: %2")
                                                 .arg(FileNameFromPath(path), reason),
                                       MessageIcon::Exclamation);
        return false;
    }

    MediaList &list = *context.list;
    EndAdding(context);
    ClearList(context, false);
    if (contents.hasListType) {
        list.setListTypeText(contents.listType);
        ApplyListTypeLayout(list);
    }
    list.setItems(std::move(contents.items));
    list.setListPath(path);
    RefreshListTotals(context);
    if (context.history)
        context.history->reset();
    return true;
}

bool LooksLikeListFile(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("swl"), Qt::CaseInsensitive) == 0)
        return true;
    // A list saved under another name still starts with its header line.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    const QByteArray header(kListFileHeader);
    return file.open(QIODevice::ReadOnly) && file.read(header.size()) == header;
}

QString ListWindowTitle(const QString &listPath)
{
    if (listPath.isEmpty())
        return QCoreApplication::translate("ListFileCommands", "Splicewell - (Untitled List)");
    return QCoreApplication::translate("ListFileCommands", "Splicewell - (%1)").arg(FileNameFromPath(listPath));
}
