/*
 * Counts frame times in a fixed array and reads percentiles back from it: Add turns a time into a
 * bucket index, and Percentile sums the counts from the short end until it reaches the wanted
 * rank.
 */
#include "platform/core/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimeHistogram::Add(double ms) {
    if (!(ms >= 0)) ms = 0;  // NaN and negative clock steps count as instant
    size_t i;
    if (ms < kFineLimitMs) i = static_cast<size_t>(ms * 1000.0);
    else if (ms < kCoarseLimitMs) i = kFine + static_cast<size_t>(ms - kFineLimitMs);
    else i = buckets.size() - 1;
    ++buckets[std::min(i, buckets.size() - 1)];
    ++count;
    max = std::max(max, ms);
}

double FrameTimeHistogram::Percentile(double q) const {
    if (count == 0) return 0;
    // With 5 frames and q 0.5, ceil(2.5) asks for the 3rd smallest; q 0 is lifted to rank 1.
    const double wanted = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count));
    const int64_t rank = std::max<int64_t>(1, static_cast<int64_t>(wanted));
    int64_t seen = 0;
    for (size_t i = 0; i < buckets.size(); ++i) {
        seen += buckets[i];
        if (seen < rank) continue;
        double upper;
        if (i < static_cast<size_t>(kFine)) upper = static_cast<double>(i + 1) / 1000.0;
        else if (i < buckets.size() - 1) upper = kFineLimitMs + static_cast<double>(i - kFine + 1);
        else upper = max;
        return std::min(upper, max);
    }
    return max;
}

}  // namespace engine
