/*
 * Drives the ChooseOutputSettings dialog as a user would, by clicking its named controls or
 * calling its public methods, while file dialogs, message boxes, disk space and program starts are
 * answered by the fakes in JoinTestList. A test first queues the fakes' answers and sets the free
 * space, then triggers the action, and last compares the recorded requests and messages with the
 * text in the dialog. Because the hint text is what an empty box returns, "nothing chosen" is
 * recognised by comparing with the hint. Remembered choices go through a settings file in a
 * temporary folder that init() renews, so settings a test needs must be written before its dialog
 * is built.
 */
#include "choose_output_settings.h"
#include "join_test_list.h"

#include "application_settings.h"
#include "built_in_profiles.h"
#include "header_band.h"
#include "hint_text_box.h"
#include "ini_file.h"
#include "link_label.h"
#include "required_tool.h"
#include "test_media.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Sets just the name and the video flag and leaves the other settings at their defaults, so a test
// of the profile list depends on these two values and nothing else.
OutputProfile Profile(const char *name, bool video)
{
    ProfileSettings settings;
    settings.hasVideo = video;
    return OutputProfile(QString::fromUtf8(name), settings);
}

// Compared as a whole, line breaks included, so a change of wording in the dialog has to be made
// here as well.
const QString kCustomMessage = QStringLiteral("Please, specify a custom profile.\n"
                                              "\n"
                                              "If you do not wish to specify a custom profile,\n"
                                              "uncheck the option: \"Choose your own output profile\".");
const QString kOverwriteQuestion = QStringLiteral("Would you like to overwrite the existing file?");

// Makes a one-byte file and reports failure to open or to write. WriteOnly cuts an existing file
// to nothing first, and QFile does not make missing folders, so the folder must be there already.
// The file is closed on return, before the caller looks at it.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

// QTest::addColumn and QFETCH carry values through QVariant, so a column's type must be known to
// Qt's meta-type system. This has to stand at file scope, before the first table that uses the
// type.
Q_DECLARE_METATYPE(LoudnessTarget)

class TestChooseOutputSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each row of a table, so no
    // row sees the files or settings of another.
    void init();
    void controlsAtLoading();
    // A slot whose name ends in _data fills the table for the slot of the same name. Qt Test calls
    // it by that name and does not run it as a test, so the two must be renamed together.
    void profileList_data();
    void profileList();
    void engineProfilesFollowListType_data();
    void engineProfilesFollowListType();
    void optionsSwitchControls();
    void customProfileChecks_data();
    void customProfileChecks();
    void outputLocationRequired();
    void rememberedFolder_data();
    void rememberedFolder();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void listFileIsNoOutput();
    void refusesOutputsThatAreNotFiles_data();
    void refusesOutputsThatAreNotFiles();
    void outputNameGetsTheListTypesExtension_data();
    void outputNameGetsTheListTypesExtension();
    void outputNameFollowsTheProfile();
    void replacedFileCountsAsFreeSpace();
    void freeSpaceWarning_data();
    void freeSpaceWarning();
    void profileEditorLink_data();
    void profileEditorLink();
    void escapeCancels();
    void windowIsFixedAndCentred();
    void keepOriginalStreamsOption_data();
    void keepOriginalStreamsOption();
    void loudnessChoiceIsRemembered_data();
    void loudnessChoiceIsRemembered();
    void loudnessIsNotOfferedForCopies();

private:
    // Finds a child by object name and type, at any depth. A control that was renamed or changed
    // its class ends the whole run with its name: QVERIFY could not be used here, as it returns
    // without a value, and a null pointer would crash the caller less clearly.
    template <typename T> static T *control(ChooseOutputSettings &dialog, const char *name)
    {
        T *found = dialog.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("missing control %s", name);
        return found;
    }
    // Lies inside the temporary folder, so the user's own settings are left alone. Valid only
    // after init() has made dir_.
    QString settingsFolder() const { return dir_->path() + QStringLiteral("/settings"); }

    // Held by pointer so that init() can put a new folder in its place; the old QTemporaryDir then
    // deletes its folder with everything the last test left there.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestChooseOutputSettings::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir().mkpath(settingsFolder()));
    // ReadSetting, WriteSetting and SettingsFilePath take no folder, so this call is what points
    // them at the test's own. It must come before a setting is written or a dialog is built.
    SetApplicationSettingsPath(settingsFolder());
}

// Fixes the texts, fonts and colours the dialog starts with, then makes one choice to see a box
// change from its hint to a real value.
void TestChooseOutputSettings::controlsAtLoading()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    ChooseOutputSettings dialog(fixture.context, nullptr);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose Output Settings"));
    QCOMPARE(control<QLabel>(dialog, "HeaderText")->text(), QStringLiteral("Choose Output Settings"));
    QVERIFY(control<QLabel>(dialog, "HeaderText")->font().bold());
    QCOMPARE(control<QLabel>(dialog, "HeaderSubText")->text(), QStringLiteral("Choose an output profile and location..."));
    QCOMPARE(control<QRadioButton>(dialog, "optChooseExistingProfile")->text(), QStringLiteral("Choose existing output profile:"));
    QVERIFY(control<QRadioButton>(dialog, "optChooseExistingProfile")->isChecked());
    QCOMPARE(control<QRadioButton>(dialog, "optChooseCustomProfile")->text(), QStringLiteral("Choose your own output profile:"));
    QVERIFY(!control<QRadioButton>(dialog, "optChooseCustomProfile")->isChecked());
    QVERIFY(!control<QComboBox>(dialog, "cmbExistingProfiles")->isEditable());

    auto *custom = control<HintTextBox>(dialog, "txtCustomProfile");
    auto *output = control<HintTextBox>(dialog, "txtOutputLocation");
    QCOMPARE(custom->text(), QStringLiteral("Use the '...' button to choose a profile."));
    QCOMPARE(output->text(), QStringLiteral("Use the '...' button to choose an output file."));
    for (HintTextBox *box : {custom, output}) {
        QVERIFY(box->isReadOnly());
        QVERIFY(box->font().italic());
        // Dark grey italic marks a hint. The check after the file choice below expects both marks
        // to be gone.
        QCOMPARE(box->palette().color(QPalette::Text), QColor(64, 64, 64));
    }
    QCOMPARE(control<QPushButton>(dialog, "cmdChooseCustomProfile")->toolTip(), QStringLiteral("Choose Output Profile"));
    QCOMPARE(control<QPushButton>(dialog, "cmdChooseOutputLocation")->toolTip(), QStringLiteral("Choose Output Location"));
    auto *link = control<LinkLabel>(dialog, "lnkCreateNewProfile");
    QCOMPARE(link->text(), QStringLiteral("Create a new output profile"));
    QCOMPARE(link->toolTip(), QStringLiteral("Start the Splicewell Profile Editor to create your own output profile."));
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(control<QLabel>(dialog, "lblChooseOutputLocation")->text(), QStringLiteral("Choose Output Location:"));
    auto *join = control<QPushButton>(dialog, "cmdJoinFiles");
    QCOMPARE(join->text(), QStringLiteral("&Join Files"));
    QVERIFY(join->font().bold());
    QCOMPARE(control<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    // In a QDialog a push button is autoDefault unless told otherwise, and Enter would then press
    // it. Each button, the hidden ones included, must therefore have this switched off.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));

    // Choosing a file shows it upright in the label's colour.
    fixture.platform.fileDialogs.saveAnswers << dir_->filePath(QStringLiteral("out.wma"));
    dialog.ChooseOutputLocation();
    QCOMPARE(output->text(), dir_->filePath(QStringLiteral("out.wma")));
    QVERIFY(!output->font().italic());
    // Compared with the label's own colour and not a fixed one, so the test holds whatever palette
    // the platform brings.
    QCOMPARE(output->palette().color(QPalette::Text),
             control<QLabel>(dialog, "lblChooseOutputLocation")->palette().color(QPalette::WindowText));
}

