#pragma once
#include "loudness_plan.h"

#include <QString>
#include <atomic>
#include <optional>

// Measures a file's integrated loudness and true peak by EBU R128 (libebur128), on its audio as
// a join hands it to the encoders: converted to the output's rate and channels. A file measured
// once is remembered while it stays unchanged (same size and modification time), so joining the
// same files again does not measure them again.
class LoudnessMeter
{
public:
    LoudnessMeter(int sampleRate, int channels);

    enum class Peak { Sample, True };

    // The integrated loudness and the sample peak, and with Peak::True the true peak too.
    // Throws EncoderError when the file cannot be read, or when requireAudio and it has no audio
    // (a file without audio is not measurable otherwise). Nothing when stopped meanwhile.
    std::optional<ItemLoudness> measure(const QString &path, bool requireAudio, const std::atomic<bool> &stop,
                                        Peak peak = Peak::True) const;

    // The most, in dB, that the true-peak meter can find above a signal's sample peak at this
    // meter's rate: the sum over its interpolation filter's taps of the largest of the phases,
    // read from the meter's own answer to a single sample.
    double truePeakOvershootDb() const;

    // Forgets every remembered measurement.
    static void ForgetAll();

private:
    int sampleRate_;
    int channels_;
};
