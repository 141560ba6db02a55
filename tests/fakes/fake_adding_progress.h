/*
 * Stands in for the adding display in tests, keeping the current state for the getters and a
 * history of texts and values.
 */
#pragma once
#include "adding_progress.h"

#include <QStringList>

class FakeAddingProgress : public AddingProgress
{
public:
    void showProgress(const QString &text, int maximum) override
    {
        activity = text;
        max = maximum;
        visible = true;
        texts.append(text);
    }
    void setProgressValue(int v) override { value = v; values.append(v); }
    int progressValue() const override { return value; }
    int progressMaximum() const override { return max; }
    /* The maximum, the value and both histories survive hiding, so they can still be checked
       afterwards. */
    void hideProgress() override
    {
        activity.clear();
        visible = false;
        ++hides;
    }
    bool isProgressVisible() const override { return visible; }

    QString activity;
    int max = 0;
    int value = 0;
    bool visible = false;
    int hides = 0;
    QStringList texts;
    QList<int> values;
};