void TestChooseOutputSettings::profileList_data()
{
    QTest::addColumn<QString>("listType");
    QTest::addColumn<std::vector<OutputProfile>>("profiles");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("selected");

    // Audio and video alternate, so the expected entries come out right only if the other kind is
    // dropped and the order of the rest is kept.
    const std::vector<OutputProfile> installed{
        Profile("Windows Media Audio 8 for Dial-up Modem (Mono, 28.8 Kbps)", false),
        Profile("Windows Media Video 8 for Local Area Network (768 Kbps)", true),
        Profile("Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)", false),
        Profile("Windows Media Video 8 for Broadband (PAL, 384 Kbps)", true),
    };
    QTest::newRow("WMA, default installed")
        << "WMA" << installed
        << QStringList{QStringLiteral("WMA 8 for Dial-up Modem (Mono, 28.8 Kbps)"),
                       QStringLiteral("WMA 8 for ISDN (Better than CD quality, 128 Kbps)")}
        << "WMA 8 for ISDN (Better than CD quality, 128 Kbps)";
    QTest::newRow("WMV, default installed")
        << "WMV" << installed
        << QStringList{QStringLiteral("WMV 8 for Local Area Network (768 Kbps)"),
                       QStringLiteral("WMV 8 for Broadband (PAL, 384 Kbps)")}
        << "WMV 8 for Local Area Network (768 Kbps)";
    // Without the ISDN profile one WMA entry is left, but nothing is selected: the dialog must not
    // fall back to the first entry.
    QTest::newRow("WMA, default not installed")
        << "WMA" << std::vector<OutputProfile>{installed.at(0), installed.at(1)}
        << QStringList{QStringLiteral("WMA 8 for Dial-up Modem (Mono, 28.8 Kbps)")} << "";
    QTest::newRow("WMV, no video profile") << "WMV" << std::vector<OutputProfile>{installed.at(0), installed.at(2)}
                                           << QStringList{} << "";
    // A profile's kind is in its settings, whatever its name says; only the long names are shortened.
    const std::vector<OutputProfile> misnamed{
        Profile("Windows Media Video 8 for Speech (Mono, 16 Kbps)", false),
        Profile("windows media audio lower case (64 Kbps)", false),
        Profile("My Clips (320x240)", true),
    };
    // The first entry is an audio profile with a video name: it belongs in the WMA list and is
    // still shortened to "WMV 8 ...". The lower-case name stays as it is, since the shortening
    // goes by exact case.
    QTest::newRow("WMA, by settings") << "WMA" << misnamed
                                      << QStringList{QStringLiteral("WMV 8 for Speech (Mono, 16 Kbps)"),
                                                     QStringLiteral("windows media audio lower case (64 Kbps)")}
                                      << "";
    QTest::newRow("WMV, by settings") << "WMV" << misnamed << QStringList{QStringLiteral("My Clips (320x240)")} << "";
}

void TestChooseOutputSettings::profileList()
{
    QFETCH(QString, listType);
    QFETCH(std::vector<OutputProfile>, profiles);
    QFETCH(QStringList, entries);
    QFETCH(QString, selected);

    JoinTestList fixture(listType);
    ChooseOutputSettings dialog(fixture.context, nullptr);
    // The constructor has already filled the box with built-in profiles, so this call must replace
    // them; an entry left over would show up in the comparison below.
    dialog.FillExistingProfiles(profiles);
    auto *combo = control<QComboBox>(dialog, "cmbExistingProfiles");
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, entries);
    QCOMPARE(combo->currentText(), selected);
    // The text alone would not tell an empty selection from a selected entry with an empty text,
    // so the index must be negative exactly when no default is expected.
    QCOMPARE(combo->currentIndex() < 0, selected.isEmpty());
    QCOMPARE(dialog.existingProfileName(), selected);
    // The header's picture is the list type's: a note for audio, a film for video.
    const QString icon = dialog.findChild<HeaderBand *>()->iconResource();
    QCOMPARE(icon.contains("video"), listType == "WMV");
}

void TestChooseOutputSettings::engineProfilesFollowListType_data()
{
    QTest::addColumn<QString>("listType");
    QTest::addColumn<QString>("defaultEntry");
    QTest::newRow("WMA") << "WMA" << "WMA 8 for ISDN (Better than CD quality, 128 Kbps)";
    QTest::newRow("WMV") << "WMV" << "WMV 8 for Local Area Network (768 Kbps)";
}

// Looks at the list the constructor builds by itself. The entries are first turned into a list of
// format words with "|" for each line, and the grouping is then judged on that list.
void TestChooseOutputSettings::engineProfilesFollowListType()
{
    QFETCH(QString, listType);
    QFETCH(QString, defaultEntry);

    JoinTestList fixture(listType);
    ChooseOutputSettings dialog(fixture.context, nullptr);
    auto *combo = control<QComboBox>(dialog, "cmbExistingProfiles");
    QVERIFY(combo->count() > 0);
    // Every built-in profile of the list's kind, each by its short name, which the engine finds,
    // grouped by the file they write with a line between groups.
    int ofTheKind = 0;
    // The comparison adds 1 for a profile of the list's kind and 0 for another, so the expected
    // count follows the built-in table when profiles are added.
    for (const OutputProfile &profile : BuiltInProfiles::All())
        ofTheKind += profile.hasVideo() == (listType == QLatin1String("WMV"));
    QStringList formats; // of the entries in turn, "|" for a line
    for (int i = 0; i < combo->count(); ++i) {
        // QComboBox marks the items made by insertSeparator() with this word in the accessible
        // description role. They have no profile behind them and must be skipped before the
        // lookup.
        if (combo->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator")) {
            formats << QStringLiteral("|");
            continue;
        }
        // The item's data, not its visible text, is the name that the lookup gets. A null result
        // means the user could choose an entry that no built-in profile answers to.
        const OutputProfile *profile = BuiltInProfiles::Find(combo->itemData(i).toString());
        QVERIFY2(profile, qPrintable(combo->itemText(i)));
        QCOMPARE(profile->hasVideo(), listType == QLatin1String("WMV"));
        // Just the ASF profiles carry WMA or WMV in their names; an MP3 profile in the WMA list,
        // for example, does not, so the others are left out of this check.
        if (profile->settings().asf())
            QVERIFY2(combo->itemText(i).contains(listType), qPrintable(combo->itemText(i)));
        // ASF profiles all count as one format here, while the others are told apart by their
        // extension.
        formats << (profile->settings().asf() ? QStringLiteral("asf") : profile->settings().extension);
    }
    // formats has one word for each item of the box, so taking off the lines leaves the number of
    // profiles shown.
    QCOMPARE(formats.size() - formats.count(QStringLiteral("|")), ofTheKind);
    for (int i = 1; i < formats.size(); ++i) {
        // A line must have a following entry and must part two different formats. "asf, asf, |,
        // mp3" passes; "asf, |, asf" fails here, and "asf, mp3" fails in the branch below for want
        // of a line.
        if (formats.at(i) == QLatin1String("|"))
            QVERIFY(i + 1 < formats.size() && formats.at(i - 1) != formats.at(i + 1));
        else if (formats.at(i - 1) != QLatin1String("|"))
            QCOMPARE(formats.at(i), formats.at(i - 1)); // a new format only after a line
    }
    // Without a single line the loop above would pass a list of one format and prove nothing about
    // the grouping, so both kinds of list must offer at least two formats.
    QVERIFY(formats.contains(QStringLiteral("|")));
    QCOMPARE(combo->currentText(), defaultEntry);
}

