#pragma once
#include <QDialog>
#include <QStringList>
#include "loudness_target.h"
#include "output_name.h"
#include <vector>

class HeaderBand;
class HintTextBox;
class LinkLabel;
class LosslessCheckJob;
class OutputProfile;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
struct ListContext;

// Asks for the profile and the output file of a join, then hands over to the join window.
class ChooseOutputSettings : public QDialog
{
    Q_OBJECT
public:
    // mainWindow becomes the owner of the join window; the dialog itself has no owner.
    ChooseOutputSettings(ListContext &context, QWidget *mainWindow);
    // Tells a check of the files still at work to stop; never waits for it.
    ~ChooseOutputSettings() override;

    // Lists those of the profiles that suit the list type (by their settings) and selects the
    // list type's default when it is among them.
    void FillExistingProfiles(const std::vector<OutputProfile> &profiles);
    // Enables the controls of the selected option.
    void UpdateProfileControls();

    // The three results: the chosen built-in profile's shortened name, the custom profile box
    // and the output box (a box still showing its hint reads as its hint text).
    QString existingProfileName() const;
    QString customProfileText() const;
    QString outputLocationText() const;
    // Whether the join keeps the files' own streams instead of re-encoding with a profile.
    bool keepOriginalStreams() const;
    // What the items' loudness is evened out to: off when the box is unchecked or the streams
    // are kept as they are.
    LoudnessTarget loudnessTarget() const;

    // The profile editor to start from the link; tests point it elsewhere.
    void setProfileEditorPath(const QString &path) { profileEditorPath_ = path; }

    void ChooseCustomProfile();
    void CreateNewProfile();
    void ChooseOutputLocation();
    void JoinFiles();

protected:
    void done(int result) override;

private:
    // Whether the list can be joined without re-encoding is found out on a thread of its own
    // (it opens every file); the answer enables the third option or says in its tooltip why not.
    void startLosslessCheck();
    void takeLosslessVerdict(bool fits, const QString &reason, const QString &container);
    QString chooseOutputFile(const QString &initialFolder);
    // The loudness controls as the settings file has them, and back.
    void loadLoudnessSettings();
    void saveLoudnessSettings() const;
    bool isListItem(const QString &path) const;
    // The extension the chosen option writes ("mp3", "m4b"; the list type's for ASF), and whether
    // that is ASF, which takes .asf too.
    // What the chosen option writes, for the output's name.
    OutputKind outputKind() const;
    // Says why the name does not fit the chosen option; true when it fits.
    bool outputNameFits(const QString &path) const;
    // After another profile is chosen: a chosen output named for another of the program's
    // formats gets the extension of the new one.
    void fitOutputToProfile();
    // The output as chosen, after a last look: named for what is written, and, when a file is
    // there that the user has not agreed to replace, asked about. False when the join should
    // not start.
    bool confirmOutput(const QString &output);

    ListContext &context_;
    QWidget *mainWindow_;
    QString profileEditorPath_;

    HeaderBand *header_;
    QRadioButton *optChooseExistingProfile;
    QComboBox *cmbExistingProfiles;
    QRadioButton *optChooseCustomProfile;
    HintTextBox *txtCustomProfile;
    QPushButton *cmdChooseCustomProfile;
    LinkLabel *lnkCreateNewProfile;
    QRadioButton *optKeepOriginalStreams;
    QCheckBox *chkEvenOutLoudness;
    QComboBox *cmbLoudnessTarget;
    QLabel *lblChooseOutputLocation;
    HintTextBox *txtOutputLocation;
    QPushButton *cmdChooseOutputLocation;
    QPushButton *cmdJoinFiles;
    QPushButton *cmdCancel;
    QString replaceApproved_; // the output the user agreed to replace
    QString losslessContainer_ = QStringLiteral("asf"); // what keeping the files' streams writes

    LosslessCheckJob *losslessCheck_; // a child of the dialog
};
