/*
 * Collects a stage run's figures in memory while it plays, then turns them into one line of JSON.
 * StartRunRecord registers a RunSampler with the engine, which ticks it each frame, and a summary
 * field whose callback calls WriteRecord. The sampler holds what has to be watched over time:
 * samples, boss fights, hits and the first level-up. Totals such as kills, outcome and damage are
 * read from the stage objects when the record is written.
 */
#include "app/RunRecord.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppOptions.h"
#include "game/vocabulary/AbilityType.h"
#include "game/enemy/DamageTally.h"
#include "game/enemy/EnemiesSpawner.h"
#include "game/enemy/EnemyBehavior.h"
#include "game/stage/BossfightController.h"
#include "game/stage/StageController.h"
#include "game/player/PlayerBehavior.h"
#include "game/progression/ExperienceManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/timeline/PlayableDirector.h"

namespace nf {

namespace {

// Enemies "near" the player: within this many view diagonals.
constexpr float kNearDiagonals = 1.5f;

// Tick fills this by position, so the field order has to match its initializer.
struct Sample {
    float t, hp, maxHP;
    int alive, near, level, kills, hits;
};

struct Fight {
    std::string boss;
    double start = 0, end = 0;  // game time
    float hpStart = 0, maxHPStart = 0, hpEnd = 0, maxHPEnd = 0;
    float lost = 0;  // hit points taken during the fight (heals do not give it back)
    std::string outcome = "running";
};

class RunSampler final : public engine::ISystem {
public:
    // Fights, hits and the first level-up are checked before the once-per-second gate, because a
    // change between two samples would otherwise be missed.
    void Tick(engine::FramePhase) override {
        engine::PlayableDirector* director = StageController::Director();
        PlayerBehavior* player = PlayerBehavior::Player();
        if (!director || !player) return;
        TrackFight(*player);
        const float hp = player->HP();
        // The negative start value keeps the first frame from counting, and the tolerance ignores
        // float noise: 50 to 49.99995 is no hit, 50 to 48 is one.
        if (lastHP >= 0 && hp < lastHP - 1e-4f) ++hits;
        lastHP = hp;
        const double t = director->GetTime();
        ExperienceManager* xp = StageController::ExperienceManager();
        // Level() counts from zero here, which leaves 0 free to mean that there is no experience
        // manager.
        const int level = xp ? xp->Level() + 1 : 0;
        if (level > 1 && firstLevelUp < 0) firstLevelUp = t;
        if (samples.empty() ? false : t < nextSample) return;
        if (samples.capacity() == 0) samples.reserve(4096);
        // Aims at the next whole second, so late frames neither drift nor get made up for: a
        // sample at 3.02 sets 4, and if the next frame comes at 6.4 it gives one sample and sets
        // 7.
        nextSample = std::floor(t) + 1;
        Sample s{static_cast<float>(t), hp, player->MaxHP(), 0, 0, level, 0, hits};
        if (EnemiesSpawner* spawner = StageController::EnemiesSpawner()) {
            s.kills = spawner->EnemiesDiedCounter();
            float reach = 0;
            if (engine::Camera* camera = engine::Camera::Main()) {
                const engine::OrthoView view = camera->View();
                // hypot gives half the diagonal, hence the 2: half sizes 8 and 6 give 10, a
                // diagonal of 20 and a reach of 30. Without a camera the reach stays 0.
                reach = kNearDiagonals * 2.f * std::hypot(view.HalfWidth(), view.HalfHeight());
            }
            const glm::vec3 p = player->GetTransform().GetPosition();
            for (const engine::WeakRef<EnemyBehavior>& ref : spawner->Enemies()) {
                EnemyBehavior* e = ref.Get();
                // The list can hold references whose enemy is gone, and enemies that are no longer
                // alive; neither is counted.
                if (!e || !e->IsAlive()) continue;
                ++s.alive;
                const glm::vec3 ep = e->GetTransform().GetPosition();
                if (std::hypot(ep.x - p.x, ep.y - p.y) <= reach) ++s.near;
            }
        }
        samples.push_back(s);
    }

    // A fight is followed from its boss's arrival to its boss's death or the player's.
    void TrackFight(PlayerBehavior& player) {
        BossfightController* bossfight = BossfightController::Instance();
        EnemyBehavior* boss = bossfight ? bossfight->Boss() : nullptr;
        const double now = engine::Time::TimeAsDouble();
        // Closing comes before opening, so when one boss replaces another between two frames, the
        // old fight ends and the new one starts in the same call.
        if (open && (boss != fightBoss || player.HP() <= 0)) {
            Fight& f = fights.back();
            f.end = now;
            // hpEnd still holds the previous frame's value, so this adds the loss of the closing
            // frame, which the update at the bottom skips once open is false.
            if (player.HP() < f.hpEnd) f.lost += f.hpEnd - player.HP();
            f.hpEnd = player.HP();
            f.maxHPEnd = player.MaxHP();
            // The player's death is tested first: if both fall in the same frame, the fight counts
            // as "died".
            f.outcome = player.HP() <= 0 ? "died" : "killed";
            open = false;
            fightBoss = nullptr;
        }
        // The health test stops a dead player from opening a new fight against a boss that is
        // still standing.
        if (!open && boss && boss != fightBoss && player.HP() > 0) {
            Fight f;
            const auto type = bossfight->CurrentBoss();
            f.boss = type ? BossTypeName(*type) : "";
            f.start = f.end = now;
            f.hpStart = f.hpEnd = player.HP();
            f.maxHPStart = f.maxHPEnd = player.MaxHP();
            fights.push_back(f);
            open = true;
            fightBoss = boss;
        }
        if (open) {
            // Adds up only the drops from frame to frame: 100, 80, 90, 70 gives 20 + 20 = 40 lost,
            // though start and end differ by 30.
            if (player.HP() < fights.back().hpEnd) fights.back().lost += fights.back().hpEnd - player.HP();
            fights.back().end = now;
            fights.back().hpEnd = player.HP();
            fights.back().maxHPEnd = player.MaxHP();
        }
    }

