/*
 * Turns FFmpeg status codes into the engine's own error type with readable text, and switches
 * FFmpeg's logging off at most once per process.
 */
#include "ffmpeg_error.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <QtGlobal>
#include <mutex>

QString FfmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

EncoderError FfmpegError(int code, const QString &what)
{
    return EncoderError(code, what + QStringLiteral(": ") + FfmpegErrorText(code));
}

void QuietFfmpegLog()
{
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        // A variable set to an empty text counts as unset.
        if (qEnvironmentVariableIsEmpty("SPLICEWELL_FFMPEG_LOG"))
            av_log_set_level(AV_LOG_QUIET);
    });
}
