#pragma once
// BotPolicy: how the headless bot plays a stage - where it pushes the stick and which card it takes.
//
// Three policies, picked with --bot (--autoplay alone is kite):
// - idle: stands still (never touches the stick) and takes the first card offered;
// - kite: a competent player - keeps its distance from what it sees, circles the horde instead of
//   running straight away from it, steps off the line of the shots it sees and around mines, holes and
//   warning circles, walks to the gems in view when the way is clear, keeps off walls and fences and out
//   of corners (towards open room), and takes weapons and the cards that lead to an evolution first;
// - random: steers like kite, takes a random card.
// The policy sees only a BotSight snapshot (what the camera showed at least 0.2 s ago) and answers with
// a stick; the bot (AutoPlay) turns the answer into injected touches or a virtual gamepad's stick. No
// gameplay code asks which policy plays, or whether a bot does.
#include <cstdint>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "game/vocabulary/AbilityType.h"

namespace nf {

class BotSight;

enum class BotPolicy { Idle, Kite, Random };

std::optional<BotPolicy> ParseBotPolicy(std::string_view name);  // "idle", "kite", "random"
const char* BotPolicyName(BotPolicy policy);

// One card of an offer, as the card shows it.
struct BotCard {
    AbilityType type = AbilityType::ShootingStar;
    bool isWeapon = false;
    bool isActive = false;
    bool isEvolution = false;
    bool isEndgame = false;
    int heldLevel = -1;               // the level index held now (-1: a new ability)
    bool completesEvolution = false;  // holding it fulfils a requirement of an evolution of a held ability
};

// The stick (length at most 1) for the policy, from what the bot saw; `previous` is the stick it answered
// last (kite keeps to its way rather than flicking between two equal ones); `time` is game time (the
// wander turns with it). Idle answers (0, 0).
glm::vec2 BotSteer(BotPolicy policy, const BotSight& sight, glm::vec2 previous, float time);

// The index of the card to take (0 .. cards.size() - 1; 0 for an empty list). `rng` is the bot's own
// random source, so that a random pick never draws from the game's.
int BotChooseCard(BotPolicy policy, const std::vector<BotCard>& cards, std::mt19937& rng);

}  // namespace nf
