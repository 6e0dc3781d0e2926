#include "game/bot/BotSight.h"

#include <cmath>

#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/stage/StageController.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/DropBehavior.h"
#include "game/progression/DropManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace nf {

namespace {

bool Inside(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; }

}  // namespace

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
    s.blocked = snapshot.blocked;
}

const BotSight::Snapshot& BotSight::Seen() const {
    static const Snapshot none;
    if (count == 0) return none;
    // The snapshot kReactionFrames frames before the newest, or the oldest one kept.
    const int back = count > kReactionFrames ? kReactionFrames : count - 1;
    const int size = static_cast<int>(ring.size());
    return ring[static_cast<size_t>((newest - back + size) % size)];
}

void BotSight::Observe() {
    PlayerBehavior* player = PlayerBehavior::Player();
    engine::Camera* camera = engine::Camera::Main();
    if (!player || !camera) return;
    Snapshot& s = Next();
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
    StageFieldManager* field = StageFieldManager::Instance();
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