// Switches between the first two output choices and checks that just the controls of the chosen
// one can be used, while the text of the other is kept.
void TestChooseOutputSettings::optionsSwitchControls()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    ChooseOutputSettings dialog(fixture.context, nullptr);
    auto *combo = control<QComboBox>(dialog, "cmbExistingProfiles");
    auto *custom = control<HintTextBox>(dialog, "txtCustomProfile");
    auto *dots = control<QPushButton>(dialog, "cmdChooseCustomProfile");
    auto *link = control<LinkLabel>(dialog, "lnkCreateNewProfile");

    QVERIFY(combo->isEnabled());
    QVERIFY(!custom->isEnabled() && !dots->isEnabled() && !link->isEnabled());

    control<QRadioButton>(dialog, "optChooseCustomProfile")->click();
    QVERIFY(!combo->isEnabled());
    QVERIFY(custom->isEnabled() && dots->isEnabled() && link->isEnabled());

    // The file is never made, yet its path is accepted into the box: whether it exists is checked
    // when the join is started, not at the choice.
    const QString prx = dir_->filePath(QStringLiteral("mine.prx"));
    // One answer for two clicks. The second click below finds none left, which stands for a
    // cancelled file dialog.
    fixture.platform.fileDialogs.openAnswers << QStringList{prx};
    dots->click();
    QCOMPARE(fixture.platform.fileDialogs.openRequests.size(), 1);
    const FileDialogRequest request = fixture.platform.fileDialogs.openRequests.constFirst();
    QCOMPARE(request.title, QStringLiteral("Choose Output Profile"));
    QCOMPARE(request.filter, QStringLiteral("Windows Media Encoder Profiles|*.prx"));
    QVERIFY(!request.multiSelect);
    // The name of the folder is left open, because it depends on the machine; what counts is that
    // the file dialog opens somewhere that exists.
    QVERIFY(QDir(request.initialFolder).exists());
    QCOMPARE(custom->text(), prx);

    // A cancelled choice leaves the box as it was; switching back keeps the text.
    dots->click();
    QCOMPARE(custom->text(), prx);
    control<QRadioButton>(dialog, "optChooseExistingProfile")->click();
    QVERIFY(combo->isEnabled() && !custom->isEnabled() && !link->isEnabled());
    QCOMPARE(custom->text(), prx);
}

void TestChooseOutputSettings::customProfileChecks_data()
{
    QTest::addColumn<QString>("fileName"); // "" keeps the hint
    QTest::addColumn<bool>("create");
    QTest::newRow("hint only") << "" << false;
    // The file exists, so its name is the sole reason for the refusal: the extension must be
    // ".prx" in lower case.
    QTest::newRow("upper-case extension") << "upper.PRX" << true;
    // The opposite case: the name fits, but there is no such file.
    QTest::newRow("missing file") << "gone.prx" << false;
    // Contains ".prx" without ending in it, so a check that merely searched the name for the
    // extension would let it through.
    QTest::newRow("other extension") << "profile.prx.txt" << true;
}

void TestChooseOutputSettings::customProfileChecks()
{
    QFETCH(QString, fileName);
    QFETCH(bool, create);

    JoinTestList fixture(QStringLiteral("WMA"));
    ChooseOutputSettings dialog(fixture.context, nullptr);
    // The dialog must be shown, or the isVisible() check at the end would say nothing about
    // whether the click on Join closed it.
    dialog.show();
    control<QRadioButton>(dialog, "optChooseCustomProfile")->click();
    if (!fileName.isEmpty()) {
        const QString path = dir_->filePath(fileName);
        if (create)
            QVERIFY(touch(path));
        fixture.platform.fileDialogs.openAnswers << QStringList{path};
        dialog.ChooseCustomProfile();
    }
    // A good output location is chosen as well, so the custom profile is the one thing left to
    // complain about and exactly one message is expected.
    fixture.platform.fileDialogs.saveAnswers << dir_->filePath(QStringLiteral("out.wma"));
    dialog.ChooseOutputLocation();

    control<QPushButton>(dialog, "cmdJoinFiles")->click();
    QCOMPARE(fixture.platform.messages.shown.size(), 1);
    QCOMPARE(fixture.platform.messages.lastText(), kCustomMessage);
    QCOMPARE(fixture.platform.messages.shown.constLast().icon, MessageIcon::Exclamation);
    QVERIFY(dialog.isVisible());
    // Join must be usable after the message, so that the user can correct the choice and try
    // again.
    QVERIFY(control<QPushButton>(dialog, "cmdJoinFiles")->isEnabled());
}

void TestChooseOutputSettings::outputLocationRequired()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    ChooseOutputSettings dialog(fixture.context, nullptr);
    dialog.show();
    // A valid custom profile passes the first check; a lower-case ".prx" is required.
    const QString prx = dir_->filePath(QStringLiteral("good.prx"));
    // The file holds a single "x" and is no real profile. It still passes, which shows that this
    // check goes by name and existence and does not read the content.
    QVERIFY(touch(prx));
    control<QRadioButton>(dialog, "optChooseCustomProfile")->click();
    fixture.platform.fileDialogs.openAnswers << QStringList{prx};
    dialog.ChooseCustomProfile();

    control<QPushButton>(dialog, "cmdJoinFiles")->click();
    QCOMPARE(fixture.platform.messages.shown.size(), 1);
    QCOMPARE(fixture.platform.messages.lastText(), QStringLiteral("Please, specify an output location."));
    QCOMPARE(fixture.platform.messages.shown.constLast().icon, MessageIcon::Exclamation);
    QVERIFY(dialog.isVisible());
    QVERIFY(control<QPushButton>(dialog, "cmdJoinFiles")->isEnabled());
}

// The last column says whether the settings file may be touched at all: a choice in the folder
// already stored, or a cancelled one, must not write it again.
void TestChooseOutputSettings::rememberedFolder_data()
{
    QTest::addColumn<QString>("stored");  // "<dir>" stands for the temporary folder
    QTest::addColumn<QString>("chosen");  // "" cancels
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("written");
    QTest::newRow("first choice") << "" << "<dir>/a/out.wma" << "<dir>/a/" << true;
    QTest::newRow("other folder") << "<dir>/b/" << "<dir>/a/out.wma" << "<dir>/a/" << true;
    QTest::newRow("same folder") << "<dir>/a/" << "<dir>/a/out.wma" << "<dir>/a/" << false;
    QTest::newRow("cancelled") << "<dir>/b/" << "" << "<dir>/b/" << false;
}

