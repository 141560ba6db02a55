/*
 * Asks for a column and a direction, then sorts the list once and closes. The combo boxes hold the
 * whole choice: their indexes, not their texts, are passed to the sort. The button and both Enter
 * keys lead to the same slot, while Cancel closes the dialog with the list untouched.
 */
#include "sort_wizard.h"

#include "list_change.h"

#include "dialog_frame.h"
#include "list_context.h"
#include "list_layout.h"
#include "media_list.h"
#include "sort_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

SortWizard::SortWizard(ListContext &context, QWidget *parent)
    : QDialog(parent), context_(context), sortField_(new QComboBox(this)), sortMethod_(new QComboBox(this)),
      sortButton_(nullptr), cancelButton_(nullptr)
{
    DialogFrame frame(this, tr("Sort Wizard"), tr("Use this wizard to sort your list..."),
                      QStringLiteral(":/icons/header_sort.svg"));
    sortButton_ = frame.addButton(tr("&Sort List"), QStringLiteral("SortButton"), QDialogButtonBox::AcceptRole);
    cancelButton_ = frame.addButton(tr("&Cancel"), QStringLiteral("CancelButton"), QDialogButtonBox::RejectRole);
    setWindowTitle(tr("Sort Wizard"));
    sortField_->setObjectName(QStringLiteral("SortField"));
    sortMethod_->setObjectName(QStringLiteral("SortMethod"));

    // Added in the list's own column order, so an entry's index is also its column number,
    // whatever caption is shown for it.
    for (const QString &caption : context_.list->columns())
        sortField_->addItem(ShownColumnCaption(caption));
    // The order matters: sortList takes index 1 as descending.
    sortMethod_->addItems({tr("Ascending (ABC)"), tr("Descending (ZYX)")});
    // With no columns there is nothing to select, and -1 leaves the box empty.
    sortField_->setCurrentIndex(context_.list->columns().isEmpty() ? -1 : 0);
    sortMethod_->setCurrentIndex(0);

    QVBoxLayout *body = frame.body();
    // Each question names its box for a screen reader (which otherwise reads only the value).
    auto *fieldLabel = new QLabel(tr("On which column would you like to sort?"), this);
    fieldLabel->setBuddy(sortField_);
    auto *methodLabel = new QLabel(tr("How would you like to sort this column?"), this);
    methodLabel->setBuddy(sortMethod_);
    body->addWidget(fieldLabel);
    body->addWidget(sortField_);
    body->addSpacing(8);
    body->addWidget(methodLabel);
    body->addWidget(sortMethod_);

    // Enter sorts from wherever the focus is, also from the Cancel button.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &SortWizard::sortList);
    connect(sortButton_, &QPushButton::clicked, this, &SortWizard::sortList);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void SortWizard::sortList()
{
    {
        // The inner block ends the change before accept closes the dialog, so whatever the change
        // does at its end happens while the dialog is still open.
        ListChange change(context_, tr("Sort List"));
        SortListByColumn(*context_.list, sortField_->currentIndex(), sortMethod_->currentIndex() == 1);
    }
    accept();
}
