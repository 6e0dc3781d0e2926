#pragma once
// BossfightController: runs the stage's boss fights. It is the fight handler of the timeline's boss clips
// (BossBehavior::SetFightHandler) while it lives; the stage controller's object carries it.
//
// A boss clip that begins playing for the first time starts a fight:
//   1. Warning: the boss banner is shown (and the warning sound played); WarningDuration s of game time.
//   2. Paused: the timeline is paused (waves stop where they are); the banner is hidden.
//   3. Cleared (the next frame): every enemy the spawner tracks dies at once, without drops.
//   4. Fence: the field raises the fence made for the boss type near the player (its centre is where the
//      boss will stand); props inside are removed when the stage asks for it; 0.3 s later the boss's health
//      bar is shown with its name.
//   5. Circle: a red warning circle (size 2) grows at the centre for BossRedCircleSpawnDuration s and stays
//      BossRedCircleStayDuration s.
//   6. Spawned: the spawner spawns the boss there; its chest flag is the clip's; the bar follows its health.
//   7. Died: when the boss dies the bar is hidden and the fence taken down; then Resumed: the timeline
//      plays on from where it was paused (a stage whose timeline then ends is won).
// onStep reports each of these as it happens. A boss type with no record (or whose boss cannot be made)
// fights nothing: a warning is logged and the timeline plays on (or is resumed, when that shows only at
// the spawn). One fight at a time: a clip reached while a fight runs waits for it to end.
// Parts it uses, all through the stage controller: the director, the spawner, the field, the pools (the
// "Warning Circle" pool), the in-stage screen; any of the last four may be missing (tests, bare stages).
#include <cstdint>
#include <deque>
#include <optional>

#include <glm/vec2.hpp>

#include "game/enemy/EnemyBehavior.h"
#include "game/services/EasingCoroutine.h"
#include "game/vocabulary/BossType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"

namespace engine {
class PlayableDirector;
}

namespace nf {

class BossBehavior;
class StageController;
struct BossfightData;

enum class BossfightStep { Warning, Paused, Cleared, Fence, Circle, Spawned, Died, Resumed };
const char* BossfightStepName(BossfightStep step);

class BossfightController : public engine::Component {
public:
    // The controller whose references are used (set before the object is activated).
    StageController* stage = nullptr;

    static constexpr float kHealthBarDelay = 0.3f;
    static constexpr float kArenaCircleSize = 2.f;
    static constexpr const char* kWarningSound = "Sounds/BossWarning";

    // The fight handler's entry (public for tests that play a clip by hand).
    void BeginFight(BossBehavior& clip, engine::PlayableDirector& director);

    bool InFight() const { return fight.has_value(); }
    // The type of the fight running (warning included), or nothing.
    std::optional<BossType> CurrentBoss() const;
    // The boss of the running fight once spawned (nullptr before and after).
    EnemyBehavior* Boss() const { return boss.Get(); }
    // The arena's centre of the running fight (valid from the Fence step).
    glm::vec2 ArenaCenter() const { return fight ? fight->center : glm::vec2(0); }
    int FightsStarted() const { return fightsStarted; }

    engine::Event<BossfightStep> onStep;

    static BossfightController* Instance() { return instance.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Fight {
        BossType type = BossType::Mask;
        bool shouldSpawnChest = false;
        float warningDuration = 2, circleSpawnDuration = 1, circleStayDuration = 2;
        glm::vec2 offset{0, 1.5f};
        glm::vec2 center{0, 0};
        const BossfightData* data = nullptr;
        engine::WeakRef<engine::PlayableDirector> director;
        uint32_t id = 0;
    };
    void StartWarning();
    void RaiseArena();
    void SpawnBoss();
    void OnBossDied(EnemyBehavior& boss);
    void EndFight();

    std::optional<Fight> fight;
    std::deque<Fight> waiting;
    engine::WeakRef<EnemyBehavior> boss;
    IEasingCoroutine warningTask, barTask, circleTask, clearTask;
    uint32_t nextId = 1;
    int fightsStarted = 0;
    bool handlerInstalled = false;

    static inline engine::WeakRef<BossfightController> instance;
};

}  // namespace nf
