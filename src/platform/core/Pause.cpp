/*
 * Keeps the held pause requests in one list; the game counts as paused while that list is
 * non-empty. Queries first call Purge, which drops requests whose owner is gone, so owners need
 * not report their own destruction here.
 */
#include "platform/core/Pause.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

namespace {

struct PauseRequest {
    uint32_t id;
    // Tells a request made without an owner from one whose owner has gone, as owner.Get() is null
    // for both.
    bool bound;
    WeakRef<GameObject> owner;
    std::string reason;
};

struct PauseState {
    std::vector<PauseRequest> requests;
    uint32_t nextId = 0;
};

PauseState& P() {
    static PauseState p;
    return p;
}

// Requests whose owner is gone (destroyed, or its scene unloaded) no longer count.
void Purge() {
    auto& r = P().requests;
    if (r.empty()) return;
    std::erase_if(r, [](const PauseRequest& q) { return q.bound && !q.owner.Get(); });
}

}  // namespace

PauseToken PauseService::Request(GameObject* owner, std::string_view reason) {
    auto& p = P();
    // Counts up from 1, leaving id 0 for the empty token.
    const uint32_t id = ++p.nextId;
    if (owner && owner->IsDestroyed()) return PauseToken{};  // would be released at once
    p.requests.push_back({id, owner != nullptr, WeakRef<GameObject>(owner), std::string(reason)});
    return PauseToken{id};
}

void PauseService::Release(PauseToken& token) {
    // The check skips the search for an empty token; an id already purged simply matches nothing.
    if (token.id != 0) std::erase_if(P().requests, [&](const auto& q) { return q.id == token.id; });
    token.id = 0;
}

bool PauseService::IsPaused() {
    Purge();
    return !P().requests.empty();
}

int PauseService::Count() {
    Purge();
    return static_cast<int>(P().requests.size());
}

std::vector<std::string> PauseService::Reasons() {
    Purge();
    std::vector<std::string> out;
    for (const auto& q : P().requests) out.push_back(q.reason);
    return out;
}

void PauseService::ReleaseAll() { P().requests.clear(); }

bool PauseToken::IsHeld() const {
    if (id == 0) return false;
    Purge();
    for (const auto& q : P().requests)
        if (q.id == id) return true;
    return false;
}

}  // namespace engine
