/*
 * Builds the ground for one stage and puts the field object and the boss fences behind a single
 * set of position queries. The Init overload taking a stage record reduces to the other one, which
 * replaces the field object, fills it and prepares the fences. Two fence states are kept apart:
 * `fences` has a slot per boss type for copies waiting to be used, while `fence` refers to the one
 * now standing, and only that one takes part in position checks. SpawnFence creates nothing
 * itself, so Init or PrepareFence has to come first.
 */
#include "game/field/StageFieldManager.h"

#include "game/field/BossFenceBehavior.h"
#include "game/field/EndlessFieldBehavior.h"
#include "game/field/HorizontalFieldBehavior.h"
#include "game/field/RectFieldBehavior.h"
#include "game/field/VerticalFieldBehavior.h"
#include "game/flow/StageData.h"
#include "game/player/PlayerBehavior.h"
#include "game/timeline/BossTrack.h"
#include "game/timeline/ToolkitExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace nf {

engine::WeakRef<StageFieldManager> StageFieldManager::instance;
// Not cleared by OnDestroy, unlike `instance`; as a weak reference it reads as null once its
// transform is destroyed.
engine::WeakRef<engine::Transform> StageFieldManager::player;

void StageFieldManager::Awake() {
    if (StageFieldManager* other = instance.Get(); other && other != this) {
        engine::Log::Warning("A second StageFieldManager ('{}') destroys itself", GetGameObject().GetName());
        engine::Destroy(this);
        // Returning here leaves `instance` on the first manager.
        return;
    }
    instance = this;
}

void StageFieldManager::OnDestroy() {
    // The comparison matters for a duplicate that destroyed itself in Awake: its OnDestroy must
    // not clear the reference to the surviving manager.
    if (instance.Get() == this) instance.Reset();
    // The field's objects belong to the scene and go with it; only the field's bookkeeping goes here.
    field.reset();
}

void StageFieldManager::SetPlayer(engine::Transform* p) { player = p; }

glm::vec2 StageFieldManager::PlayerPosition() {
    engine::Transform* t = player.Get();
    // The fallback goes into the local only, not into `player`, so it is looked up anew on each
    // call and a later SetPlayer takes precedence.
    if (!t)
        if (PlayerBehavior* p = PlayerBehavior::Player()) t = &p->GetTransform();
    if (!t) return {0.f, 0.f};
    const glm::vec3 p = t->GetPosition();
    return {p.x, p.y};
}

// The pointer form uses shared_ptr's aliasing constructor with an empty owner: there is no
// reference count, and releasing the result deletes nothing. The name form can return null, which
// Init reports and survives.
std::shared_ptr<const StageFieldData> StageFieldManager::ResolveFieldData(const StageFieldData* data,
                                                                          std::string_view name) {
    // A record the stage already resolved lives as long as the stage list (the run); hold it without
    // owning it.
    if (data) return std::shared_ptr<const StageFieldData>(std::shared_ptr<const void>(), data);
    return StageFieldsDatabase::FindDefault(name);
}

void StageFieldManager::Init(const StageData& stageData, engine::PlayableDirector* director) {
    std::vector<BossType> bossTypes;
    for (const Boss* clip : ToolkitExtensions::GetAssets<BossTrack, Boss>(director)) bossTypes.push_back(clip->BossType());
    Init(stageData.StageType(), ResolveFieldData(stageData.StageFieldData(), stageData.StageFieldDataName()),
         stageData.SpawnProp(), bossTypes);
}

