/*
 * Stands in for the host application on a simulated clock. Send records each command and runs the
 * matching protocol entry, whose handler can call Answer or show an overlay or a notice. Clock
 * calls Advance each frame, which counts down overlay and notice and passes due answers to
 * HostBridge::Deliver, so they take the same checks and queue as real host messages. The presenter
 * is optional: without one the timing and callbacks still run.
 */
#include "platform/host/SimulatedHost.h"

#include <utility>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

ISimulatedHostPresenter::~ISimulatedHostPresenter() = default;

namespace {
SimulatedHost* current = nullptr;
}

class SimulatedHost::Clock final : public ISystem {
public:
    explicit Clock(SimulatedHost& h) : host(h) {}
    void Tick(FramePhase) override { host.Advance(Time::UnscaledDeltaTime()); }
    SimulatedHost& host;
};

SimulatedHost::SimulatedHost(SimulatedHostProtocol p, float delay)
    : protocol(std::move(p)), answerDelay(delay) {}

SimulatedHost::~SimulatedHost() { Uninstall(); }

SimulatedHost* SimulatedHost::Current() { return current; }

void SimulatedHost::Install() {
    if (installed) return;
    HostBridge::SetTransport(this);
    system = new Clock(*this);
    // The engine keeps the raw pointer, so Uninstall must remove the system before deleting it.
    Engine::Get().AddSystem(FramePhase::HostMessages, system, -10);  // answers due this frame dispatch now
    installed = true;
    current = this;
}

void SimulatedHost::Uninstall() {
    if (!installed) return;
    // Another host may have been installed since; its transport, and likewise current, is left
    // alone.
    if (HostBridge::GetTransport() == this) HostBridge::SetTransport(nullptr);
    Engine::Get().RemoveSystem(system);
    delete system;
    system = nullptr;
    installed = false;
    if (current == this) current = nullptr;
}

// Due time is fixed when the answer is made: with the clock at 2.0 and a delay of 0.5 it goes out
// once the clock reaches 2.5.
void SimulatedHost::Answer(std::string method, std::string payload) {
    pending.push_back(Pending{clock + answerDelay, std::move(method), std::move(payload)});
}

// The first entry with this name wins, even when it has no handler. A command without an entry is
// still recorded and logged.
void SimulatedHost::Send(std::string_view method, std::string_view parameter) {
    received.push_back(fmt::format("{}({})", method, parameter));
    Log::Info("host <- {} ({})", Outside(method), Outside(parameter));
    for (const SimulatedHostCommand& command : protocol) {
        if (command.method != method) continue;
        if (command.handle) command.handle(*this, parameter);
        return;
    }
}

void SimulatedHost::ShowOverlay(ISimulatedHostPresenter::Kind kind, std::string_view label, float seconds,
                                OverlayEnded ended) {
    if (overlay.active && presenter) presenter->HideOverlay();
    overlay.active = true;
    overlay.ended = std::move(ended);
    overlay.secondsLeft = seconds;
    if (presenter) presenter->ShowOverlay(kind, label, seconds);
}

// Does nothing when no overlay is up. The state is cleared and the callback moved out before it
// runs, so the callback may open the next overlay without it being overwritten here.
void SimulatedHost::EndOverlay(bool watched) {
    if (!overlay.active) return;
    overlay.active = false;
    OverlayEnded ended = std::move(overlay.ended);
    overlay.ended = nullptr;
    if (presenter) presenter->HideOverlay();
    if (ended) ended(watched);
}

void SimulatedHost::CloseOverlay() { EndOverlay(false); }

void SimulatedHost::ShowNotice(std::string text, float seconds) {
    // An empty text is also how Advance recognises that no notice is showing.
    if (text.empty()) return;  // a phone shows no empty toast
    notice.text = std::move(text);
    notice.secondsLeft = seconds;
    if (presenter) presenter->ShowNotice(notice.text);
}

// Overlay and notice come before the answers, so an answer made by an overlay's callback with no
// delay still goes out in this call.
void SimulatedHost::Advance(float dt) {
    clock += dt;
    if (overlay.active) {
        overlay.secondsLeft -= dt;
        if (overlay.secondsLeft <= 0) {
            overlay.secondsLeft = 0;
            EndOverlay(true);
        } else if (presenter) {
            presenter->UpdateOverlay(overlay.secondsLeft);
        }
    }
    if (!notice.text.empty()) {
        notice.secondsLeft -= dt;
        if (notice.secondsLeft <= 0) {
            notice.text.clear();
            if (presenter) presenter->HideNotice();
        }
    }
    // Due answers in the order they were made (equal delays keep request order).
    size_t kept = 0;
    // Sends due answers and closes the gaps in one pass. With four pending and 0 and 2 due, 1
    // moves to 0, 3 moves to 1, and resize keeps two. Deliver only queues, so no receiver can add
    // to pending during the loop. The small tolerance absorbs rounding in the summed frame times.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].due <= clock + 1e-6f) {
            HostBridge::Deliver(std::move(pending[i].method), std::move(pending[i].payload));
        } else {
            if (kept != i) pending[kept] = std::move(pending[i]);
            ++kept;
        }
    }
    pending.resize(kept);
}

}  // namespace engine
