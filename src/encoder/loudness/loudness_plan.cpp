#include "loudness_plan.h"

#include <algorithm>
#include <cmath>

bool ItemLoudness::measurable() const
{
    return std::isfinite(integratedLufs);
}

namespace {
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
} // namespace

LoudnessPlan PlanLoudness(const std::vector<ItemLoudness> &items, const LoudnessTarget &target)
{
    LoudnessPlan plan;
    plan.gains.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        plan.gains[i].reachedLufs = items[i].integratedLufs;
    if (!target.on())
        return plan;

    if (target.kind == LoudnessTarget::Kind::Match) {
        std::vector<double> levels;
        for (const ItemLoudness &item : items)
            if (item.measurable())
                levels.push_back(item.integratedLufs);
        if (levels.empty())
            return plan;
        plan.targetLufs = Median(std::move(levels));
    } else {
        plan.targetLufs = target.lufs;
    }

    for (size_t i = 0; i < items.size(); ++i) {
        const ItemLoudness &item = items[i];
        if (!item.measurable())
            continue;
        ItemGain &gain = plan.gains[i];
        gain.gainDb = plan.targetLufs - item.integratedLufs;
        if (std::isfinite(item.truePeakDbtp) && item.truePeakDbtp + gain.gainDb > kTruePeakCeilingDbtp) {
            gain.gainDb = kTruePeakCeilingDbtp - item.truePeakDbtp;
            gain.heldByPeak = true;
        }
        gain.reachedLufs = item.integratedLufs + gain.gainDb;
    }
    return plan;
}
