#pragma once
#include <QString>
#include <QStringList>

// Makes small media fixtures at test time with the ffmpeg program.
namespace TestMedia {
// True when the ffmpeg program is on the PATH.
bool available();
// Runs ffmpeg with the given arguments (after "-y -loglevel error"); true on success.
bool run(const QStringList &arguments);
// A tone of the given seconds, encoded by the file's extension (.wma .mp3 .wav), with tags.
bool makeAudio(const QString &path, double seconds, int sampleRate = 44100, int channels = 2,
               const QString &artist = QString(), const QString &title = QString());
// A few frames of test picture with a tone; .wmv (wmv2/wmav2) or .mpg (MPEG-1).
bool makeVideo(const QString &path, double seconds, int width = 320, int height = 240,
               bool withAudio = true);
} // namespace TestMedia
