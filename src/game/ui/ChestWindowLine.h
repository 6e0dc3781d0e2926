#pragma once
// The reels of the chest window and their pieces.
//
// ChestLineBehavior: one reel. Launch(abilities, selected, duration, startDelay, colour, pitch) activates
// the line in its colour, grows it from height 0 to its authored height over 0.1 s after startDelay,
// then streams random icons of the offered abilities from its start marker to its end marker (linear,
// `abilitiesSpeed` canvas units per second, one every `abilitiesSpacing` / `abilitiesSpeed` s) until
// StopScrolling, scheduled `duration` s after the launch: the stream stops, the spark flashes for 0.2 s
// and the preview shows the granted ability (its icon and title in the shell's language) with
// "Sounds/AbilityPopup". The stream does not land on that icon; the preview replaces it.
// ForceFinish() jumps to the end: full height, and the stop now if it is still pending. Everything runs
// in real time (the chest opens while the game is paused). The pitch is kept for the line's sound and not
// used otherwise.
// ChestAbilityBehavior: the preview (icon and title). ChestCoinsParticleBehavior: a coin burst that
// animation events may call (Show places it 100 units right of the player, PlayParticle / StopParticle,
// Hide); nothing in code calls it.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/services/PoolComponent.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RectTransform;
class Template;
class UIImage;
class UIText;
}  // namespace engine

namespace nf {

class AbilityData;

class ChestAbilityBehavior : public engine::Component {
public:
    engine::UIImage* abilityIcon = nullptr;
    engine::UIText* abilityDescription = nullptr;

    void Init(const AbilityData* ability);
    void Show();
    void Hide();
};

class ChestLineBehavior : public engine::Component {
public:
    static constexpr float kGrowDuration = 0.1f;
    static constexpr float kSparkDuration = 0.2f;
    static constexpr int kPreparedImages = 10;
    static constexpr const char* kPopupSound = "Sounds/AbilityPopup";

    engine::RectTransform* lineRect = nullptr;
    engine::UIImage* lineImage = nullptr;
    ChestAbilityBehavior* abilityPreview = nullptr;
    engine::GameObject* sparkObject = nullptr;
    engine::RectTransform* lineStartPosition = nullptr;
    engine::RectTransform* lineEndPositon = nullptr;
    float abilitiesSpacing = 140;
    float abilitiesSpeed = 1400;
    const engine::Template* abilityImagePrefab = nullptr;

    void Launch(const std::vector<AbilityData*>& abilities, const AbilityData* selectedAbility, float animationDuration,
                float startDelay, engine::Color color, float pitch);
    void ForceFinish();
    void StopScrolling();

    bool IsScrolling() const { return scrolling; }
    bool IsStopped() const { return stopped; }
    int ImagesOnShow() const;
    float LineHeight() const { return lineHeight; }
    float Pitch() const { return pitch; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Scroll();
    void StartScrolling();
    void StopEverything();
    void SetHeight(float h);

    std::unique_ptr<PoolComponent<engine::UIImage>> abilityImagesPool;
    std::vector<std::string> abilityIcons;
    float lineHeight = 0;
    float abilityMoveDuration = 0;
    float abilitySpawnDelay = 0;
    engine::RoutineHandle scrollRoutine;
    std::vector<engine::tween::Tween> imageCoroutines;
    engine::tween::Tween stopCoroutine;
    engine::tween::Tween scaleCoroutine;
    engine::tween::Tween sparkCoroutine;
    float pitch = 1;
    bool scrolling = false;
    bool stopped = true;
};

class ChestCoinsParticleBehavior : public engine::Component {
public:
    engine::ParticleSystem* particle = nullptr;

    void Show();
    void PlayParticle();
    void StopParticle();
    void Hide();
};

}  // namespace nf
