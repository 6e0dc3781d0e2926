// The frame-time histogram against the exact percentile of the same frames (the sorted list the summary
// line used to keep): within 1 us below the fine limit, never above the longest frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/FrameTimeHistogram.h"

namespace {

// Takes the nearest rank, on a copy because it sorts. For 4 frames, q 0.5 gives ceil(2) - 1 =
// index 1, and q 0.99 gives ceil(3.96) - 1 = index 3. It needs at least one frame.
double ExactPercentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(std::ceil(v.size() * q)) - 1);
    return v[k];
}

TEST(FrameTimeHistogram, PercentilesMatchTheSortedFrames) {
    struct Case {
        const char* name;
        std::vector<double> frames;
    };
    std::vector<double> spread, spikes, slow;
    // 7919 and 10007 share no factor, so the remainders run through 0 to 10006 in scrambled order,
    // giving frames from 0.2 to 1.2006 ms.
    for (int i = 0; i < 20000; ++i) spread.push_back(0.2 + 0.0001 * ((i * 7919) % 10007));
    // 20 of 1000 frames are spikes, so the median is 0.8 and the 99th percentile already 16.7.
    for (int i = 0; i < 1000; ++i) spikes.push_back(i % 50 == 0 ? 16.7 : 0.8);
    for (int i = 0; i < 300; ++i) slow.push_back(40.0 + i * 0.5);  // across the 50 ms fine limit
    const std::vector<Case> cases = {
        {"one frame", {1.234}},
        {"a spread of frames", spread},
        {"spikes on 2 % of the frames", spikes},
        {"slow frames past the fine buckets", slow},
        {"a frame longer than every bucket", {0.5, 0.5, 0.5, 9000.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::FrameTimeHistogram h;
        for (double f : c.frames) h.Add(f);
        EXPECT_EQ(h.Count(), static_cast<int64_t>(c.frames.size()));
        for (double q : {0.5, 0.99, 1.0}) {
            const double exact = ExactPercentile(c.frames, q);
            const double got = h.Percentile(q);
            EXPECT_LE(got, *std::max_element(c.frames.begin(), c.frames.end()));
            EXPECT_GE(got, exact - 1e-9) << "q " << q;
            // The result may exceed the exact value by 0.001 ms below the fine limit and by 1 ms
            // above it; 1e-9 absorbs rounding.
            EXPECT_LE(got - exact, exact < engine::FrameTimeHistogram::kFineLimitMs ? 0.001 + 1e-9 : 1.0) << "q " << q;
        }
    }
}

TEST(FrameTimeHistogram, EmptyAndOddInput) {
    engine::FrameTimeHistogram h;
    EXPECT_EQ(h.Percentile(0.99), 0);
    // A negative or NaN frame still counts as a frame, but must not disturb the percentile, which
    // stays 0.
    h.Add(-3);
    h.Add(std::nan(""));
    EXPECT_EQ(h.Count(), 2);
    EXPECT_EQ(h.Percentile(0.99), 0);
}

}  // namespace
