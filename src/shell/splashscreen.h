#pragma once
#include <QStringList>
#include <QWidget>

#include "platform_services.h"

class MainWindow;
class TipsWindow;
class LinkLabel;
class QLabel;
class QTimer;

// The first window: prepares the settings folder, the debug log and the settings file, then
// shows itself for 2000 ms (or until clicked), or not at all, and finishes start-up.
class Splashscreen : public QWidget
{
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    Splashscreen(PlatformServices services, const QStringList &arguments, QWidget *parent = nullptr);
    ~Splashscreen() override;

    // Runs the load steps; shows the splash or finishes start-up at once.
    void load();
    // Closes the splash, shows the main window, offers the New List dialog and the tips.
    void finishStartup();

    bool skipped() const { return skipped_; }
    bool finished() const { return finished_; }
    MainWindow *mainWindow() const { return mainWindow_; }
    TipsWindow *tipsWindow() const { return tipsWindow_; }
    QLabel *versionLabel() const { return versionLabel_; }
    QTimer *timer() const { return timer_; }

signals:
    void startupFinished();
    // Forwarded from the main window: the program ends at once.
    void exitRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the command line gave: a list file is opened, media files start a list of their
    // type (or join the list file given with them). False when it gave neither.
    bool openStartupFiles();

    PlatformServices services_;
    QStringList arguments_;
    QLabel *versionLabel_;
    LinkLabel *visitUsAtValue_;
    QTimer *timer_;
    MainWindow *mainWindow_ = nullptr;
    TipsWindow *tipsWindow_ = nullptr;
    bool skipped_ = false;
    bool finished_ = false;
};
