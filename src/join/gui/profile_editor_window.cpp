/*
 * Lets the user edit an output profile in one window and keep it as a .prx file. The boxes
 * themselves hold the state: their item data carry the codecs, rates and sizes, settings() gathers
 * them into a ProfileSettings, and setProfile() does the reverse. Saving asks for a path and then
 * hands the settings and the name to WritePrxFile(); opening reads the file into an OutputProfile
 * before setProfile() touches a box. Frame size and frame rate can also be typed, and text that
 * matches no entry goes through the two Read functions.
 */
#include "profile_editor_window.h"

#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "file_dialogs.h"
#include "file_functions.h"
#include "message_boxes.h"
#include "output_profile.h"
#include "prx_file_writer.h"
#include "profile_locations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// A function rather than a constant: the text is translated once the translator is installed.
QString profileFilter()
{
    return QCoreApplication::translate("ProfileEditorWindow", "Windows Media Encoder Profiles|*.prx");
}

// The box takes only its own entries; the constructor makes the frame size and frame rate boxes
// editable afterwards.
QComboBox *makeCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    return combo;
}

QString kbpsText(int bitsPerSecond)
{
    return QCoreApplication::translate("ProfileEditorWindow", "%1 Kbps").arg(QLocale().toString(bitsPerSecond / 1000.0, 'g', 6));
}

// A whole rate shows no decimals and any other shows three: 25/1 reads "25 fps", 30000/1001 reads
// "29.970 fps" with the locale's decimal sign.
QString frameRateText(int numerator, int denominator)
{
    if (denominator == 1)
        return QCoreApplication::translate("ProfileEditorWindow", "%1 fps").arg(numerator);
    return QCoreApplication::translate("ProfileEditorWindow", "%1 fps").arg(QLocale().toString(double(numerator) / denominator, 'f', 3));
}

// Selects the entry holding value, adding it first when the list does not offer it.
void selectData(QComboBox *combo, const QVariant &value, const QString &text)
{
    // The search goes by data, so a value finds its entry however that is worded. The text serves
    // only for a new entry, which then stays in the list.
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(text, value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// 0 x 0 stands for "Same as the first item". Entries and lookups both use this function, because
// findData() compares the stored QSize.
QVariant sizeData(int width, int height)
{
    return QSize(width, height);
}

// The numerator is x and the denominator y, not reduced, so a lookup takes 25/1 and 50/2 for
// different rates. 0/1 stands for "Same as the first item".
QVariant rateData(int numerator, int denominator)
{
    return QPoint(numerator, denominator);
}

// The combo box's own entry when its text is the one shown, else nothing: the user typed.
std::optional<QVariant> chosenEntry(const QComboBox *combo)
{
    // Typing leaves the current index on the entry selected before, so currentData() would return
    // the old value. With 320 x 240 selected and "720x576" typed, findText() gives -1 and the
    // caller reads the text instead.
    const int index = combo->findText(combo->currentText());
    if (index < 0)
        return std::nullopt;
    return combo->itemData(index);
}

} // namespace

// Takes two whole numbers with x, X or the multiplication sign between them and spaces where the
// user likes: "720x576" and "720 x 576" both give 720 by 576. At most five digits each keeps
// toInt() within range. Zero passes here, and other text gives nothing.
std::optional<QSize> ReadFrameSizeText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX\\x{00D7}]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// Takes a fraction or a decimal number, with or without "fps" after it, and returns numerator and
// denominator as x and y. Text that is neither, or a number outside the accepted range, gives
// nothing.
std::optional<QPoint> ReadFrameRateText(const QString &text)
{
    QString rate = text.trimmed();
    if (rate.endsWith(QLatin1String("fps"), Qt::CaseInsensitive))
        rate = rate.chopped(3).trimmed();
    const qsizetype slash = rate.indexOf(QLatin1Char('/'));
    // A fraction is kept as typed, not reduced: "30000/1001" gives exactly that pair. Both parts
    // must be whole and above zero, which also rules out a zero denominator. A slash in first
    // place falls through to the number parsing and fails there.
    if (slash > 0) {
        bool top = false;
        bool bottom = false;
        const int numerator = rate.left(slash).trimmed().toInt(&top);
        const int denominator = rate.mid(slash + 1).trimmed().toInt(&bottom);
        if (!top || !bottom || numerator <= 0 || denominator <= 0)
            return std::nullopt;
        return QPoint(numerator, denominator);
    }
    bool ok = false;
    double value = QLocale().toDouble(rate, &ok);
    // The user's locale is tried first; a number it does not accept gets a second try in the C
    // form, with a decimal point.
    if (!ok)
        value = QLocale::c().toDouble(rate, &ok);
    // The negated comparison also refuses NaN, which a plain value <= 0 would let through.
    if (!ok || !(value > 0) || value > 1000)
        return std::nullopt;
    // The television rates 23.976, 29.97 and 59.94 are n*1000/1001.
    for (const int whole : {24, 30, 60}) {
        // The tolerance admits rates rounded to two decimals: 23.98 is about 0.004 from 24000/1001
        // and becomes that fraction. A typed 24 is 0.024 away and stays 24/1.
        if (std::fabs(value - whole * 1000.0 / 1001.0) < 0.0051)
            return QPoint(whole * 1000, 1001);
    }
    // Other rates are kept to a thousandth and reduced: 12.5 becomes 12500/1000, the common
    // divisor is 500, and the result is 25/2. A whole 25 ends as 25/1, the form that rateData()
    // uses for it.
    const int thousandths = int(std::lround(value * 1000));
    const int common = std::gcd(thousandths, 1000);
    return QPoint(thousandths / common, 1000 / common);
}

