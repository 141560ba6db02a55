#include "loudness_meter.h"

#include "audio_resampler.h"
#include "encoder_error.h"
#include "source_decoder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <cmath>
#include <memory>
#include <mutex>

#include <ebur128.h>

namespace {
struct MeterStateDeleter {
    void operator()(ebur128_state *state) const { ebur128_destroy(&state); }
};
using MeterStatePtr = std::unique_ptr<ebur128_state, MeterStateDeleter>;

// Measurements of unchanged files, for repeated joins in one session.
std::mutex rememberedMutex;
QHash<QString, ItemLoudness> remembered;

// What tells a file and the way it was measured apart; empty when the file cannot be looked at.
QString MeasurementKey(const QString &path, int sampleRate, int channels)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return QStringLiteral("%1\n%2\n%3\n%4\n%5")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(sampleRate)
        .arg(channels);
}

double Decibels(double linear)
{
    return linear > 0 ? 20 * std::log10(linear) : -HUGE_VAL;
}
} // namespace

LoudnessMeter::LoudnessMeter(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels)
{
}

void LoudnessMeter::ForgetAll()
{
    const std::lock_guard lock(rememberedMutex);
    remembered.clear();
}

double LoudnessMeter::truePeakOvershootDb() const
{
    static std::mutex mutex;
    static QHash<int, double> known; // by sample rate
    const std::lock_guard lock(mutex);
    if (const auto found = known.constFind(sampleRate_); found != known.constEnd())
        return *found;
    const MeterStatePtr state(ebur128_init(1, unsigned(sampleRate_), EBUR128_MODE_TRUE_PEAK));
    if (!state)
        throw EncoderError(AVERROR(ENOMEM), QCoreApplication::translate("LoudnessMeter", "The join ran out of memory."));
    // One full-scale sample, then silence: each sample's peak is the largest of the filter's
    // phases at one tap. Their sum bounds what any signal of that sample peak can reach.
    constexpr int kLongestFilter = 512;
    double sum = 0;
    for (int i = 0; i < kLongestFilter; ++i) {
        const float sample = i == 0 ? 1.0f : 0.0f;
        double peak = 0;
        if (ebur128_add_frames_float(state.get(), &sample, 1) != EBUR128_SUCCESS
            || ebur128_prev_true_peak(state.get(), 0, &peak) != EBUR128_SUCCESS)
            return known[sampleRate_] = HUGE_VAL; // unknown: every true peak is measured
        sum += peak;
    }
    return known[sampleRate_] = Decibels(std::max(1.0, sum));
}

std::optional<ItemLoudness> LoudnessMeter::measure(const QString &path, bool requireAudio,
                                                   const std::atomic<bool> &stop, Peak peak) const
{
    const bool truePeak = peak == Peak::True;
    const QString key = MeasurementKey(path, sampleRate_, channels_);
    if (!key.isEmpty()) {
        const std::lock_guard lock(rememberedMutex);
        if (const auto found = remembered.constFind(key);
            found != remembered.constEnd() && (!truePeak || !std::isnan(found->truePeakDbtp)))
            return *found;
    }

    ItemLoudness loudness;
    std::optional<SourceDecoder> decoder;
    try {
        decoder.emplace(path, true, false, requireAudio);
    } catch (const EncoderError &error) {
        // Opened for its audio alone, a video item without any has nothing to measure.
        if (requireAudio || error.number() != ErrorNothingDecodable)
            throw;
    }
    if (!decoder || !decoder->hasAudio())
        return loudness;

    const MeterStatePtr state(ebur128_init(unsigned(channels_), unsigned(sampleRate_),
                                           EBUR128_MODE_I | (truePeak ? EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_SAMPLE_PEAK)));
    if (!state)
        throw EncoderError(AVERROR(ENOMEM), QCoreApplication::translate("LoudnessMeter", "The join ran out of memory."));

    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels_);
    SampleBufferPool buffers;
    // Interleaved floats, as the meter takes them; the join's own converter differs only in
    // how it lays the same values out.
    AudioResampler resampler(sampleRate_, layout, AV_SAMPLE_FMT_FLT, buffers);
    av_channel_layout_uninit(&layout);

    const auto add = [&state](const std::vector<FramePtr> &frames) {
        for (const FramePtr &frame : frames)
            if (frame->nb_samples > 0)
                ebur128_add_frames_float(state.get(), reinterpret_cast<const float *>(frame->data[0]), size_t(frame->nb_samples));
    };
    const FramePtr frame = MakeFrame();
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return std::nullopt;
        if (decoder->next(frame.get()) == SourceDecoder::FrameKind::End)
            break;
        add(resampler.convert(frame.get()));
    }
    add(resampler.flush());

    double integrated = -HUGE_VAL;
    if (ebur128_loudness_global(state.get(), &integrated) == EBUR128_SUCCESS)
        loudness.integratedLufs = integrated;
    double samplePeak = 0;
    double highestTruePeak = 0;
    for (unsigned channel = 0; channel < unsigned(channels_); ++channel) {
        double channelPeak = 0;
        if (ebur128_sample_peak(state.get(), channel, &channelPeak) == EBUR128_SUCCESS)
            samplePeak = std::max(samplePeak, channelPeak);
        if (truePeak && ebur128_true_peak(state.get(), channel, &channelPeak) == EBUR128_SUCCESS)
            highestTruePeak = std::max(highestTruePeak, channelPeak);
    }
    loudness.samplePeakDbfs = Decibels(samplePeak);
    if (truePeak)
        loudness.truePeakDbtp = Decibels(highestTruePeak);

    if (!key.isEmpty()) {
        const std::lock_guard lock(rememberedMutex);
        remembered.insert(key, loudness);
    }
    return loudness;
}
