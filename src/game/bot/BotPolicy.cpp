#include "game/bot/BotPolicy.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/bot/BotSight.h"

namespace nf {

namespace {

// [SECTION] kite steering
//
// The kite weighs kCandidates directions around the player. For each it looks where the player would be
// after kLookAhead units of walking and sums the crowding of the enemies it saw there (each adds
// 1 / (distance^2 + kSoftening) within kThreatRadius, the distance shortened by what an enemy walking at
// kEnemySpeed covers meanwhile, so a gap between two enemies is worth more than brushing past one); a
// blocked direction (wall or fence) is ruled out; walking towards a near edge of the view (where enemies
// come from unseen) costs; the nearest pick-up in view pulls, the more the calmer the picture; and the
// last direction gets a small bonus, so the bot does not dither.
// Shots and hazards in view: for each direction the kite follows its own walk and each hazard's seen
// motion (carried on over the age of the picture, as an eye leads a moving thing) for kHazardWindow
// seconds and takes the closest they come; a way that meets one costs about as much as a touch, one that
// passes close costs less the wider it passes, the sooner the meeting the more. Walls: besides the cost of
// walking at a near one, the walls around (the free walk in the eight directions) push the kite towards
// open room, so that a horde does not pin it in a corner.
// The best direction is taken at full speed. Nothing seen at all: a slow wide circle, so that enemies
// and gems come into view.
constexpr int kCandidates = 24;
constexpr float kLookAhead[] = {0.5f, 1.2f, 2.2f};
constexpr float kThreatRadius = 4.5f;
constexpr float kSoftening = 0.15f;
constexpr float kGemPull = 1.6f;
constexpr float kCalmCrowding = 1.5f;  // crowding under which gems pull at full strength
constexpr float kInertia = 0.25f;
constexpr float kWander = 0.6f;
constexpr float kPlayerSpeed = 2.f;   // units a second the look-ahead assumes
constexpr float kEnemySpeed = 1.3f;
constexpr float kEdgeCost = 0.6f;     // x 1 / (distance to the view's edge along the direction)
constexpr float kContact = 1.1f;      // an enemy this close (after closing in) touches the player
constexpr float kContactCost = 6.f;
constexpr float kWallCost = 1.2f;  // x 1 / (free walk along the direction)
constexpr float kRoomCost = 1.0f;  // x how much the walls around lie that way
constexpr float kHazardWindow = 1.0f;  // seconds of walk weighed against the hazards' motion
constexpr float kHazardSoonest = 0.15f;
constexpr float kPictureAge = BotSight::kReactionFrames / 60.f;
constexpr float kBodyRadius = 0.35f;   // the player's reach, added to a hazard's
constexpr float kHazardMargin = 0.9f;  // passing this much wider than touching costs nothing
constexpr float kHazardCost = 7.f;     // a way that meets a hazard

float Crowding(glm::vec2 q, float closing, const std::vector<glm::vec2>& enemies) {
    float sum = 0;
    for (const glm::vec2& e : enemies) {
        const glm::vec2 d = q - e;
        const float r2 = glm::dot(d, d);
        if (r2 > kThreatRadius * kThreatRadius) continue;
        const float r = std::max(0.f, std::sqrt(r2) - closing);
        sum += 1.f / (r * r + kSoftening);
        if (r < kContact) sum += kContactCost;  // that way the enemy would touch the player
    }
    return sum;
}

// How far the player sees along u (to the edge of the view).
float SightAlong(const BotSight::Snapshot& s, glm::vec2 u) {
    float t = 1e9f;
    if (u.x > 1e-4f) t = std::min(t, (s.viewMax.x - s.player.x) / u.x);
    if (u.x < -1e-4f) t = std::min(t, (s.viewMin.x - s.player.x) / u.x);
    if (u.y > 1e-4f) t = std::min(t, (s.viewMax.y - s.player.y) / u.y);
    if (u.y < -1e-4f) t = std::min(t, (s.viewMin.y - s.player.y) / u.y);
    return std::max(t, 0.25f);
}

size_t DirectionIndex(glm::vec2 u) {
    const float a = std::atan2(u.y, u.x);
    int i = static_cast<int>(std::lround(a / 0.785398163f));
    return static_cast<size_t>(((i % BotSight::kDirections) + BotSight::kDirections) % BotSight::kDirections);
}

bool Blocked(const BotSight::Snapshot& s, glm::vec2 u) { return s.blocked[DirectionIndex(u)]; }

// Walking towards a wall or a fence that is near costs: a horde pins a player in a corner.
float WallCost(const BotSight::Snapshot& s, glm::vec2 u) {
    return kWallCost / std::max(s.open[DirectionIndex(u)], 0.2f);
}

// What meeting the hazards costs on walking along u for kHazardWindow seconds: the relative motion of
// player and hazard is a straight line, so the closest approach has a closed form.
float HazardCost(const BotSight::Snapshot& s, glm::vec2 u) {
    float cost = 0;
    const glm::vec2 walk = u * kPlayerSpeed;
    for (const BotSight::Hazard& h : s.hazards) {
        const glm::vec2 start = h.position + h.velocity * kPictureAge - s.player;
        const glm::vec2 rel = h.velocity - walk;
        const float rr = glm::dot(rel, rel);
        // From kHazardSoonest on: what is closer sooner cannot be walked out of, and would make every
        // way look alike.
        float t = rr > 1e-6f ? std::clamp(-glm::dot(start, rel) / rr, kHazardSoonest, kHazardWindow) : kHazardSoonest;
        const float closest = glm::length(start + rel * t);
        const float gap = closest - h.radius - kBodyRadius;
        if (gap >= kHazardMargin) continue;
        const float near = gap <= 0 ? 1.f : 1.f - gap / kHazardMargin;
        cost += kHazardCost * near * near / (1.f + t);
    }
    return cost;
}

// Where the walls around lie: the sum of the eight directions, each by how short its free walk falls.
glm::vec2 WallsAround(const BotSight::Snapshot& s) {
    glm::vec2 sum{0, 0};
    for (int i = 0; i < BotSight::kDirections; ++i) {
        const float a = static_cast<float>(i) * 0.785398163f;
        const float closed = 1.f - std::clamp(s.open[static_cast<size_t>(i)] / BotSight::kOpenProbe, 0.f, 1.f);
        sum += closed * glm::vec2(std::cos(a), std::sin(a));
    }
    return sum;
}

glm::vec2 Kite(const BotSight::Snapshot& s, glm::vec2 previous, float time) {
    if (!s.valid) return {0, 0};
    const glm::vec2 p = s.player;
    // The nearest gem in view.
    glm::vec2 gem{0, 0};
    float gemDistance = 0;
    bool haveGem = false;
    for (const glm::vec2& g : s.gems) {
        const float d = glm::length(g - p);
        if (!haveGem || d < gemDistance) {
            gem = g;
            gemDistance = d;
            haveGem = true;
        }
    }
    const float here = Crowding(p, 0, s.enemies);
    if (s.enemies.empty() && !haveGem && s.hazards.empty()) {
        // The wander bends away from the walls around, so that a quiet spell is spent in open room.
        const float a = time * 0.35f;
        const glm::vec2 way = glm::vec2(std::cos(a), std::sin(a)) - 2.f * WallsAround(s);
        const float length = glm::length(way);
        return length > 1e-4f ? kWander * way / length : glm::vec2(0, 0);
    }
    const glm::vec2 toGem = haveGem && gemDistance > 1e-4f ? (gem - p) / gemDistance : glm::vec2(0, 0);
    const float calm = here < kCalmCrowding ? 1.f : kCalmCrowding / here;
    const float prevLength = glm::length(previous);
    const glm::vec2 prevDir = prevLength > 1e-4f ? previous / prevLength : glm::vec2(0, 0);

    const glm::vec2 walls = WallsAround(s);
    float best = -1e30f;
    glm::vec2 bestDir{0, 0};
    for (int i = 0; i < kCandidates; ++i) {
        const float a = 6.28318531f * static_cast<float>(i) / kCandidates;
        const glm::vec2 u(std::cos(a), std::sin(a));
        if (Blocked(s, u)) continue;
        float crowding = 0;
        for (float ahead : kLookAhead) crowding += Crowding(p + u * ahead, kEnemySpeed * ahead / kPlayerSpeed, s.enemies);
        float score = -crowding - kEdgeCost / SightAlong(s, u) - WallCost(s, u) - HazardCost(s, u);
        score -= kRoomCost * glm::dot(u, walls);
        if (haveGem) score += kGemPull * calm * glm::dot(u, toGem) / (1.f + 0.15f * gemDistance);
        score += kInertia * glm::dot(u, prevDir);
        if (score > best) {
            best = score;
            bestDir = u;
        }
    }
    return bestDir;
}

// [SECTION] cards
//
// The kite's order: an evolution, a new weapon, then the held weapons' next levels (the evolutions wait
// for level 8), the stat cards an evolution of a held ability asks for, then the stats that keep a
// player alive and killing, then the rest. Ties go to the card shown first.
int KiteScore(const BotCard& c) {
    if (c.isEvolution) return 1000;
    if (c.isWeapon && c.heldLevel >= 0) return 600 + std::min(c.heldLevel, 7);
    if (c.isWeapon) return 650;
    if (c.completesEvolution && c.heldLevel < 0) return 500;
    if (c.isActive) return c.heldLevel >= 0 ? 450 : 400;
    switch (c.type) {
        case AbilityType::Damage: return 300;
        case AbilityType::Cooldown: return 290;
        case AbilityType::MaxHP: return 280;
        case AbilityType::MoveSpeed: return 270;
        case AbilityType::Magnet: return 260;
        case AbilityType::DamageReduction: return 250;
        case AbilityType::RestoreHP: return 240;
        case AbilityType::Size: return 230;
        case AbilityType::XP: return 220;
        case AbilityType::ProjectileSpeed: return 200;
        case AbilityType::Duration: return 190;
        case AbilityType::HealEndgame: return 150;
        case AbilityType::IncreasedGold: return 100;
        default: return 50;
    }
}

}  // namespace

std::optional<BotPolicy> ParseBotPolicy(std::string_view name) {
    if (name == "idle") return BotPolicy::Idle;
    if (name == "kite") return BotPolicy::Kite;
    if (name == "random") return BotPolicy::Random;
    return std::nullopt;
}

const char* BotPolicyName(BotPolicy policy) {
    switch (policy) {
        case BotPolicy::Idle: return "idle";
        case BotPolicy::Kite: return "kite";
        case BotPolicy::Random: return "random";
    }
    return "kite";
}

glm::vec2 BotSteer(BotPolicy policy, const BotSight& sight, glm::vec2 previous, float time) {
    if (policy == BotPolicy::Idle) return {0, 0};
    return Kite(sight.Seen(), previous, time);
}

int BotChooseCard(BotPolicy policy, const std::vector<BotCard>& cards, std::mt19937& rng) {
    if (cards.empty()) return 0;
    switch (policy) {
        case BotPolicy::Idle: return 0;
        case BotPolicy::Random:
            return static_cast<int>(std::uniform_int_distribution<size_t>(0, cards.size() - 1)(rng));
        case BotPolicy::Kite: break;
    }
    int best = 0;
    for (size_t i = 1; i < cards.size(); ++i)
        if (KiteScore(cards[i]) > KiteScore(cards[static_cast<size_t>(best)])) best = static_cast<int>(i);
    return best;
}

}  // namespace nf
