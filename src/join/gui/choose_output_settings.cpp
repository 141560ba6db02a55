/*
 * Lets the user pick how a list is joined (a built-in profile, a profile file or a plain copy of
 * the streams), whether loudness is evened out, and where the output goes, then runs the join. The
 * format is not stored: it is worked out from the selected option whenever a name is checked,
 * fitted or asked for. An agreement to overwrite is remembered for one exact path and is dropped
 * when the name changes. A background check decides whether copying is possible, and must be
 * stopped before the dialog goes away.
 */
#include "choose_output_settings.h"

#include "setting_keys.h"
#include "cell_text.h"
#include "built_in_profiles.h"
#include "disk_space.h"
#include "file_dialogs.h"
#include "file_functions.h"
#include "header_band.h"
#include "hint_text_box.h"
#include "join_wizard.h"
#include "output_container.h"
#include "output_name.h"
#include "link_label.h"
#include "list_context.h"
#include "local_file_name.h"
#include "lossless_check_job.h"
#include "media_list.h"
#include "message_boxes.h"
#include "profile_locations.h"
#include "dialog_folders.h"
#include "settings_conversions.h"
#include "shell_launcher.h"
#include "write_target.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    // The object name matches the member's name in the dialog, so a button can be found by it
    // whatever its translated text.
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // The dialog has no default button: Enter presses nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// The order here matters: controls first, then the stored loudness values, then the signal
// connections, and last the profile list and the background check, which need all of those. The
// dialog gets no Qt parent, so whoever creates it also has to destroy it; mainWindow is kept to be
// handed to the join wizard.
ChooseOutputSettings::ChooseOutputSettings(ListContext &context, QWidget *mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context), mainWindow_(mainWindow), profileEditorPath_(ProfileEditorPath())
{
    setWindowTitle(tr("Choose Output Settings"));

    header_ = new HeaderBand(tr("Choose Output Settings"),
                             tr("Choose an output profile and location..."),
                             context_.list->listType() == ListType::Video ? QStringLiteral(":/icons/header_output_video.svg")
                                                                               : QStringLiteral(":/icons/header_output.svg"),
                             this);
    header_->titleLabel()->setObjectName(QStringLiteral("HeaderText"));
    header_->subtitleLabel()->setObjectName(QStringLiteral("HeaderSubText"));

    optChooseExistingProfile = new QRadioButton(tr("Choose existing output profile:"), this);
    optChooseExistingProfile->setObjectName(QStringLiteral("optChooseExistingProfile"));
    cmbExistingProfiles = new QComboBox(this);
    cmbExistingProfiles->setObjectName(QStringLiteral("cmbExistingProfiles"));
    cmbExistingProfiles->setEditable(false);
    // The width comes from the 40 characters set below, not from the longest entry, so a long
    // profile name cannot stretch the dialog.
    cmbExistingProfiles->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbExistingProfiles->setMinimumContentsLength(40);

    optChooseCustomProfile = new QRadioButton(tr("Choose your own output profile:"), this);
    optChooseCustomProfile->setObjectName(QStringLiteral("optChooseCustomProfile"));
    txtCustomProfile = new HintTextBox(tr("Use the '...' button to choose a profile."), this);
    txtCustomProfile->setObjectName(QStringLiteral("txtCustomProfile"));
    cmdChooseCustomProfile = makeButton(QStringLiteral("..."), QStringLiteral("cmdChooseCustomProfile"), this);
    cmdChooseCustomProfile->setToolTip(tr("Choose Output Profile"));
    // Named for a screen reader by what they do, not by their "..." or their hint.
    txtCustomProfile->setAccessibleName(tr("Custom output profile"));
    cmdChooseCustomProfile->setAccessibleName(cmdChooseCustomProfile->toolTip());
    lnkCreateNewProfile = new LinkLabel(tr("Create a new output profile"), this);
    lnkCreateNewProfile->setObjectName(QStringLiteral("lnkCreateNewProfile"));
    lnkCreateNewProfile->setToolTip(
        tr("Start the Splicewell Profile Editor to create your own output profile."));
    lnkCreateNewProfile->setLightThemeColour(Qt::blue);
    lnkCreateNewProfile->setEnabled(false);

    optKeepOriginalStreams = new QRadioButton(tr("Keep the original streams (no re-encoding)"), this);
    optKeepOriginalStreams->setObjectName(QStringLiteral("optKeepOriginalStreams"));
    // Stays off until takeLosslessVerdict() reports that the files can be joined by copying; until
    // then the tool tip says why.
    optKeepOriginalStreams->setEnabled(false);
    optKeepOriginalStreams->setToolTip(tr("Checking the files..."));

    chkEvenOutLoudness = new QCheckBox(tr("Even out loudness"), this);
    chkEvenOutLoudness->setObjectName(QStringLiteral("chkEvenOutLoudness"));
    cmbLoudnessTarget = new QComboBox(this);
    cmbLoudnessTarget->setObjectName(QStringLiteral("cmbLoudnessTarget"));
    cmbLoudnessTarget->setEditable(false);
    cmbLoudnessTarget->setAccessibleName(tr("Loudness target"));
    // The entry's data is the target as the settings file and the command line write it.
    cmbLoudnessTarget->addItem(tr("Match the items to each other"), LoudnessTarget::match().text());
    // The number is formatted without decimals when it has none, so -14.0 is shown as "-14 LUFS".
    // Together with the matching entry above this makes five entries, at indexes 0 to 4.
    for (const double level : {-14.0, -16.0, -18.0, -23.0})
        cmbLoudnessTarget->addItem(tr("%1 LUFS").arg(level), LoudnessTarget::level(level).text());
    // Must run before the save slots are connected. Ticking the box would otherwise call
    // saveLoudnessSettings() while the combo box is still on its first entry, and the stored
    // target would be overwritten before it is read.
    loadLoudnessSettings();

    lblChooseOutputLocation = new QLabel(tr("Choose Output Location:"), this);
    lblChooseOutputLocation->setObjectName(QStringLiteral("lblChooseOutputLocation"));
    txtOutputLocation = new HintTextBox(tr("Use the '...' button to choose an output file."), this);
    txtOutputLocation->setObjectName(QStringLiteral("txtOutputLocation"));
    cmdChooseOutputLocation = makeButton(QStringLiteral("..."), QStringLiteral("cmdChooseOutputLocation"), this);
    cmdChooseOutputLocation->setToolTip(tr("Choose Output Location"));
    lblChooseOutputLocation->setBuddy(txtOutputLocation);
    cmdChooseOutputLocation->setAccessibleName(cmdChooseOutputLocation->toolTip());

    cmdJoinFiles = makeButton(tr("&Join Files"), QStringLiteral("cmdJoinFiles"), this);
    QFont bold = cmdJoinFiles->font();
    bold.setBold(true);
    cmdJoinFiles->setFont(bold);
    cmdCancel = makeButton(tr("&Cancel"), QStringLiteral("cmdCancel"), this);

    // One dot wider than the text plus 16 pixels, measured in the button's own font, so the
    // buttons stay small but grow with larger fonts.
    for (QPushButton *dots : {cmdChooseCustomProfile, cmdChooseOutputLocation})
        dots->setFixedWidth(dots->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);

    auto *customRow = new QHBoxLayout;
    customRow->addWidget(txtCustomProfile, 1);
    customRow->addWidget(cmdChooseCustomProfile);
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(txtOutputLocation, 1);
    outputRow->addWidget(cmdChooseOutputLocation);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdJoinFiles);
    buttonRow->addWidget(cmdCancel);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addWidget(optChooseExistingProfile);
    body->addWidget(cmbExistingProfiles);
    body->addSpacing(6);
    body->addWidget(optChooseCustomProfile);
    body->addLayout(customRow);
    body->addWidget(lnkCreateNewProfile, 0, Qt::AlignLeft);
    body->addSpacing(6);
    body->addWidget(optKeepOriginalStreams);
    body->addSpacing(6);
    auto *loudnessRow = new QHBoxLayout;
    loudnessRow->addWidget(chkEvenOutLoudness);
    loudnessRow->addWidget(cmbLoudnessTarget, 1);
    body->addLayout(loudnessRow);
    body->addSpacing(6);
    body->addWidget(line);
    body->addSpacing(6);
    body->addWidget(lblChooseOutputLocation);
    body->addLayout(outputRow);
    body->addSpacing(12);
    body->addLayout(buttonRow);

    auto *root = new QVBoxLayout(this);
    // No margin here, so that the header band reaches the window's edges; the body layout brings
    // its own 12 pixels.
    root->setContentsMargins(0, 0, 0, 0);
    // Ties the window to the layout's size hint: the user cannot resize it, and it adapts by
    // itself when its contents change.
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->addWidget(header_);
    root->addLayout(body);

    // Switching options toggles two buttons, the one going off and the one coming on, so the slot
    // runs twice. That is harmless, because it sets every control from the current state and keeps
    // none of its own.
    connect(optChooseExistingProfile, &QRadioButton::toggled, this, &ChooseOutputSettings::UpdateProfileControls);
    connect(optChooseCustomProfile, &QRadioButton::toggled, this, &ChooseOutputSettings::UpdateProfileControls);
    connect(optKeepOriginalStreams, &QRadioButton::toggled, this, &ChooseOutputSettings::UpdateProfileControls);
    connect(chkEvenOutLoudness, &QCheckBox::toggled, this, &ChooseOutputSettings::UpdateProfileControls);
    // The output's name follows the chosen format.
    connect(cmbExistingProfiles, &QComboBox::currentIndexChanged, this, &ChooseOutputSettings::fitOutputToProfile);
    // The custom option needs no connection of its own: moving to or from it always toggles one of
    // these two buttons as well.
    connect(optChooseExistingProfile, &QRadioButton::toggled, this, &ChooseOutputSettings::fitOutputToProfile);
    connect(optKeepOriginalStreams, &QRadioButton::toggled, this, &ChooseOutputSettings::fitOutputToProfile);
    // Remembered as chosen, for the next join.
    connect(chkEvenOutLoudness, &QCheckBox::toggled, this, &ChooseOutputSettings::saveLoudnessSettings);
    connect(cmbLoudnessTarget, &QComboBox::currentIndexChanged, this, &ChooseOutputSettings::saveLoudnessSettings);
    connect(cmdChooseCustomProfile, &QPushButton::clicked, this, &ChooseOutputSettings::ChooseCustomProfile);
    connect(lnkCreateNewProfile, &LinkLabel::clicked, this, &ChooseOutputSettings::CreateNewProfile);
    connect(cmdChooseOutputLocation, &QPushButton::clicked, this, &ChooseOutputSettings::ChooseOutputLocation);
    connect(cmdJoinFiles, &QPushButton::clicked, this, &ChooseOutputSettings::JoinFiles);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Created and connected before startLosslessCheck() is called at the end, so that no verdict
    // can be missed.
    losslessCheck_ = new LosslessCheckJob(this);
    connect(losslessCheck_, &LosslessCheckJob::concluded, this,
            [this](const LosslessJoinVerdict &verdict) { takeLosslessVerdict(verdict.fits, verdict.reason, verdict.container); });

    // Loading: the built-in profiles, the existing-profile option.
    FillExistingProfiles(BuiltInProfiles::All());
    // This also fires the slots connected above. fitOutputToProfile() returns at once then, as no
    // output has been chosen yet.
    optChooseExistingProfile->setChecked(true);
    UpdateProfileControls();
    startLosslessCheck();
}

