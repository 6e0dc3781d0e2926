/*
 * Carries text both ways between the game and its host through one shared BridgeState. Commands go
 * straight to the transport. Incoming messages pass through two queues: Deliver validates them and
 * appends to queue under the mutex, then DispatchQueued moves them to dispatching and runs the
 * receiver with the mutex released. Only queue is locked, so the rest of the state belongs to the
 * main thread. Install has the engine call DispatchQueued through HostMessageSystem; until then
 * messages wait unless something calls it directly.
 */
#include "platform/host/HostBridge.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

IHostTransport::~IHostTransport() = default;

namespace {

struct Message {
    std::string method;
    std::string payload;
};

struct BridgeState {
    std::mutex mutex;  // guards queue only: Deliver may come from the host's thread
    std::deque<Message> queue;
    IHostTransport* transport = nullptr;
    HostReceiver receiver;
    std::deque<Message> dispatching;  // main thread only
};

// Created on first use. Initialising a function-local static is thread-safe in C++, so a Deliver
// from the host's thread may be the first caller.
BridgeState& State() {
    static BridgeState s;
    return s;
}

class HostMessageSystem final : public ISystem {
public:
    void Tick(FramePhase) override { HostBridge::DispatchQueued(); }
};

HostMessageSystem& System() {
    static HostMessageSystem s;
    return s;
}
bool installed = false;

}  // namespace

// Compares explicit ASCII ranges, so the result does not depend on the locale. A leading digit is
// accepted, and a name of exactly 64 characters still passes.
bool HostBridge::IsValidMethodName(std::string_view method) {
    if (method.empty() || method.size() > kMaxMethodLength) return false;
    for (char c : method) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

void HostBridge::SetTransport(IHostTransport* transport) { State().transport = transport; }
IHostTransport* HostBridge::GetTransport() { return State().transport; }

void HostBridge::Send(std::string_view method, std::string_view parameter) {
    BridgeState& s = State();
    if (!s.transport) {
        Log::Warning("host: no host to send '{}' to", method);
        return;
    }
    s.transport->Send(method, parameter);
}

bool HostBridge::HasNativeHost() {
    IHostTransport* t = State().transport;
    return t && t->ReachesNativeHost();
}

// A duration of zero or less is refused without asking the transport. Amplitude is clamped
// instead: 0 becomes 1 and 300 becomes 255.
bool HostBridge::Vibrate(int64_t milliseconds, int amplitude) {
    IHostTransport* t = State().transport;
    if (!t || milliseconds <= 0) return false;
    return t->Vibrate(milliseconds, amplitude < 1 ? 1 : amplitude > 255 ? 255 : amplitude);
}

bool HostBridge::Deliver(std::string method, std::string payload) {
    // Checks before the lock: the text is the host's, the queue is ours.
    if (!IsValidMethodName(method)) {
        Log::Warning("host: message with an unusable name rejected ({} bytes)", method.size());
        return false;
    }
    // The size test comes before the UTF-8 check, so an oversized payload is never scanned.
    if (payload.size() > kMaxPayloadBytes) {
        Log::Warning("host: message '{}' rejected: payload of {} bytes is over the limit", Outside(method), payload.size());
        return false;
    }
    if (!IsValidUtf8(payload)) {
        Log::Warning("host: message '{}' rejected: payload is not UTF-8 text", Outside(method));
        return false;
    }
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Counts only the messages not yet picked up by a dispatch; those already in dispatching take
    // no room here.
    if (s.queue.size() >= kMaxQueued) {
        Log::Warning("host: message '{}' rejected: {} messages already waiting", Outside(method), s.queue.size());
        return false;
    }
    s.queue.push_back(Message{std::move(method), std::move(payload)});
    return true;
}

void HostBridge::SetReceiver(HostReceiver receiver) { State().receiver = std::move(receiver); }
void HostBridge::ClearReceiver() { State().receiver = nullptr; }
bool HostBridge::HasReceiver() { return static_cast<bool>(State().receiver); }

void HostBridge::DispatchQueued() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.queue.empty()) return;
        // Appended, not swapped: a nested dispatch (a receiver that pumps frames) keeps the order.
        for (Message& m : s.queue) s.dispatching.push_back(std::move(m));
        s.queue.clear();
    }
    // The lock is released by now, so a receiver may call Deliver without deadlocking. Example of
    // nesting: A and B are being dispatched and A's receiver pumps a frame while C waits. The
    // inner call appends C after B and delivers both, and the outer loop then finds nothing left.
    while (!s.dispatching.empty()) {
        // Moved into a local because a nested dispatch or Reset may change the deque while the
        // receiver still reads this message.
        Message m = std::move(s.dispatching.front());
        s.dispatching.pop_front();
        if (!s.receiver) {
            Log::Warning("host: message '{}' dropped, nothing receives host messages", Outside(m.method));
            continue;
        }
        // Copy: the receiver may replace itself while handling.
        HostReceiver receiver = s.receiver;
        receiver(m.method, m.payload);
    }
}

size_t HostBridge::QueuedCount() {
    BridgeState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.queue.size() + s.dispatching.size();
}

void HostBridge::Install() {
    if (installed) return;
    Engine::Get().AddSystem(FramePhase::HostMessages, &System(), 0);
    installed = true;
}

void HostBridge::Uninstall() {
    if (!installed) return;
    Engine::Get().RemoveSystem(&System());
    installed = false;
}

// Leaves the system registered, so an installed bridge keeps ticking over an empty queue. Called
// from a receiver, it also ends the dispatch loop by emptying dispatching.
void HostBridge::Reset() {
    BridgeState& s = State();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.queue.clear();
    }
    s.dispatching.clear();
    s.receiver = nullptr;
    s.transport = nullptr;
}

}  // namespace engine
