/*
 * Drives a boss fight as a chain of timed callbacks: BeginFight, StartWarning, RaiseArena,
 * SpawnBoss, OnBossDied, EndFight. The running fight sits in one optional and later ones in a
 * queue, from which EndFight starts the next. Delayed callbacks hold a weak reference to the
 * controller and the fight's id, so one left over from an ended fight finds another id, or no
 * fight, and does nothing. The steps after BeginFight read the fight without checking it, so they
 * may only be called while one is set.
 */
#include "game/stage/BossfightController.h"

#include <utility>

#include "game/enemy/BossfightData.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/enemy/WarningCircleBehavior.h"
#include "game/field/StageFieldManager.h"
#include "game/flow/StageData.h"
#include "game/player/PlayerBehavior.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingManager.h"
#include "game/services/PoolsManager.h"
#include "game/stage/StageController.h"
#include "game/timeline/BossTrack.h"
#include "game/ui/GameScreenBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/timeline/PlayableDirector.h"

namespace nf {

const char* BossfightStepName(BossfightStep step) {
    switch (step) {
        case BossfightStep::Warning: return "warning";
        case BossfightStep::Paused: return "paused";
        case BossfightStep::Cleared: return "cleared";
        case BossfightStep::Fence: return "fence";
        case BossfightStep::Circle: return "circle";
        case BossfightStep::Spawned: return "spawned";
        case BossfightStep::Died: return "died";
        case BossfightStep::Resumed: return "resumed";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new step is not named here.
    return "";
}

void BossfightController::Awake() {
    instance = this;
    engine::WeakRef<BossfightController> self(this);
    // The handler holds a weak reference, so a clip that calls it after the controller is gone
    // starts nothing.
    BossBehavior::SetFightHandler([self](BossBehavior& clip, engine::PlayableDirector& director) {
        if (BossfightController* c = self.Get()) c->BeginFight(clip, director);
    });
    handlerInstalled = true;
}

void BossfightController::OnDestroy() {
    if (handlerInstalled) BossBehavior::SetFightHandler(nullptr);
    handlerInstalled = false;
    if (EnemyBehavior* b = boss.Get()) b->onEnemyDied.UnsubscribeAll(this);
    // Stops whatever is still pending, whichever step the fight had reached; tasks that already
    // ran or never started are skipped.
    for (IEasingCoroutine* t : {&warningTask, &barTask, &circleTask, &clearTask})
        if (t->IsActive()) t->Stop();
}

std::optional<BossType> BossfightController::CurrentBoss() const {
    if (!fight) return std::nullopt;
    return fight->type;
}

void BossfightController::BeginFight(BossBehavior& clip, engine::PlayableDirector& director) {
    // The clip's settings are copied because the fight may wait in the queue and run long after
    // this call.
    Fight f;
    f.type = clip.BossType;
    f.shouldSpawnChest = clip.ShouldSpawnChest;
    f.warningDuration = clip.WarningDuration;
    f.circleSpawnDuration = clip.BossRedCircleSpawnDuration;
    f.circleStayDuration = clip.BossRedCircleStayDuration;
    f.offset = clip.BossSpawnOffset;
    f.director = engine::WeakRef<engine::PlayableDirector>(&director);
    EnemiesSpawner* spawner = stage ? stage->spawner : nullptr;
    f.data = spawner ? spawner->GetBossData(f.type) : nullptr;
    // Checked before the fight gets an id or a place in the queue, so later steps can use data
    // without a null check.
    if (!f.data || !f.data->BossPrefab()) {
        engine::Log::Warning("Boss fight: no boss record with a template for {}; the timeline plays on",
                           BossTypeName(f.type));
        return;
    }
    // Ids start at 1 and are given to queued fights too. If fight 1 runs while fight 2 waits, a
    // late callback carrying id 1 no longer matches once fight 2 has taken over.
    f.id = nextId++;
    if (fight) {
        waiting.push_back(std::move(f));
        return;
    }
    fight = std::move(f);
    StartWarning();
}

void BossfightController::StartWarning() {
    ++fightsStarted;
    engine::Log::Info("Boss fight: {} - warning", BossTypeName(fight->type));
    if (GameScreenBehavior* screen = stage ? stage->gameScreen : nullptr) screen->ShowBossfightWarning();
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kWarningSound);
    onStep.Invoke(BossfightStep::Warning);
    engine::WeakRef<BossfightController> self(this);
    const uint32_t id = fight->id;
    warningTask = EasingManager::For(*this).DoAfter(fight->warningDuration, [self, id] {
        BossfightController* c = self.Get();
        if (c && c->fight && c->fight->id == id) c->RaiseArena();
    });
}

void BossfightController::RaiseArena() {
    if (engine::PlayableDirector* d = fight->director.Get()) d->Pause();
    GameScreenBehavior* screen = stage ? stage->gameScreen : nullptr;
    if (screen) screen->HideBossFightWarning();
    onStep.Invoke(BossfightStep::Paused);

    engine::WeakRef<BossfightController> self(this);
    const uint32_t id = fight->id;
    // Left for the next frame, so the fence and circle code below runs before the enemies die.
    // SpawnBoss catches up if the boss arrives sooner.
    clearTask = EasingManager::For(*this).DoNextFrame([self, id] {
        BossfightController* c = self.Get();
        if (!c || !c->fight || c->fight->id != id) return;
        if (EnemiesSpawner* s = c->stage ? c->stage->spawner : nullptr) s->KillEveryEnemy();
        c->onStep.Invoke(BossfightStep::Cleared);
    });

    StageFieldManager* field = stage ? stage->fieldManager : nullptr;
    if (field) {
        // The field chooses the centre and returns it; the circle and the boss both use this
        // stored point, so they meet even if the player moves on.
        fight->center = field->SpawnFence(fight->type, fight->offset);
        // No null check on stage is needed here: field can only be set when stage is.
        const StageData* data = stage->PlayedStage();
        if (data && data->RemovePropFromBossfight() && data->SpawnProp()) field->RemovePropFromFence();
    } else {
        // Without a field the centre is worked out from the player: at (3, 4) with an offset of
        // (0, 1.5) it is (3, 5.5).
        fight->center = PlayerBehavior::CenterPosition() + fight->offset;
    }
    onStep.Invoke(BossfightStep::Fence);

    // The bar and the boss can come in either order, and whichever is second makes the link. With
    // circle times of 1 and 2 s the bar appears at 0.3 s and SpawnBoss links at 3 s; with 0.1 and
    // 0.1 s the boss is out at 0.2 s and this callback links at 0.3 s.
    barTask = EasingManager::For(*this).DoAfter(kHealthBarDelay, [self, id] {
        BossfightController* c = self.Get();
        if (!c || !c->fight || c->fight->id != id) return;
        if (GameScreenBehavior* s = c->stage ? c->stage->gameScreen : nullptr) {
            s->ShowBossHealthBar(*c->fight->data);
            // A boss already out (a circle shorter than the delay) gets the bar at once.
            if (EnemyBehavior* b = c->boss.Get()) s->LinkBossToHealthbar(b);
        }
    });

    PoolsManager* pools = stage ? stage->poolsManager : nullptr;
    WarningCircleBehavior* circle = pools ? pools->GetEntity<WarningCircleBehavior>("Warning Circle") : nullptr;
    auto spawn = [self, id] {
        BossfightController* c = self.Get();
        // The boss check makes a repeated call harmless while this fight's boss is already out.
        if (c && c->fight && c->fight->id == id && !c->boss.Get()) c->SpawnBoss();
    };
    if (circle) {
        circle->GetTransform().SetPosition({fight->center.x, fight->center.y, 0});
        circle->Play(kArenaCircleSize, fight->circleSpawnDuration, fight->circleStayDuration, spawn);
    } else {
        engine::Log::Error("Boss fight: no \"Warning Circle\" pool; the boss comes without its circle");
        // Waits for both circle phases together, so the boss keeps its timing: 1 s and 2 s give a
        // spawn after 3 s.
        circleTask = EasingManager::For(*this).DoAfter(fight->circleSpawnDuration + fight->circleStayDuration, spawn);
    }
    onStep.Invoke(BossfightStep::Circle);
}

void BossfightController::SpawnBoss() {
    // The field is cleared before the boss arrives, even when the circle was quicker than a frame.
    if (clearTask.IsActive()) {
        // Stopped before the boss is made; otherwise the pending KillEveryEnemy would run next
        // frame with the boss on the field, and Cleared would be reported a second time after
        // Spawned.
        clearTask.Stop();
        if (EnemiesSpawner* s = stage ? stage->spawner : nullptr) s->KillEveryEnemy();
        onStep.Invoke(BossfightStep::Cleared);
    }
    EnemiesSpawner* spawner = stage ? stage->spawner : nullptr;
    engine::WeakRef<BossfightController> self(this);
    EnemyBehavior* b = spawner ? spawner->SpawnBoss(fight->type, fight->center, [self](EnemyBehavior& dead) {
        if (BossfightController* c = self.Get()) c->OnBossDied(dead);
    })
                               : nullptr;
    if (!b) {
        engine::Log::Error("Boss fight: {} could not be spawned; the fight is called off", BossTypeName(fight->type));
        // The timeline is paused and the fence may be up by now, so a failed spawn needs the full
        // clean-up. Listeners then get Resumed without Spawned or Died.
        EndFight();
        return;
    }
    boss = b;
    b->ShouldSpawnChestOnDeath = fight->shouldSpawnChest;
    // While the bar's delay is still running there is no bar to link; the delayed callback in
    // RaiseArena will do it.
    if (!barTask.IsActive())
        if (GameScreenBehavior* s = stage ? stage->gameScreen : nullptr) s->LinkBossToHealthbar(b);
    engine::Log::Info("Boss fight: {} spawned", BossTypeName(fight->type));
    onStep.Invoke(BossfightStep::Spawned);
}

void BossfightController::OnBossDied(EnemyBehavior& dead) {
    // Ignores a death that is not the current boss's. EndFight clears both fields, so a repeated
    // report for the same boss cannot end the next fight.
    if (!fight || boss.Get() != &dead) return;
    engine::Log::Info("Boss fight: {} defeated", BossTypeName(fight->type));
    onStep.Invoke(BossfightStep::Died);
    EndFight();
}

void BossfightController::EndFight() {
    // Stopped before the bar is hidden, or a boss that dies within the delay would have its bar
    // shown after the fight.
    if (barTask.IsActive()) barTask.Stop();
    if (GameScreenBehavior* s = stage ? stage->gameScreen : nullptr) s->HideBossHealthbar();
    if (StageFieldManager* field = stage ? stage->fieldManager : nullptr) field->RemoveFence();
    // Read before the reset, since the reference to the director is stored inside the fight.
    engine::PlayableDirector* d = fight->director.Get();
    boss = nullptr;
    // Cleared before the timeline resumes and Resumed is reported, so listeners see InFight()
    // false and no boss.
    fight.reset();
    if (d) d->Resume();
    onStep.Invoke(BossfightStep::Resumed);
    // The next fight begins with its own warning while the timeline is already running again; its
    // RaiseArena pauses the timeline once more.
    if (!waiting.empty()) {
        fight = std::move(waiting.front());
        waiting.pop_front();
        StartWarning();
    }
}

}  // namespace nf
