#include "encoder_run.h"

#include "encoder_capabilities.h"
#include "join_producer.h"
#include "output_file.h"
#include "output_writer.h"
#include "segment.h"
#include "segment_board.h"
#include "segment_encoder.h"
#include "segment_splitter.h"
#include "shared_tags.h"
#include "source_decoder.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {
// The encoders yield to the one decoding thread, which every encoder waits for: with more busy
// threads than cores, sharing the cores evenly would slow the decoding, and with it the join.
constexpr int kEncoderPriorityDrop = 3;

void LowerThreadPriority(int steps)
{
    const id_t thread = id_t(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, thread);
    if (now == -1 && errno != 0)
        return;
    ::setpriority(PRIO_PROCESS, thread, std::min(19, now + steps)); // unchanged where it fails
}

// Media waiting for the encoders, for each of them. Pictures wait as decoded (the encoders scale
// them), and the decoding must get far enough ahead that every encoder has a segment to work on:
// some fifty pictures of 640x480 each. Audio needs far less: some seconds.
constexpr int64_t kVideoQueueBytesPerThread = 24 * 1024 * 1024;
constexpr int64_t kAudioQueueBytesPerThread = 8 * 1024 * 1024;
int ThreadsFor(int asked)
{
    if (asked > 0)
        return std::min(asked, kMaxEncodingThreads);
    return std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxEncodingThreads);
}
} // namespace

EncoderRun::EncoderRun(JoinPlan plan)
    : JoinRun(std::move(plan)), threads_(ThreadsFor(plan_.encodingThreads)),
      // Encoded segments waiting for the writer, beside those being encoded: room for each
      // encoder to start on the next while an older one is still busy.
      board_(std::make_unique<SegmentBoard>(
          (plan_.settings.hasVideo ? kVideoQueueBytesPerThread : kAudioQueueBytesPerThread) * threads_, 2 * threads_ + 2))
{
}

EncoderRun::~EncoderRun()
{
    stop();
    writer_.reset();
    output_.reset();
}

void EncoderRun::prepare()
{
    // Every file is opened once now, so a bad one stops the join before anything is written.
    SharedTags shared;
    double seconds = 0;
    for (int index = 0; index < int(plan_.items.size()); ++index) {
        if (stopRequested_)
            return;
        JoinItem &item = plan_.items[size_t(index)];
        try {
            const SourceDecoder probe(item.path, true, plan_.settings.hasVideo, !plan_.settings.hasVideo);
            item.probedSeconds = probe.durationSeconds();
            if (index == 0 && plan_.settings.hasVideo && (plan_.settings.sizeOfFirstItem() || plan_.settings.rateOfFirstItem())) {
                const AVRational rate = probe.videoFrameRate();
                TakeFirstItemPicture(plan_.settings, probe.videoWidth(), probe.videoHeight(), rate.num, rate.den);
            }
            shared.add(probe.tags());
        } catch (const EncoderError &error) {
            throw error.aboutItem(index);
        }
        seconds += item.probedSeconds;
        countChecked();
    }
    inputSeconds_ = seconds;

    plan_.tags = shared.outputTags(plan_.tags, plan_.outputPath);

    if (stopRequested_)
        return;
    output_ = std::make_unique<OutputFile>(plan_.outputPath,
                                           plan_.replaceExisting ? OutputFile::Replace::Allowed : OutputFile::Replace::Refused);
    writer_ = std::make_unique<OutputWriter>(plan_, output_->io());
    liveWriter_ = writer_.get();
    setPrepared();
}

int64_t EncoderRun::bytesWritten() const
{
    const OutputWriter *writer = liveWriter_.load();
    return writer ? writer->bytesWritten() : 0;
}

double EncoderRun::secondsWritten() const
{
    const OutputWriter *writer = liveWriter_.load();
    return writer ? writer->secondsWritten() : 0;
}

void EncoderRun::decode(SegmentSplitter &splitter)
{
    try {
        JoinProducer producer(
            plan_.items, writer_->format(), [&splitter](MediaUnit &&unit) { return splitter.add(std::move(unit)); },
            stopRequested_, [this](const JoinWarning &warning) { warn(warning); }, plan_.skipDamaged);
        producer.run();
    } catch (const EncoderError &error) {
        fail(error);
    } catch (const std::exception &error) {
        fail(UnexpectedError(error.what()));
    }
}

void EncoderRun::encodeSegments()
{
    LowerThreadPriority(kEncoderPriorityDrop);
    try {
        SegmentEncoder encoder(writer_->encoderSetup());
        while (Segment *segment = board_->take()) {
            encoder.encode(*segment, *board_, stopRequested_);
            if (stopRequested_)
                break;
            board_->finished(segment);
        }
    } catch (const EncoderError &error) {
        fail(error);
    } catch (const std::exception &error) {
        fail(UnexpectedError(error.what()));
    }
}

void EncoderRun::runJoin()
{
    SegmentSplitter splitter(*board_, writer_->format(), writer_->splitRules());
    std::vector<std::thread> threads;
    try {
        threads.emplace_back([this, &splitter] { decode(splitter); });
        for (int i = 0; i < threads_; ++i)
            threads.emplace_back([this] { encodeSegments(); });
    } catch (const std::system_error &error) {
        fail(UnexpectedError(error.what())); // an exception escaping this thread would end the program
    }
    try {
        // The segments' packets in time-line order, each as soon as it is encoded.
        for (int index = 0; !stopRequested_; ++index) {
            Segment *segment = board_->completed(index);
            if (!segment)
                break;
            writer_->write(*segment);
            board_->retire(index);
            noteWritten();
        }
    } catch (const EncoderError &error) {
        fail(error);
    } catch (const std::exception &error) {
        fail(UnexpectedError(error.what()));
    }
    board_->abort(); // frees the threads still waiting
    for (std::thread &thread : threads)
        thread.join();
}

void EncoderRun::finishOutput()
{
    writer_->finish();
}

void EncoderRun::abandonOutput()
{
    if (writer_) // absent when making it failed
        writer_->abandon();
}

void EncoderRun::interrupt()
{
    board_->abort();
}
