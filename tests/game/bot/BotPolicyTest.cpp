// The bot's policies on prepared pictures: what it sees comes a reaction time late, the kite runs from
// a crowd through the gap and not into a wall, walks to a gem when calm, the idle bot never steers, and
// the card picks (kite's order, idle's first card, random's own repeatable source).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "game/bot/BotPolicy.h"
#include "game/bot/BotSight.h"

using namespace nf;

namespace {

BotSight::Snapshot Picture(glm::vec2 player, std::vector<glm::vec2> enemies, std::vector<glm::vec2> gems = {}) {
    BotSight::Snapshot s;
    s.valid = true;
    s.player = player;
    s.viewMin = player - glm::vec2(3, 5);
    s.viewMax = player + glm::vec2(3, 5);
    s.enemies = std::move(enemies);
    s.gems = std::move(gems);
    s.open.fill(BotSight::kOpenProbe);
    return s;
}

// The picture held steady for longer than the reaction time.
void See(BotSight& sight, const BotSight::Snapshot& picture) {
    for (int i = 0; i <= BotSight::kReactionFrames; ++i) sight.Push(picture);
}

TEST(BotSight, TheBotSeesThePictureOfAReactionTimeAgo) {
    BotSight sight;
    EXPECT_FALSE(sight.Seen().valid);
    for (int frame = 0; frame < 40; ++frame) {
        sight.Push(Picture({static_cast<float>(frame), 0}, {}));
        const int expected = frame < BotSight::kReactionFrames ? 0 : frame - BotSight::kReactionFrames;
        ASSERT_FLOAT_EQ(sight.Seen().player.x, static_cast<float>(expected)) << "frame " << frame;
    }
    EXPECT_GE(BotSight::kReactionFrames / 60.0, 0.2 - 1e-9);
    sight.Clear();
    EXPECT_FALSE(sight.Seen().valid);
}

TEST(BotSteer, KiteRunsFromTheCrowdThroughTheGapAndNotIntoWalls) {
    BotSight sight;
    // Enemies close on three sides (west, north, south): the way out is east.
    See(sight, Picture({0, 0}, {{-1, 0}, {-1, 0.5f}, {0, 1.2f}, {0.3f, 1.2f}, {0, -1.2f}, {0.3f, -1.2f}}));
    glm::vec2 stick = BotSteer(BotPolicy::Kite, sight, {0, 0}, 0);
    EXPECT_NEAR(glm::length(stick), 1.f, 1e-4f);
    EXPECT_GT(stick.x, 0.8f) << stick.x << "," << stick.y;

    // The same picture with a wall to the east: it leaves along the wall's side instead.
    BotSight::Snapshot walled = Picture({0, 0}, {{-1, 0}, {-1, 0.5f}});
    walled.blocked[0] = true;  // +x
    walled.open[0] = 0.4f;
    See(sight, walled);
    stick = BotSteer(BotPolicy::Kite, sight, {0, 0}, 0);
    EXPECT_LT(stick.x, 0.93f);
    EXPECT_GE(stick.x, -0.2f);

    // Random steers as kite does; idle never touches the stick.
    EXPECT_EQ(BotSteer(BotPolicy::Random, sight, {0, 0}, 0), BotSteer(BotPolicy::Kite, sight, {0, 0}, 0));
    EXPECT_EQ(BotSteer(BotPolicy::Idle, sight, {0, 0}, 0), glm::vec2(0, 0));
}

TEST(BotSteer, KiteWalksToTheGemWhenNothingThreatens) {
    BotSight sight;
    See(sight, Picture({0, 0}, {{0, -4.4f}}, {{0, 2}}));
    const glm::vec2 stick = BotSteer(BotPolicy::Kite, sight, {0, 0}, 0);
    EXPECT_GT(stick.y, 0.9f);
    // Nothing in view: a slow wander, so that something comes into view.
    See(sight, Picture({0, 0}, {}));
    const glm::vec2 wander = BotSteer(BotPolicy::Kite, sight, {0, 0}, 3);
    EXPECT_GT(glm::length(wander), 0.1f);
    EXPECT_LT(glm::length(wander), 1.f);
}

TEST(BotChooseCard, KiteOrderIdleFirstRandomRepeatable) {
    BotCard stat{AbilityType::Damage, false, false, false, false, -1, false};
    BotCard heldWeapon{AbilityType::WoodenWand, true, true, false, false, 2, false};
    BotCard newWeapon{AbilityType::SteelSword, true, true, false, false, -1, false};
    BotCard evolution{AbilityType::AncientScepter, true, true, true, false, -1, false};
    BotCard partner{AbilityType::Cooldown, false, false, false, false, -1, true};
    BotCard gold{AbilityType::IncreasedGold, false, false, false, false, -1, false};
    std::mt19937 rng(1);
    struct Case {
        std::vector<BotCard> cards;
        int kite;
    };
    const Case cases[] = {
        {{stat, heldWeapon, evolution}, 2},
        {{stat, heldWeapon, newWeapon}, 2},  // a new weapon before the held one's next level
        {{gold, stat, newWeapon}, 2},
        {{gold, partner, stat}, 1},
        {{gold, stat}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BotChooseCard(BotPolicy::Kite, c.cards, rng), c.kite);
        EXPECT_EQ(BotChooseCard(BotPolicy::Idle, c.cards, rng), 0);
    }
    EXPECT_EQ(BotChooseCard(BotPolicy::Kite, {}, rng), 0);

    const std::vector<BotCard> three = {stat, gold, partner};
    std::mt19937 a(7), b(7);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
        const int pick = BotChooseCard(BotPolicy::Random, three, a);
        ASSERT_EQ(pick, BotChooseCard(BotPolicy::Random, three, b));
        ASSERT_GE(pick, 0);
        ASSERT_LT(pick, 3);
        seen.insert(pick);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(BotPolicyNames, RoundTrip) {
    for (BotPolicy p : {BotPolicy::Idle, BotPolicy::Kite, BotPolicy::Random})
        EXPECT_EQ(ParseBotPolicy(BotPolicyName(p)), p);
    EXPECT_FALSE(ParseBotPolicy("Kite"));
    EXPECT_FALSE(ParseBotPolicy(""));
}

}  // namespace

namespace {

// The closest the player walking along `stick` at `speed` comes to a hazard over `seconds`, counting from
// the moment of the picture (the hazard keeps flying while the bot reacts).
float ClosestApproach(glm::vec2 player, glm::vec2 stick, float speed, const BotSight::Hazard& h, float seconds) {
    float closest = 1e9f;
    for (float t = 0; t <= seconds + 1e-4f; t += 0.01f) {
        const glm::vec2 me = player + stick * speed * std::max(0.f, t - BotSight::kReactionFrames / 60.f);
        closest = std::min(closest, glm::length(h.position + h.velocity * t - me));
    }
    return closest;
}

BotSight::Hazard Shot(glm::vec2 at, glm::vec2 velocity, float radius = 0.16f) {
    BotSight::Hazard h;
    h.position = at;
    h.velocity = velocity;
    h.radius = radius;
    h.id = 1;
    return h;
}

}  // namespace

TEST(BotSteer, KiteStepsOffTheLineOfAShotOnceItHasSeenIt) {
    // The bot walks west to a gem; a shot comes straight at it along that line.
    const BotSight::Snapshot calm = Picture({0, 0}, {}, {{-4, 0}});
    struct Case {
        const char* name;
        BotSight::Hazard hazard;
    };
    const Case cases[] = {
        {"head-on", Shot({-3.f, 0}, {3.5f, 0})},
        {"from behind", Shot({3.f, 0}, {-3.5f, 0})},
        {"across the way", Shot({-1.f, -2.5f}, {0, 3.5f})},
        {"a wide ring shot", Shot({-2.f, 0.2f}, {3.f, 0}, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BotSight::Snapshot picture = calm;
        picture.hazards = {c.hazard};
        BotSight sight;
        See(sight, calm);
        glm::vec2 stick = BotSteer(BotPolicy::Kite, sight, {-1, 0}, 0);
        ASSERT_LT(stick.x, -0.9f) << "to the gem";
        // The shot is in view from now on; the hands answer it only a reaction time later.
        for (int frame = 0; frame < BotSight::kReactionFrames; ++frame) {
            sight.Push(picture);
            ASSERT_EQ(BotSteer(BotPolicy::Kite, sight, stick, 0), stick) << "frame " << frame;
        }
        sight.Push(picture);
        stick = BotSteer(BotPolicy::Kite, sight, stick, 0);
        EXPECT_NEAR(glm::length(stick), 1.f, 1e-4f);
        // Walking that way at the player's pace, the shot passes clear of the body.
        EXPECT_GT(ClosestApproach({0, 0}, stick, 2.f, c.hazard, 1.5f), c.hazard.radius + 0.35f)
            << stick.x << "," << stick.y;
    }
}

TEST(BotSteer, KiteWalksAroundAHoleOnItsWayAndKeepsToAFarOne) {
    // A black hole between the bot and the gem: it goes round, not through.
    BotSight sight;
    BotSight::Snapshot picture = Picture({0, 0}, {}, {{0, 3}});
    picture.hazards.push_back(Shot({0, 1.6f}, {0, 0}, 0.85f));
    See(sight, picture);
    const glm::vec2 stick = BotSteer(BotPolicy::Kite, sight, {0, 1}, 0);
    EXPECT_GT(ClosestApproach({0, 0}, stick, 2.f, picture.hazards[0], 0.6f), 0.85f + 0.35f)
        << stick.x << "," << stick.y;
    // A hole well off its way changes nothing.
    picture.hazards = {Shot({2.8f, -2.5f}, {0, 0}, 0.85f)};
    See(sight, picture);
    EXPECT_GT(BotSteer(BotPolicy::Kite, sight, {0, 1}, 0).y, 0.95f);
}

TEST(BotSteer, KiteLeavesACornerForOpenRoom) {
    // Walls close to the east and the north: the free walk is short in every direction between them.
    auto cornered = [](std::vector<glm::vec2> enemies) {
        BotSight::Snapshot s = Picture({0, 0}, std::move(enemies));
        const float open[BotSight::kDirections] = {0.8f, 0.8f, 0.8f, 6, 6, 6, 6, 6};  // +x, +x+y, +y, ...
        for (int i = 0; i < BotSight::kDirections; ++i) {
            s.open[static_cast<size_t>(i)] = open[i];
            s.blocked[static_cast<size_t>(i)] = open[i] < BotSight::kWallProbe;
        }
        return s;
    };
    const glm::vec2 outward = glm::normalize(glm::vec2(-1, -1));
    BotSight sight;
    // Nothing in view: even the wander heads out into the open.
    See(sight, cornered({}));
    for (float t : {0.f, 1.f, 2.f, 4.f}) EXPECT_GT(glm::dot(BotSteer(BotPolicy::Kite, sight, {0, 0}, t), outward), 0.2f) << t;
    // Enemies a few steps off in the open: it slips out along a wall before they close the corner,
    // rather than waiting in it.
    See(sight, cornered({{-3.5f, -3.5f}, {-4.f, -3.f}}));
    const glm::vec2 stick = BotSteer(BotPolicy::Kite, sight, {0, 0}, 0);
    EXPECT_NEAR(glm::length(stick), 1.f, 1e-4f);
    EXPECT_LT(std::min(stick.x, stick.y), -0.6f) << stick.x << "," << stick.y;
}