// done() does not run when the dialog is destroyed without having been closed, so the check is
// stopped here too. After a normal close this is the second call to stop().
ChooseOutputSettings::~ChooseOutputSettings()
{
    losslessCheck_->stop();
}

void ChooseOutputSettings::startLosslessCheck()
{
    const MediaList &list = *context_.list;
    const ListType type = list.listType();
    // A list without a type has nothing to check, so the verdict is given directly and the job is
    // never started. It takes the same route as a real answer, which replaces the "Checking the
    // files..." tool tip.
    if (type == ListType::None) {
        takeLosslessVerdict(false, tr("Only a WMA or WMV list can be joined without re-encoding."), QString());
        return;
    }
    QStringList paths;
    // List positions count from 1, not 0, hence the loop's bounds.
    for (int pos = 1; pos <= list.count(); ++pos)
        paths << list.filepath(pos);
    losslessCheck_->start(type == ListType::Video, paths);
}

// Receives the answer of the background check, or the immediate refusal for a list without a type.
// The container is stored before the option is enabled, because outputKind() relies on it as soon
// as the option can be selected.
void ChooseOutputSettings::takeLosslessVerdict(bool fits, const QString &reason, const QString &container)
{
    // ASF is the fallback both for a refusal and for a fitting list whose verdict names no
    // container, so the member is never left empty here.
    losslessContainer_ = fits && !container.isEmpty() ? container : QStringLiteral("asf");
    optKeepOriginalStreams->setEnabled(fits);
    optKeepOriginalStreams->setToolTip(
        fits ? tr("Copies the files' own audio and video into the output: no quality is lost, and it is fast.")
             : reason);
}

