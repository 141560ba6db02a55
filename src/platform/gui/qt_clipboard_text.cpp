/*
 * Passes each call straight to the application's clipboard, which needs a QGuiApplication to
 * exist; nothing is cached here.
 */
#include "qt_clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

QString QtClipboardText::text() const
{
    return QGuiApplication::clipboard()->text();
}

void QtClipboardText::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void QtClipboardText::clear()
{
    QGuiApplication::clipboard()->clear();
}
