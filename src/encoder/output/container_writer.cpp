#include "container_writer.h"

#include "chapter_comments.h"
#include "output_chapters.h"
#include "output_muxer.h"
#include "packet_spool.h"

#include <QFileInfo>
#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

ContainerWriter::ContainerWriter(AVIOContext *io, const QString &outputPath, const OutputContainer &container,
                                 const QString &writtenPath)
    : writtenPath_(writtenPath.isEmpty() ? outputPath : writtenPath), container_(container),
      muxer_(std::make_unique<OutputMuxer>(io, outputPath, container, writtenPath))
{
}

ContainerWriter::~ContainerWriter() = default;

AVFormatContext *ContainerWriter::context() const
{
    return muxer_ ? muxer_->context() : nullptr;
}

AVStream *ContainerWriter::addStream(const AVCodecParameters *parameters, AVRational timeBase)
{
    AVStream *stream = muxer_->addStream(parameters);
    stream->time_base = timeBase;
    return stream;
}

void ContainerWriter::setCover(const CoverArt &cover)
{
    // An ID3v2 APIC frame, the MP4 covr atom, a FLAC picture block; FFmpeg's Ogg muxer has no
    // place for it.
    if (cover.empty() || !container_.covers || coverStream_)
        return;
    cover_ = cover;
    coverStream_ = muxer_->addPictureStream(cover_.codec, cover_.width, cover_.height);
}

void ContainerWriter::setChapters(std::vector<QString> titles, AVRational unit, const std::vector<double> &estimatedSeconds)
{
    titles_ = std::move(titles);
    unit_ = unit;
    estimatedSeconds_ = estimatedSeconds;
    starts_.assign(titles_.size(), -1);
}

void ContainerWriter::setKnownStarts(std::vector<int64_t> starts, int64_t total)
{
    starts_ = std::move(starts);
    starts_.resize(titles_.size(), -1);
    knownTotal_ = total;
    startsKnown_ = true;
}

void ContainerWriter::addChapters()
{
    for (size_t i = 0; i < titles_.size(); ++i)
        muxer_->addChapter(int(i), unit_.den, titles_[i]);
}

void ContainerWriter::addChapterComments(const std::vector<int64_t> &starts)
{
    std::vector<int64_t> milliseconds;
    for (const int64_t start : starts)
        milliseconds.push_back(av_rescale_q_rnd(start, unit_, AVRational{1, 1000}, AV_ROUND_DOWN));
    AddChapterComments(&muxer_->context()->metadata, titles_, milliseconds);
}

void ContainerWriter::writeHeader(const MediaTags &tags)
{
    tags_ = tags;
    switch (container_.chapters) {
    case OutputContainer::Chapters::Markers: {
        // The header that the trailer rewrites must keep its size, so every marker exists from
        // the start, at the items' probed lengths until their starts are told.
        addChapters();
        AVFormatContext *output = muxer_->context();
        double estimate = 0;
        for (unsigned i = 0; i < output->nb_chapters; ++i) {
            output->chapters[i]->start = int64_t(estimate * unit_.den / unit_.num);
            estimate += i < estimatedSeconds_.size() ? std::max(0.0, estimatedSeconds_[i]) : 0.0;
            output->chapters[i]->end = int64_t(estimate * unit_.den / unit_.num);
        }
        break;
    }
    case OutputContainer::Chapters::Tag:
        if (!startsKnown_)
            break;
        addChapters();
        CompleteChapters(muxer_->context(), starts_, knownTotal_);
        break;
    case OutputContainer::Chapters::Comments:
        if (startsKnown_)
            addChapterComments(ChapterStarts(starts_, titles_.size(), knownTotal_));
        break;
    case OutputContainer::Chapters::Trailer:
        break; // the MP4 and Matroska muxers take them at the end, where their times are known
    }
    if (container_.chaptersInFront() && !startsKnown_ && !titles_.empty()) {
        spool_ = std::make_unique<PacketSpool>(QFileInfo(writtenPath_).absolutePath());
        return;
    }
    writeHeaderNow(tags_);
}

void ContainerWriter::writeHeaderNow(const MediaTags &tags)
{
    muxer_->writeHeader(tags);
    if (coverStream_) // before the sound: the MP3 and FLAC muxers hold the audio until it comes
        muxer_->writePicture(coverStream_, cover_.data);
}

void ContainerWriter::write(AVPacket *packet)
{
    write(packet, muxer_->context()->streams[packet->stream_index]->time_base);
}

void ContainerWriter::write(AVPacket *packet, AVRational from)
{
    if (spool_) {
        // Kept in the time base it came in until the header has set the stream's.
        spooledBase_[packet->stream_index] = from;
        spool_->append(packet);
        av_packet_unref(packet);
        return;
    }
    const AVRational to = muxer_->context()->streams[packet->stream_index]->time_base;
    if (av_cmp_q(from, to) != 0)
        av_packet_rescale_ts(packet, from, to);
    muxer_->write(packet);
}

void ContainerWriter::markItemStart(size_t item, int64_t start)
{
    if (item >= starts_.size())
        return;
    starts_[item] = start;
    // A marker gets its time at once; the trailer rewrites the header with it.
    AVFormatContext *output = muxer_->context();
    if (container_.chapters == OutputContainer::Chapters::Markers && item < output->nb_chapters)
        output->chapters[item]->start = start;
}

void ContainerWriter::finish(int64_t total)
{
    if (!muxer_)
        return;
    AVFormatContext *output = muxer_->context();
    switch (container_.chapters) {
    case OutputContainer::Chapters::Markers:
        CompleteChapters(output, starts_, total);
        break;
    case OutputContainer::Chapters::Trailer:
        addChapters();
        CompleteChapters(output, starts_, total);
        break;
    case OutputContainer::Chapters::Tag:
        if (spool_) {
            addChapters();
            CompleteChapters(output, starts_, total);
        }
        break;
    case OutputContainer::Chapters::Comments:
        if (spool_)
            addChapterComments(ChapterStarts(starts_, titles_.size(), total));
        break;
    }
    if (spool_) {
        writeHeaderNow(tags_);
        const std::unique_ptr<PacketSpool> spool = std::move(spool_); // from here on packets go to the muxer
        spool->replay([this](AVPacket *packet) { write(packet, spooledBase_[packet->stream_index]); });
    }
    muxer_->finish();
    muxer_.reset();
}

void ContainerWriter::abandon()
{
    if (muxer_)
        muxer_->abandon();
    muxer_.reset();
    spool_.reset();
}

int64_t ContainerWriter::bytesWritten() const
{
    return muxer_ ? muxer_->bytesWritten() : 0;
}
