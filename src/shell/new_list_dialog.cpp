/*
 * Builds the question of which list type to create and carries out the answer through
 * StartNewList(). The constructor lays out the widgets, loads the saved choices and may create the
 * list there and then; run() afterwards either reports that or opens the modal loop. The shared
 * flag context_.startingUp decides whether the dialog may be left without a list, so it has to be
 * set before construction. The buttons, Esc and reject() all go through close(), so closeEvent is
 * where that rule is applied and the choices are saved.
 */
#include "new_list_dialog.h"
#include "list_type.h"

#include "setting_keys.h"
#include "dialog_frame.h"
#include "list_context.h"
#include "list_layout.h"
#include "settings_conversions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

NewList::NewList(ListContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      context_(context),
      optionWma_(new QRadioButton(ListTypeName(ListType::Audio))),
      optionWmv_(new QRadioButton(ListTypeName(ListType::Video))),
      doNotAskMeAgain_(new QCheckBox(tr("Do not ask me again")))
{
    DialogFrame frame(this, tr("New List"), tr("Create a new type of list..."),
                      QStringLiteral(":/icons/header_new_list.svg"));
    cancelButton_ = frame.addButton(tr("C&ancel"), QStringLiteral("CancelButton"), QDialogButtonBox::RejectRole);
    createButton_ = frame.addButton(tr("&Create"), QStringLiteral("CreateNewList"), QDialogButtonBox::AcceptRole);

    setWindowTitle(tr("New List"));
    setObjectName(QStringLiteral("NewList"));
    optionWma_->setObjectName(QStringLiteral("OptionWMA"));
    optionWmv_->setObjectName(QStringLiteral("OptionWMV"));
    doNotAskMeAgain_->setObjectName(QStringLiteral("DoNotAskMeAgain"));
    // Checked before LoadNewListSettings() runs, so that a loaded type overrides this default and
    // not the other way round.
    optionWma_->setChecked(true);

    auto *question = new QLabel(tr("What type of list would you like to create?"));
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    optionWma_->setIcon(QIcon(QStringLiteral(":/icons/wma.svg")));
    optionWmv_->setIcon(QIcon(QStringLiteral(":/icons/wmv.svg")));

    auto *options = new QHBoxLayout;
    options->addSpacing(20);
    options->addWidget(optionWma_);
    options->addSpacing(20);
    options->addWidget(optionWmv_);
    options->addStretch();

    frame.body()->addWidget(question);
    frame.body()->addLayout(options);
    frame.addToButtonRow(doNotAskMeAgain_);

    connect(createButton_, &QPushButton::clicked, this, &NewList::CreateNewList);
    connect(cancelButton_, &QPushButton::clicked, this, &NewList::close);

    LoadNewListSettings();
    // At start-up a ticked box creates the list inside the constructor, before any window appears;
    // an unticked one disables Cancel. Outside start-up the box is hidden, because this test would
    // ignore it.
    if (doNotAskMeAgain_->isChecked() && context_.startingUp) {
        CreateNewList();
        createdAtOnce_ = true;
    } else if (context_.startingUp) {
        cancelButton_->setEnabled(false);
    } else {
        doNotAskMeAgain_->hide();
    }
}

int NewList::run()
{
    if (createdAtOnce_)
        return QDialog::Accepted;
    return exec();
}

void NewList::CreateNewList()
{
    // Cleared before close(), because closeEvent ignores the close while the flag is set and the
    // dialog would stay open.
    context_.startingUp = false;
    StartNewList(context_, optionWma_->isChecked() ? ListType::Audio : ListType::Video);
    close();
}

void NewList::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the dialog creates the list; Esc is the Cancel button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CreateNewList();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // With Cancel disabled, Esc is swallowed here instead of reaching QDialog, whose own
        // handling would call reject().
        if (cancelButton_->isEnabled())
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void NewList::reject()
{
    // Goes through close() so that a rejected dialog obeys the start-up rule in closeEvent.
    close();
}

void NewList::closeEvent(QCloseEvent *event)
{
    if (context_.startingUp)
        event->ignore();
    else
        event->accept();
    // Runs for an ignored close too, so the choices are stored even when the dialog stays open.
    SaveNewListSettings();
    if (event->isAccepted())
        setResult(QDialog::Rejected);
}

void NewList::LoadNewListSettings()
{
    ApplyCheckBoxSetting(doNotAskMeAgain_, Settings::Read(Settings::kDoNotAskForNewList));
    ApplyListTypeSetting(optionWmv_, Settings::Read(Settings::kNewListType));
}

void NewList::SaveNewListSettings()
{
    Settings::Write(Settings::kDoNotAskForNewList, doNotAskMeAgain_->checkState());
    Settings::Write(Settings::kNewListType, ListTypeSetting(optionWma_));
}