void TestChooseOutputSettings::rememberedFolder()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    QFETCH(bool, written);
    const auto expand = [this](QString text) { return text.replace(QStringLiteral("<dir>"), dir_->path()); };
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("a"))));

    WriteSetting(QStringLiteral("Commondialog"), QStringLiteral("JoinFiles"), expand(stored));
    // With the file dated far in the past, any later write shows as a changed time. Compared with
    // a fresh time, a write within the same clock tick could go unnoticed.
    const QDateTime old(QDate(2001, 1, 1), QTime(0, 0));
    {
        QFile settings(SettingsFilePath());
        // ReadWrite keeps the setting written just above, where WriteOnly alone would empty the
        // file. setFileTime() needs the file open, and the block closes it before the dialog reads
        // it.
        QVERIFY(settings.open(QIODevice::ReadWrite));
        QVERIFY(settings.setFileTime(old, QFileDevice::FileModificationTime));
    }

    JoinTestList fixture(QStringLiteral("WMA"));
    // Built after the date was set back, so a write by the constructor would fail the rows that
    // expect none, just as one by the choice would.
    ChooseOutputSettings dialog(fixture.context, nullptr);
    fixture.platform.fileDialogs.saveAnswers << expand(chosen);
    dialog.ChooseOutputLocation();

    QCOMPARE(fixture.platform.fileDialogs.saveRequests.size(), 1);
    const FileDialogRequest request = fixture.platform.fileDialogs.saveRequests.constFirst();
    QCOMPARE(request.title, QStringLiteral("Create Output File"));
    // Folder b is never made, so its row also shows that the stored folder is handed over as it
    // stands, without a check that it exists. On a first choice this is the empty text.
    QCOMPARE(request.initialFolder, expand(stored));
    QCOMPARE(request.filter, QStringLiteral("WMA File|*.wma"));
    QCOMPARE(ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("JoinFiles")), expand(expected));
    QCOMPARE(QFileInfo(SettingsFilePath()).lastModified() != old, written);
}

void TestChooseOutputSettings::overwriteQuestion_data()
{
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<QStringList>("laterChoices"); // save dialog answers after the first
    QTest::addColumn<bool>("existingKept");
    QTest::addColumn<QString>("result"); // "" leaves the hint; "<existing>" or a file name
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<double>("freeBytes");

    // Yes means "replace it" once the join is complete: the file used to be deleted at once, and
    // was gone after a cancel, a No to the free-space question or a failed join.
    QTest::newRow("yes keeps it until the join completes") << QList<MessageAnswer>{MessageAnswer::Yes} << QStringList{}
                                                           << true << "<existing>" << "<dir>/old/" << 1e12;
    // With 0 bytes free a second question follows the first. No to it leaves the box at its hint,
    // but the existing file stays and its folder has already been remembered.
    QTest::newRow("yes, then no to the free-space warning")
        << QList<MessageAnswer>{MessageAnswer::Yes, MessageAnswer::No} << QStringList{} << true << ""
        << "<dir>/old/" << 0.0;
    // The empty later choice is a cancelled second save dialog: No to overwriting asks for another
    // name instead of giving up.
    QTest::newRow("no, then cancel") << QList<MessageAnswer>{MessageAnswer::No} << QStringList{""} << true << ""
                                     << "<dir>/old/" << 1e12;
    // The file finally chosen lies in "new", but the folder remembered stays "old", that of the
    // first choice.
    QTest::newRow("no, then a new file") << QList<MessageAnswer>{MessageAnswer::No}
                                         << QStringList{"<dir>/new/fresh.wmv"} << true << "<dir>/new/fresh.wmv"
                                         << "<dir>/old/" << 1e12;
}

void TestChooseOutputSettings::overwriteQuestion()
{
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(QStringList, laterChoices);
    QFETCH(bool, existingKept);
    QFETCH(QString, result);
    QFETCH(QString, remembered);
    QFETCH(double, freeBytes);
    const QString existing = dir_->filePath(QStringLiteral("old/taken.wmv"));
    const auto expand = [&](QString text) {
        text.replace(QStringLiteral("<existing>"), existing);
        return text.replace(QStringLiteral("<dir>"), dir_->path());
    };
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("old"))));
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("new"))));
    QVERIFY(touch(existing));

    JoinTestList fixture(QStringLiteral("WMV"));
    // The 100 KB given here are the size the list adds up to, which is what makes the row with 0
    // free bytes ask its second question. The clip itself does not exist and need not.
    fixture.add(QStringLiteral("/media/clip.wmv"), QStringLiteral("WMV3"), 10, 100);
    fixture.refresh();
    fixture.platform.diskSpace.bytes = freeBytes;
    ChooseOutputSettings dialog(fixture.context, nullptr);
    fixture.platform.messages.answers = answers;
    fixture.platform.fileDialogs.saveAnswers << existing;
    for (const QString &later : laterChoices)
        fixture.platform.fileDialogs.saveAnswers << expand(later);
    bool existedWhenAsked = false;
    // Runs while the question is on show and notes whether the file was still there at that
    // moment. A check after the call could not tell a file deleted before the question from one
    // deleted after it.
    fixture.platform.messages.onShow = [&](const FakeMessageBoxes::Shown &shown) {
        if (shown.text == kOverwriteQuestion)
            existedWhenAsked = QFile::exists(existing);
    };
    dialog.ChooseOutputLocation();

    // As many messages as queued answers: no question was left out, and none came without an
    // answer.
    QCOMPARE(fixture.platform.messages.shown.size(), answers.size());
    const FakeMessageBoxes::Shown question = fixture.platform.messages.shown.constFirst();
    QCOMPARE(question.text, kOverwriteQuestion);
    QCOMPARE(question.title, QStringLiteral("File Already Exists!"));
    QCOMPARE(question.icon, MessageIcon::Exclamation);
    QCOMPARE(question.buttons, MessageButtons::YesNo);
    QVERIFY(existedWhenAsked);
    QCOMPARE(QFile::exists(existing), existingKept);
    // The first save dialog plus one for each later choice, so a Yes must not open another.
    QCOMPARE(fixture.platform.fileDialogs.saveRequests.size(), 1 + laterChoices.size());
    for (const FileDialogRequest &request : fixture.platform.fileDialogs.saveRequests)
        QCOMPARE(request.filter, QStringLiteral("WMV File|*.wmv"));
    const QString output = dialog.outputLocationText();
    QCOMPARE(output, result.isEmpty() ? QStringLiteral("Use the '...' button to choose an output file.") : expand(result));
    // Only the first choice's folder is remembered.
    QCOMPARE(ReadSetting(QStringLiteral("Commondialog"), QStringLiteral("JoinFiles")), expand(remembered));
}

void TestChooseOutputSettings::listFileIsNoOutput()
{
    const QString item = dir_->filePath(QStringLiteral("song.wma"));
    QVERIFY(touch(item));
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(item, QStringLiteral("WMA"), 10, 1);
    fixture.add(dir_->filePath(QStringLiteral("other.wma")), QStringLiteral("WMA"), 10, 1);
    fixture.refresh();
    ChooseOutputSettings dialog(fixture.context, nullptr);
    // The "/./" makes this path differ as text from the one in the list although it is the same
    // file, so a plain comparison of strings would miss it.
    fixture.platform.fileDialogs.saveAnswers << dir_->path() + QStringLiteral("/./song.wma");
    dialog.ChooseOutputLocation();

    QVERIFY(QFile::exists(item));
    // The file exists, so an overwrite question would be possible too. A single message means the
    // refusal comes in its place, and the user cannot say Yes to replacing an item of the list.
    QCOMPARE(fixture.platform.messages.shown.size(), 1);
    QVERIFY(fixture.platform.messages.lastText().startsWith(QStringLiteral("The output file cannot be one of the files in your list")));
    QCOMPARE(dialog.outputLocationText(), QStringLiteral("Use the '...' button to choose an output file."));
}

