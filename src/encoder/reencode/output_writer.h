#pragma once
#include "container_writer.h"
#include "ffmpeg_handles.h"
#include "join_plan.h"
#include "output_format.h"
#include "segment_encoder.h"
#include "segment_splitter.h"

#include <atomic>
#include <memory>
#include <vector>

struct Segment;

// The re-encoding join's writer: the workers encode the segments of the time line; the writer
// takes their packets, segment by segment in order, places them on the file's time line (ASF's
// milliseconds, or the encoders' own stamps) and hands them to the output's container writer
// (ASF, or the container the profile names, with one chapter per joined file and the header's
// tags), which writes through an AVIOContext it does not own (an OutputFile's). It also decides
// how the time line is cut into segments and how each is encoded.
class OutputWriter
{
public:
    // Sets up the streams from the profile's encoders and writes the header. Throws EncoderError.
    // writtenPath is the file io writes, for a muxer that reads back what it wrote.
    OutputWriter(const JoinPlan &plan, AVIOContext *io, const QString &writtenPath = QString());
    ~OutputWriter();
    OutputWriter(const OutputWriter &) = delete;
    OutputWriter &operator=(const OutputWriter &) = delete;

    // The raw formats the encoders take.
    OutputFormat format() const { return format_; }
    // How the time line is cut, and how each worker encodes its segments so that the packets are
    // those of this file's encoders.
    SegmentSplitter::Rules splitRules() const;
    SegmentEncoder::Setup encoderSetup() const;

    // The next segment's packets. Throws EncoderError.
    void write(Segment &segment);
    // Whether the one encoder's packets come to writeStreamed as they are made (a container whose
    // codecs are not split among encoders), rather than with their segment.
    bool streams() const;
    // A packet as the one encoder makes it; the segment still comes to write() for its chapters
    // and end. Throws EncoderError.
    void writeStreamed(PacketPtr &packet, bool audio);
    // Completes the media (index, header with the final lengths and markers). Throws EncoderError.
    void finish();
    // Lets go of the media without completing it (after a failure or a stop).
    void abandon();

    int64_t bytesWritten() const { return bytesWritten_.load(std::memory_order_relaxed); }
    double secondsWritten() const { return secondsWritten_.load(std::memory_order_relaxed); }

private:
    void addStream(const AVCodecContext *encoder, AVStream *&stream);
    // Places a packet on the file's time line and hands it to the muxer.
    void writeAudio(PacketPtr &packet);
    void writeVideo(PacketPtr &packet);
    void writePendingAudio(int64_t endMilliseconds);
    void updateStatistics();
    // Milliseconds of the file's time line for a sample position counted from the first sample
    // the listener hears.
    int64_t millisecondsAt(int64_t samples) const;

    QString path_;
    bool asf_ = true;
    ProfileSettings settings_;
    OutputFormat format_;
    std::unique_ptr<ContainerWriter> out_; // gone once finished or let go
    AVStream *audioStream_ = nullptr;
    AVStream *videoStream_ = nullptr;
    AVRational videoTimeBase_{1, 25}; // the video encoders' time base: one frame
    AVRational audioTimeBase_{1, 44100}; // the audio encoders': one sample
    PacketPtr pendingAudio_;      // the latest audio packet, held back until it is known not to be the last
    int audioFrameSize_ = 0;
    int64_t primingSamples_ = 0;  // silence in front that the decoder swallows
    bool overlapCodec_ = false;   // a codec whose frames are rebuilt from two packets
    bool splitAudio_ = false;     // another container's audio, encoded in segments side by side
    bool globalHeader_ = false;
    int leadPackets_ = 0;         // packets the decoder swallows before the first sample heard
    int leadWritten_ = 0;
    int64_t audioWritten_ = 0;    // samples heard written so far
    int64_t videoFrames_ = 0;     // pictures written so far
    int64_t total_ = -1;          // every sample the decoder gives back, once the audio's end is written
    std::atomic<int64_t> bytesWritten_{0};
    std::atomic<double> secondsWritten_{0};
};
