#include "ffmpeg_error.h"

extern "C" {
#include <libavutil/error.h>
}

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
