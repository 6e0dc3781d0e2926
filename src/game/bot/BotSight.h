#pragma once
// BotSight: what the bot knows of the stage - the camera's view as it was a reaction time ago.
//
// Every running frame Observe() stores a snapshot of the view: the player's position, the view
// rectangle, the living enemies inside it, the pick-ups inside it, what else in it would hurt the player
// (enemy shots with the way they fly, mines, holes and spikes on the ground, the warning circles where an
// attack is about to land) and, for eight directions around the player, how far the field or a boss fence
// leaves the way free. Seen() is the snapshot of kReactionFrames frames
// ago (the oldest one until that many exist), so whatever the bot does answers a picture at least 0.2 s
// old, as a person's hands would. Snapshots live in a ring of reused buffers: observing never allocates
// once the buffers have grown to the crowd's size.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace nf {

class BotSight {
public:
    static constexpr int kReactionFrames = 12;  // 0.2 s at 60 frames a second
    static constexpr int kDirections = 8;
    static constexpr float kWallProbe = 1.2f;  // how far ahead a wall counts as in the way
    static constexpr float kOpenProbe = 6.f;   // how far the free walk along a direction is measured

    // Something in view that hurts on touch: where it is, how it moves (units a second) and how far
    // from its centre it reaches.
    // The velocity is what the bot made of the thing's motion since the frame before (it tells one from
    // the next by `id`), as an eye follows a shot; something just come into view stands still.
    struct Hazard {
        glm::vec2 position{0, 0};
        glm::vec2 velocity{0, 0};
        float radius = 0;
        uintptr_t id = 0;
    };

    struct Snapshot {
        bool valid = false;
        glm::vec2 player{0, 0};
        glm::vec2 viewMin{0, 0}, viewMax{0, 0};
        std::vector<glm::vec2> enemies;
        std::vector<glm::vec2> gems;  // every pick-up lying in view (gems, coins, food, magnets, bombs, chests)
        std::vector<Hazard> hazards;
        std::array<bool, kDirections> blocked{};  // direction i = angle i x 45 degrees from +x
        std::array<float, kDirections> open{};    // free walk along direction i, up to kOpenProbe
    };

    // Reads the stage as the camera shows it now (nothing without a player).
    void Observe();
    // Forgets every snapshot (a new stage).
    void Clear();
    const Snapshot& Seen() const;
    // For tests and tools: stores a prepared snapshot as the newest one.
    void Push(const Snapshot& snapshot);

private:
    Snapshot& Next();
    void ObserveHazards(Snapshot& s, const Snapshot* before, float dt);
    std::array<Snapshot, kReactionFrames + 1> ring;
    int newest = -1;
    int count = 0;
};

}  // namespace nf
