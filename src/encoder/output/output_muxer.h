#pragma once
#include "ffmpeg_handles.h"
#include "media_tags.h"
#include "output_container.h"

#include <QString>
#include <cstdint>
#include <memory>

// The muxer of a join's output, under the ContainerWriter both kinds of join write through:
// made for the output's name and container (ASF unless told otherwise), given its streams and
// one chapter (an ASF marker) per file, the tags and header written, packets written in turn,
// then the media completed or let go. It writes through an AVIOContext it does not own (an OutputFile's), which keeps or removes
// the file afterwards.
//
// Every failure, the muxer's or the file's underneath, throws EncoderError naming the output.
class OutputMuxer
{
public:
    // outputPath is the name the user chose, for messages; the container is the table's, never
    // taken from the name. Throws EncoderError.
    // writtenPath, when given, is the file io writes (the temporary one), for a muxer that reads
    // back what it wrote (the MP4 muxer moving its index in front).
    OutputMuxer(AVIOContext *io, const QString &outputPath, const OutputContainer &container = OutputContainer::Asf(),
                const QString &writtenPath = QString());
    ~OutputMuxer();
    OutputMuxer(const OutputMuxer &) = delete;
    OutputMuxer &operator=(const OutputMuxer &) = delete;

    // For what a join sets itself (time bases, aspect, bit rates, chapter times); nullptr once
    // finished or let go.
    AVFormatContext *context() const { return context_.get(); }

    // A new stream, its parameters copied from parameters. Throws EncoderError.
    AVStream *addStream(const AVCodecParameters *parameters);
    // A stream for a cover picture (an attached picture of the codec's bytes). Throws
    // EncoderError.
    AVStream *addPictureStream(AVCodecID codec, int width, int height);
    // The cover's one packet, after the header. Throws EncoderError.
    void writePicture(AVStream *stream, const QByteArray &data);
    // A marker named title; its times count in units of 1/timeBaseDenominator seconds and are
    // the caller's to set. Every marker must exist before the header is written, since the
    // trailer rewrites the header in the same size.
    AVChapter *addChapter(int id, int timeBaseDenominator, const QString &title);
    // Puts the tags in and writes the header (an MP4 file's index goes in front). Throws
    // EncoderError.
    void writeHeader(const MediaTags &tags);
    // Hands a packet to the muxer, which interleaves the streams. Throws EncoderError.
    void write(AVPacket *packet);
    // Writes the index and the final header, flushes, and lets go of the muxer. Throws
    // EncoderError.
    void finish();
    // Lets go of the muxer without completing the media (after a failure or a stop).
    void abandon();

    // Bytes written through the AVIOContext so far.
    int64_t bytesWritten() const;

private:
    struct ContextDeleter {
        void operator()(AVFormatContext *context) const;
    };

    // Throws when result, or the file underneath, tells of a failure.
    void check(int result) const;

    QString path_;
    const OutputContainer &container_;
    std::unique_ptr<AVFormatContext, ContextDeleter> context_;
};
