/*
 * Holds clipboard text in memory and counts writes and clears separately; clearing does not raise
 * writes.
 */
#pragma once
#include "clipboard_text.h"

class FakeClipboardText : public ClipboardText
{
public:
    QString text() const override { return content; }
    void setText(const QString &text) override { content = text; ++writes; }
    void clear() override { content.clear(); ++clears; }
    QString content;
    int writes = 0;
    int clears = 0;
};