void TestChooseOutputSettings::refusesOutputsThatAreNotFiles_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("says");
    // A path with a leading slash is used as it is, while the other row's name is placed in the
    // temporary folder, where the test makes a folder of that name.
    QTest::newRow("device") << "/dev/null" << "\"/dev/null\" is a device, not a file.";
    // Gives just the end of the message, since the path before it is not known until the temporary
    // folder exists; the test compares with endsWith() for this reason.
    QTest::newRow("folder") << "folder.wma" << "folder.wma\" is a folder, not a file.";
}

// A folder or a device is refused at once, with the reason, before any overwrite question
// (which would otherwise try to delete it).
void TestChooseOutputSettings::refusesOutputsThatAreNotFiles()
{
    QFETCH(QString, chosen);
    QFETCH(QString, says);
    if (!chosen.startsWith(QLatin1Char('/'))) {
        chosen = dir_->filePath(chosen);
        QVERIFY(QDir().mkpath(chosen));
    }
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(dir_->filePath(QStringLiteral("one.wma")), QStringLiteral("WMA"), 10, 1);
    fixture.add(dir_->filePath(QStringLiteral("two.wma")), QStringLiteral("WMA"), 10, 1);
    fixture.refresh();
    ChooseOutputSettings dialog(fixture.context, nullptr);
    fixture.platform.fileDialogs.saveAnswers << chosen;
    dialog.ChooseOutputLocation();

    QCOMPARE(fixture.platform.messages.shown.size(), 1);
    QVERIFY2(fixture.platform.messages.lastText().endsWith(says), qPrintable(fixture.platform.messages.lastText()));
    QCOMPARE(fixture.platform.messages.shown.constFirst().icon, MessageIcon::Exclamation);
    QCOMPARE(dialog.outputLocationText(), QStringLiteral("Use the '...' button to choose an output file."));
    // Whatever was refused must still be there.
    QVERIFY(QFileInfo::exists(chosen));
}

void TestChooseOutputSettings::freeSpaceWarning_data()
{
    QTest::addColumn<qint64>("listKilobytes");
    QTest::addColumn<double>("freeBytes");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("accepted");
    // The limit itself: 2048 KB to write and 2048 * 1024 = 2097152 bytes free are enough. The next
    // rows have 2047 * 1024 = 2096128 bytes, one kilobyte less, and must warn.
    QTest::newRow("equal: no warning") << qint64(2048) << 2048.0 * 1024 << false << MessageAnswer::Yes << true;
    QTest::newRow("list larger, yes") << qint64(2048) << 2047.0 * 1024 << true << MessageAnswer::Yes << true;
    QTest::newRow("list larger, no") << qint64(2048) << 2047.0 * 1024 << true << MessageAnswer::No << false;
    QTest::newRow("list smaller") << qint64(2048) << 1e12 << false << MessageAnswer::Yes << true;
    // With 0 bytes free even a list of 1 KB brings the warning, so a disk whose space is reported
    // as 0 counts as full and the user decides.
    QTest::newRow("cannot ask: 0 free") << qint64(1) << 0.0 << true << MessageAnswer::No << false;
}

void TestChooseOutputSettings::freeSpaceWarning()
{
    QFETCH(qint64, listKilobytes);
    QFETCH(double, freeBytes);
    QFETCH(bool, warned);
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, accepted);

    JoinTestList fixture(QStringLiteral("WMA"));
    // The second item gets half of the size, rounded down, and the first gets the rest, so the two
    // add up for odd sizes too: 2048 gives 1024 and 1024, 1 gives 1 and 0.
    fixture.add(QStringLiteral("/media/a.wma"), QStringLiteral("WMA"), 10, listKilobytes - listKilobytes / 2);
    fixture.add(QStringLiteral("/media/b.wma"), QStringLiteral("WMA"), 10, listKilobytes / 2);
    fixture.refresh();
    // Confirms the list's total before the dialog uses it, so that a fault in the sum is not
    // mistaken for one in the warning.
    QCOMPARE(fixture.list.sizeText(), FormatKilobytes(listKilobytes));
    fixture.platform.diskSpace.bytes = freeBytes;
    fixture.platform.diskSpace.root = QStringLiteral("/mnt/media/");
    fixture.platform.messages.answers = {answer};

    ChooseOutputSettings dialog(fixture.context, nullptr);
    const QString chosen = dir_->filePath(QStringLiteral("out.wma"));
    fixture.platform.fileDialogs.saveAnswers << chosen;
    dialog.ChooseOutputLocation();

    // The free space is asked for once, with the chosen output path, so it is the disk of the
    // output that counts and not that of the list's files.
    QCOMPARE(fixture.platform.diskSpace.asked, QStringList{chosen});
    QCOMPARE(fixture.platform.messages.shown.size(), warned ? 1 : 0);
    if (warned) {
        const FakeMessageBoxes::Shown shown = fixture.platform.messages.shown.constFirst();
        QCOMPARE(shown.text, QStringLiteral("You do not have enough free diskspace on drive /mnt/media/.\n"
                                            "Would you like to continue?"));
        QCOMPARE(shown.icon, MessageIcon::Critical);
        QCOMPARE(shown.buttons, MessageButtons::YesNo);
    }
    QCOMPARE(dialog.outputLocationText(),
             accepted ? chosen : QStringLiteral("Use the '...' button to choose an output file."));
}

void TestChooseOutputSettings::profileEditorLink_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("installed") << true;
    QTest::newRow("missing") << false;
}

void TestChooseOutputSettings::profileEditorLink()
{
    QFETCH(bool, installed);
    JoinTestList fixture(QStringLiteral("WMA"));
    ChooseOutputSettings dialog(fixture.context, nullptr);
    dialog.show();
    const QString editor = dir_->filePath(QStringLiteral("splicewell-profile-editor"));
    if (installed)
        QVERIFY(touch(editor));
    // Replaces the editor's path, so the result does not depend on whether the program is
    // installed on the machine running the test.
    dialog.setProfileEditorPath(editor);
    // The link is disabled until the custom profile is chosen, and a disabled widget would ignore
    // the click below.
    control<QRadioButton>(dialog, "optChooseCustomProfile")->click();
    auto *link = control<LinkLabel>(dialog, "lnkCreateNewProfile");
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));

    if (installed) {
        QCOMPARE(fixture.platform.shell.requests.size(), 1);
        QCOMPARE(fixture.platform.shell.requests.constFirst().kind, QStringLiteral("startDetached"));
        // The fake just records the start. The file made above is one byte long and could not run.
        QCOMPARE(fixture.platform.shell.requests.constFirst().target, editor);
        QVERIFY(fixture.platform.shell.requests.constFirst().arguments.isEmpty());
        QVERIFY(fixture.platform.messages.shown.isEmpty());
    } else {
        QVERIFY(fixture.platform.shell.requests.isEmpty());
        QCOMPARE(fixture.platform.messages.shown.size(), 1);
        QCOMPARE(fixture.platform.messages.lastText(),
                 QStringLiteral("Unable to locate \"Splicewell Profile Editor\".\n"
                                "Please, re-install Splicewell, or locate the following file yourself: "
                                "\"splicewell-profile-editor\"."));
        QCOMPARE(fixture.platform.messages.shown.constLast().icon, MessageIcon::Critical);
    }
}

void TestChooseOutputSettings::escapeCancels()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    ChooseOutputSettings dialog(fixture.context, nullptr);
    dialog.show();
    // The key is sent to a window, so the test waits until it is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Leaving with Escape must not complain about missing choices; those checks belong to Join.
    QVERIFY(fixture.platform.messages.shown.isEmpty());
}

