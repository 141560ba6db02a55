#include "output_writer.h"

#include <QCoreApplication>

#include "encoder_error.h"
#include "encoder_setup.h"
#include "ffmpeg_error.h"
#include "segment.h"

#include <algorithm>

namespace {
// An audio join is cut into segments of about this many seconds.
constexpr int kAudioSegmentSeconds = 10;
// AAC: a fresh encoder's rate control takes seconds to settle where one running through would be.
// Each segment's encoder starts this much early (measured: the first second after a seam is then
// coded within a fraction of a decibel of one continuous encode), and the segments are long enough
// that the extra encoding costs little.
constexpr int kSplitAudioSegmentSeconds = 40;
constexpr int kSplitAudioLeadSeconds = 6;
} // namespace

OutputWriter::OutputWriter(const JoinPlan &plan, AVIOContext *io, const QString &writtenPath)
    : path_(plan.outputPath), settings_(plan.settings), pendingAudio_(MakePacket())
{
    format_.sampleRate = settings_.sampleRate;
    format_.channels = settings_.channels;
    format_.hasVideo = settings_.hasVideo;
    format_.width = settings_.width;
    format_.height = settings_.height;
    format_.frameRate = AVRational{settings_.frameRateNumerator, settings_.frameRateDenominator};

    const OutputContainer &container = settings_.outputContainer();
    asf_ = container.isAsf();
    out_ = std::make_unique<ContainerWriter>(io, path_, container, writtenPath);
    // The writer places every ASF packet itself, none before zero; other containers take the
    // encoders' own stamps, the priming before zero, which their muxers turn into the container's
    // gapless form (the MP4 edit list).
    if (asf_)
        out_->context()->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    globalHeader_ = out_->context()->oformat->flags & AVFMT_GLOBALHEADER;

    // Encoders like the workers', for the streams' parameters and the profile's check.
    const CodecContextPtr audio = OpenAudioEncoder(settings_, globalHeader_);
    format_.sampleFormat = audio->sample_fmt;
    addStream(audio.get(), audioStream_);
    audioFrameSize_ = AudioFrameSize(audio.get());
    overlapCodec_ = asf_ && IsOverlapCodec(audio->codec_id);
    // AAC frames stand alone but for the transform's overlap with the one before: an encoder
    // started seconds early writes packets that join the previous encoder's at noise level.
    // The MP3 encoder's packets lean on bytes in earlier ones, Opus predicts each frame from the
    // one before, and Opus and FLAC are fast enough that one encoder keeps up with the decoding.
    splitAudio_ = !asf_ && !format_.hasVideo && audio->codec_id == AV_CODEC_ID_AAC;
    primingSamples_ = overlapCodec_ ? audioFrameSize_ : 0;
    // Packets stamped before the first sample heard: the priming frame's and the encoder's delay.
    if (asf_)
        leadPackets_ = int((primingSamples_ + std::max(0, audio->initial_padding) + audioFrameSize_ - 1) / audioFrameSize_);
    audioTimeBase_ = audio->time_base;
    if (format_.hasVideo) {
        const CodecContextPtr video = OpenVideoEncoder(settings_, globalHeader_);
        format_.pixelFormat = video->pix_fmt;
        videoTimeBase_ = video->time_base;
        addStream(video.get(), videoStream_);
        videoStream_->avg_frame_rate = format_.frameRate;
        videoStream_->sample_aspect_ratio = video->sample_aspect_ratio;
    }
    // The items' shared cover, where the container keeps one.
    if (!format_.hasVideo)
        out_->setCover(plan.cover);
    // One chapter per item, in samples of the output.
    std::vector<QString> titles;
    std::vector<double> probed;
    for (const JoinItem &item : plan.items) {
        titles.push_back(item.chapterTitle);
        probed.push_back(item.probedSeconds);
    }
    out_->setChapters(std::move(titles), AVRational{1, format_.sampleRate}, probed);
    out_->writeHeader(plan.tags);
}

OutputWriter::~OutputWriter() = default;

void OutputWriter::addStream(const AVCodecContext *encoder, AVStream *&stream)
{
    const ParametersPtr parameters(avcodec_parameters_alloc());
    const int result = parameters ? avcodec_parameters_from_context(parameters.get(), encoder) : AVERROR(ENOMEM);
    if (result < 0)
        throw FfmpegError(result, QCoreApplication::translate("OutputWriter", "The output's streams cannot be made"));
    stream = out_->addStream(parameters.get(), encoder->time_base);
}

SegmentSplitter::Rules OutputWriter::splitRules() const
{
    SegmentSplitter::Rules rules;
    rules.audioFrameSize = audioFrameSize_;
    rules.primingSamples = primingSamples_;
    rules.restartableAudio = overlapCodec_ || splitAudio_;
    // Whole frames of about the seconds given.
    const auto frames = [this](int seconds) {
        return (int64_t(seconds) * format_.sampleRate + audioFrameSize_ - 1) / audioFrameSize_ * audioFrameSize_;
    };
    rules.leadSamples = splitAudio_ ? frames(kSplitAudioLeadSeconds) : audioFrameSize_;
    rules.audioSegmentSamples = frames(splitAudio_ ? kSplitAudioSegmentSeconds : kAudioSegmentSeconds);
    rules.keyFrameInterval = format_.hasVideo ? KeyFrameInterval(format_.frameRate, format_.width, format_.height) : 0;
    return rules;
}

