/*
 * Reads a whole WAV file into memory, decodes it to 16-bit samples and wraps them in a shared
 * clip, giving null with a logged reason when either step fails. When the last owner lets go, the
 * destructor has the device detach its voices and drop its buffer before the samples are freed.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string n, PcmData p) : name(std::move(n)), pcm(std::move(p)) {}

AudioClip::~AudioClip() { AudioDevice::ReleaseClip(*this); }

float AudioClip::GetLength() const {
    // The division runs in double and is then narrowed: 22050 frames at 44100 Hz give 0.5. A rate
    // of zero gives 0 instead of dividing by it.
    return pcm.sampleRate > 0 ? static_cast<float>(static_cast<double>(pcm.Frames()) / pcm.sampleRate) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& path, std::string clipName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Audio clip \"{}\" cannot be read", path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    auto pcm = DecodeWav(bytes, &why);
    if (!pcm) {
        Log::Warning("Audio clip \"{}\" is not usable: {}", path, why);
        return nullptr;
    }
    if (clipName.empty()) clipName = std::filesystem::path(path).stem().string();
    return std::make_shared<AudioClip>(std::move(clipName), std::move(*pcm));
}

}  // namespace engine
