#pragma once
// DamageTally: who took the enemies' hit points - one line per damage source (an ability, a bomb, the
// revive's blast, anything else), with the hit points removed, the hits and the kills. Balance runs
// read it once at the end of a run; the stage's screens may show it later.
//
// - The damage counted is the hit points an enemy actually lost (a 10-point hit on an enemy with 3 left
//   counts 3), so the lines add up to the damage the enemies took, overkill excluded. Every hit-point
//   loss of an enemy goes through EnemyBehavior::TakeDamage or Kill, which report here.
// - The source is the innermost Attribution alive when the enemy loses the points (a scope the hitting
//   code opens: the enemy's contact handler with its damage source's id, the bomb, the revive); with none
//   open it is kOther. Source ids >= 0 are the ability types' numbers; the negative ones are below.
// - Lives on the spawner's object (like SpawnTally); the last tally whose creation step ran is
//   Instance() until it is destroyed. Lines are kept in first-hit order, with room reserved so that a
//   frame at the enemy cap never allocates.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace nf {

class DamageTally : public engine::Component {
public:
    static constexpr int32_t kOther = -1;
    static constexpr int32_t kBomb = -2;
    static constexpr int32_t kRevive = -3;

    struct Line {
        int32_t source = kOther;
        double damage = 0;
        int hits = 0;
        int kills = 0;
    };

    // Opens a source for the damage dealt while it lives (scopes nest; the innermost wins).
    class Attribution {
    public:
        explicit Attribution(int32_t source) : previous(current) { current = source; }
        ~Attribution() { current = previous; }
        Attribution(const Attribution&) = delete;
        Attribution& operator=(const Attribution&) = delete;

    private:
        int32_t previous;
    };
    static int32_t CurrentSource() { return current; }

    ~DamageTally() override;
    static DamageTally* Instance();

    // `hpLost` hit points taken from one enemy by the current source; `killed` when that hit ended it.
    void Record(float hpLost, bool killed);

    const std::vector<Line>& Lines() const { return lines; }
    double TotalDamage() const;
    int TotalKills() const;

    // "Bomb", "Revive", "Other" for the sources below 0; nullptr for an ability's number (the report
    // names those by their ability type, which this layer does not know).
    static const char* SpecialSourceName(int32_t source);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline int32_t current = kOther;
    std::vector<Line> lines;
};

}  // namespace nf
