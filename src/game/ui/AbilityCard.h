#pragma once
// AbilityCardBehavior: one card of the ability window - icon, title, description, a level badge and,
// when the ability evolves with another one, that partner's icon.
//
// - Init(onAbilitySelected): the callback the card's button reaches (with the card's data).
// - SetData(data, level) with `level` the saved level index (-1 when not held): texts in the shell's
//   language; the badge reads "进化!"/"EVO!" for an evolution, "新!"/"NEW!" for a new or an endgame
//   ability, else "等级 n"/"LVL n" with n = level + 2 (the 1-based level the card gives); the evolution
//   block shows the partner of the first evolution (database order) that needs this ability and has
//   another requirement the stage can still obtain - both in the game, the partner not consumed by an
//   evolution this run and held if it is a weapon (AbilityManager::HasObtainableEvolution) - hidden
//   otherwise.
// - Show(delay): the shine stripe sweeps from its start position to the mirrored x over 0.5 s after
//   `delay`, in real time (cards shine while the game is paused).
// The card's button is its Selectable (the window links the cards for keyboard and gamepad).
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Selectable;
class UIImage;
class UIText;
}  // namespace engine

namespace nf {

class AbilityData;

// An ability's icon on an image (no picture for an ability without one, instead of a missing-sprite warning).
void SetAbilityIcon(engine::UIImage& image, const std::string& icon);

class AbilityCardBehavior : public engine::Component {
public:
    static constexpr float kShineDuration = 0.5f;

    engine::UIImage* abilityIcon = nullptr;
    engine::UIText* titleText = nullptr;
    engine::UIText* descriptionText = nullptr;
    engine::UIText* levelText = nullptr;
    engine::UIImage* levelBackgroundImage = nullptr;
    engine::Color levelBackgroundColor{0.25f, 0.45f, 0.85f, 1};
    engine::Color levelBackgroundNewColor{0.25f, 0.7f, 0.35f, 1};
    engine::Color levelBackgroundEvoColor{0.85f, 0.35f, 0.85f, 1};
    engine::GameObject* evolutionBlock = nullptr;
    engine::UIImage* evolutionIcon = nullptr;
    engine::Button* button = nullptr;
    engine::RectTransform* shineRect = nullptr;
    engine::UIImage* iconBackgroundImage = nullptr;
    engine::Color iconBackgroundColor{1, 1, 1, 1};
    engine::Color iconBackgroundEvoColor{1, 0.8f, 1, 1};

    AbilityData* Data() const { return data; }
    engine::Selectable* Selectable() const;
    glm::vec2 ShineStartPosition() const { return shineStartPosition; }

    void Init(std::function<void(AbilityData*)> onSelected);
    void SetData(AbilityData* abilityData, int level);
    void Show(float delay);
    void OnAbilitySelected();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    AbilityData* data = nullptr;
    std::function<void(AbilityData*)> onAbilitySelected;
    glm::vec2 shineStartPosition{0, 0};
    engine::tween::Tween shine;
};

}  // namespace nf
