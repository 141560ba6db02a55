/*
 * Puts the ClipboardText interface on top of Qt's application clipboard.
 */
#pragma once
#include "clipboard_text.h"

class QtClipboardText : public ClipboardText
{
public:
    QString text() const override;
    void setText(const QString &text) override;
    void clear() override;
};
