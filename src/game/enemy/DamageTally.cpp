/*
 * Adds up damage, hits and kills per damage source, with one line for each source seen. Record
 * books to whichever source is in current at that moment, so current must be set before the damage
 * is reported.
 */
#include "game/enemy/DamageTally.h"

#include "platform/core/WeakRef.h"

namespace nf {

namespace {

// More sources than any build can hold at once (every ability, the bomb, the revive, the rest).
constexpr size_t kLinesReserved = 48;

engine::WeakRef<DamageTally>& Slot() {
    static engine::WeakRef<DamageTally> slot;
    return slot;
}

}  // namespace

DamageTally::~DamageTally() {
    if (Slot().Get() == this) Slot().Reset();
}

DamageTally* DamageTally::Instance() { return Slot().Get(); }

void DamageTally::Awake() {
    Slot() = engine::WeakRef<DamageTally>(this);
    lines.reserve(kLinesReserved);
}

void DamageTally::OnDestroy() {
    if (Slot().Get() == this) Slot().Reset();
}

// A killing blow counts as a hit even when no health was lost. The negated test also turns away a
// NaN loss, which would spoil the sum for good.
void DamageTally::Record(float hpLost, bool killed) {
    if (!(hpLost > 0) && !killed) return;
    Line* line = nullptr;
    for (Line& l : lines)
        if (l.source == current) line = &l;
    if (!line) {
        lines.push_back(Line{current, 0, 0, 0});
        line = &lines.back();
    }
    if (hpLost > 0) line->damage += hpLost;
    ++line->hits;
    if (killed) ++line->kills;
}

double DamageTally::TotalDamage() const {
    double total = 0;
    for (const Line& l : lines) total += l.damage;
    return total;
}

int DamageTally::TotalKills() const {
    int total = 0;
    for (const Line& l : lines) total += l.kills;
    return total;
}

// Negative numbers without a name of their own become "Other"; the remaining sources give nullptr,
// which the caller must handle.
const char* DamageTally::SpecialSourceName(int32_t source) {
    switch (source) {
        case kBomb: return "Bomb";
        case kRevive: return "Revive";
        default: return source < 0 ? "Other" : nullptr;
    }
}

}  // namespace nf
