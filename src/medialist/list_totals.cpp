/*
 * Keeps the list's shown totals and its status light in step with its items, and explains the
 * light when asked. Code that has changed the items calls RefreshListTotals, which turns the
 * list's running sums into texts and then goes on to UpdateListStatus for the light. Both results
 * are stored in the MediaList, whose signals announce them. ExplainListStatus starts from that
 * stored light and looks through the items afresh for the reasons it names.
 */
#include "list_totals.h"

#include "cell_text.h"
#include "list_context.h"
#include "media_list.h"
#include "media_property_reader.h"
#include "message_boxes.h"

#include <QCoreApplication>

// The status comes last, and for an empty list too, so a list that has just lost its items also
// turns red.
void RefreshListTotals(ListContext &context)
{
    MediaList &list = *context.list;
    if (list.count() == 0) {
        list.setTotals(QStringLiteral("0"), QStringLiteral("00:00:00"), QStringLiteral("0 KB"));
    } else {
        list.setTotals(QString::number(list.count()), FormatDuration(list.totalSeconds()),
                       FormatKilobytes(list.totalKilobytes()));
    }
    UpdateListStatus(context);
}

// Chooses only between green and red; None is not set from here.
void UpdateListStatus(ListContext &context)
{
    const MediaList &list = *context.list;
    // Green when the join has something to join: two items or more, each with a stream of the
    // list's kind (audio with a sampling rate and channels, or a picture with a size) as its
    // cells tell, whatever the file's codec. The join itself still checks the files.
    const bool joinable = list.count() >= 2 && list.itemsWithoutStream() == 0;
    SetListStatus(context, joinable ? ListStatus::Green : ListStatus::Red);
}

void SetListStatus(ListContext &context, ListStatus status)
{
    context.list->setStatus(status);
}

namespace {

// Lines naming the first items that cannot be joined and why; empty when every item can.
QString ItemsThatCannotBeJoined(const MediaList &list)
{
    // At most three items are named so the message box stays small. With five bad items the text
    // has three item lines and then "-and 2 more".
    constexpr int kNamed = 3;
    QStringList lines;
    int more = 0;
    for (int pos = 1; pos <= list.count(); ++pos) {
        if (list.hasListTypeStream(pos))
            continue;
        if (lines.size() == kNamed) {
            ++more;
            continue;
        }
        QString why;
        // This reason is tested first because it is more exact than a missing stream, whatever the
        // list's type.
        if (list.cell(pos, MediaList::kCodecColumn) == UnreadableFileNameText())
            why = QCoreApplication::translate("ListStatus", "the file name is not readable");
        else if (list.listType() == ListType::Audio)
            why = QCoreApplication::translate("ListStatus", "no audio stream with a sampling rate and channels");
        else
            why = QCoreApplication::translate("ListStatus", "no video stream with a picture size");
        QString name = list.cell(pos, Column::Filename);
        if (name.isEmpty())
            name = list.filepath(pos);
        // Name and reason go in with one arg call, so a "%3" inside a file name is not taken for
        // the place of the reason.
        lines << QCoreApplication::translate("ListStatus", "-Item %1 (%2): %3").arg(pos).arg(name, why);
    }
    if (lines.isEmpty())
        return {};
    if (more > 0)
        lines << QCoreApplication::translate("ListStatus", "-and %1 more").arg(more);
    return QCoreApplication::translate("ListStatus", "\n\nThese items cannot be joined:\n") + lines.join(QLatin1Char('\n'));
}

} // namespace

// With no status set, neither branch runs and no box appears.
void ExplainListStatus(ListContext &context)
{
    const ListStatus status = context.list->status();
    MessageBoxes &messages = *context.services.messages;
    if (status == ListStatus::Green) {
        messages.ask(QCoreApplication::translate("ListStatus", "Status: Green\n\nThis status indicates that there is nothing wrong with your list."),
                     MessageIcon::Information);
    } else if (status == ListStatus::Red) {
        // Worked out before the count is looked at, because a single item can also lack its
        // stream; an empty text adds nothing to either message.
        const QString items = ItemsThatCannotBeJoined(*context.list);
        if (context.list->count() < 2) {
            messages.ask(QCoreApplication::translate("ListStatus", "Status: Red\n\nThis status indicates that your list cannot be merged this way.\n\n"
                                        "Possible Reasons:\n-There are not enough items in your list.")
                             + items,
                         MessageIcon::Critical);
        } else {
            messages.ask(QCoreApplication::translate("ListStatus", "Status: Red\n\nThis status indicates that there are some (problems) with your list.")
                             + items,
                         MessageIcon::Critical);
        }
    }
}