// Accepting, cancelling and the window's close button all end in this function, which makes it the
// one place to stop the check on closing.
void ChooseOutputSettings::done(int result)
{
    // Nobody waits for the answer any more.
    losslessCheck_->stop();
    QDialog::done(result);
}

// Fills the combo box in the order of the choices. Separators take up an index of their own, so an
// entry's position in the choices is not its position in the box, and the default has to be
// translated. With two ASF entries and then an MP3 entry as the default, choices.defaultIndex is
// 2; the separator takes index 2 and the MP3 entry lands on 3.
void ChooseOutputSettings::FillExistingProfiles(const std::vector<OutputProfile> &profiles)
{
    const ProfileChoices choices = BuiltInProfiles::ChoicesFor(profiles, context_.list->listType());
    cmbExistingProfiles->clear();
    // The entry's data names the profile; its text is only shown. A line between formats.
    QString group;
    int defaultIndex = -1;
    for (int i = 0; i < int(choices.entries.size()); ++i) {
        const QString &entry = choices.entries.at(i);
        const OutputProfile *profile = BuiltInProfiles::Find(entry);
        // An entry that cannot be looked up is grouped with the ASF ones.
        const QString format = !profile || profile->settings().asf() ? QStringLiteral("asf") : profile->settings().extension;
        // The group is still empty for the first entry, so without the test for i a separator
        // would head the list.
        if (i > 0 && format != group)
            cmbExistingProfiles->insertSeparator(cmbExistingProfiles->count());
        group = format;
        // Read after a separator may have been inserted and before the entry is added: at this
        // moment the count is exactly the index the entry will get.
        if (i == choices.defaultIndex)
            defaultIndex = cmbExistingProfiles->count();
        cmbExistingProfiles->addItem(entry, entry);
    }
    // A combo box selects its first entry by itself; only the default entry may be selected.
    cmbExistingProfiles->setCurrentIndex(defaultIndex);
}

