/*
 * Builds the bot's delayed picture of the stage in a ring of thirteen snapshots. Observe fills the
 * next slot from the live player, camera, enemies, drops and field, and leaves the dangers to
 * ObserveHazards, which works out their speeds by comparing with the slot filled just before. Seen
 * reads up to twelve slots back, so once the ring is full a new picture reaches the bot only after
 * twelve more have followed it. Next is the one place where the ring moves on, and the slots keep
 * their vectors' memory from one use to the next.
 */
#include "game/bot/BotSight.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/stage/StageController.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/DropBehavior.h"
#include "game/progression/DropManager.h"
#include "game/services/PoolObject.h"
#include "game/services/PoolsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {

bool Inside(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; }

// A thing that moved more than this in one frame was put away and taken out again somewhere else (a
// pooled shot), not flying.
constexpr float kJumpPerFrame = 1.f;

}  // namespace

// The slot comes back with its old contents, so the caller has to overwrite every field. As newest
// starts at -1, the first slot is 0; after slot 12 it wraps to 0 again.
BotSight::Snapshot& BotSight::Next() {
    newest = (newest + 1) % static_cast<int>(ring.size());
    if (count < static_cast<int>(ring.size())) ++count;
    return ring[static_cast<size_t>(newest)];
}

void BotSight::Clear() {
    for (Snapshot& s : ring) s.valid = false;
    newest = -1;
    count = 0;
}

void BotSight::Push(const Snapshot& snapshot) {
    Snapshot& s = Next();
    s.valid = snapshot.valid;
    s.player = snapshot.player;
    s.viewMin = snapshot.viewMin;
    s.viewMax = snapshot.viewMax;
    s.enemies.assign(snapshot.enemies.begin(), snapshot.enemies.end());
    s.gems.assign(snapshot.gems.begin(), snapshot.gems.end());
    s.hazards.assign(snapshot.hazards.begin(), snapshot.hazards.end());
    s.blocked = snapshot.blocked;
    s.open = snapshot.open;
}

// With a full ring and newest at 3, back is 12 and (3 - 12 + 13) % 13 gives slot 4, the oldest,
// which the next Observe or Push overwrites; the reference should not be kept past that. With five
// snapshots in slots 0 to 4, back is 4 and slot 0 is read. Adding size keeps the left side of %
// from going negative.
const BotSight::Snapshot& BotSight::Seen() const {
    static const Snapshot none;
    if (count == 0) return none;
    // The snapshot kReactionFrames frames before the newest, or the oldest one kept.
    const int back = count > kReactionFrames ? kReactionFrames : count - 1;
    const int size = static_cast<int>(ring.size());
    return ring[static_cast<size_t>((newest - back + size) % size)];
}

// Needs the view rectangle of s filled in already. The snapshot in before must not be s itself,
// because the hazards of s are cleared first.
void BotSight::ObserveHazards(Snapshot& s, const Snapshot* before, float dt) {
    s.hazards.clear();
    auto add = [&](glm::vec2 at, float radius, uintptr_t id) {
        Hazard h;
        h.position = at;
        h.radius = radius;
        h.id = id;
        if (before && dt > 0)
            for (const Hazard& b : before->hazards)
                if (b.id == id) {
                    const glm::vec2 moved = at - b.position;
                    // A step of 0.1 units in a frame of 1/60 s gives 6 units a second; a step of
                    // one unit or more leaves the velocity at zero.
                    if (glm::dot(moved, moved) < kJumpPerFrame * kJumpPerFrame) h.velocity = moved / dt;
                    break;
                }
        s.hazards.push_back(h);
    };
    // Enemy shots and what enemies leave on the ground: whatever of theirs is solid to the player now.
    const int shotLayer = engine::Physics2D::NameToLayer("EnemyProjectile");
    const int groundLayer = engine::Physics2D::NameToLayer("EnemyHazard");
    for (engine::Collider2D* c : engine::Physics2D::Get().ActiveColliders()) {
        const int layer = c->GetLayer();
        if (layer < 0 || (layer != shotLayer && layer != groundLayer)) continue;
        const engine::Bounds2D b = c->GetBounds();
        // The boxes are compared, not the centres, so a shot that only reaches into the view
        // counts too.
        if (b.Max().x < s.viewMin.x || b.Max().y < s.viewMin.y || b.Min().x > s.viewMax.x || b.Min().y > s.viewMax.y)
            continue;
        add(b.center, std::max(b.extents.x, b.extents.y), reinterpret_cast<uintptr_t>(c));
    }
    // The red circles on the ground where something is about to land.
    if (PoolsManager* pools = StageController::PoolsManager())
        if (PoolObject* circles = pools->GetPool("Warning Circle"))
            for (int i = 0; i < circles->Count(); ++i) {
                engine::GameObject* go = circles->EntityAt(i);
                if (!go || !go->ActiveInHierarchy()) continue;
                auto* circle = go->GetComponent<WarningCircleBehavior>();
                if (!circle || !circle->IsPlaying()) continue;
                const glm::vec3 cp = go->GetTransform().GetPosition();
                const float radius = circle->sprite ? 0.5f * circle->sprite->GetSize().x : 0.5f;
                // The view is widened by the radius on each side, so a circle centred just outside
                // still counts when it reaches in.
                if (!Inside({cp.x, cp.y}, s.viewMin - radius, s.viewMax + radius)) continue;
                add({cp.x, cp.y}, std::max(radius, 0.3f), reinterpret_cast<uintptr_t>(go));
            }
}

