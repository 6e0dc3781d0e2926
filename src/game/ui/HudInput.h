#pragma once
// HudInput: the input service as the HUD holds on to it across its lifetime.
//
// A HUD object subscribes to or registers with the run's input service at creation and undoes that in
// its destruction hook. At the end of a run the service's object may already be gone while the
// registry still names it, so the HUD keeps a ticket and asks Live() before touching it again: a service
// of the run's InputManager counts only while that manager exists; any other service (a test's own)
// while the registry still names it.
#include "game/flow/GameController.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"

namespace nf {

struct HudInputTicket {
    IInputManager* service = nullptr;
    bool ofManager = false;

    static HudInputTicket Current() {
        HudInputTicket t;
        t.service = GameController::InputManager();
        InputManager* m = InputManager::Instance();
        t.ofManager = t.service && m && &m->Service() == t.service;
        return t;
    }
    IInputManager* Live() const {
        if (!service) return nullptr;
        if (ofManager) {
            InputManager* m = InputManager::Instance();
            return m && &m->Service() == service ? service : nullptr;
        }
        return GameController::InputManager() == service ? service : nullptr;
    }
};

}  // namespace nf
