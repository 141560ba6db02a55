#pragma once
#include "encoder_error.h"

#include <QString>

// An EncoderError for an FFmpeg failure: the AVERROR code as the number, and
// "<what>: <FFmpeg's text for the code>" as the description.
EncoderError FfmpegError(int code, const QString &what);

// FFmpeg's text for an AVERROR code.
QString FfmpegErrorText(int code);