// Derives what is enabled from the three options and the loudness box. Nothing is cleared, so a
// path or a tick comes back into use when the user returns to its option.
void ChooseOutputSettings::UpdateProfileControls()
{
    const bool existing = optChooseExistingProfile->isChecked();
    const bool custom = optChooseCustomProfile->isChecked();
    // Keeping the original streams takes no profile: both profile options' controls are off.
    cmbExistingProfiles->setEnabled(existing);
    txtCustomProfile->setEnabled(custom);
    cmdChooseCustomProfile->setEnabled(custom);
    lnkCreateNewProfile->setEnabled(custom);
    // Copied packets keep their level: evening out needs re-encoding.
    const bool keep = optKeepOriginalStreams->isChecked();
    chkEvenOutLoudness->setEnabled(!keep);
    // The target needs both conditions: a tick may remain in the box while it is disabled for
    // copying.
    cmbLoudnessTarget->setEnabled(!keep && chkEvenOutLoudness->isChecked());
    const QString why = keep ? tr("Not available when the original streams are kept: changing the loudness needs re-encoding.")
                             : tr("Brings every item to the same loudness (EBU R128) with one constant gain for each; an "
                                  "item whose peak would pass -1 dBTP gets as much gain as its peak allows.");
    chkEvenOutLoudness->setToolTip(why);
    cmbLoudnessTarget->setToolTip(why);
}

