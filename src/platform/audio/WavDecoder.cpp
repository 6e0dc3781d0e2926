/*
 * Decodes a WAV image held in memory to interleaved 16-bit samples. It first walks the chunks to
 * find the format and the sample data, then checks the format as a whole, and last converts each
 * sample to 16 bits. Any failed check returns nothing and puts a short reason in error when the
 * caller supplied one.
 */
#include "platform/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Little-endian whatever the host is: 44 AC 00 00 reads as 44100. The top byte is widened to
// unsigned first, since shifting it as an int could run into the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<PcmData> Reject(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<PcmData> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Reject(error, "not a RIFF/WAVE file");

    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // Cannot wrap below zero, because the loop condition has already made sure that the 8-byte
        // chunk header fits.
        const size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return Reject(error, "bad fmt chunk");
            const uint8_t* f = chunk + 8;
            format = U16(f);
            channels = U16(f + 2);
            rate = U32(f + 4);
            blockAlign = U16(f + 12);
            bits = U16(f + 14);
            if (format == 0xFFFE) {  // extensible: the real format is the first two bytes of the sub-format
                if (size < 40) return Reject(error, "bad extensible fmt chunk");
                format = U16(f + 24);
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Some writers leave the size of a streamed data chunk unset; take what is there.
            data = chunk + 8;
            dataSize = std::min(size, available);
            // If the data chunk comes before the format, the walk goes on to look for it.
            if (haveFmt) break;
        }
        // Leaves before pos is moved by a size that reaches past the end of the input.
        if (size > available) break;
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) return Reject(error, "no fmt chunk");
    if (!data) return Reject(error, "no data chunk");
    if (channels < 1 || channels > 2) return Reject(error, "only mono and stereo are supported");
    if (rate < 1000 || rate > 192000) return Reject(error, "unsupported sample rate");
    const bool isFloat = format == 3;
    if (format != 1 && !isFloat) return Reject(error, "only PCM and 32-bit float samples are supported");
    if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Reject(error, "unsupported sample size");
    const size_t bytesPerSample = bits / 8;
    // The product is at least 1 after the checks above, so passing this test also rules out a zero
    // blockAlign in the division below.
    if (blockAlign != bytesPerSample * channels) return Reject(error, "inconsistent block size");

    PcmData pcm;
    pcm.sampleRate = static_cast<int>(rate);
    pcm.channels = channels;
    // Counts whole frames only: 10 bytes of 16-bit stereo hold two 4-byte frames, so 4 samples,
    // and the last 2 bytes are dropped.
    const size_t count = dataSize / blockAlign * channels;
    pcm.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPerSample;
        int32_t v = 0;
        if (isFloat) {
            float f;
            std::memcpy(&f, s, 4);
            if (!std::isfinite(f)) f = 0;
            // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
            v = static_cast<int32_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        } else if (bits == 8) {
            // Byte 128 is silence: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
            v = (static_cast<int32_t>(s[0]) - 128) << 8;  // 8-bit WAV is unsigned
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(s));
        } else if (bits == 24) {
            // The three bytes go to the top of a 32-bit word so that their sign bit becomes its
            // sign bit. Shifting down by 16 then keeps the upper 16 bits: 00 00 80 gives -32768.
            v = static_cast<int32_t>((static_cast<uint32_t>(s[0]) << 8) | (static_cast<uint32_t>(s[1]) << 16) |
                                     (static_cast<uint32_t>(s[2]) << 24)) >> 16;
        } else {
            // Keeps the upper half of the sample and drops the lower 16 bits.
            v = static_cast<int32_t>(U32(s)) >> 16;
        }
        pcm.samples[i] = static_cast<int16_t>(std::clamp(v, -32768, 32767));
    }
    return pcm;
}

}  // namespace engine
