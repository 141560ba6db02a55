/*
 * Turns measured loudness into one constant gain per item, in two steps that share TargetLufs.
 * ItemsNeedingTruePeak first picks the items whose true peak still has to be found; PlanLoudness
 * then takes the list with those peaks filled in. A target that is not finite stops both early: no
 * item needs a peak and each gain stays 0.
 */
#include "loudness_plan.h"

#include <algorithm>
#include <cmath>

bool ItemLoudness::measurable() const
{
    return std::isfinite(integratedLufs);
}

namespace {
// Needs at least one value, as middle - 1 would wrap on an empty list. For -20, -16, -14 and -10
// the result is -15.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The level the items are brought to; not finite when there is none.
double TargetLufs(const std::vector<ItemLoudness> &items, const LoudnessTarget &target)
{
    if (target.kind == LoudnessTarget::Kind::Level)
        return target.lufs;
    if (target.kind == LoudnessTarget::Kind::Off)
        return -HUGE_VAL;
    std::vector<double> levels;
    for (const ItemLoudness &item : items)
        if (item.measurable())
            levels.push_back(item.integratedLufs);
    return levels.empty() ? -HUGE_VAL : Median(std::move(levels));
}
} // namespace

std::vector<size_t> ItemsNeedingTruePeak(const std::vector<ItemLoudness> &items, const LoudnessTarget &target,
                                         double overshootDb)
{
    std::vector<size_t> needing;
    const double targetLufs = TargetLufs(items, target);
    if (!std::isfinite(targetLufs))
        return needing;
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemLoudness &item = items[i];
        if (!item.measurable() || !std::isnan(item.truePeakDbtp))
            continue;
        const double gain = targetLufs - item.integratedLufs;
        // With -20 LUFS, a target of -14, a sample peak of -8 and an overshoot of 2, the bound is
        // 0, above -1, so the item is listed.
        if (item.samplePeakDbfs + overshootDb + gain > kTruePeakCeilingDbtp)
            needing.push_back(i);
    }
    return needing;
}

LoudnessPlan PlanLoudness(const std::vector<ItemLoudness> &items, const LoudnessTarget &target)
{
    LoudnessPlan plan;
    plan.gains.resize(items.size());
    // Set beforehand so that items skipped below still report their own loudness.
    for (size_t i = 0; i < items.size(); ++i)
        plan.gains[i].reachedLufs = items[i].integratedLufs;
    plan.targetLufs = TargetLufs(items, target);
    if (!std::isfinite(plan.targetLufs))
        return plan;

    for (size_t i = 0; i < items.size(); ++i) {
        const ItemLoudness &item = items[i];
        if (!item.measurable())
            continue;
        ItemGain &gain = plan.gains[i];
        gain.gainDb = plan.targetLufs - item.integratedLufs;
        // A NaN peak fails the finite test and leaves the full gain. At -20 LUFS with a peak of -3
        // and a target of -14, 6 dB would reach +3, so the gain becomes 2 and the item reaches
        // -18.
        if (std::isfinite(item.truePeakDbtp) && item.truePeakDbtp + gain.gainDb > kTruePeakCeilingDbtp) {
            gain.gainDb = kTruePeakCeilingDbtp - item.truePeakDbtp;
            gain.heldByPeak = true;
        }
        gain.reachedLufs = item.integratedLufs + gain.gainDb;
    }
    return plan;
}