void StageFieldManager::Init(StageType type, std::shared_ptr<const StageFieldData> stageFieldData, bool spawnProp,
                             const std::vector<BossType>& bossTypes) {
    if (field) {
        engine::Log::Warning("StageFieldManager: Init called again; the field is built anew");
        // Clear has to run while the field object still exists; a strip, for one, clears its
        // chunks and destroys its pools there. `fieldRoot` and the prepared fences are kept for
        // the new field.
        field->Clear();
        field.reset();
    }
    stageType = type;
    data = std::move(stageFieldData);
    // The root is made once and shared by successive fields. Being a weak reference, it is also
    // made again if the old one was destroyed.
    if (!fieldRoot) {
        engine::GameObject* root = engine::GameObject::Create("Field", &GetTransform());
        fieldRoot = &root->GetTransform();
    }
    switch (stageType) {
        case StageType::Endless: field = std::make_unique<EndlessFieldBehavior>(fieldRoot.Get()); break;
        case StageType::VerticalEndless: field = std::make_unique<VerticalFieldBehavior>(fieldRoot.Get()); break;
        case StageType::HorizontalEndless: field = std::make_unique<HorizontalFieldBehavior>(fieldRoot.Get()); break;
        case StageType::Rect: field = std::make_unique<RectFieldBehavior>(fieldRoot.Get()); break;
        default:
            engine::Log::Error("StageFieldManager: unknown stage type {}; playing an endless field",
                               static_cast<int>(stageType));
            // Corrected as well, so that GetStageType reports the field actually being played.
            stageType = StageType::Endless;
            field = std::make_unique<EndlessFieldBehavior>(fieldRoot.Get());
            break;
    }
    if (!data) {
        engine::Log::Error("StageFieldManager: the stage has no field data; the ground stays empty");
    } else {
        field->Init(data, spawnProp);
    }
    for (BossType bossType : bossTypes) {
        // Skips a type named by several boss clips, and one whose fence is left from an earlier
        // Init, before any template lookup.
        if (GetFence(bossType)) continue;
        const engine::Template* prefab = FenceTemplateOf(bossType);
        if (!prefab) {
            engine::Log::Error("StageFieldManager: no fence template for boss {}", BossTypeName(bossType));
            continue;
        }
        PrepareFence(bossType, *prefab);
    }
}

const engine::Template* StageFieldManager::FenceTemplateOf(BossType bossType) const {
    // An installed lookup replaces the path rule entirely: when it returns null, the registered
    // templates are not tried.
    if (fenceTemplateOf) return fenceTemplateOf(bossType);
    const std::string path = std::string("Field/Fences/") + BossTypeName(bossType);
    if (!engine::Resources::Exists(path)) return nullptr;
    // The handle from Load is gone after this line, so the raw pointer relies on Resources keeping
    // the template.
    return engine::Resources::Load<engine::Template>(path).get();
}

BossFenceBehavior* StageFieldManager::PrepareFence(BossType bossType, const engine::Template& fencePrefab) {
    // A negative value wraps to a huge index in this cast, so the single comparison below covers
    // both ends of the range.
    const auto index = static_cast<size_t>(bossType);
    if (index >= fences.size()) {
        engine::Log::Error("StageFieldManager: boss type {} is outside the enumeration", static_cast<int>(bossType));
        return nullptr;
    }
    // An existing copy wins and `fencePrefab` is ignored. A copy that has been destroyed reads as
    // null here and is made again.
    if (BossFenceBehavior* existing = fences[index].Get()) return existing;
    engine::GameObject* copy = engine::Instantiate(fencePrefab, &GetTransform());
    if (!copy) return nullptr;
    copy->SetActive(false);
    auto* f = copy->GetComponent<BossFenceBehavior>();
    if (!f) {
        engine::Log::Error("StageFieldManager: fence template \"{}\" has no fence component", fencePrefab.GetName());
        engine::Destroy(copy);
        return nullptr;
    }
    f->Init();
    // Stored only after every check and Init, so a failed attempt leaves the slot empty and a
    // later call can try again.
    fences[index] = f;
    return f;
}

BossFenceBehavior* StageFieldManager::GetFence(BossType bossType) const {
    const auto index = static_cast<size_t>(bossType);
    return index < fences.size() ? fences[index].Get() : nullptr;
}

const engine::Template* StageFieldManager::BackgroundPrefab() const {
    return data ? data->BackgroundPrefab() : nullptr;
}

void StageFieldManager::Update() {
    if (field) field->Update();
}

