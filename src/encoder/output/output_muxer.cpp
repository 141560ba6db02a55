/*
 * Wraps one FFmpeg muxing context from its allocation to the trailer. Streams, chapters and tags
 * collect in the context until writeHeader(), packets pass through write() after that, and
 * finish() or abandon() drops the context. Failures while writing go through check(), which also
 * reads the AVIOContext's stored error, because buffered bytes can fail later than the call that
 * produced them.
 */
#include "output_muxer.h"

#include "asf_tags.h"
#include "ffmpeg_error.h"

#include <QCoreApplication>
#include <QFileInfo>

void OutputMuxer::ContextDeleter::operator()(AVFormatContext *context) const
{
    avformat_free_context(context); // the AVIOContext belongs to the output file
}

// container_ is kept as a reference and read again in writeHeader(), so the container passed in
// must outlive the muxer.
OutputMuxer::OutputMuxer(AVIOContext *io, const QString &outputPath, const OutputContainer &container, const QString &writtenPath)
    : path_(outputPath), container_(container)
{
    AVFormatContext *raw = nullptr;
    // The container asked for, whatever the file's extension.
    const QByteArray name = QFileInfo(outputPath).fileName().toUtf8();
    const QByteArray muxer = container.id.toLatin1();
    const int result = avformat_alloc_output_context2(&raw, nullptr, muxer.constData(), name.constData());
    if (result < 0 || !raw)
        throw FfmpegError(result < 0 ? result : AVERROR(ENOMEM),
                          QCoreApplication::translate("OutputMuxer", "The output file \"%1\" cannot be made").arg(path_));
    context_.reset(raw);
    if (!writtenPath.isEmpty()) {
        // Always as a file, whatever the folder's name looks like to FFmpeg.
        const QByteArray url = "file:" + QFileInfo(writtenPath).absoluteFilePath().toUtf8();
        // The context frees its url itself, so the old string is released first and the new one
        // has to come from FFmpeg's allocator, not from the QByteArray. If the copy fails,
        // context_ already owns everything and the throw frees it.
        av_freep(&context_->url);
        context_->url = av_strdup(url.constData());
        if (!context_->url)
            throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("OutputMuxer", "The output file \"%1\" cannot be made").arg(path_));
    }
    context_->pb = io;
    // Tells FFmpeg that pb came from the caller and is not its own to close.
    context_->flags |= AVFMT_FLAG_CUSTOM_IO;
}

OutputMuxer::~OutputMuxer() = default;

AVStream *OutputMuxer::addStream(const AVCodecParameters *parameters)
{
    AVStream *stream = avformat_new_stream(context_.get(), nullptr);
    // The stream belongs to the context as soon as it is made, so a failed copy needs no cleanup
    // here.
    const int result = stream ? avcodec_parameters_copy(stream->codecpar, parameters) : AVERROR(ENOMEM);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("OutputMuxer", "The output file \"%1\" cannot be made").arg(path_));
    return stream;
}

AVStream *OutputMuxer::addPictureStream(AVCodecID codec, int width, int height)
{
    AVStream *stream = avformat_new_stream(context_.get(), nullptr);
    if (!stream)
        throw FfmpegError(AVERROR(ENOMEM), QCoreApplication::translate("OutputMuxer", "The output file \"%1\" cannot be made").arg(path_));
    stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    stream->codecpar->codec_id = codec;
    stream->codecpar->width = width;
    stream->codecpar->height = height;
    stream->disposition = AV_DISPOSITION_ATTACHED_PIC;
    stream->time_base = AVRational{1, 90000};
    // FFmpeg's ID3v2 and FLAC writers take the picture type from this stream tag.
    av_dict_set(&stream->metadata, "comment", "Cover (front)", 0);
    return stream;
}

void OutputMuxer::writePicture(AVStream *stream, const QByteArray &data)
{
    const PacketPtr packet = MakePacket();
    const int result = packet ? av_new_packet(packet.get(), int(data.size())) : AVERROR(ENOMEM);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("OutputMuxer", "Writing the output file \"%1\" failed").arg(path_));
    memcpy(packet->data, data.constData(), size_t(data.size()));
    packet->stream_index = stream->index;
    packet->flags |= AV_PKT_FLAG_KEY;
    // Zero is the same moment in every time base, so this holds even if the muxer changed the
    // stream's 1/90000 when the header was written.
    packet->pts = packet->dts = 0;
    write(packet.get());
}

AVChapter *OutputMuxer::addChapter(int id, int timeBaseDenominator, const QString &title)
{
    return AddAsfChapter(context_.get(), id, timeBaseDenominator, title);
}

void OutputMuxer::writeHeader(const MediaTags &tags)
{
    if (container_.isAsf())
        SetAsfTags(context_.get(), tags);
    else
        SetTags(context_.get(), tags);
    AVDictionary *options = nullptr;
    // An MP4 file's index in front, so that it plays while it downloads.
    if (container_.indexInFront)
        av_dict_set(&options, "movflags", "+faststart", 0);
    const int result = avformat_write_header(context_.get(), &options);
    // Freed before check(), which may throw; FFmpeg leaves the options it did not use in the
    // dictionary.
    av_dict_free(&options);
    check(result);
    check(0);
}

void OutputMuxer::write(AVPacket *packet)
{
    // The muxer takes over the packet's reference and leaves the packet blank, even on failure, so
    // read size or times before calling.
    check(av_interleaved_write_frame(context_.get(), packet));
}

void OutputMuxer::finish()
{
    // Makes a second call, or one after abandon(), do nothing.
    if (!context_)
        return;
    check(av_write_trailer(context_.get()));
    avio_flush(context_->pb);
    // avio_flush() returns nothing, so a failure of the last bytes shows only in pb's error field,
    // which check(0) reads. When it throws, the context stays until abandon() or the destructor.
    check(0);
    context_.reset();
}

void OutputMuxer::abandon()
{
    context_.reset();
}

int64_t OutputMuxer::bytesWritten() const
{
    // This is the position in the stream, bytes still in its buffer included; it falls back to 0
    // once the context is gone.
    return context_ && context_->pb ? avio_tell(context_->pb) : 0;
}

void OutputMuxer::check(int result) const
{
    // The call's own error wins. With result 0 and pb->error at -28 (disk full on Linux), -28 is
    // thrown.
    if (result >= 0 && context_ && context_->pb && context_->pb->error < 0)
        result = context_->pb->error;
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("OutputMuxer", "Writing the output file \"%1\" failed").arg(path_));
}
