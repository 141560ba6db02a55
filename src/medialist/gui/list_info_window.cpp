/*
 * Works out the list's figures once, when the dialog is built, and keeps them as text pairs in
 * rows_. The table and the clipboard text are both made from those pairs, so they agree with each
 * other, but neither follows later changes of the list. The context is held by reference for the
 * copy button and must outlive the dialog. The two averages round ties differently.
 */
#include "list_info_window.h"

#include "cell_text.h"
#include "clipboard_text.h"
#include "list_context.h"
#include "media_list.h"
#include "media_property_reader.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

// Works in whole numbers so that a tie is detected exactly. The remainder is doubled and compared
// with count: above it rounds up, equal to it rounds up only from an odd average. 5 seconds over 2
// files gives 2 with a tie, and stays 2; 7 over 2 gives 3 with a tie, and becomes 4.
QString AverageDurationText(qint64 total, int count)
{
    // An empty list has no average; this also keeps the division below from dividing by zero.
    if (count <= 0)
        return QStringLiteral("00:00:00");
    qint64 average = total / count;
    const qint64 twiceRemainder = 2 * (total % count);
    if (twiceRemainder > count || (twiceRemainder == count && average % 2 != 0))
        ++average;
    return FormatDuration(average);
}

QString AverageSizeText(qint64 kilobytes, int count)
{
    if (count <= 0)
        return QStringLiteral("0 KB");
    // llround() takes ties away from zero, so 5 KB over 2 files gives 3 KB, where the duration
    // rule would give 2.
    return FormatKilobytes(std::llround(static_cast<double>(kilobytes) / count));
}

ListInfo::ListInfo(ListContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      context_(context)
{
    setWindowTitle(tr("List Info"));
    const MediaList &list = *context.list;
    const int count = list.count();
    // The pairs with two empty texts are spacers between the groups; summaryText() leaves them out
    // by their empty first text.
    rows_ = {
        {tr("Filename"),
         list.listPath().isEmpty() ? tr("(unsaved)") : FileNameFromPath(list.listPath())},
        {tr("Status"), ListStatusName(list.status()).toUpper()},
        {QString(), QString()},
        {tr("List Type"), list.listTypeText()},
        {tr("Total items in list"), QString::number(count)},
        {tr("Duration"), list.durationText()},
        {tr("Filesize"), list.sizeText()},
        {QString(), QString()},
        {tr("Average Duration (Per File)"), AverageDurationText(list.totalSeconds(), count)},
        {tr("Average Size (Per File)"), AverageSizeText(list.totalKilobytes(), count)},
    };

    table_ = new QTreeWidget(this);
    table_->setObjectName(QStringLiteral("ListView"));
    table_->setHeaderLabels({tr("Item"), tr("Value")});
    table_->setRootIsDecorated(false);
    table_->setUniformRowHeights(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const auto &row : std::as_const(rows_))
        table_->addTopLevelItem(new QTreeWidgetItem(QStringList{row.first, row.second}));
    table_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table_->header()->setStretchLastSection(true);

    auto *copy = new QPushButton(tr("C&opy"), this);
    copy->setObjectName(QStringLiteral("CopyButton"));
    connect(copy, &QPushButton::clicked, this, &ListInfo::copyToClipboard);
    auto *close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(420, 320);
    // Fixes the size just set by resize(), so the user cannot change it on platforms that ignore
    // the fixed-size window hint.
    setFixedSize(size());
}

QString ListInfo::summaryText() const
{
    QString text;
    for (const auto &row : rows_) {
        // Only the item's name decides: a row with a name but an empty value, such as a status of
        // None, still gives "Status=".
        if (!row.first.isEmpty())
            text += row.first + QLatin1Char('=') + row.second + QStringLiteral("\r\n");
    }
    return text;
}

void ListInfo::copyToClipboard()
{
    // The clipboard service is optional; without one the button does nothing.
    ClipboardText *clipboard = context_.services.clipboard;
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setText(summaryText());
}

void ListInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres the dialog each time it is shown, within the screen area left free by task bars.
    // rect() is in the dialog's own coordinates, so the difference is the new top left corner: a
    // free area of 1920x1040 at (0, 0) has its centre at (959, 519), the 420x320 dialog at (209,
    // 159), giving (750, 360).
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}
