#pragma once
#include <QByteArray>
#include <QString>

// Text files are written as UTF-8. Reading takes UTF-8, and falls back to Windows-1252 for
// bytes that are not valid UTF-8, so files made on Windows still open.
QString DecodeText(const QByteArray &bytes);
bool IsValidUtf8(const QByteArray &bytes);
QString DecodeWindows1252(const QByteArray &bytes);
