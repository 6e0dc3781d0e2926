/*
 * Checks DecodeWav against WAV files built in memory by one helper, Wav, which can also write a
 * block size or data size that disagrees with the rest. One table feeds it supported encodings and
 * compares the decoded 16-bit samples; a second feeds it broken or unsupported files and expects
 * no result plus a reason in the caller's string. The last test covers a size mismatch that is
 * accepted: a data chunk that claims more bytes than the file holds.
 */
#include "platform/audio/WavDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using engine::DecodeWav;

namespace {

// A WAV file as bytes: fmt fields and raw data, with the chance to lie about sizes.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, std::vector<uint8_t> data,
                         int blockAlign = -1, int64_t dataSizeField = -1) {
    std::vector<uint8_t> out;
    out.reserve(64 + data.size());
    // Shifting puts the low byte first, as WAV requires, whatever the host's byte order: 44100
    // becomes 44 AC 00 00.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    // Copies four characters, so for "abc" the fourth is the literal's terminating zero, which
    // serves as the pad byte.
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i])); };
    // A negative argument means derive the value: stereo 16-bit gives 2 * 16 / 8 = 4. Zero is
    // written as given, so a case can ask for a zero block size.
    const uint16_t align = blockAlign >= 0 ? uint16_t(blockAlign) : uint16_t(channels * bits / 8);
    tag("RIFF"); u32(uint32_t(36 + data.size())); tag("WAVE");
    tag("LIST"); u32(3); tag("abc");  // an odd-sized chunk to skip: "abc" and its pad byte
    tag("fmt "); u32(16); u16(format); u16(channels); u32(rate); u32(rate * align); u16(align); u16(bits);
    tag("data"); u32(dataSizeField >= 0 ? uint32_t(dataSizeField) : uint32_t(data.size()));
    for (uint8_t b : data) out.push_back(b);
    return out;
}

}  // namespace

TEST(WavDecoder, DecodesEverySupportedSampleFormatToSixteenBit) {
    float half = 0.5f, minusOne = -1.0f;
    std::vector<uint8_t> f32(8);
    std::memcpy(f32.data(), &half, 4);
    std::memcpy(f32.data() + 4, &minusOne, 4);
    struct Case { const char* name; std::vector<uint8_t> file; std::vector<int16_t> want; };
    // Wider integers keep their top 16 bits: 24-bit 0x400000 gives 0x4000 = 16384. 8-bit is
    // centred on 128, so 0xFF gives 127 * 256 = 32512. The float results fit a scale of 32767 with
    // rounding: 0.5 gives 16383.5, hence 16384, and -1 gives -32767.
    const Case cases[] = {
        {"16-bit", Wav(1, 1, 44100, 16, {0x00, 0x40, 0x00, 0x80}), {16384, -32768}},
        {"8-bit unsigned", Wav(1, 1, 22050, 8, {0x80, 0xFF, 0x00}), {0, 32512, -32768}},
        {"24-bit", Wav(1, 1, 48000, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}), {16384, -16384}},
        {"32-bit int", Wav(1, 1, 48000, 32, {0, 0, 0, 0x40, 0, 0, 0, 0x80}), {16384, -32768}},
        {"32-bit float", Wav(3, 1, 48000, 32, f32), {16384, -32767}},
        {"stereo", Wav(1, 2, 44100, 16, {1, 0, 2, 0, 3, 0, 4, 0}), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        auto pcm = DecodeWav(c.file, &why);
        ASSERT_TRUE(pcm) << why;
        EXPECT_EQ(pcm->samples, c.want);
    }
    // Index 5 is the stereo row, so keep it in place when adding cases. Its four samples over two
    // channels make two frames.
    auto stereo = DecodeWav(cases[5].file);
    EXPECT_EQ(stereo->channels, 2);
    EXPECT_EQ(stereo->Frames(), 2u);
    EXPECT_EQ(stereo->sampleRate, 44100);
}

TEST(WavDecoder, RejectsMalformedFilesWithoutReadingPastThem) {
    std::vector<uint8_t> good = Wav(1, 1, 44100, 16, {0, 0, 1, 0});
    std::vector<uint8_t> noData(good.begin(), good.end() - 12);  // cut inside the data chunk header
    // 30 bytes hold the two leading 12-byte parts, the fmt tag and half of its size field.
    std::vector<uint8_t> truncatedFmt(good.begin(), good.begin() + 30);
    std::vector<uint8_t> notRiff = good;
    notRiff[0] = 'X';
    struct Case { const char* name; std::vector<uint8_t> file; };
    const Case cases[] = {
        {"empty", {}},
        {"not riff", notRiff},
        {"fmt cut short", truncatedFmt},
        {"no data chunk", noData},
        {"adpcm", Wav(2, 1, 44100, 4, {0, 0})},
        {"12-bit", Wav(1, 1, 44100, 12, {0, 0})},
        {"six channels", Wav(1, 6, 44100, 16, {0, 0})},
        {"zero rate", Wav(1, 1, 0, 16, {0, 0})},
        {"block size lies", Wav(1, 1, 44100, 16, {0, 0}, 7)},
        {"zero block size", Wav(1, 1, 44100, 16, {0, 0}, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(DecodeWav(c.file, &why));
        EXPECT_FALSE(why.empty());
    }
}

// The five bytes present hold two whole 16-bit frames, 1 and 2, with one byte left over.
TEST(WavDecoder, DataChunkLongerThanTheFileKeepsTheWholeFramesPresent) {
    // Streamed writers leave a huge data size; an odd byte at the end is half a frame and is dropped.
    auto pcm = DecodeWav(Wav(1, 1, 44100, 16, {1, 0, 2, 0, 3}, -1, 0xFFFFFFF0));
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples, (std::vector<int16_t>{1, 2}));
}
