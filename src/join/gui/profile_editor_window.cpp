#include "profile_editor_window.h"

#include "encoder_capabilities.h"
#include "encoder_error.h"
#include "file_dialogs.h"
#include "file_functions.h"
#include "message_boxes.h"
#include "prx_file_writer.h"
#include "profile_locations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kProfileFilter = QStringLiteral("Windows Media Encoder Profiles|*.prx");

QComboBox *makeCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    return combo;
}

QString kbpsText(int bitsPerSecond)
{
    return QStringLiteral("%1 Kbps").arg(QLocale().toString(bitsPerSecond / 1000.0, 'g', 6));
}

QString frameRateText(int numerator, int denominator)
{
    if (denominator == 1)
        return QStringLiteral("%1 fps").arg(numerator);
    return QStringLiteral("%1 fps").arg(QLocale().toString(double(numerator) / denominator, 'f', 3));
}

// Selects the entry holding value, adding it first when the list does not offer it.
void selectData(QComboBox *combo, const QVariant &value, const QString &text)
{
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(text, value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

QVariant sizeData(int width, int height)
{
    return QSize(width, height);
}

QVariant rateData(int numerator, int denominator)
{
    return QPoint(numerator, denominator);
}

} // namespace

ProfileEditorWindow::ProfileEditorWindow(const PlatformServices &services, QWidget *parent)
    : QWidget(parent), services_(services)
{
    setWindowTitle(QStringLiteral("Splicewell Profile Editor"));
    const EncoderCapabilities &caps = WritableFormats();

    nameEdit_ = new QLineEdit(QStringLiteral("My Profile"), this);
    nameEdit_->setObjectName(QStringLiteral("ProfileName"));

    audioCodec_ = makeCombo(QStringLiteral("AudioCodec"), this);
    for (const CodecChoice &choice : caps.audioCodecs)
        audioCodec_->addItem(choice.displayName, choice.codec);
    sampleRate_ = makeCombo(QStringLiteral("SampleRate"), this);
    for (int rate : caps.sampleRates)
        sampleRate_->addItem(QStringLiteral("%1 Hz").arg(rate), rate);
    channels_ = makeCombo(QStringLiteral("Channels"), this);
    for (int count : caps.channelCounts)
        channels_->addItem(count == 1 ? QStringLiteral("Mono") : count == 2 ? QStringLiteral("Stereo")
                                                                            : QStringLiteral("%1 channels").arg(count),
                           count);
    audioBitRate_ = makeCombo(QStringLiteral("AudioBitRate"), this);
    for (int rate : caps.audioBitRates)
        audioBitRate_->addItem(kbpsText(rate), rate);

    includeVideo_ = new QCheckBox(QStringLiteral("Include &video"), this);
    includeVideo_->setObjectName(QStringLiteral("IncludeVideo"));
    videoCodec_ = makeCombo(QStringLiteral("VideoCodec"), this);
    for (const CodecChoice &choice : caps.videoCodecs)
        videoCodec_->addItem(choice.displayName, choice.codec);
    videoBitRate_ = makeCombo(QStringLiteral("VideoBitRate"), this);
    for (int rate : caps.videoBitRates)
        videoBitRate_->addItem(kbpsText(rate), rate);
    frameSize_ = makeCombo(QStringLiteral("FrameSize"), this);
    for (const FrameSize &size : caps.frameSizes)
        frameSize_->addItem(QStringLiteral("%1 x %2").arg(size.width).arg(size.height), sizeData(size.width, size.height));
    frameRate_ = makeCombo(QStringLiteral("FrameRate"), this);
    for (const FrameRate &rate : caps.frameRates)
        frameRate_->addItem(frameRateText(rate.numerator, rate.denominator), rateData(rate.numerator, rate.denominator));

    // Start from the program's usual choices: stereo 44.1 kHz at 128 Kbps, 320 x 240 at 25 fps.
    selectData(sampleRate_, 44100, QStringLiteral("44100 Hz"));
    selectData(channels_, 2, QStringLiteral("Stereo"));
    selectData(audioBitRate_, 128000, kbpsText(128000));
    selectData(videoBitRate_, 512000, kbpsText(512000));
    selectData(frameSize_, sizeData(320, 240), QStringLiteral("320 x 240"));
    selectData(frameRate_, rateData(25, 1), frameRateText(25, 1));

    auto *audioGroup = new QGroupBox(QStringLiteral("Audio"), this);
    auto *audioForm = new QFormLayout(audioGroup);
    audioForm->addRow(QStringLiteral("&Codec:"), audioCodec_);
    audioForm->addRow(QStringLiteral("&Sample rate:"), sampleRate_);
    audioForm->addRow(QStringLiteral("C&hannels:"), channels_);
    audioForm->addRow(QStringLiteral("&Bit rate:"), audioBitRate_);

    videoGroup_ = new QGroupBox(QStringLiteral("Video"), this);
    videoGroup_->setObjectName(QStringLiteral("VideoGroup"));
    auto *videoForm = new QFormLayout(videoGroup_);
    videoForm->addRow(QStringLiteral("Co&dec:"), videoCodec_);
    videoForm->addRow(QStringLiteral("B&it rate:"), videoBitRate_);
    videoForm->addRow(QStringLiteral("Frame si&ze:"), frameSize_);
    videoForm->addRow(QStringLiteral("&Frame rate:"), frameRate_);

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("Status"));
    statusLabel_->setWordWrap(true);

    openButton_ = new QPushButton(QStringLiteral("&Open..."), this);
    openButton_->setObjectName(QStringLiteral("OpenButton"));
    saveButton_ = new QPushButton(QStringLiteral("&Save As..."), this);
    saveButton_->setObjectName(QStringLiteral("SaveButton"));
    closeButton_ = new QPushButton(QStringLiteral("&Close"), this);
    closeButton_->setObjectName(QStringLiteral("CloseButton"));

    auto *nameForm = new QFormLayout;
    nameForm->addRow(QStringLiteral("Profile &name:"), nameEdit_);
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
        const QSize size = frameSize_->currentData().toSize();
        s.width = size.width();
        s.height = size.height();
        const QPoint rate = frameRate_->currentData().toPoint();
        s.frameRateNumerator = rate.x();
        s.frameRateDenominator = rate.y();
    }
    return s;
}

