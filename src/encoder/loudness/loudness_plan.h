#pragma once
#include "loudness_target.h"

#include <cmath>

#include <vector>

// An item's loudness by EBU R128, as its audio is joined (at the output's rate and channels).
struct ItemLoudness
{
    // Integrated loudness in LUFS; not finite when the item has no audio or only silence (below
    // the measurement's absolute gate).
    double integratedLufs = -HUGE_VAL;
    // Sample peak in dBFS, the loudest channel's.
    double samplePeakDbfs = -HUGE_VAL;
    // True peak in dBTP, the loudest channel's; NaN when it was not measured (it is needed only
    // where the gain could bring it near the ceiling, see ItemsNeedingTruePeak).
    double truePeakDbtp = NAN;
    bool measurable() const;
};

// The constant gain one item is joined with.
struct ItemGain
{
    double gainDb = 0;
    // The loudness the item reaches with it (its own when it is not measurable).
    double reachedLufs = -HUGE_VAL;
    // Whether the peak ceiling kept the item from the target.
    bool heldByPeak = false;
};

// No item's true peak is raised past this.
constexpr double kTruePeakCeilingDbtp = -1.0;

struct LoudnessPlan
{
    double targetLufs = -HUGE_VAL; // the level the items are brought to (for Match: the median)
    std::vector<ItemGain> gains;   // one for each item, in order
};

// One gain for each item: the one that brings it to the target, unless its true peak would then
// pass kTruePeakCeilingDbtp; then the largest that keeps it there. Match takes the median of the
// measurable items' loudness as the target. Items that are not measurable keep their level. An
// item without a true peak is taken to stay below the ceiling: ItemsNeedingTruePeak names those
// for which that is not certain.
LoudnessPlan PlanLoudness(const std::vector<ItemLoudness> &items, const LoudnessTarget &target);

// The items, by position, whose true peak must be measured before their gain is certain: those
// without one whose sample peak, raised by the gain to the target and by the most the true-peak
// meter's interpolation can add to a sample peak (overshootDb), could pass the ceiling. The
// true peak is by far the costliest part of the measuring, and most items are nowhere near it.
std::vector<size_t> ItemsNeedingTruePeak(const std::vector<ItemLoudness> &items, const LoudnessTarget &target,
                                         double overshootDb);