// Restores the box and the target independently, so a remembered target is shown even when evening
// out is off. Text that does not parse leaves the combo box on its first entry.
void ChooseOutputSettings::loadLoudnessSettings()
{
    chkEvenOutLoudness->setChecked(Settings::IsChecked(Settings::kEvenOutLoudness));
    const std::optional<LoudnessTarget> target =
        LoudnessTarget::FromText(Settings::Read(Settings::kLoudnessTarget));
    if (!target)
        return; // the first entry
    // Searches by the entry's data, not its visible text, so translation does not matter. The
    // parsed target is written out again first, which compares both sides in the same form.
    int index = cmbLoudnessTarget->findData(target->text());
    if (index < 0) {
        // A level written into the settings file by hand is offered as it is.
        cmbLoudnessTarget->addItem(tr("%1 LUFS").arg(target->lufs), target->text());
        // The new entry is last: a stored level of -20 is not among the five fixed entries and
        // gets index 5.
        index = cmbLoudnessTarget->count() - 1;
    }
    cmbLoudnessTarget->setCurrentIndex(index);
}

// Runs on a change of either control and writes both values, so the stored pair matches what the
// dialog shows.
void ChooseOutputSettings::saveLoudnessSettings() const
{
    Settings::Write(Settings::kEvenOutLoudness, chkEvenOutLoudness->isChecked());
    Settings::Write(Settings::kLoudnessTarget, cmbLoudnessTarget->currentData().toString());
}

// The target for this join, as opposed to the remembered one. Copying gives off even if the box is
// still ticked, since disabling the box does not untick it, and the saved setting stays as it was.
LoudnessTarget ChooseOutputSettings::loudnessTarget() const
{
    if (keepOriginalStreams() || !chkEvenOutLoudness->isChecked())
        return LoudnessTarget::off();
    return LoudnessTarget::FromText(cmbLoudnessTarget->currentData().toString()).value_or(LoudnessTarget::off());
}

// Reports the combo box's entry even when another option is selected, so callers have to check the
// option themselves, as outputKind() and JoinFiles() do for copying.
QString ChooseOutputSettings::existingProfileName() const
{
    return cmbExistingProfiles->currentData().toString();
}

bool ChooseOutputSettings::keepOriginalStreams() const
{
    return optKeepOriginalStreams->isChecked();
}

QString ChooseOutputSettings::customProfileText() const
{
    return txtCustomProfile->text();
}

QString ChooseOutputSettings::outputLocationText() const
{
    return txtOutputLocation->text();
}

void ChooseOutputSettings::ChooseCustomProfile()
{
    // The user's own profiles folder, where the profile editor saves; home until it exists.
    QString initialFolder = CustomProfilesFolder();
    if (!DirectoryExists(initialFolder))
        initialFolder = QDir::homePath();
    FileDialogRequest request;
    request.title = tr("Choose Output Profile");
    request.initialFolder = initialFolder;
    request.filter = tr("Windows Media Encoder Profiles|*.prx");
    // The dialog can return several files, but only the first is taken. An empty answer means
    // cancelled and leaves the current text alone.
    const QStringList chosen = context_.services.fileDialogs->getOpenFileNames(request);
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return;
    // The label lends its colour because the text box may be showing its hint in another one;
    // reading the palette keeps this right under any theme.
    txtCustomProfile->setChosenText(chosen.constFirst(), lblChooseOutputLocation->palette().color(QPalette::WindowText));
}

void ChooseOutputSettings::CreateNewProfile()
{
    if (FileExists(profileEditorPath_)) {
        // The editor runs on its own and nothing here waits for it. A profile made there still has
        // to be picked with the "..." button.
        context_.services.shell->startDetached(profileEditorPath_, {});
        return;
    }
    context_.services.messages->ask(
        tr("Unable to locate \"Splicewell Profile Editor\".\n"
                       "Please, re-install Splicewell, or locate the following file yourself: "
                       "\"splicewell-profile-editor\"."),
        MessageIcon::Critical);
}

