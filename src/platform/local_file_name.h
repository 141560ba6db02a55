#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// File names are bytes on Linux, and not every name is valid UTF-8 (a file copied from an old
// Latin-1 system, say). Qt decodes such bytes into U+FFFD and cannot get them back, so a name
// taken from the command line would name another file, or none. These two keep every name
// exactly: a byte that is not part of valid UTF-8 becomes a lone surrogate U+DC80..U+DCFF in
// the text and the same byte again on the way out. Valid UTF-8 names read as Qt reads them.
//
// Paths that reach the system (open, stat, rename, FFmpeg) go through LocalFileName().
QString FileNameFromLocal(const QByteArray &bytes);
QByteArray LocalFileName(const QString &name);
// Whether a name holds bytes that only these functions keep (Qt's own file classes would not
// find the file).
bool HasRawBytes(const QString &name);

// Whether anything (a file, a folder, a dangling link) is at path.
bool LocalPathExists(const QString &path);
// Whether both paths name the same existing file (links followed).
bool SameLocalFile(const QString &a, const QString &b);
// The index of the first of paths that is the file at target (by any name or link), -1 for
// none; target is looked up once, each path once.
int IndexOfSameLocalFile(const QStringList &paths, const QString &target);
// The size of the file at path (links followed), -1 when there is none.
qint64 LocalFileSize(const QString &path);
// Whether this user may write the file at path.
bool LocalFileWritable(const QString &path);
// The path made absolute against the current folder, as text only (Qt's file classes would
// lose the raw bytes).
QString AbsoluteLocalPath(const QString &path);
// The absolute folder and the name of a path, as text only.
QString LocalFolderOf(const QString &path);
QString LocalNameOf(const QString &path);
