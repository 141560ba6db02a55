#pragma once
#include "encoder_error.h"

#include <QString>

// An EncoderError for an FFmpeg failure: the AVERROR code as the number, and
// "<what>: <FFmpeg's text for the code>" as the description.
EncoderError FfmpegError(int code, const QString &what);

// FFmpeg's text for an AVERROR code.
QString FfmpegErrorText(int code);

// Silences FFmpeg's own log lines (once, for the whole program): the engine reports its errors
// itself, and FFmpeg's lines would only repeat them out of context. SPLICEWELL_FFMPEG_LOG keeps
// them for diagnosis.
void QuietFfmpegLog();