// `offset` reaches only the fence; the field tests the bare point.
bool StageFieldManager::ValidatePosition(glm::vec2 position, glm::vec2 offset, bool withFence) const {
    if (withFence)
        if (BossFenceBehavior* f = fence.Get(); f && !f->ValidatePosition(position, offset)) return false;
    return !field || field->ValidatePosition(position);
}

glm::vec2 StageFieldManager::MoveWithinField(glm::vec2 position, glm::vec2 delta, glm::vec2 offset,
                                             bool withFence) const {
    // Each axis step is taken whole or not at all, and only its end point is tested. On a vertical
    // strip spanning x -5..5, a move from (4, 0) by (3, 2) tests (7, 0), refuses it, then accepts
    // (4, 2): x stays at 4 and is not brought up to 5. An axis with zero delta is not tested.
    glm::vec2 p = position;
    if (delta.x != 0.f && ValidatePosition(p + glm::vec2(delta.x, 0.f), offset, withFence)) p.x += delta.x;
    if (delta.y != 0.f && ValidatePosition(p + glm::vec2(0.f, delta.y), offset, withFence)) p.y += delta.y;
    return p;
}

// `d` is rewritten by each test, and x is settled before y is looked at. On a strip spanning x
// -5..5, x = 7 gives d = 2 and ends at 5, which the strip's ValidatePosition still accepts. A
// standing fence plays no part here.
glm::vec2 StageFieldManager::ClampToField(glm::vec2 position) const {
    glm::vec2 p = position;
    float d = 0.f;
    if (IsPointOutsideFieldRight(p, d)) p.x -= d;
    else if (IsPointOutsideFieldLeft(p, d)) p.x += d;
    if (IsPointOutsideFieldTop(p, d)) p.y -= d;
    else if (IsPointOutsideFieldBottom(p, d)) p.y += d;
    return p;
}

glm::vec2 StageFieldManager::GetRandomPositionOnBorder() const {
    return field ? field->GetRandomPositionOnBorder() : glm::vec2(0.f);
}

// In this and the three tests below, `distance` is zeroed first because without a field the &&
// stops early and would leave the caller's variable untouched.
bool StageFieldManager::IsPointOutsideFieldRight(glm::vec2 point, float& distance) const {
    distance = 0.f;
    return field && field->IsPointOutsideRight(point, distance);
}

bool StageFieldManager::IsPointOutsideFieldLeft(glm::vec2 point, float& distance) const {
    distance = 0.f;
    return field && field->IsPointOutsideLeft(point, distance);
}

bool StageFieldManager::IsPointOutsideFieldTop(glm::vec2 point, float& distance) const {
    distance = 0.f;
    return field && field->IsPointOutsideTop(point, distance);
}

bool StageFieldManager::IsPointOutsideFieldBottom(glm::vec2 point, float& distance) const {
    distance = 0.f;
    return field && field->IsPointOutsideBottom(point, distance);
}

glm::vec2 StageFieldManager::SpawnFence(BossType bossType, glm::vec2 offset) {
    BossFenceBehavior* f = GetFence(bossType);
    if (!f) {
        engine::Log::Error("StageFieldManager: no fence was prepared for boss {}", BossTypeName(bossType));
        return PlayerPosition() + offset;
    }
    if (fence) RemoveFence();  // one arena at a time: an old ring would otherwise stay on the ground
    // Set only after RemoveFence, which acts on `fence` and then resets it; the other order would
    // take down the new fence. Asking for the type already standing therefore lowers it and raises
    // it again at the new centre.
    fence = f;
    const glm::vec2 centre = field ? field->GetBossSpawnPosition(*f, offset) : PlayerPosition() + offset;
    f->SpawnFence(centre);
    return centre;
}

void StageFieldManager::RemoveFence() {
    if (BossFenceBehavior* f = fence.Get()) f->RemoveFence();
    // Only the standing reference is dropped; the slot in `fences` is not touched here.
    fence.Reset();
}

void StageFieldManager::RemovePropFromFence() {
    BossFenceBehavior* f = fence.Get();
    if (f && field) field->RemovePropFromBossFence(*f);
}

}  // namespace nf