void TestChooseOutputSettings::windowIsFixedAndCentred()
{
    // Placed in the corner so that the middle of this window and the middle of the screen lie far
    // apart, and centring on the wrong one is seen.
    QWidget mainWindow; // active, off in a corner
    mainWindow.setGeometry(0, 0, 160, 120);
    mainWindow.show();
    mainWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow));

    JoinTestList fixture(QStringLiteral("WMA"));
    ChooseOutputSettings dialog(fixture.context, &mainWindow);
    // Masks out all but the two button flags, so the test asks for neither minimise nor maximise
    // and does not care about other flags.
    QCOMPARE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint), Qt::WindowFlags());
    // The main window is passed in but must not become the Qt parent, because QDialog places
    // itself over its parent.
    QVERIFY(!dialog.parentWidget());
    QPoint centre;
    // exec() does not return until the dialog closes, so the measuring is queued beforehand. The
    // timer fires once exec() runs its event loop, notes the position and ends the loop with
    // reject(); without that the test would hang.
    QTimer::singleShot(0, &dialog, [&] {
        centre = dialog.frameGeometry().center();
        dialog.reject();
    });
    dialog.exec();
    // On the screen's middle (give or take Qt's rounding), not over the main window.
    const QPoint offset = centre - dialog.screen()->availableGeometry().center();
    // The offsets across and down are added up, so a rounding of one pixel each way is allowed.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

void TestChooseOutputSettings::keepOriginalStreamsOption_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("refusal"); // the tooltip of the disabled option; empty: enabled
    QTest::newRow("three matching WMA files") << QStringList{"t1.wma", "t2.wma", "t3.wma"} << "";
    // Same codec as the first item, but encoded at another bit rate, so this row shows that an
    // equal codec is not enough for a copy.
    QTest::newRow("another bit rate") << QStringList{"t1.wma", "t2.wma", "t7.wma"}
                                      << "t7.wma: 96 kbps, the first item has 128 kbps";
    QTest::newRow("an MP3 item") << QStringList{"t1.wma", "04 vier.mp3"} << "04 vier.mp3: MP3 audio, the first item has WMA v2 audio";
    QTest::newRow("MP3 files") << QStringList{"04 vier.mp3", "05 fuenf.mp3"} << "";
    QTest::newRow("FLAC files") << QStringList{"01 one.flac", "02 two.flac"} << "";
    QTest::newRow("AAC in MP4 files") << QStringList{"01 one.m4a", "02 two.m4a"} << "";
}

// The third output choice: enabled once the files are found to fit, otherwise disabled with the
// first file that does not and why; chosen, it takes the profile controls out of play.
void TestChooseOutputSettings::keepOriginalStreamsOption()
{
    QFETCH(QStringList, files);
    QFETCH(QString, refusal);
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media");
    JoinTestList fixture(QStringLiteral("WMA"));
    for (const QString &name : files) {
        const QString file = dir_->filePath(name);
        const bool lowRate = name == QLatin1String("t7.wma");
        // This one file is encoded directly with ffmpeg at 96 kbps, because it has to differ from
        // the 128 kbps of the first item named in the refusal.
        if (lowRate)
            QVERIFY(TestMedia::run({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                    QStringLiteral("sine=frequency=440:sample_rate=44100:duration=1"), QStringLiteral("-ac"),
                                    QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("wmav2"),
                                    QStringLiteral("-b:a"), QStringLiteral("96k"), file}));
        else
            QVERIFY(TestMedia::makeAudio(file, 1.0));
        // FLAC and M4A files are entered with "WMA" in their codec cell and are still found to
        // fit, so the check must look into the files themselves and not at the list's cells.
        fixture.add(file, name.endsWith(QLatin1String(".mp3")) ? QStringLiteral("MPEG Audio") : QStringLiteral("WMA"), 1);
    }
    fixture.refresh();

    ChooseOutputSettings dialog(fixture.context, nullptr);
    auto *keep = control<QRadioButton>(dialog, "optKeepOriginalStreams");
    QCOMPARE(keep->text(), QStringLiteral("Keep the original streams (no re-encoding)"));
    // The dialog is there at once; the answer comes from the check's own thread.
    QVERIFY(!keep->isEnabled());
    QCOMPARE(keep->toolTip(), QStringLiteral("Checking the files..."));
    // Widgets may be changed on the GUI thread alone, so the answer of the check's thread needs a
    // running event loop to show. This macro runs it while waiting, for up to 30 seconds, and goes
    // on as soon as the tooltip changes.
    QTRY_VERIFY_WITH_TIMEOUT(keep->toolTip() != QLatin1String("Checking the files..."), 30000);

    if (!refusal.isEmpty()) {
        QVERIFY(!keep->isEnabled());
        QCOMPARE(keep->toolTip(), refusal);
        QVERIFY(!dialog.keepOriginalStreams());
        return;
    }
    QVERIFY2(keep->isEnabled(), qPrintable(keep->toolTip()));
    auto *combo = control<QComboBox>(dialog, "cmbExistingProfiles");
    auto *custom = control<HintTextBox>(dialog, "txtCustomProfile");
    auto *dots = control<QPushButton>(dialog, "cmdChooseCustomProfile");
    auto *link = control<LinkLabel>(dialog, "lnkCreateNewProfile");
    // The output is named for what the copy writes: ASF from WMA files, MP3 from MP3 files.
    fixture.platform.diskSpace.bytes = 1e12;
    fixture.platform.fileDialogs.saveAnswers << dir_->filePath(QStringLiteral("joined"));
    dialog.ChooseOutputLocation();
    // While a profile is still selected, the bare name "joined" gets the list type's .wma, even
    // for rows made of MP3 or FLAC files. The click below then changes the extension to that of
    // the copied files.
    QCOMPARE(dialog.outputLocationText(), dir_->filePath(QStringLiteral("joined.wma")));
    const QString copied = QFileInfo(files.first()).suffix(); // wma, mp3, flac
    keep->click();
    QVERIFY(dialog.keepOriginalStreams());
    QCOMPARE(dialog.outputLocationText(), dir_->filePath(QStringLiteral("joined.") + copied));
    fixture.platform.fileDialogs.saveAnswers << dir_->filePath(QStringLiteral("again"));
    dialog.ChooseOutputLocation();
    // For the MP3 row this is "MP3 File|*.mp3": the save dialog, too, must go by what the copy
    // writes and not by the list type.
    QCOMPARE(fixture.platform.fileDialogs.saveRequests.constLast().filter,
             QStringLiteral("%1 File|*.%2").arg(copied.toUpper(), copied));
    QVERIFY(!combo->isEnabled() && !custom->isEnabled() && !dots->isEnabled() && !link->isEnabled());
    // The output file step stays.
    QVERIFY(control<QPushButton>(dialog, "cmdChooseOutputLocation")->isEnabled());
    control<QRadioButton>(dialog, "optChooseExistingProfile")->click();
    QVERIFY(!dialog.keepOriginalStreams());
    QVERIFY(combo->isEnabled());
}

