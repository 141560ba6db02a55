/*
 * Declares the dialog for the start-up settings: it hands out widgets to callers and has one
 * method to fill them from the stored values and one to write them back.
 */
#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

// Edits the start-up settings. Every way of closing it writes them back.
class PreferencesWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreferencesWindow(QWidget *parent = nullptr);

    QCheckBox *doNotShowSplashscreenAtStartup() const { return doNotShowSplashscreenAtStartup_; }
    QCheckBox *doNotShowNewListDialogAtStartup() const { return doNotShowNewListDialogAtStartup_; }
    QRadioButton *defaultListTypeWma() const { return defaultListTypeWma_; }
    QRadioButton *defaultListTypeWmv() const { return defaultListTypeWmv_; }
    QComboBox *encodingThreads() const { return encodingThreads_; }

    void LoadPreferences();
    void SavePreferences();

protected:
    // QDialog sends accept, reject and the window's close button through this one method, so
    // overriding it catches all three.
    void done(int result) override;

private:
    QCheckBox *doNotShowSplashscreenAtStartup_;
    QCheckBox *doNotShowNewListDialogAtStartup_;
    QRadioButton *defaultListTypeWma_;
    QRadioButton *defaultListTypeWmv_;
    QComboBox *encodingThreads_;
    QCheckBox *joinDamagedFiles_;
    bool saved_ = false;
};
