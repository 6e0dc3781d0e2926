/*
 * Loads boss clips from authored data and turns each into a behaviour that can start a fight. Load
 * fills a Boss asset, CreateBehaviour copies its values into a fresh BossBehavior, and
 * OnBehaviourPlay passes that behaviour and its director to one handler shared by the whole
 * program. The handler must be installed before a clip first plays, since a clip offers itself
 * only once.
 */
#include "game/timeline/BossTrack.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace nf {

namespace {

// Built on first use by casting 0 to kBossTypeCount - 1, so the enumeration must stay contiguous
// from 0. The views own no text; the names they point to must outlive this table.
const std::vector<std::pair<std::string_view, BossType>>& BossTypeNames() {
    static const std::vector<std::pair<std::string_view, BossType>> names = [] {
        std::vector<std::pair<std::string_view, BossType>> n;
        for (int i = 0; i < kBossTypeCount; ++i) n.emplace_back(BossTypeName(static_cast<BossType>(i)), static_cast<BossType>(i));
        return n;
    }();
    return names;
}

// An absent key gives back def, which Load passes as the field's current value, so defaults live
// only in the class.
float ReadDuration(const engine::DataNode& data, std::string_view key, float def) {
    auto n = data.Optional(key);
    if (!n) return def;
    return n->Float(0, engine::datalimits::kSeconds);  // 0: that step is skipped
}

// A function-local static is constructed on first call, so a handler can be installed even during
// static initialisation.
BossBehavior::FightHandler& Handler() {
    static BossBehavior::FightHandler handler;
    return handler;
}

}  // namespace

void Boss::Load(const engine::DataNode& data) {
    data.AllowOnly({"bossType", "bossUIWarningDuration", "bossRedCircleSpawnDuration", "bossRedCircleStayDuration",
                    "bossSpawnOffsetFromPlayer", "shouldSpawnChest"});
    if (auto t = data.Optional("bossType")) bossType = t->Enum<nf::BossType>(BossTypeNames());
    bossUIWarningDuration = ReadDuration(data, "bossUIWarningDuration", bossUIWarningDuration);
    bossRedCircleSpawnDuration = ReadDuration(data, "bossRedCircleSpawnDuration", bossRedCircleSpawnDuration);
    bossRedCircleStayDuration = ReadDuration(data, "bossRedCircleStayDuration", bossRedCircleStayDuration);
    if (auto o = data.Optional("bossSpawnOffsetFromPlayer")) {
        // The shape is checked before indexing, so [0] and [1] are known to exist below.
        if (!o->IsArray() || o->Size() != 2) o->Fail("an offset [x, y]");
        const double lim = engine::datalimits::kSize;
        bossSpawnOffsetFromPlayer = {(*o)[0].Float(-lim, lim), (*o)[1].Float(-lim, lim)};
    }
    shouldSpawnChest = data.Get("shouldSpawnChest", shouldSpawnChest);
}

std::unique_ptr<engine::ClipBehaviour> Boss::CreateBehaviour(const engine::TimelineClip&, engine::TrackAsset&) {
    auto b = std::make_unique<BossBehavior>();
    b->BossType = bossType;
    b->ShouldSpawnChest = shouldSpawnChest;
    b->WarningDuration = bossUIWarningDuration;
    b->BossRedCircleStayDuration = bossRedCircleStayDuration;
    b->BossRedCircleSpawnDuration = bossRedCircleSpawnDuration;
    b->BossSpawnOffset = bossSpawnOffsetFromPlayer;
    return b;
}

void BossBehavior::OnBehaviourPlay(const engine::ClipFrameInfo& info) {
    if (hasStarted) return;
    // Set before the handler runs, so re-entering from inside it cannot start a second fight. It
    // is also set when only the warning is logged, so a handler installed later does not get this
    // clip.
    hasStarted = true;
    if (Handler() && info.director) {
        Handler()(*this, *info.director);
        return;
    }
    engine::Log::Warning("Boss clip ({}) reached at {:.2f} s: boss fights are not part of the game yet; the "
                         "timeline plays on",
                         BossTypeName(BossType), info.clip ? info.clip->start + info.time : info.time);
}

void BossBehavior::SetFightHandler(FightHandler handler) { Handler() = std::move(handler); }
bool BossBehavior::HasFightHandler() { return static_cast<bool>(Handler()); }

}  // namespace nf