void TestChooseOutputSettings::loudnessChoiceIsRemembered_data()
{
    QTest::addColumn<QString>("enabledSetting"); // [Join] EvenOutLoudness as found
    QTest::addColumn<QString>("targetSetting");  // [Join] LoudnessTarget as found
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<LoudnessTarget>("target");
    QTest::newRow("nothing remembered") << "" << "" << false << "Match the items to each other" << LoudnessTarget::off();
    QTest::newRow("on, matched") << "1" << "match" << true << "Match the items to each other" << LoudnessTarget::match();
    QTest::newRow("on, -23") << "1" << "-23" << true << "-23 LUFS" << LoudnessTarget::level(-23);
    // The stored level is shown in the disabled box, but loudnessTarget() gives off, so an
    // unticked box wins over whatever level is stored.
    QTest::newRow("off, -14 kept for later") << "0" << "-14" << false << "-14 LUFS" << LoudnessTarget::off();
    // -20 is not one of the offered levels, yet it is shown and used instead of being replaced by
    // a default.
    QTest::newRow("a level written by hand") << "1" << "-20" << true << "-20 LUFS" << LoudnessTarget::level(-20);
    // Neither value is understood: "yes" does not tick the box, and the level -99 falls back to
    // matching.
    QTest::newRow("nonsense") << "yes" << "-99" << false << "Match the items to each other" << LoudnessTarget::off();
}

