#include "remove_wizard.h"

#include "list_change.h"

#include "column_values.h"
#include "dialog_frame.h"
#include "list_context.h"
#include "list_layout.h"
#include "list_totals.h"
#include "media_list.h"
#include "message_boxes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RemoveWizard::RemoveWizard(ListContext &context, QWidget *parent)
    : QDialog(parent), context_(context), columnToCheck_(new QComboBox(this)), valueToCheck_(new QComboBox(this)),
      keepMatchingRows_(new QRadioButton(tr("Keep Rows"), this)),
      removeMatchingRows_(new QRadioButton(tr("Remove Rows"), this)), progressBar_(new QProgressBar(this))
{
    DialogFrame frame(this, tr("Remove Wizard"), tr("Remove unwanted files..."),
                      QStringLiteral(":/icons/header_remove.svg"));
    finishButton_ = frame.addButton(tr("&Finish"), QStringLiteral("FinishButton"), QDialogButtonBox::AcceptRole);
    cancelButton_ = frame.addButton(tr("&Cancel"), QStringLiteral("CancelButton"), QDialogButtonBox::RejectRole);
    setWindowTitle(tr("Remove Wizard"));
    columnToCheck_->setObjectName(QStringLiteral("ColumnToCheck"));
    valueToCheck_->setObjectName(QStringLiteral("ValueToCheck"));
    keepMatchingRows_->setObjectName(QStringLiteral("KeepMatchingRows"));
    removeMatchingRows_->setObjectName(QStringLiteral("RemoveMatchingRows"));
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));

    keepMatchingRows_->setChecked(true);
    progressBar_->setTextVisible(false);
    // Keeps its place in the layout while hidden, so the dialog does not jump when a run starts.
    QSizePolicy keepSpace = progressBar_->sizePolicy();
    keepSpace.setRetainSizeWhenHidden(true);
    progressBar_->setSizePolicy(keepSpace);
    progressBar_->hide();

    auto *options = new QHBoxLayout;
    options->addWidget(keepMatchingRows_);
    options->addWidget(removeMatchingRows_);
    options->addStretch(1);

    QVBoxLayout *body = frame.body();
    // Each label names its box for a screen reader (which otherwise reads only the value).
    auto *columnLabel = new QLabel(tr("Get values from the following column:"), this);
    columnLabel->setBuddy(columnToCheck_);
    auto *valueLabel = new QLabel(tr("Check rows for the following value:"), this);
    valueLabel->setBuddy(valueToCheck_);
    body->addWidget(columnLabel);
    body->addWidget(columnToCheck_);
    body->addSpacing(8);
    body->addWidget(valueLabel);
    body->addWidget(valueToCheck_);
    body->addSpacing(8);
    body->addWidget(new QLabel(tr("Action to apply on matching-rows:"), this));
    body->addLayout(options);
    frame.addToButtonRow(progressBar_, 1);

    finishButton_->setDefault(true);
    connect(columnToCheck_, &QComboBox::currentIndexChanged, this, &RemoveWizard::fillValues);
    connect(finishButton_, &QPushButton::clicked, this, &RemoveWizard::finish);
    connect(cancelButton_, &QPushButton::clicked, this, &RemoveWizard::reject);

    // Selecting the first column fills the values, as any change of column does.
    for (const QString &caption : context_.list->columns())
        columnToCheck_->addItem(ShownColumnCaption(caption));
}

void RemoveWizard::fillValues()
{
    valueToCheck_->clear();
    valueToCheck_->addItems(CollectColumnValues(*context_.list, columnToCheck_->currentIndex()));
    valueToCheck_->setCurrentIndex(valueToCheck_->count() > 0 ? 0 : -1);
}

void RemoveWizard::setChoicesEnabled(bool enabled)
{
    columnToCheck_->setEnabled(enabled);
    valueToCheck_->setEnabled(enabled);
    keepMatchingRows_->setEnabled(enabled);
    removeMatchingRows_->setEnabled(enabled);
    finishButton_->setEnabled(enabled);
}

void RemoveWizard::finish()
{
    if (running_)
        return;
    const QString value = valueToCheck_->currentIndex() < 0 ? QString() : valueToCheck_->currentText();
    if (value.isEmpty()) {
        context_.services.messages->ask(tr("Invalid value selected!"), MessageIcon::Exclamation);
        valueToCheck_->setFocus();
        return;
    }

    // The choices are fixed for the run: a change half-way would filter the two halves of the
    // list by different rules.
    const int column = columnToCheck_->currentIndex();
    const bool keepMatching = keepMatchingRows_->isChecked();
    setChoicesEnabled(false);
    running_ = true;

    MediaList &list = *context_.list;
    const int total = list.count();
    progressBar_->setRange(0, total);
    progressBar_->setValue(0);
    progressBar_->show();

    // Totals are rewritten before each yield rather than after each removal: nothing between
    // two yields is ever on screen, and the end result is the same.
    QPointer<RemoveWizard> alive(this);
    ListChange change(context_, tr("Remove Wizard"));
    bool totalsStale = false;
    QElapsedTimer sinceYield;
    sinceYield.start();
    for (int pos = total; pos >= 1; --pos) {
        if (cancelled_)
            break;
        const bool matches = list.cell(pos, column) == value;
        if (matches != keepMatching) {
            list.removeItem(pos);
            totalsStale = true;
        }
        progressBar_->setValue(total - pos + 1);
        if (sinceYield.elapsed() >= yieldInterval_) {
            if (totalsStale)
                RefreshListTotals(context_);
            totalsStale = false;
            context_.yield();
            if (!alive)
                return;
            sinceYield.restart();
        }
    }
    if (totalsStale)
        RefreshListTotals(context_);
    running_ = false;
    reject();
}

void RemoveWizard::reject()
{
    cancelled_ = true;
    // A Cancel during a run closes the dialog at once; the run's own close then has no more
    // to do.
    if (closed_)
        return;
    closed_ = true;
    QDialog::reject();
}