SegmentEncoder::Setup OutputWriter::encoderSetup() const
{
    SegmentEncoder::Setup setup;
    setup.settings = settings_;
    setup.format = format_;
    setup.audioFrameSize = audioFrameSize_;
    setup.primingSamples = primingSamples_;
    setup.overlapCodec = overlapCodec_;
    setup.globalHeader = globalHeader_;
    setup.dropLead = !splitAudio_;
    return setup;
}

void OutputWriter::updateStatistics()
{
    bytesWritten_.store(out_->bytesWritten(), std::memory_order_relaxed);
    double seconds = double(total_ >= 0 ? total_ : audioWritten_) / format_.sampleRate;
    if (format_.hasVideo)
        seconds = std::max(seconds, double(videoFrames_) * format_.frameRate.den / format_.frameRate.num);
    secondsWritten_.store(std::max(0.0, seconds), std::memory_order_relaxed);
}

int64_t OutputWriter::millisecondsAt(int64_t samples) const
{
    // ASF times are whole milliseconds that must grow packet by packet: the swallowed packets
    // take the first milliseconds, and the first sample heard comes right after them.
    return av_rescale(samples, 1000, format_.sampleRate) + leadPackets_;
}

bool OutputWriter::streams() const
{
    return !asf_ && !splitAudio_;
}

void OutputWriter::writeStreamed(PacketPtr &packet, bool audio)
{
    if (audio)
        writeAudio(packet);
    else
        writeVideo(packet);
    updateStatistics();
}

void OutputWriter::writeAudio(PacketPtr &packet)
{
    if (!asf_) {
        packet->stream_index = audioStream_->index;
        if (packet->pts != AV_NOPTS_VALUE)
            audioWritten_ = std::max(audioWritten_, packet->pts + packet->duration);
        out_->write(packet.get(), audioTimeBase_);
        return;
    }
    // Stamped by the encoder in samples from the first sample heard; the swallowed ones before
    // it. The stream's time base is the muxer's millisecond.
    packet->stream_index = audioStream_->index;
    if (packet->pts < 0) {
        packet->pts = leadWritten_++;
        packet->duration = 1;
    } else {
        audioWritten_ = std::max(audioWritten_, packet->pts + packet->duration);
        const int64_t end = millisecondsAt(packet->pts + packet->duration);
        packet->pts = millisecondsAt(packet->pts);
        packet->duration = std::max<int64_t>(0, end - packet->pts);
    }
    packet->dts = packet->pts;
    writePendingAudio(AV_NOPTS_VALUE);
    av_packet_move_ref(pendingAudio_.get(), packet.get());
}

void OutputWriter::writeVideo(PacketPtr &packet)
{
    packet->stream_index = videoStream_->index;
    videoFrames_ = std::max(videoFrames_, packet->pts + 1);
    if (!asf_) {
        out_->write(packet.get(), videoTimeBase_);
        return;
    }
    av_packet_rescale_ts(packet.get(), videoTimeBase_, videoStream_->time_base);
    packet->pts += leadPackets_;
    packet->dts += leadPackets_;
    out_->write(packet.get());
}

void OutputWriter::writePendingAudio(int64_t endMilliseconds)
{
    if (!pendingAudio_->data && !pendingAudio_->side_data_elems)
        return;
    if (endMilliseconds != AV_NOPTS_VALUE && endMilliseconds > pendingAudio_->pts)
        pendingAudio_->duration = endMilliseconds - pendingAudio_->pts;
    out_->write(pendingAudio_.get());
}

void OutputWriter::write(Segment &segment)
{
    for (const auto &[item, position] : segment.itemStarts)
        if (item >= 0)
            out_->markItemStart(size_t(item), position);
    if (splitAudio_ && segment.index > 0) {
        // The encoder started early and the one before held its last frames back: of the packets
        // made from the audio in front, those the previous segment did not write are kept.
        std::vector<PacketPtr> &packets = segment.audioPackets;
        const auto written = std::find_if(packets.begin(), packets.end(),
                                          [this](const PacketPtr &packet) { return packet->pts >= audioWritten_; });
        packets.erase(packets.begin(), written);
        if (!packets.empty() && packets.front()->pts != audioWritten_)
            // A gap would be heard as a click: the lead was shorter than the encoder's delay.
            throw EncoderError(ErrorOutputFailed, QCoreApplication::translate("OutputWriter", "The join failed: a segment's audio does not follow the one before."));
    }
    for (PacketPtr &packet : segment.audioPackets)
        writeAudio(packet);
    for (PacketPtr &packet : segment.videoPackets)
        writeVideo(packet);
    segment.audioPackets.clear();
    segment.videoPackets.clear();
    if (segment.endsAudio)
        total_ = segment.audioEnd - primingSamples_; // every sample the decoder gives back
    updateStatistics();
}

void OutputWriter::finish()
{
    const int64_t total = std::max<int64_t>(0, total_);
    // The header's length is the end of the last packet: the length heard, not counting the
    // milliseconds of the swallowed packets in front.
    writePendingAudio(millisecondsAt(total) - leadPackets_);
    total_ = total;
    updateStatistics();

    // Each chapter ends where the next begins; files never reached (after a stop) sit at the end.
    out_->finish(total);
}

void OutputWriter::abandon()
{
    out_->abandon();
}