void ProfileEditorWindow::setProfile(const QString &name, const ProfileSettings &s)
{
    nameEdit_->setText(name);
    selectData(audioCodec_, s.audioCodec, CodecDisplayName(s.audioCodec));
    selectData(sampleRate_, s.sampleRate, QStringLiteral("%1 Hz").arg(s.sampleRate));
    selectData(channels_, s.channels, QStringLiteral("%1 channels").arg(s.channels));
    selectData(audioBitRate_, s.audioBitRate, kbpsText(s.audioBitRate));
    includeVideo_->setChecked(s.hasVideo);
    if (s.hasVideo) {
        selectData(videoCodec_, s.videoCodec, CodecDisplayName(s.videoCodec));
        selectData(videoBitRate_, s.videoBitRate, kbpsText(s.videoBitRate));
        selectData(frameSize_, sizeData(s.width, s.height), QStringLiteral("%1 x %2").arg(s.width).arg(s.height));
        selectData(frameRate_, rateData(s.frameRateNumerator, s.frameRateDenominator),
                   frameRateText(s.frameRateNumerator, s.frameRateDenominator));
    }
    UpdateVideoControls();
}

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
    if (profileName().isEmpty()) {
        messages.ask(QStringLiteral("Please, enter a name for the profile."), MessageIcon::Exclamation);
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Save Output Profile");
    request.initialFolder = profilesFolder();
    request.filter = kProfileFilter;
    QString path = services_.fileDialogs->getSaveFileName(request);
    if (path.isEmpty())
        return;
    // The join only accepts files ending in ".prx", written exactly so.
    if (!path.endsWith(QLatin1String(".prx"), Qt::CaseSensitive))
        path += QStringLiteral(".prx");
    if (FileExists(path)
        && messages.show(QStringLiteral("Would you like to overwrite the existing file?"),
                         QStringLiteral("File Already Exists!"), MessageIcon::Exclamation,
                         MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    WriteProfile(path);
}

bool ProfileEditorWindow::WriteProfile(const QString &path)
{
    try {
        WritePrxFile(settings(), profileName(), path);
    } catch (const EncoderError &error) {
        services_.messages->ask(QStringLiteral("The profile could not be saved.\n\n(") + QString::number(error.number())
                                    + QStringLiteral(") ") + error.description(),
                                MessageIcon::Critical);
        return false;
    }
    statusLabel_->setText(QStringLiteral("Saved: ") + path);
    return true;
}

void ProfileEditorWindow::OpenProfile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Output Profile");
    request.initialFolder = profilesFolder();
    request.filter = kProfileFilter;
    const QStringList chosen = services_.fileDialogs->getOpenFileNames(request);
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return;
    WMEncProfile2 profile;
    try {
        profile.LoadFromFile(chosen.constFirst());
    } catch (const EncoderError &error) {
        services_.messages->ask(QStringLiteral("The profile could not be opened.\n\n(") + QString::number(error.number())
                                    + QStringLiteral(") ") + error.description(),
                                MessageIcon::Critical);
        return;
    }
    setProfile(profile.Name(), profile.settings());
    statusLabel_->setText(QStringLiteral("Opened: ") + chosen.constFirst());
}
