/*
 * Abstract access to clipboard text, so callers depend on no particular clipboard.
 */
#pragma once
#include <QString>

class ClipboardText
{
public:
    virtual ~ClipboardText() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual void clear() = 0;
};