    std::vector<Sample> samples;
    std::vector<Fight> fights;
    bool open = false;
    const EnemyBehavior* fightBoss = nullptr;  // compared only
    double firstLevelUp = -1;
    double nextSample = 0;
    float lastHP = -1;  // none seen yet
    int hits = 0;
};

// Special sources and ability types share one integer, so the special names are tried first and a
// value that is neither becomes "Other".
std::string SourceName(int32_t source) {
    if (const char* special = DamageTally::SpecialSourceName(source)) return special;
    const auto type = static_cast<AbilityType>(source);
    return IsDefined(type) ? AbilityTypeName(type) : "Other";
}

bool WriteRecord(const AppOptions& options, const RunSampler& sampler) {
    // The ordered variant writes keys in the order they are assigned below. Each stage object may
    // be absent, and its fields then get a default.
    nlohmann::ordered_json j;
    StageController* stage = StageController::Instance();
    engine::PlayableDirector* director = StageController::Director();
    EnemiesSpawner* spawner = StageController::EnemiesSpawner();
    ExperienceManager* xp = StageController::ExperienceManager();
    j["stage"] = options.level;
    j["seed"] = options.seed;
    j["policy"] = options.autoplay ? options.bot : std::string("none");
    j["result"] = StageOutcomeName(stage ? stage->Outcome() : StageOutcome::None);
    j["time"] = director ? director->GetTime() : 0.0;
    j["duration"] = director ? director->Duration() : 0.0;
    j["kills"] = spawner ? spawner->EnemiesDiedCounter() : 0;
    j["level"] = xp ? xp->Level() + 1 : 0;
    // Null, not -1, marks a run without a level-up.
    j["first_level_up"] = sampler.firstLevelUp >= 0 ? nlohmann::ordered_json(sampler.firstLevelUp) : nullptr;
    j["hits_taken"] = sampler.hits;
    // Starting from an explicit array makes an empty list come out as [] and not null.
    nlohmann::ordered_json damage = nlohmann::ordered_json::array();
    if (DamageTally* tally = DamageTally::Instance()) {
        for (const DamageTally::Line& line : tally->Lines())
            damage.push_back({{"source", SourceName(line.source)}, {"damage", line.damage}, {"hits", line.hits},
                              {"kills", line.kills}});
        j["damage_total"] = tally->TotalDamage();
    } else {
        j["damage_total"] = 0.0;
    }
    j["damage"] = std::move(damage);
    nlohmann::ordered_json samples = nlohmann::ordered_json::array();
    // Braces holding plain numbers become a JSON array, while the name and value pairs used for
    // damage and fights become objects.
    for (const Sample& s : sampler.samples)
        samples.push_back({std::round(s.t * 100) / 100, std::round(s.hp * 10) / 10, std::round(s.maxHP * 10) / 10, s.alive,
                           s.near, s.level, s.kills, s.hits});
    j["samples"] = std::move(samples);
    nlohmann::ordered_json fights = nlohmann::ordered_json::array();
    for (const Fight& f : sampler.fights)
        fights.push_back({{"boss", f.boss}, {"seconds", std::round((f.end - f.start) * 100) / 100},
                          {"hp_start", std::round(f.hpStart * 10) / 10}, {"max_hp_start", std::round(f.maxHPStart * 10) / 10},
                          {"hp_end", std::round(f.hpEnd * 10) / 10}, {"max_hp_end", std::round(f.maxHPEnd * 10) / 10},
                          {"hp_lost", std::round(f.lost * 10) / 10},
                          {"outcome", f.outcome}});
    j["fights"] = std::move(fights);
    std::ofstream out(options.runRecord, std::ios::binary | std::ios::trunc);
    out << j.dump() << '\n';
    // If the file could not be opened, the stream is already in a failed state and this gives
    // false.
    return static_cast<bool>(out);
}

}  // namespace

bool StartRunRecord(const AppOptions& options, std::string& error) {
    if (options.runRecord.empty()) return true;
    if (!options.headless || options.level <= 0) {
        error = "--run-record needs --headless and --level";
        return false;
    }
    // Static, because the engine gets a raw pointer and the callback below uses the sampler after
    // this function has returned.
    static std::unique_ptr<RunSampler> sampler;
    sampler = std::make_unique<RunSampler>();
    engine::Engine::Get().AddSystem(engine::FramePhase::LateUpdate, sampler.get(), 900);
    // The options are captured by copy, so the callback does not depend on the caller's object
    // still existing.
    App::AddSummaryField("run_record", [options] {
        const bool ok = WriteRecord(options, *sampler);
        if (!ok) std::fprintf(stderr, "nightfield: cannot write the run record %s\n", options.runRecord.c_str());
        return std::string(ok ? "written" : "failed");
    });
    return true;
}

}  // namespace nf
