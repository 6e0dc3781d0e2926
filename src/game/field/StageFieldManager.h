#pragma once
// StageFieldManager: the stage's ground and the position questions the rest of the game asks about it.
//
// The stage controller calls Init once: it builds the field kind the stage names (Endless ->
// EndlessFieldBehavior, VerticalEndless -> VerticalFieldBehavior, HorizontalEndless ->
// HorizontalFieldBehavior, Rect -> RectFieldBehavior), initialises it with the stage's field data and
// prop flag, and prepares one fence per boss type the stage's boss clips name (a deactivated copy of the
// boss record's fence template, Init() called). Every frame the manager forwards Update to the field.
//
// Position checks:
// - ValidatePosition(p, offset, withFence): the field accepts p and, when withFence and a fence stands,
//   the fence accepts p kept `offset` away from it. Before Init (no field) the field part accepts all.
// - MoveWithinField(p, delta, offset, withFence): one step validated per axis - x first, then y from
//   there - so a mover slides along a wall or fence it cannot cross instead of sticking to it.
// - ClampToField(p): p moved back onto the field on each axis the field closes.
// - GetRandomPositionOnBorder, IsPointOutsideField*: the field's answers (false / 0 before Init).
// Fences: SpawnFence(type, offset) raises the fence made for that type where the field puts it and
// returns the centre; RemoveFence takes the standing fence down; RemovePropFromFence dissolves the props
// inside it. Raising a fence while another stands takes the old one down first. A boss type without a
// prepared fence logs an error, raises nothing and returns the player's position + offset.
//
// The class-wide instance is a checked reference, set at creation and cleared by the instance's
// destruction; a second manager in the same scene destroys itself.
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "game/field/BossFenceBehavior.h"
#include "game/vocabulary/BossType.h"
#include "game/field/IFieldBehavior.h"
#include "game/field/StageFieldData.h"
#include "game/flow/StageType.h"
#include "platform/core/Component.h"
#include "platform/core/WeakRef.h"

namespace engine {
class PlayableDirector;
class Template;
class Transform;
}  // namespace engine

namespace nf {

struct StageData;

class StageFieldManager : public engine::Component {
public:
    static StageFieldManager* Instance() { return instance.Get(); }

    // Where the fence template of a boss type comes from (the bossfight records). Without one the
    // templates registered as "Field/Fences/<BossTypeName>" are used.
    using FenceTemplateLookup = std::function<const engine::Template*(BossType)>;
    void SetFenceTemplateLookup(FenceTemplateLookup lookup) { fenceTemplateOf = std::move(lookup); }
    // The player whose position places boss fences and fallback spawns. Unset: the stage's player
    // (PlayerBehavior::Player()), or the origin when there is none.
    static void SetPlayer(engine::Transform* player);
    static glm::vec2 PlayerPosition();

    // Builds the field and the fences. bossTypes: the boss types of the stage's boss clips, in clip order.
    void Init(StageType stageType, std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp,
              const std::vector<BossType>& bossTypes = {});
    // From the stage record and the director playing its timeline: the record's field kind, its field
    // data (resolved by name when the record has not), its prop flag, and the boss types of the
    // timeline's boss clips.
    void Init(const StageData& stageData, engine::PlayableDirector* director);
    // The fence of that type: a deactivated copy of the template, initialised. Kept when one exists.
    BossFenceBehavior* PrepareFence(BossType bossType, const engine::Template& fencePrefab);

    StageType GetStageType() const { return stageType; }
    const engine::Template* BackgroundPrefab() const;
    BossFenceBehavior* Fence() const { return fence.Get(); }
    BossFenceBehavior* GetFence(BossType bossType) const;
    IFieldBehavior* Field() const { return field.get(); }

    bool ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence) const;
    glm::vec2 MoveWithinField(glm::vec2 position, glm::vec2 delta, glm::vec2 offset, bool withFence) const;
    glm::vec2 ClampToField(glm::vec2 position) const;
    glm::vec2 GetRandomPositionOnBorder() const;
    bool IsPointOutsideFieldRight(glm::vec2 point, float& distance) const;
    bool IsPointOutsideFieldLeft(glm::vec2 point, float& distance) const;
    bool IsPointOutsideFieldTop(glm::vec2 point, float& distance) const;
    bool IsPointOutsideFieldBottom(glm::vec2 point, float& distance) const;

    glm::vec2 SpawnFence(BossType bossType, glm::vec2 offset);
    void RemoveFence();
    void RemovePropFromFence();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static std::shared_ptr<const StageFieldData> ResolveFieldData(const StageFieldData* data, std::string_view name);
    const engine::Template* FenceTemplateOf(BossType bossType) const;
    static engine::WeakRef<StageFieldManager> instance;
    static engine::WeakRef<engine::Transform> player;
    StageType stageType = StageType::Endless;
    std::shared_ptr<const StageFieldData> data;
    engine::WeakRef<BossFenceBehavior> fence;
    std::unique_ptr<IFieldBehavior> field;
    std::array<engine::WeakRef<BossFenceBehavior>, kBossTypeCount> fences{};
    FenceTemplateLookup fenceTemplateOf;
    engine::WeakRef<engine::Transform> fieldRoot;
};

}  // namespace nf
