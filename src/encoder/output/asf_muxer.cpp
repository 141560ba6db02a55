/*
 * Drives one libavformat ASF context that writes through an AVIOContext handed in from outside and
 * not freed here. Streams and chapters are added first, writeHeader() sets the tags and fixes the
 * layout, write() takes the packets, and finish() writes the trailer and lets the context go;
 * abandon() lets it go without a trailer. Failures surface as FfmpegError naming the output,
 * whether a call returned them or the I/O context stored them.
 */
#include "asf_muxer.h"

#include "asf_tags.h"
#include "ffmpeg_error.h"

#include <QCoreApplication>
#include <QFileInfo>

void AsfMuxer::ContextDeleter::operator()(AVFormatContext *context) const
{
    avformat_free_context(context); // the AVIOContext belongs to the output file
}

AsfMuxer::AsfMuxer(AVIOContext *io, const QString &outputPath) : path_(outputPath)
{
    AVFormatContext *raw = nullptr;
    // Always ASF, whatever the file's extension.
    const QByteArray name = QFileInfo(outputPath).fileName().toUtf8();
    const int result = avformat_alloc_output_context2(&raw, nullptr, "asf", name.constData());
    if (result < 0 || !raw)
        throw FfmpegError(result < 0 ? result : AVERROR(ENOMEM),
                          QCoreApplication::translate("AsfMuxer", "The output file \"%1\" cannot be made").arg(path_));
    context_.reset(raw);
    context_->pb = io;
    context_->flags |= AVFMT_FLAG_CUSTOM_IO;
}

AsfMuxer::~AsfMuxer() = default;

AVStream *AsfMuxer::addStream(const AVCodecParameters *parameters)
{
    AVStream *stream = avformat_new_stream(context_.get(), nullptr);
    const int result = stream ? avcodec_parameters_copy(stream->codecpar, parameters) : AVERROR(ENOMEM);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("AsfMuxer", "The output file \"%1\" cannot be made").arg(path_));
    return stream;
}

AVChapter *AsfMuxer::addChapter(int id, int timeBaseDenominator, const QString &title)
{
    return AddAsfChapter(context_.get(), id, timeBaseDenominator, title);
}

void AsfMuxer::writeHeader(const MediaTags &tags)
{
    SetAsfTags(context_.get(), tags);
    check(avformat_write_header(context_.get(), nullptr));
    // With 0 there is no result to test, so this looks at the I/O context alone: a failed buffered
    // write can stay recorded there after the muxer reported success.
    check(0);
}

void AsfMuxer::write(AVPacket *packet)
{
    check(av_interleaved_write_frame(context_.get(), packet));
}

void AsfMuxer::finish()
{
    // A second call, or one after abandon(), has nothing left to write.
    if (!context_)
        return;
    check(av_write_trailer(context_.get()));
    // The trailer may still sit in the buffer, so it is flushed before the last error test; the
    // context goes last because check() reaches the I/O context through it.
    avio_flush(context_->pb);
    check(0);
    context_.reset();
}

void AsfMuxer::abandon()
{
    context_.reset();
}

int64_t AsfMuxer::bytesWritten() const
{
    // The position counts bytes still buffered, and reads 0 once the context is gone.
    return context_ && context_->pb ? avio_tell(context_->pb) : 0;
}

void AsfMuxer::check(int result) const
{
    // A muxer's own error is kept; the stored I/O error replaces only a successful result.
    if (result >= 0 && context_ && context_->pb && context_->pb->error < 0)
        result = context_->pb->error;
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("AsfMuxer", "Writing the output file \"%1\" failed").arg(path_));
}
