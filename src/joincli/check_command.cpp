#include "check_command.h"

#include "command_line.h"
#include "list_type.h"

#include "add_files.h"
#include "asf_file_facts.h"
#include "list_context.h"
#include "list_file_format.h"
#include "list_layout.h"
#include "list_totals.h"
#include "lossless_join_check.h"
#include "media_list.h"

#include <QFileInfo>
#include <QTextStream>
#include <algorithm>

namespace {

// Files whose header and data do not agree, one sentence each: FFmpeg reads past such damage
// without a word, so the cells alone would call them good.
// Every file is read whole, its packets checked as a lossless join checks them, whatever its format.
QStringList DamagedFiles(const MediaList &list)
{
    QStringList damaged;
    for (int pos = 1; pos <= list.count(); ++pos) {
        const QString path = list.filepath(pos);
        const AsfFileFacts facts = AsfFileFacts::Read(path);
        if (!facts.damage.isEmpty()) {
            damaged << QStringLiteral("%1 is damaged: %2").arg(QFileInfo(path).fileName(), facts.damage);
            continue;
        }
        if (!QFileInfo(path).isFile())
            continue;
        const QString damage = LosslessJoinCheck::DamageOf(path, list.listType() == ListType::Video);
        if (!damage.isEmpty())
            damaged << QStringLiteral("%1 is %2").arg(QFileInfo(path).fileName(), damage);
    }
    return damaged;
}

void PrintList(const MediaList &list, bool damaged)
{
    QTextStream out(stdout);
    out << list.columns().join(QLatin1Char('\t')) << '\n';
    for (int pos = 1; pos <= list.count(); ++pos)
        out << list.item(pos).join(QLatin1Char('\t')) << '\n';
    out << "Total items in list:\t" << list.countText() << '\n';
    out << "Duration:\t" << list.durationText() << '\n';
    out << "Filesize:\t" << list.sizeText() << '\n';
    out << "Status:\t" << ListStatusName(damaged ? ListStatus::Red : list.status()) << '\n';
}

// Whether the files can be joined with --copy, and if not, the first that does not fit.
void PrintLossless(const MediaList &list)
{
    QStringList paths;
    for (int pos = 1; pos <= list.count(); ++pos)
        paths << list.filepath(pos);
    QTextStream out(stdout);
    if (list.listType() == ListType::None) {
        out << "Lossless:\tno (the list type is not WMA or WMV)\n";
        return;
    }
    const LosslessJoinVerdict verdict = LosslessJoinCheck::Check(list.listType() == ListType::Video, paths);
    if (verdict.fits)
        out << "Lossless:\tyes\n";
    else
        out << "Lossless:\tno (" << verdict.reason << ")\n";
}

} // namespace

int RunCheckCommand(const CommandLine &line)
{
    std::optional<ListType> type = line.type;
    const QStringList &inputs = line.inputs;
    if (inputs.isEmpty())
        return CommandLine::UsageError(QStringLiteral("no media files or list file given"));

    MediaList list;
    ListContext context;
    context.list = &list;
    // No window: nothing to repaint and no "(Cancel)" link to see between files.
    context.yield = nullptr;

    const bool fromListFile = inputs.size() == 1 && CommandLine::IsListFile(inputs.constFirst());
    if (fromListFile) {
        ListFileContents contents;
        QString reason;
        if (!ReadListFileContents(inputs.constFirst(), &contents, &reason)) {
            QTextStream(stderr) << "splicewell-join: cannot read the list file " << inputs.constFirst() << ": "
                                << reason << '\n';
            return 1;
        }
        // --type, as for a join, only says what the list file must be.
        if (type && contents.listType != ListTypeName(*type)) {
            QTextStream(stderr) << "splicewell-join: the list file " << inputs.constFirst() << " is a " << contents.listType
                                << " list, not " << ListTypeName(*type) << '\n';
            return 1;
        }
        // The stored cells as they are: no media file is read.
        if (contents.hasListType)
            list.setListTypeText(contents.listType);
        ApplyListTypeLayout(list);
        list.setItems(std::move(contents.items));
        RefreshListTotals(context);
    } else {
        if (!type)
            type = ListTypeForFiles(inputs);
        StartNewList(context, *type);
        for (const QString &input : std::as_const(inputs))
            AppendItemFromPath(context, QFileInfo(input).absoluteFilePath());
        RefreshListTotals(context);
    }
    const QStringList damaged = DamagedFiles(list);
    PrintList(list, !damaged.isEmpty());
    PrintLossless(list);
    for (const QString &line : damaged)
        QTextStream(stderr) << "splicewell-join: " << line << '\n';
    return 0;
}