ProfileEditorWindow::ProfileEditorWindow(const PlatformServices &services, QWidget *parent)
    : QWidget(parent), services_(services)
{
    setWindowTitle(tr("Splicewell Profile Editor"));
    const EncoderCapabilities &caps = WritableFormats();

    nameEdit_ = new QLineEdit(tr("My Profile"), this);
    nameEdit_->setObjectName(QStringLiteral("ProfileName"));

    audioCodec_ = makeCombo(QStringLiteral("AudioCodec"), this);
    for (const CodecChoice &choice : caps.audioCodecs)
        audioCodec_->addItem(choice.displayName, choice.codec);
    sampleRate_ = makeCombo(QStringLiteral("SampleRate"), this);
    for (int rate : caps.sampleRates)
        sampleRate_->addItem(tr("%1 Hz").arg(rate), rate);
    channels_ = makeCombo(QStringLiteral("Channels"), this);
    for (int count : caps.channelCounts)
        channels_->addItem(count == 1 ? tr("Mono") : count == 2 ? tr("Stereo")
                                                                            : tr("%1 channels").arg(count),
                           count);
    audioBitRate_ = makeCombo(QStringLiteral("AudioBitRate"), this);
    for (int rate : caps.audioBitRates)
        audioBitRate_->addItem(kbpsText(rate), rate);

    includeVideo_ = new QCheckBox(tr("Include &video"), this);
    includeVideo_->setObjectName(QStringLiteral("IncludeVideo"));
    videoCodec_ = makeCombo(QStringLiteral("VideoCodec"), this);
    for (const CodecChoice &choice : caps.videoCodecs)
        videoCodec_->addItem(choice.displayName, choice.codec);
    videoBitRate_ = makeCombo(QStringLiteral("VideoBitRate"), this);
    for (int rate : caps.videoBitRates)
        videoBitRate_->addItem(kbpsText(rate), rate);
    // Sizes and rates the list does not offer can be typed ("720x576", "29.97", "30000/1001").
    frameSize_ = makeCombo(QStringLiteral("FrameSize"), this);
    frameSize_->setEditable(true);
    // Enter must not add the typed text to the list: such an entry would have no data, and
    // chosenEntry() would return it instead of leaving the text to be read.
    frameSize_->setInsertPolicy(QComboBox::NoInsert);
    frameSize_->addItem(tr("Same as the first item"), sizeData(0, 0));
    for (const FrameSize &size : caps.frameSizes)
        frameSize_->addItem(tr("%1 x %2").arg(size.width).arg(size.height), sizeData(size.width, size.height));
    frameRate_ = makeCombo(QStringLiteral("FrameRate"), this);
    frameRate_->setEditable(true);
    frameRate_->setInsertPolicy(QComboBox::NoInsert);
    frameRate_->addItem(tr("Same as the first item"), rateData(0, 1));
    for (const FrameRate &rate : caps.frameRates)
        frameRate_->addItem(frameRateText(rate.numerator, rate.denominator), rateData(rate.numerator, rate.denominator));

    // Start from the program's usual choices: stereo 44.1 kHz at 128 Kbps, 320 x 240 at 25 fps.
    selectData(sampleRate_, 44100, tr("%1 Hz").arg(44100));
    // selectData() adds a default that the capability lists lack, so these selections hold
    // whatever WritableFormats() offers. The codec boxes get no such call and start on their first
    // entry.
    selectData(channels_, 2, tr("Stereo"));
    selectData(audioBitRate_, 128000, kbpsText(128000));
    selectData(videoBitRate_, 512000, kbpsText(512000));
    selectData(frameSize_, sizeData(320, 240), tr("%1 x %2").arg(320).arg(240));
    selectData(frameRate_, rateData(25, 1), frameRateText(25, 1));

    auto *audioGroup = new QGroupBox(tr("Audio"), this);
    auto *audioForm = new QFormLayout(audioGroup);
    audioForm->addRow(tr("&Codec:"), audioCodec_);
    audioForm->addRow(tr("&Sample rate:"), sampleRate_);
    audioForm->addRow(tr("C&hannels:"), channels_);
    audioForm->addRow(tr("&Bit rate:"), audioBitRate_);

    videoGroup_ = new QGroupBox(tr("Video"), this);
    videoGroup_->setObjectName(QStringLiteral("VideoGroup"));
    auto *videoForm = new QFormLayout(videoGroup_);
    videoForm->addRow(tr("Co&dec:"), videoCodec_);
    videoForm->addRow(tr("B&it rate:"), videoBitRate_);
    videoForm->addRow(tr("Frame si&ze:"), frameSize_);
    videoForm->addRow(tr("&Frame rate:"), frameRate_);

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("Status"));
    statusLabel_->setWordWrap(true);

    openButton_ = new QPushButton(tr("&Open..."), this);
    openButton_->setObjectName(QStringLiteral("OpenButton"));
    saveButton_ = new QPushButton(tr("&Save As..."), this);
    saveButton_->setObjectName(QStringLiteral("SaveButton"));
    closeButton_ = new QPushButton(tr("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));

    auto *nameForm = new QFormLayout;
    nameForm->addRow(tr("Profile &name:"), nameEdit_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(openButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(closeButton_);
    auto *root = new QVBoxLayout(this);
    root->addLayout(nameForm);
    root->addWidget(audioGroup);
    root->addWidget(includeVideo_);
    root->addWidget(videoGroup_);
    root->addWidget(statusLabel_);
    root->addLayout(buttons);

    connect(includeVideo_, &QCheckBox::toggled, this, &ProfileEditorWindow::UpdateVideoControls);
    connect(openButton_, &QPushButton::clicked, this, &ProfileEditorWindow::OpenProfile);
    connect(saveButton_, &QPushButton::clicked, this, &ProfileEditorWindow::SaveProfile);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    // The check box starts unchecked and has sent no toggled signal, so the video group has to be
    // disabled here once.
    UpdateVideoControls();
}

void ProfileEditorWindow::UpdateVideoControls()
{
    videoGroup_->setEnabled(includeVideo_->isChecked());
}

QString ProfileEditorWindow::profileName() const
{
    return nameEdit_->text().trimmed();
}

// Reads the boxes afresh at each call and checks nothing itself. Without video, the video fields
// keep the values that ProfileSettings starts with, whatever the disabled boxes show.
ProfileSettings ProfileEditorWindow::settings() const
{
    ProfileSettings s;
    s.audioCodec = audioCodec_->currentData().toString();
    s.sampleRate = sampleRate_->currentData().toInt();
    s.channels = channels_->currentData().toInt();
    s.audioBitRate = audioBitRate_->currentData().toInt();
    s.hasVideo = includeVideo_->isChecked();
    if (s.hasVideo) {
        s.videoCodec = videoCodec_->currentData().toString();
        s.videoBitRate = videoBitRate_->currentData().toInt();
        // A typed size or rate that reads as none leaves 0, which the profile check refuses
        // by name when the profile is saved.
        const std::optional<QVariant> size = chosenEntry(frameSize_);
        // Unreadable text becomes -1 x -1, not 0 x 0, which would pass for "Same as the first
        // item". The rate below uses -1/1 for the same reason, as 0/1 has that meaning there.
        const QSize typedSize = size ? size->toSize() : ReadFrameSizeText(frameSize_->currentText()).value_or(QSize(-1, -1));
        s.width = typedSize.width();
        s.height = typedSize.height();
        const std::optional<QVariant> rate = chosenEntry(frameRate_);
        const QPoint typedRate =
            rate ? rate->toPoint() : ReadFrameRateText(frameRate_->currentText()).value_or(QPoint(-1, 1));
        s.frameRateNumerator = typedRate.x();
        s.frameRateDenominator = typedRate.y();
    }
    return s;
}

// Values the boxes do not offer are added as entries, so settings() returns an opened profile's
// unusual rate unchanged instead of the nearest listed one.
void ProfileEditorWindow::setProfile(const QString &name, const ProfileSettings &s)
{
    nameEdit_->setText(name);
    selectData(audioCodec_, s.audioCodec, CodecDisplayName(s.audioCodec));
    selectData(sampleRate_, s.sampleRate, tr("%1 Hz").arg(s.sampleRate));
    selectData(channels_, s.channels, tr("%1 channels").arg(s.channels));
    selectData(audioBitRate_, s.audioBitRate, kbpsText(s.audioBitRate));
    includeVideo_->setChecked(s.hasVideo);
    // A profile without video leaves the video boxes at their earlier values; they show again if
    // the user turns video on.
    if (s.hasVideo) {
        selectData(videoCodec_, s.videoCodec, CodecDisplayName(s.videoCodec));
        selectData(videoBitRate_, s.videoBitRate, kbpsText(s.videoBitRate));
        selectData(frameSize_, sizeData(s.width, s.height), tr("%1 x %2").arg(s.width).arg(s.height));
        selectData(frameRate_, rateData(s.frameRateNumerator, s.frameRateDenominator),
                   frameRateText(s.frameRateNumerator, s.frameRateDenominator));
    }
    UpdateVideoControls();
}

// Creates the custom profiles folder when needed, so the dialogs can start there. When there is no
// such folder, or it could not be created, they start in the home folder.
QString ProfileEditorWindow::profilesFolder() const
{
    const QString folder = CustomProfilesFolder();
    if (!folder.isEmpty())
        CreateDirectoryChain(folder);
    return DirectoryExists(folder) ? folder : QDir::homePath();
}

void ProfileEditorWindow::SaveProfile()
{
    MessageBoxes &messages = *services_.messages;
    // Checked before the dialog opens, so that nobody picks a file only to be turned back. The
    // name is trimmed, so one made of spaces counts as empty.
    if (profileName().isEmpty()) {
        messages.ask(tr("Please, enter a name for the profile."), MessageIcon::Exclamation);
        return;
    }
    FileDialogRequest request;
    request.title = tr("Save Output Profile");
    request.initialFolder = profilesFolder();
    request.filter = profileFilter();
    QString path = services_.fileDialogs->getSaveFileName(request);
    if (path.isEmpty())
        return;
    // The join only accepts files ending in ".prx", written exactly so.
    if (!path.endsWith(QLatin1String(".prx"), Qt::CaseSensitive))
        path += QStringLiteral(".prx");
    // Asked after the extension is added, so the question concerns the file that will be written:
    // "a.PRX" has become "a.PRX.prx" by now. Any answer but Yes ends the save with nothing
    // written.
    if (FileExists(path)
        && messages.show(tr("Would you like to overwrite the existing file?"),
                         tr("File Already Exists!"), MessageIcon::Exclamation,
                         MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    WriteProfile(path);
}

// Returns true once the file is written. An EncoderError is shown to the user and gives false, and
// the status line then keeps its earlier text; other exceptions pass through.
bool ProfileEditorWindow::WriteProfile(const QString &path)
{
    try {
        WritePrxFile(settings(), profileName(), path);
    } catch (const EncoderError &error) {
        services_.messages->ask(tr("The profile could not be saved.\n\n(") + QString::number(error.number())
                                    + QStringLiteral(") ") + error.description(),
                                MessageIcon::Critical);
        return false;
    }
    statusLabel_->setText(tr("Saved: ") + path);
    return true;
}

void ProfileEditorWindow::OpenProfile()
{
    FileDialogRequest request;
    request.title = tr("Open Output Profile");
    request.initialFolder = profilesFolder();
    request.filter = profileFilter();
    const QStringList chosen = services_.fileDialogs->getOpenFileNames(request);
    // Only the first chosen file is opened. An empty list or an empty first name counts as a
    // cancelled dialog.
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return;
    OutputProfile profile;
    try {
        // Reading comes before any box is changed, so a file that cannot be read leaves the
        // profile being edited as it was.
        profile = OutputProfile::FromFile(chosen.constFirst());
    } catch (const EncoderError &error) {
        services_.messages->ask(tr("The profile could not be opened.\n\n(") + QString::number(error.number())
                                    + QStringLiteral(") ") + error.description(),
                                MessageIcon::Critical);
        return;
    }
    setProfile(profile.name(), profile.settings());
    statusLabel_->setText(tr("Opened: ") + chosen.constFirst());
}