bool ChooseOutputSettings::isListItem(const QString &path) const
{
    // By the file itself, whatever name or link leads to it: one look-up per item.
    const MediaList &list = *context_.list;
    QStringList items;
    items.reserve(list.count());
    for (int pos = 1; pos <= list.count(); ++pos)
        items << list.filepath(pos);
    // The index counts from 0 in the copied list, so 0 is a match too and only a negative result
    // means none.
    return IndexOfSameLocalFile(items, path) >= 0;
}

// The one place that decides the output's format; naming, filters and refitting all ask here, so
// they cannot disagree. It reads the controls afresh at each call, so a result must not be kept
// across a change of option.
OutputKind ChooseOutputSettings::outputKind() const
{
    const ListType type = context_.list->listType();
    // The files' own streams: ASF, or an MP3 (FLAC, ...) file from MP3 (FLAC, ...) files.
    if (optKeepOriginalStreams->isChecked())
        return OutputKind::ForCopy(losslessContainer_, type);
    // .prx profiles are ASF.
    const OutputProfile *profile = optChooseExistingProfile->isChecked() ? BuiltInProfiles::Find(existingProfileName()) : nullptr;
    return OutputKind::ForProfile(profile ? &profile->settings() : nullptr, type);
}

// Tells whether the name suits the current format, and shows the reason itself when it does not,
// so callers only stop or ask again. A name with no conflicting extension passes; adding the
// missing extension is left to the caller.
bool ChooseOutputSettings::outputNameFits(const QString &path) const
{
    const OutputKind kind = outputKind();
    const QString &expected = kind.extension;
    const OutputName fitted = FitOutputName(path, kind);
    if (!fitted.otherExtension)
        return true;
    // The arguments are filled in by number, not by their order in the text. Copying to MP3 with
    // the name "song.wma" gives %1 "mp3", %2 "wma" and %3 "MP3", and the sentence begins with the
    // last of them.
    if (kind.asf)
        context_.services.messages->ask(tr("A %1 list is joined into a .%2 file, which is not a .%3 file.\n"
                                           "Please, name the output file .%2.")
                                            .arg(context_.list->listTypeText(), expected, *fitted.otherExtension),
                                        MessageIcon::Exclamation);
    else if (kind.source == OutputKind::Source::Copy)
        context_.services.messages->ask(tr("%3 files joined without re-encoding make a .%1 file, which is not a .%2 file.\n"
                                           "Please, name the output file .%1.")
                                            .arg(expected, *fitted.otherExtension, expected.toUpper()),
                                        MessageIcon::Exclamation);
    else
        context_.services.messages->ask(tr("The profile \"%1\" writes a .%2 file, which is not a .%3 file.\n"
                                           "Please, name the output file .%2.")
                                            .arg(existingProfileName(), expected, *fitted.otherExtension),
                                        MessageIcon::Exclamation);
    return false;
}

// Renames an output already chosen when the format changes, without asking anything. It runs on
// every change of entry or option, so it must do nothing when no output is set or the name already
// fits.
void ChooseOutputSettings::fitOutputToProfile()
{
    if (txtOutputLocation->showsHint() || txtOutputLocation->text().isEmpty())
        return;
    const QString current = txtOutputLocation->text();
    const OutputKind kind = outputKind();
    const QString &expected = kind.extension;
    const OutputName fitted = FitOutputName(current, kind);
    if (!fitted.otherExtension)
        return;
    // Only a name this dialog could have given for another format; any other is left for the
    // user to see when the join starts.
    const QString suffix = *fitted.otherExtension;
    // An extension counts as the dialog's own if any container or built-in profile uses it, in
    // upper or lower case.
    bool ours = false;
    for (const OutputContainer &container : OutputContainer::All())
        ours = ours || container.extensions.contains(suffix, Qt::CaseInsensitive);
    for (const OutputProfile &profile : BuiltInProfiles::All())
        ours = ours || profile.settings().extension.compare(suffix, Qt::CaseInsensitive) == 0;
    if (!ours)
        return;
    // Only the extension's letters are cut and the dot stays: "song.wma" has 8 characters, less 3
    // leaves "song.", and "mp3" makes it "song.mp3".
    const QString renamed = current.left(current.size() - suffix.size()) + expected;
    txtOutputLocation->setChosenText(renamed, lblChooseOutputLocation->palette().color(QPalette::WindowText));
    // The agreement belonged to the old name. Switching the format back restores that name but not
    // the agreement, so the question comes again.
    if (renamed != replaceApproved_)
        replaceApproved_.clear(); // a file of the new name is asked about when the join starts
}

