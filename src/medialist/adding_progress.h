#pragma once
#include <QString>

// The status bar's adding display: activity text, progress bar and the "(Cancel)" link.
// Adding is in progress exactly while it is visible.
class AddingProgress
{
public:
    virtual ~AddingProgress() = default;
    // Sets the activity text and the maximum and shows the bar and the "(Cancel)" link.
    virtual void showProgress(const QString &text, int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual int progressValue() const = 0;
    virtual int progressMaximum() const = 0;
    // Clears the text and hides the bar and the link.
    virtual void hideProgress() = 0;
    virtual bool isProgressVisible() const = 0;
};
