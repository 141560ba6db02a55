#pragma once
#include "platform_services.h"
#include "profile_settings.h"

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Makes .prx output profiles from the formats the join engine can write, and opens them again.
class ProfileEditorWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileEditorWindow(const PlatformServices &services, QWidget *parent = nullptr);

    QString profileName() const;
    ProfileSettings settings() const;
    // Shows a profile's values; values the lists do not offer are added to them.
    void setProfile(const QString &name, const ProfileSettings &settings);

    // Asks for a file and writes the profile to it.
    void SaveProfile();
    // Asks for a .prx file and shows its values.
    void OpenProfile();
    // Writes the profile to path; false (after a message) when it cannot.
    bool WriteProfile(const QString &path);

private:
    void UpdateVideoControls();
    QString profilesFolder() const;

    PlatformServices services_;
    QLineEdit *nameEdit_;
    QComboBox *audioCodec_;
    QComboBox *sampleRate_;
    QComboBox *channels_;
    QComboBox *audioBitRate_;
    QCheckBox *includeVideo_;
    QGroupBox *videoGroup_;
    QComboBox *videoCodec_;
    QComboBox *videoBitRate_;
    QComboBox *frameSize_;
    QComboBox *frameRate_;
    QLabel *statusLabel_;
    QPushButton *openButton_;
    QPushButton *saveButton_;
    QPushButton *closeButton_;
};

// A typed frame size ("720x576", "720 x 576"); nothing when it reads as none.
std::optional<QSize> ReadFrameSizeText(const QString &text);
// A typed frame rate as numerator and denominator: "25", "29.97" (30000/1001), "12.5 fps",
// "30000/1001"; nothing when it reads as none.
std::optional<QPoint> ReadFrameRateText(const QString &text);