// The last check before the join, needed because the format may have changed, or a file of that
// name appeared, since the output was chosen. The name is tested first, so nobody is asked to
// overwrite a file that would then be refused for its extension.
bool ChooseOutputSettings::confirmOutput(const QString &output)
{
    MessageBoxes &messages = *context_.services.messages;
    if (!outputNameFits(output))
        return false;
    // An approved path may skip the list check below, because approval is recorded only after
    // isListItem() has said no.
    if (output == replaceApproved_ || !FileExists(output))
        return true;
    if (isListItem(output)) {
        messages.ask(tr("The output file cannot be one of the files in your list:\n") + output, MessageIcon::Exclamation);
        return false;
    }
    const MessageAnswer answer = messages.show(tr("Would you like to overwrite the existing file?"), tr("File Already Exists!"),
                                               MessageIcon::Exclamation, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return false;
    // JoinFiles() compares this with the output to tell the wizard that it may replace the file.
    replaceApproved_ = output;
    return true;
}

QString ChooseOutputSettings::chooseOutputFile(const QString &initialFolder)
{
    FileDialogRequest request;
    request.title = tr("Create Output File");
    request.initialFolder = initialFolder;
    const OutputKind kind = outputKind();
    const QString &extension = kind.extension;
    // ASF output takes its filter from the list type: an audio list gets .wma and any other list
    // gets .wmv. The remaining formats build theirs from the extension, so "flac" gives "FLAC
    // File|*.flac".
    if (kind.asf)
        request.filter = context_.list->listType() == ListType::Audio ? tr("WMA File|*.wma") : tr("WMV File|*.wmv");
    else
        request.filter = tr("%1 File|*.%2").arg(extension.toUpper(), extension);
    return context_.services.fileDialogs->getSaveFileName(request);
}

// Takes a name through every check before anything is stored. Each early return therefore leaves
// the previous output and its approval as they were.
void ChooseOutputSettings::ChooseOutputLocation()
{
    MessageBoxes &messages = *context_.services.messages;
    const QString initialFolder = Settings::Read(Settings::kJoinFilesFolder);
    QString chosen = chooseOutputFile(initialFolder);
    if (chosen.isEmpty())
        return;
    RememberDialogFolder(Settings::kJoinFilesFolder, chosen, initialFolder);

    bool replace = false;
    // A newly picked name starts again at the top, so it meets the same checks as the first one.
    // The loop is left with a name that is free or that the user agreed to replace.
    for (;;) {
        // Only a regular file, or a new name, can be the output: not a folder, a device or a pipe.
        if (const std::optional<QString> refusal = WriteTargetRefusal(chosen)) {
            messages.ask(*refusal, MessageIcon::Exclamation);
            return;
        }
        // The output is what the chosen option writes whatever its name: a name without an
        // extension gets that one, another extension would name the file for something it is not.
        const OutputName fitted = FitOutputName(chosen, outputKind());
        if (!outputNameFits(chosen)) {
            chosen = chooseOutputFile(initialFolder);
            if (chosen.isEmpty())
                return;
            continue;
        }
        // From here on the name may differ from the one picked: "song" can have become "song.mp3".
        // That is another path, which may be a folder or an existing file, so the target is
        // checked again.
        chosen = fitted.path;
        // Only a regular file, or a new name, can be the output: not a folder, a device or a pipe.
        if (const std::optional<QString> refusal = WriteTargetRefusal(chosen)) {
            messages.ask(*refusal, MessageIcon::Exclamation);
            return;
        }
        if (!FileExists(chosen))
            break;
        // Replacing a file of the list would destroy one of the join's own inputs.
        if (isListItem(chosen)) {
            messages.ask(tr("The output file cannot be one of the files in your list:\n") + chosen,
                         MessageIcon::Exclamation);
            return;
        }
        const MessageAnswer answer = messages.show(tr("Would you like to overwrite the existing file?"),
                                                   tr("File Already Exists!"),
                                                   MessageIcon::Exclamation, MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes) {
            // The old file stays untouched until the new one is complete and takes its name; a
            // cancelled or failed join leaves it as it was.
            replace = true;
            break;
        }
        // Saying no to overwriting leads back to the file dialog; cancelling that one ends the
        // whole choice.
        chosen = chooseOutputFile(initialFolder);
        if (chosen.isEmpty())
            return;
    }

    // The list's total size stands for the size of the output; a file it replaces frees its room.
    const qint64 listKilobytes = context_.list->totalKilobytes();
    DiskSpace &disk = *context_.services.diskSpace;
    const qint64 freedBytes = replace ? std::max<qint64>(0, QFileInfo(chosen).size()) : 0;
    const double freeKilobytes = std::nearbyint((disk.freeBytes(chosen) + double(freedBytes)) / 1024.0);
    // Too little room only raises a question, since the size is an estimate. A list exactly as
    // large as the free room passes without one.
    if (static_cast<double>(listKilobytes) > freeKilobytes) {
        const MessageAnswer answer =
            messages.ask(tr("You do not have enough free diskspace on drive ") + disk.rootPath(chosen)
                             + tr(".\nWould you like to continue?"),
                         MessageIcon::Critical, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return;
    }

    // Stored together with the text below, so the approval always speaks of the path shown. A new
    // file stores an empty string, and confirmOutput() will ask if one of that name has appeared
    // by then.
    replaceApproved_ = replace ? chosen : QString();
    txtOutputLocation->setChosenText(chosen, lblChooseOutputLocation->palette().color(QPalette::WindowText));
}

// Checks the profile, then the location, then the output itself, and stops at the first problem
// with the dialog still open. Only when all three pass is the wizard created.
void ChooseOutputSettings::JoinFiles()
{
    MessageBoxes &messages = *context_.services.messages;
    const bool custom = optChooseCustomProfile->isChecked();
    if (custom) {
        // A hint on display counts as no path, so its text can never be taken for a file name.
        const QString path = txtCustomProfile->showsHint() ? QString() : txtCustomProfile->text();
        if (!path.endsWith(QLatin1String(".prx"), Qt::CaseSensitive) || !FileExists(path)) {
            messages.ask(tr("Please, specify a custom profile.\n"
                                        "\n"
                                        "If you do not wish to specify a custom profile,\n"
                                        "uncheck the option: \"Choose your own output profile\"."),
                         MessageIcon::Exclamation);
            return;
        }
    }
    if (txtOutputLocation->showsHint() || txtOutputLocation->text().isEmpty()) {
        messages.ask(tr("Please, specify an output location."), MessageIcon::Exclamation);
        return;
    }

    const QString output = txtOutputLocation->text();
    if (!confirmOutput(output))
        return;

    // Keeps a second click from starting another join. It is not enabled again, because the dialog
    // closes below.
    cmdJoinFiles->setEnabled(false);
    // The wizard lives on this function's stack, so the function must not return before exec() has
    // finished.
    JoinWizard wizard(context_, mainWindow_);
    const bool keep = keepOriginalStreams();
    // Copying sends an empty profile name. The replace flag is true only for the very path the
    // user approved, so a new file is never passed as a replacement.
    wizard.StartJoinProcess(output, keep ? QString() : existingProfileName(), custom ? txtCustomProfile->text() : QString(),
                            keep, !replaceApproved_.isEmpty() && output == replaceApproved_, loudnessTarget());
    // Hides this dialog before the wizard takes over. The object itself has to outlive the call,
    // since this function is still running in it.
    accept();
    wizard.exec();
}
