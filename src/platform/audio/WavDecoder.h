#pragma once
// WavDecoder: reads RIFF/WAVE files into 16-bit PCM.
//
// Accepts PCM 8, 16, 24 and 32-bit integer and 32-bit float, mono or stereo, any sample rate from
// 1 kHz to 192 kHz (the WAVE_FORMAT_EXTENSIBLE wrapper included). Everything else, and every
// truncated or inconsistent file, is rejected with a reason: the reader checks every chunk size
// against the bytes really present and never reads past them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PcmData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

std::optional<PcmData> DecodeWav(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace engine