void BotSight::Observe() {
    PlayerBehavior* player = PlayerBehavior::Player();
    engine::Camera* camera = engine::Camera::Main();
    if (!player || !camera) return;
    // Taken before Next moves newest on, or it would point at the slot about to be filled.
    const Snapshot* before = count > 0 && ring[static_cast<size_t>(newest)].valid ? &ring[static_cast<size_t>(newest)] : nullptr;
    Snapshot& s = Next();
    if (before == &s) before = nullptr;
    s.valid = true;
    const glm::vec3 pp = player->GetTransform().GetPosition();
    s.player = {pp.x, pp.y};
    const engine::OrthoView view = camera->View();
    const glm::vec2 half(view.HalfWidth(), view.HalfHeight());
    s.viewMin = view.position - half;
    s.viewMax = view.position + half;

    s.enemies.clear();
    if (EnemiesSpawner* spawner = StageController::EnemiesSpawner()) {
        for (const engine::WeakRef<EnemyBehavior>& ref : spawner->Enemies()) {
            EnemyBehavior* e = ref.Get();
            if (!e || !e->IsAlive()) continue;
            const glm::vec3 ep = e->GetTransform().GetPosition();
            if (Inside({ep.x, ep.y}, s.viewMin, s.viewMax)) s.enemies.emplace_back(ep.x, ep.y);
        }
    }
    s.gems.clear();
    if (DropManager* drops = DropManager::Instance()) {
        for (const engine::WeakRef<DropBehavior>& ref : drops->DropList()) {
            DropBehavior* drop = ref.Get();
            if (!drop || !drop->GetGameObject().ActiveInHierarchy()) continue;
            const glm::vec3 dp = drop->GetTransform().GetPosition();
            if (Inside({dp.x, dp.y}, s.viewMin, s.viewMax)) s.gems.emplace_back(dp.x, dp.y);
        }
    }
    ObserveHazards(s, before, engine::Time::DeltaTime());
    StageFieldManager* field = StageFieldManager::Instance();
    // Walks outwards in steps of 0.4 until the field refuses a spot. A refusal at 1.2 gives open =
    // 0.8, which is under kWallProbe and so blocked; one at 2.0 gives 1.6, which is not. The 1e-4
    // keeps rounding in the summed steps from dropping the last probe at 6. Without a field every
    // direction stays fully open.
    for (int i = 0; i < kDirections; ++i) {
        const float a = static_cast<float>(i) * 0.785398163f;
        const glm::vec2 u(std::cos(a), std::sin(a));
        float open = kOpenProbe;
        if (field)
            for (float d = 0.4f; d <= kOpenProbe + 1e-4f; d += 0.4f)
                if (!field->ValidatePosition(s.player + d * u, {0, 0}, true)) {
                    open = d - 0.4f;
                    break;
                }
        s.open[static_cast<size_t>(i)] = open;
        s.blocked[static_cast<size_t>(i)] = open < kWallProbe;
    }
}

}  // namespace nf
