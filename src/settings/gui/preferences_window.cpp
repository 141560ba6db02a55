/*
 * Shows the start-up, list type, encoding and damaged-file settings and stores them when the
 * dialog ends. The constructor builds the widgets, then LoadPreferences() fills them from the
 * settings; nothing is written while the user edits. Closing goes through done(), which calls
 * SavePreferences() whatever the result code, so the dialog offers no way to discard changes.
 */
#include "preferences_window.h"
#include "list_type.h"

#include "setting_keys.h"
#include "dialog_frame.h"
#include "settings_conversions.h"
#include "window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The widgets start without a parent; adding them to the frame's layouts gives them one, and Qt
// then deletes them along with it.
PreferencesWindow::PreferencesWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      doNotShowSplashscreenAtStartup_(new QCheckBox(tr("Do not show 'Splashscreen' at startup"))),
      doNotShowNewListDialogAtStartup_(new QCheckBox(tr("Do not show 'New List' dialog at startup"))),
      defaultListTypeWma_(new QRadioButton(ListTypeName(ListType::Audio))),
      defaultListTypeWmv_(new QRadioButton(ListTypeName(ListType::Video))),
      encodingThreads_(new QComboBox),
      joinDamagedFiles_(new QCheckBox(tr("Join damaged files as far as they can be read")))
{
    setWindowTitle(tr("Preferences"));
    setObjectName(QStringLiteral("PreferencesWindow"));
    doNotShowSplashscreenAtStartup_->setObjectName(QStringLiteral("DoNotShowSplashscreenAtStartup"));
    doNotShowNewListDialogAtStartup_->setObjectName(QStringLiteral("DoNotShowNewListDialogAtStartup"));
    defaultListTypeWma_->setObjectName(QStringLiteral("DefaultListTypeWMA"));
    defaultListTypeWmv_->setObjectName(QStringLiteral("DefaultListTypeWMV"));
    // One button of the pair has to be chosen from the start, since LoadPreferences() hands over
    // just the Video button.
    defaultListTypeWma_->setChecked(true);
    encodingThreads_->setObjectName(QStringLiteral("EncodingThreads"));
    joinDamagedFiles_->setObjectName(QStringLiteral("SkipDamaged"));
    joinDamagedFiles_->setToolTip(tr("Otherwise a join stops at a file that yields nothing or much less than it says "
                                     "it lasts, and names it."));

    auto *frame = new QGroupBox;
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(doNotShowSplashscreenAtStartup_);
    frameLayout->addWidget(doNotShowNewListDialogAtStartup_);
    auto *typeLabel = new QLabel(tr("<u>Default List Type:</u>"));
    auto *types = new QHBoxLayout;
    types->addWidget(typeLabel);
    types->addWidget(defaultListTypeWma_);
    types->addWidget(defaultListTypeWmv_);
    types->addStretch();
    frameLayout->addLayout(types);
    auto *threadsLabel = new QLabel(tr("Encoding threads:"));
    threadsLabel->setBuddy(encodingThreads_);
    auto *threads = new QHBoxLayout;
    threads->addWidget(threadsLabel);
    threads->addWidget(encodingThreads_);
    threads->addStretch();
    frameLayout->addLayout(threads);
    frameLayout->addWidget(joinDamagedFiles_);

    DialogFrame dialogFrame(this, tr("Preferences"), tr("Use this dialog to edit program settings..."),
                            QStringLiteral(":/icons/header_preferences.svg"));
    dialogFrame.body()->addWidget(frame);
    QPushButton *closeButton =
        dialogFrame.addButton(tr("&Close"), QStringLiteral("CloseButton"), QDialogButtonBox::RejectRole);
    // Closing counts as a rejection, yet the edits are kept: reject() calls done(), which saves
    // before it ends the dialog.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // Has to follow the layout work: radio buttons exclude each other by themselves only when they
    // share a parent, so before that, checking Video would leave Audio checked as well.
    LoadPreferences();
    // Centred on the screen, not on the main window (an explicit move keeps QDialog from re-centring).
    adjustSize();
    // Needs the size that adjustSize() has just set, which in turn depends on the filled thread
    // box.
    CenterOnScreen(this);
}

// Each line here has its partner in SavePreferences(); a new setting needs both, with the same
// key.
void PreferencesWindow::LoadPreferences()
{
    ApplyCheckBoxSetting(doNotShowSplashscreenAtStartup_, Settings::Read(Settings::kDoNotShowSplashAtStartup));
    ApplyCheckBoxSetting(doNotShowNewListDialogAtStartup_, Settings::Read(Settings::kDoNotAskForNewList));
    ApplyListTypeSetting(defaultListTypeWmv_, Settings::Read(Settings::kNewListType));
    FillEncodingThreadsBox(encodingThreads_, Settings::Read(Settings::kEncodingThreads));
    ApplyCheckBoxSetting(joinDamagedFiles_, Settings::Read(Settings::kSkipDamaged));
}

void PreferencesWindow::SavePreferences()
{
    Settings::Write(Settings::kDoNotShowSplashAtStartup, doNotShowSplashscreenAtStartup_->checkState());
    Settings::Write(Settings::kDoNotAskForNewList, doNotShowNewListDialogAtStartup_->checkState());
    // Takes the Audio button where loading takes the Video one; the two exclude each other, so
    // either tells the choice.
    Settings::Write(Settings::kNewListType, ListTypeSetting(defaultListTypeWma_));
    Settings::Write(Settings::kEncodingThreads, EncodingThreadsSetting(encodingThreads_));
    Settings::Write(Settings::kSkipDamaged, joinDamagedFiles_->checkState());
}

void PreferencesWindow::done(int result)
{
    // The button, Escape and the close box all end here.
    if (!saved_) {
        // Set before the save, so that a done() arriving while it runs does not start another.
        // Nothing here clears it, so one window object saves once.
        saved_ = true;
        SavePreferences();
    }
    QDialog::done(result);
}
