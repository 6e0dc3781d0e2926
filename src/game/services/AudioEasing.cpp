/*
 * Fades an audio source's volume with a float easing whose steps write the current value to the
 * source.
 */
#include "game/services/AudioEasing.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace nf::EasingExtensions {

IEasingCoroutine DoVolume(engine::AudioSource& audioSource, float targetVolume, float duration, float delay) {
    // Held weakly because the easing can outlive the source: a later step then gets null and
    // writes nothing.
    engine::WeakRef<engine::AudioSource> target(&audioSource);
    return EasingManager::For(audioSource.GetGameObject())
        .DoFloat(
            audioSource.GetVolume(), targetVolume, duration,
            [target](float v) {
                if (engine::AudioSource* s = target.Get()) s->SetVolume(v);
            },
            delay);
}

}  // namespace nf::EasingExtensions