// The check box and its target: read from the settings, enabled together, and written back as
// soon as they change.
void TestChooseOutputSettings::loudnessChoiceIsRemembered()
{
    QFETCH(QString, enabledSetting);
    QFETCH(QString, targetSetting);
    QFETCH(bool, checked);
    QFETCH(QString, shown);
    QFETCH(LoudnessTarget, target);
    // An empty column leaves the key out of the file altogether, which is not the same as storing
    // an empty value.
    if (!enabledSetting.isEmpty())
        WriteSetting(QStringLiteral("Join"), QStringLiteral("EvenOutLoudness"), enabledSetting);
    if (!targetSetting.isEmpty())
        WriteSetting(QStringLiteral("Join"), QStringLiteral("LoudnessTarget"), targetSetting);

    JoinTestList fixture(QStringLiteral("WMA"));
    {
        ChooseOutputSettings dialog(fixture.context, nullptr);
        auto *box = control<QCheckBox>(dialog, "chkEvenOutLoudness");
        auto *targets = control<QComboBox>(dialog, "cmbLoudnessTarget");
        QCOMPARE(box->text(), QStringLiteral("Even out loudness"));
        QStringList texts;
        // Compares the first five entries and not the count, because a level written by hand, such
        // as -20, is shown as a further entry after them.
        for (int i = 0; i < 5; ++i)
            texts << targets->itemText(i);
        QCOMPARE(texts, (QStringList{QStringLiteral("Match the items to each other"), QStringLiteral("-14 LUFS"),
                                     QStringLiteral("-16 LUFS"), QStringLiteral("-18 LUFS"), QStringLiteral("-23 LUFS")}));
        QCOMPARE(box->isChecked(), checked);
        QVERIFY(box->isEnabled());
        QCOMPARE(targets->isEnabled(), checked);
        QCOMPARE(targets->currentText(), shown);
        QVERIFY(dialog.loudnessTarget() == target);
        QVERIFY(!box->toolTip().isEmpty());

        // Changed, it is written at once.
        box->setChecked(true);
        QVERIFY(targets->isEnabled());
        // No row starts with -16, so this is a real change in every row and the value read back
        // below cannot be a leftover.
        targets->setCurrentIndex(targets->findText(QStringLiteral("-16 LUFS")));
        QVERIFY(dialog.loudnessTarget() == LoudnessTarget::level(-16));
        QCOMPARE(ReadSetting(QStringLiteral("Join"), QStringLiteral("EvenOutLoudness")), QStringLiteral("1"));
        QCOMPARE(ReadSetting(QStringLiteral("Join"), QStringLiteral("LoudnessTarget")), QStringLiteral("-16"));
    }
    // In the settings file itself, and the next dialog starts from there.
    QFile file(SettingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    // Looks at the raw bytes of the file, so the result does not rest on ReadSetting() alone. The
    // first dialog is gone by now, which proves the values were not just held in its memory.
    QVERIFY2(ini.contains("EvenOutLoudness=1") && ini.contains("LoudnessTarget=-16"), ini.constData());
    ChooseOutputSettings again(fixture.context, nullptr);
    QVERIFY(control<QCheckBox>(again, "chkEvenOutLoudness")->isChecked());
    QCOMPARE(control<QComboBox>(again, "cmbLoudnessTarget")->currentText(), QStringLiteral("-16 LUFS"));
    control<QCheckBox>(again, "chkEvenOutLoudness")->setChecked(false);
    QVERIFY(!control<QComboBox>(again, "cmbLoudnessTarget")->isEnabled());
    QVERIFY(again.loudnessTarget() == LoudnessTarget::off());
    // Switching off is written as "0" at once, too. The level has its own key, which is what lets
    // the "-14 kept for later" row above work.
    QCOMPARE(ReadSetting(QStringLiteral("Join"), QStringLiteral("EvenOutLoudness")), QStringLiteral("0"));
}

// Copied packets keep their level: with the original streams kept, the choice is out of play
// and its tooltip says why; back to a profile, it counts again.
void TestChooseOutputSettings::loudnessIsNotOfferedForCopies()
{
    SKIP_WITHOUT_TOOL(TestMedia::available(), "ffmpeg is needed to make the media");
    WriteSetting(QStringLiteral("Join"), QStringLiteral("EvenOutLoudness"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("Join"), QStringLiteral("LoudnessTarget"), QStringLiteral("-18"));
    JoinTestList fixture(QStringLiteral("WMA"));
    for (const QString &name : {QStringLiteral("l1.wma"), QStringLiteral("l2.wma")}) {
        QVERIFY(TestMedia::makeAudio(dir_->filePath(name), 1.0));
        fixture.add(dir_->filePath(name), QStringLiteral("WMA"), 1);
    }
    fixture.refresh();

    ChooseOutputSettings dialog(fixture.context, nullptr);
    auto *keep = control<QRadioButton>(dialog, "optKeepOriginalStreams");
    auto *box = control<QCheckBox>(dialog, "chkEvenOutLoudness");
    auto *targets = control<QComboBox>(dialog, "cmbLoudnessTarget");
    // The option becomes usable once the check has found both files fit to copy, so the click
    // further down has to wait for it; a click on a disabled button does nothing.
    QTRY_VERIFY_WITH_TIMEOUT(keep->isEnabled(), 30000);
    QVERIFY(dialog.loudnessTarget() == LoudnessTarget::level(-18));
    // Kept in order to check at the end that the usual tooltip comes back after the explanation
    // for copies has been shown.
    const QString offered = box->toolTip();

    keep->click();
    QVERIFY(!box->isEnabled());
    QVERIFY(!targets->isEnabled());
    QCOMPARE(box->toolTip(),
             QStringLiteral("Not available when the original streams are kept: changing the loudness needs re-encoding."));
    QCOMPARE(targets->toolTip(), box->toolTip());
    // The box stays ticked and -18 stays chosen, but the value handed to the join is off, so the
    // join cannot try to change the level of copied packets.
    QVERIFY(dialog.loudnessTarget() == LoudnessTarget::off());
    // The choice itself is kept for the next re-encoding join.
    QVERIFY(box->isChecked());

    control<QRadioButton>(dialog, "optChooseExistingProfile")->click();
    QVERIFY(box->isEnabled() && targets->isEnabled());
    QCOMPARE(box->toolTip(), offered);
    QVERIFY(dialog.loudnessTarget() == LoudnessTarget::level(-18));
}

// The output is ASF whatever its name: a name without an extension gets the list type's, and
// another extension is refused with the reason (the window used to write "tiny.mp3" as ASF).
void TestChooseOutputSettings::outputNameGetsTheListTypesExtension_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("chosen"); // the save dialog's answers in turn
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("refused");
    QTest::newRow("no extension") << "WMA" << QStringList{"lossless"} << "lossless.wma" << false;
    // A refusal opens the save dialog again, so the second answer is used within the same call to
    // ChooseOutputLocation().
    QTest::newRow("another extension, then a fitting one") << "WMA" << QStringList{"tiny.mp3", "tiny.wma"} << "tiny.wma" << true;
    QTest::newRow("another extension, then cancel") << "WMV" << QStringList{"clip.mp4", ""} << "" << true;
    // Both the list type's own extension and .asf name an ASF file, so .asf is accepted and left
    // as it is.
    QTest::newRow("asf") << "WMV" << QStringList{"clip.asf"} << "clip.asf" << false;
    // An extension that fits in any case is neither refused nor rewritten, so the name stays as
    // the user typed it.
    QTest::newRow("capitals") << "WMA" << QStringList{"LOUD.WMA"} << "LOUD.WMA" << false;
}

void TestChooseOutputSettings::outputNameGetsTheListTypesExtension()
{
    QFETCH(QString, type);
    QFETCH(QStringList, chosen);
    QFETCH(QString, result);
    QFETCH(bool, refused);
    JoinTestList fixture(type);
    fixture.add(QStringLiteral("/media/one.") + type.toLower(), type, 10, 1);
    fixture.refresh();
    fixture.platform.diskSpace.bytes = 1e12;
    ChooseOutputSettings dialog(fixture.context, nullptr);
    // An empty name has to stay empty to count as a cancelled dialog; filePath() would turn it
    // into the path of the temporary folder.
    for (const QString &name : chosen)
        fixture.platform.fileDialogs.saveAnswers << (name.isEmpty() ? QString() : dir_->filePath(name));
    dialog.ChooseOutputLocation();
    QCOMPARE(fixture.platform.messages.shown.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY2(fixture.platform.messages.lastText().contains(QStringLiteral(".%1 file").arg(type.toLower())),
                 qPrintable(fixture.platform.messages.lastText()));
    QCOMPARE(dialog.outputLocationText(),
             result.isEmpty() ? QStringLiteral("Use the '...' button to choose an output file.") : dir_->filePath(result));
}

// The output's name follows the chosen profile: the save dialog offers its kind of file, a name
// without an extension gets its extension, another is refused naming the profile, and a name
// chosen for one format takes the next one's extension when another profile is chosen. A file
// that the new name would replace is asked about when the join starts.
void TestChooseOutputSettings::outputNameFollowsTheProfile()
{
    JoinTestList fixture(QStringLiteral("WMA"));
    fixture.add(QStringLiteral("/media/one.wma"), QStringLiteral("WMA"), 10, 1);
    fixture.refresh();
    fixture.platform.diskSpace.bytes = 1e12;
    ChooseOutputSettings dialog(fixture.context, nullptr);
    auto *combo = control<QComboBox>(dialog, "cmbExistingProfiles");
    const QString mp3 = QStringLiteral("MP3 (Stereo, 44.1 kHz, 128 Kbps)");
    // The entries are found by the name in their data. A name that is missing gives -1, which
    // would clear the selection, so the next line makes sure the profile really is chosen.
    combo->setCurrentIndex(combo->findData(mp3));
    QCOMPARE(dialog.existingProfileName(), mp3);

    // Two answers for one call: "book.flac" is refused because the profile writes MP3, and "book"
    // from the second save dialog becomes "book.mp3".
    fixture.platform.fileDialogs.saveAnswers << dir_->filePath(QStringLiteral("book.flac")) << dir_->filePath(QStringLiteral("book"));
    dialog.ChooseOutputLocation();
    QCOMPARE(fixture.platform.fileDialogs.saveRequests.constFirst().filter, QStringLiteral("MP3 File|*.mp3"));
    QCOMPARE(fixture.platform.messages.shown.size(), 1);
    QCOMPARE(fixture.platform.messages.lastText(),
             QStringLiteral("The profile \"%1\" writes a .mp3 file, which is not a .flac file.\nPlease, name the output file .mp3.").arg(mp3));
    QCOMPARE(dialog.outputLocationText(), dir_->filePath(QStringLiteral("book.mp3")));

    // Another format renames the chosen output; keeping the streams writes ASF again.
    combo->setCurrentIndex(combo->findData(QStringLiteral("Audiobook in M4B (AAC, Stereo, 44.1 kHz, 64 Kbps)")));
    QCOMPARE(dialog.outputLocationText(), dir_->filePath(QStringLiteral("book.m4b")));
    combo->setCurrentIndex(combo->findData(QStringLiteral("WMA 8 for ISDN (Better than CD quality, 128 Kbps)")));
    QCOMPARE(dialog.outputLocationText(), dir_->filePath(QStringLiteral("book.wma")));

    // A file at the new name is not replaced without asking: No keeps the dialog open.
    combo->setCurrentIndex(combo->findData(mp3));
    {
        // Made only now, after "book.mp3" was chosen, so the save dialog had no reason to ask
        // about it and the question has to come from somewhere else.
        QFile existing(dir_->filePath(QStringLiteral("book.mp3")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }
    // Going to M4A and back makes the dialog form the name "book.mp3" anew, this time with a file
    // of that name on the disk. Changing profiles never passes through the save dialog and its
    // question.
    combo->setCurrentIndex(combo->findData(QStringLiteral("AAC in M4A (Stereo, 44.1 kHz, 128 Kbps)")));
    combo->setCurrentIndex(combo->findData(mp3));
    // Answers the question that JoinFiles() is to ask before it accepts the dialog.
    fixture.platform.messages.answers = {MessageAnswer::No};
    dialog.JoinFiles();
    QCOMPARE(fixture.platform.messages.lastText(), QStringLiteral("Would you like to overwrite the existing file?"));
    QVERIFY(dialog.result() != QDialog::Accepted);
    QVERIFY(QFileInfo::exists(dir_->filePath(QStringLiteral("book.mp3"))));
}

// The file the output replaces frees its room: no warning when the two together fit.
void TestChooseOutputSettings::replacedFileCountsAsFreeSpace()
{
    const QString existing = dir_->filePath(QStringLiteral("big.wmv"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 60 KB, the room that the old file gives back when it is replaced.
        QVERIFY(file.resize(60 * 1024));
    }
    JoinTestList fixture(QStringLiteral("WMV"));
    fixture.add(QStringLiteral("/media/clip.wmv"), QStringLiteral("WMV3"), 10, 100); // 100 KB
    fixture.refresh();
    // The list needs 100 KB. The 50 KB free are too few alone, but with the 60 KB of the old file
    // there are 110 KB, so no warning may appear. Were the old file not counted, a second message
    // would fail the test.
    fixture.platform.diskSpace.bytes = 50 * 1024;
    ChooseOutputSettings dialog(fixture.context, nullptr);
    fixture.platform.messages.answers = {MessageAnswer::Yes};
    fixture.platform.fileDialogs.saveAnswers << existing;
    dialog.ChooseOutputLocation();
    QCOMPARE(fixture.platform.messages.shown.size(), 1); // the overwrite question only
    QCOMPARE(dialog.outputLocationText(), existing);
    // The old file must still have its full size: its room is counted in advance, but nothing is
    // deleted or cut short at this point.
    QCOMPARE(QFileInfo(existing).size(), 60 * 1024);
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in this .cpp and not in a header, so the .moc must be included after it or the program
// will not link.
QTEST_MAIN(TestChooseOutputSettings)
#include "tst_choose_output_settings.moc"
