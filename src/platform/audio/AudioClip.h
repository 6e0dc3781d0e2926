#pragma once
// AudioClip: a decoded sound (16-bit PCM, mono or stereo) that sources play.
//
// Clips are shared (std::shared_ptr) between every source that plays them and the resources cache;
// the samples stay in memory so the clip can be uploaded again if the output device is reopened.
// The device-side copy is made on first play and released with the clip. Loading never throws: a
// missing or malformed file gives nullptr and a warning naming the file and the reason.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/WavDecoder.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, PcmData pcm);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads a WAV file; `name` is what GetName reports (the file's stem when empty).
    static std::shared_ptr<AudioClip> LoadWavFile(const std::string& path, std::string name = {});

    const std::string& GetName() const { return name; }
    float GetLength() const;  // seconds at the clip's own rate (pitch 1)
    int GetFrequency() const { return pcm.sampleRate; }
    int GetChannels() const { return pcm.channels; }
    size_t GetSamples() const { return pcm.Frames(); }  // sample frames per channel
    const PcmData& GetPcm() const { return pcm; }

private:
    friend class AudioDevice;
    std::string name;
    PcmData pcm;
    // The device's copy: id and the device session it belongs to (0 = none uploaded).
    mutable uint32_t deviceBuffer = 0;
    mutable uint64_t deviceSession = 0;
};

}  // namespace engine
