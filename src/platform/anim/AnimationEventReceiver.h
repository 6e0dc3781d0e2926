#pragma once
// AnimationEventReceiver: mixed into a component that offers methods to its object's animator.
//
// A clip event names a method ("ClawHit"); when the animator passes it, every component of the
// animator's own object that offers that name gets the call, in component order. Components offer
// their handlers once, usually in their constructor or Awake:
//
//   class CrabEventsHandler : public Component, public AnimationEventReceiver {
//   public:
//       CrabEventsHandler() { OfferAnimationEvent("ClawHit", [this] { ClawHit(); }); }
//   };
//
// Handlers run inside the Animators phase of the frame; one may deactivate its own object, after which
// that animator fires nothing more in this update.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/TextHash.h"

namespace engine {

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;

    // True when this receiver offers the method (and has run it).
    bool HandleAnimationEvent(int32_t methodId) {
        bool handled = false;
        for (auto& [id, fn] : handlers)
            if (id == methodId) {
                fn();
                handled = true;
            }
        return handled;
    }
    bool OffersAnimationEvent(std::string_view method) const {
        const int32_t id = TextHash(method);
        for (auto& h : handlers)
            if (h.first == id) return true;
        return false;
    }

protected:
    void OfferAnimationEvent(std::string_view method, std::function<void()> handler) {
        handlers.emplace_back(TextHash(method), std::move(handler));
    }

private:
    std::vector<std::pair<int32_t, std::function<void()>>> handlers;
};

}  // namespace engine
