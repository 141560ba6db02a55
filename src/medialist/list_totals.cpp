#include "list_totals.h"

#include "cell_text.h"
#include "list_context.h"
#include "media_list.h"
#include "message_boxes.h"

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

void UpdateListStatus(ListContext &context)
{
    const MediaList &list = *context.list;
    QString status;
    if (list.count() >= 1) {
        status = QStringLiteral("Green");
        bool named = list.itemsWithTypeCodec() > 0;
        // The codec texts are judged joined together, so a name may also span two cells.
        if (!named && list.count() >= 2) {
            const QString name = list.listType() == QLatin1String("WMA") ? QStringLiteral("WMA")
                                                                         : QStringLiteral("WMV");
            named = list.joinedCodecText().contains(name);
        }
        if (!named)
            status = QStringLiteral("Red");
    }
    if (list.count() < 2)
        status = QStringLiteral("Red");
    SetListStatus(context, status);
}

void SetListStatus(ListContext &context, const QString &status)
{
    context.list->setStatus(status);
}

void ExplainListStatus(ListContext &context)
{
    const QString status = context.list->status();
    MessageBoxes &messages = *context.services.messages;
    if (status == QLatin1String("Green")) {
        messages.ask(QStringLiteral("Status: Green\n\nThis status indicates that there is nothing wrong with your list."),
                     MessageIcon::Information);
    } else if (status == QLatin1String("Red")) {
        if (context.list->count() < 2) {
            messages.ask(QStringLiteral("Status: Red\n\nThis status indicates that your list cannot be merged this way.\n\n"
                                        "Possible Reasons:\n-There are not enough items in your list."),
                         MessageIcon::Critical);
        } else {
            messages.ask(QStringLiteral("Status: Red\n\nThis status indicates that there are some (problems) with your list.\n\n"
                                        "Possible Reasons:\n-Different Video Codecs\n-Different Dimensions"),
                         MessageIcon::Critical);
        }
    }
}
