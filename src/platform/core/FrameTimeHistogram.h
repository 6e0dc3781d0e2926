#pragma once
// FrameTimeHistogram: frame times in fixed memory, however long the run, for a percentile at its end.
//
// Times up to kFineLimitMs fall into 1 microsecond buckets, longer ones into 1 ms buckets up to
// kCoarseLimitMs, and anything longer into the last bucket. Percentile(q) answers the upper edge of the
// bucket holding the frame that a share q of the frames stay at or under (the ceil(q x count)-th
// smallest), never more than the longest frame added: within 1 us of the exact value for frames under
// kFineLimitMs. 0 before any frame is added.
#include <array>
#include <cstdint>

namespace engine {

class FrameTimeHistogram {
public:
    static constexpr int kFineLimitMs = 50;
    static constexpr int kCoarseLimitMs = 5000;

    void Add(double ms);
    double Percentile(double q) const;
    int64_t Count() const { return count; }
    double Max() const { return max; }

private:
    static constexpr int kFine = kFineLimitMs * 1000;            // 1 us each
    static constexpr int kCoarse = kCoarseLimitMs - kFineLimitMs;  // 1 ms each
    std::array<uint32_t, kFine + kCoarse + 1> buckets{};
    int64_t count = 0;
    double max = 0;
};

}  // namespace engine
