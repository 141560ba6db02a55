#include "encoder_run.h"

#include "ordered_reading_pool.h"

#include "encoder_capabilities.h"
#include "encoder_setup.h"
#include "join_producer.h"
#include "loudness_meter.h"
#include "loudness_plan.h"
#include "output_chapters.h"
#include "output_file.h"
#include "output_writer.h"
#include "segment.h"
#include "segment_board.h"
#include "segment_encoder.h"
#include "segment_splitter.h"
#include "shared_tags.h"
#include "source_decoder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <mutex>
#include <optional>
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
// Segments of pictures the queue holds at least, with more than one encoder.
constexpr int64_t kSegmentsAhead = 1;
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
    std::vector<int> sampleRates; // the items' own, for a profile that keeps theirs
    std::optional<CoverArt> cover; // the one every item so far has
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
            if (probe.hasAudio())
                sampleRates.push_back(probe.audioSampleRate());
            if (!plan_.settings.hasVideo && !plan_.settings.asf()) {
                const CoverArt own = probe.coverArt();
                if (!cover)
                    cover = own;
                else if (!(*cover == own))
                    cover = CoverArt{};
            }
            item.chapterTitle = ChapterTitle(item.chapterTitle, probe.tags().title, plan_.settings.outputContainer());
        } catch (const EncoderError &error) {
            throw error.aboutItem(index);
        }
        seconds += item.probedSeconds;
        // With the loudness to even out, a file is checked once it is measured too.
        if (!plan_.loudness.on())
            countChecked();
    }
    inputSeconds_ = seconds;
    plan_.cover = cover.value_or(CoverArt{});
    if (plan_.settings.sampleRate == 0) {
        // The items' common rate; when they differ, or none has audio, 44.1 kHz.
        const bool common = !sampleRates.empty()
            && std::all_of(sampleRates.cbegin(), sampleRates.cend(), [&](int rate) { return rate == sampleRates.front(); });
        plan_.settings.sampleRate = common && sampleRates.front() > 0 ? sampleRates.front() : 44100;
    }
    if (plan_.loudness.on() && !evenOutLoudness())
        return;

    plan_.tags = shared.outputTags(plan_.tags, plan_.outputPath);

    if (stopRequested_)
        return;
    output_ = std::make_unique<OutputFile>(plan_.outputPath,
                                           plan_.replaceExisting ? OutputFile::Replace::Allowed : OutputFile::Replace::Refused);
    writer_ = std::make_unique<OutputWriter>(plan_, output_->io(), output_->temporaryPath());
    liveWriter_ = writer_.get();
    // For the encoders to work side by side the decoding lays down a whole segment ahead of the
    // one being encoded: large pictures need room for more than their share of the queue.
    const OutputFormat format = writer_->format();
    const SegmentSplitter::Rules rules = writer_->splitRules();
    if (format.hasVideo && threads_ > 1)
        board_->growCapacity(kSegmentsAhead * PictureBytes(format.width, format.height) * rules.keyFrameInterval);
    else if (!format.hasVideo && threads_ > 1 && rules.restartableAudio)
        board_->growCapacity(kAudioQueueBytesPerThread
                             + kSegmentsAhead * (rules.audioSegmentSamples + rules.leadSamples) * format.channels
                                 * av_get_bytes_per_sample(format.sampleFormat));
    setPrepared();
}

bool EncoderRun::measureLoudness(const std::vector<size_t> &which, bool truePeak, bool counting,
                                 std::vector<ItemLoudness> &measured)
{
    const LoudnessMeter meter(plan_.settings.sampleRate, plan_.settings.channels);
    const LoudnessMeter::Peak peak = truePeak ? LoudnessMeter::Peak::True : LoudnessMeter::Peak::Sample;
    struct Measured
    {
        std::optional<ItemLoudness> loudness;
        std::optional<EncoderError> error;
    };
    const auto measure = [&](const QString &path) {
        Measured result;
        try {
            result.loudness = meter.measure(path, !plan_.settings.hasVideo, stopRequested_, peak);
        } catch (const EncoderError &thrown) {
            result.error = thrown;
        } catch (const std::exception &thrown) {
            result.error = UnexpectedError(thrown.what());
        }
        return result;
    };
    // What was measured is taken in list order, counted on this thread (the one the run reports
    // on); the first item that cannot be measured fails the join.
    const auto take = [&](size_t position, const Measured &result) {
        const size_t index = which[position];
        if (result.error)
            throw result.error->aboutItem(int(index));
        if (result.loudness)
            measured[index] = *result.loudness;
        if (counting && !stopRequested_)
            countChecked();
    };
    QStringList paths;
    for (const size_t index : which)
        paths << plan_.items[index].path;
    std::optional<OrderedReadingPool<Measured>> pool;
    try {
        // One thread for each encoder.
        pool.emplace(paths, measure, threads_);
    } catch (const std::system_error &) {
        // Not even one thread: this one measures them all.
        for (size_t position = 0; position < which.size() && !stopRequested_; ++position)
            take(position, measure(paths.at(qsizetype(position))));
        return !stopRequested_;
    }
    for (size_t position = 0; position < which.size(); ++position) {
        Measured result;
        if (!pool->takeNext(&result) || stopRequested_)
            return false;
        take(position, result);
    }
    return !stopRequested_;
}

bool EncoderRun::evenOutLoudness()
{
    const int count = int(plan_.items.size());
    std::vector<ItemLoudness> measured(static_cast<size_t>(count));
    std::vector<size_t> all(static_cast<size_t>(count));
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    // The loudness and sample peak of every item first; the true peak, many times costlier,
    // then of those items only that the gain could bring near the ceiling.
    if (!measureLoudness(all, false, true, measured))
        return false;
    const LoudnessMeter meter(plan_.settings.sampleRate, plan_.settings.channels);
    const std::vector<size_t> peaky = ItemsNeedingTruePeak(measured, plan_.loudness, meter.truePeakOvershootDb());
    if (!peaky.empty() && !measureLoudness(peaky, true, false, measured))
        return false;

    const LoudnessPlan loudness = PlanLoudness(measured, plan_.loudness);
    for (int index = 0; index < count; ++index) {
        const ItemGain &gain = loudness.gains[size_t(index)];
        plan_.items[size_t(index)].gainDb = gain.gainDb;
        if (!gain.heldByPeak)
            continue;
        JoinWarning warning;
        warning.kind = JoinWarning::Kind::LoudnessHeldByPeak;
        warning.item = index;
        warning.amount = gain.reachedLufs;
        warning.description =
            QCoreApplication::translate("EncoderRun", "'%1' reached %2 LUFS instead of %3 LUFS: its peak allows no more")
                .arg(QFileInfo(plan_.items[size_t(index)].path).fileName(), QString::number(gain.reachedLufs, 'f', 1),
                     QString::number(loudness.targetLufs, 'f', 1));
        warn(warning);
    }
    return true;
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
        SegmentEncoder::Setup setup = writer_->encoderSetup();
        if (writer_->streams()) {
            // One segment, so one encoder: its packets are written as they come, not held to its end.
            // The run's thread waits for the one segment meanwhile, so progress is told from here.
            setup.sink = [this](PacketPtr &packet, bool audio) {
                writer_->writeStreamed(packet, audio);
                noteWritten();
            };
        }
        SegmentEncoder encoder(setup);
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
