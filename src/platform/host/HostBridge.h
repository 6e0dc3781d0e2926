#pragma once
// HostBridge: the game's boundary with the application that hosts it (advertisements, channel
// settings, privacy policy, shortcuts, quit).
//
// Two directions, both carrying one text each way:
// - commands: Send(method, parameter) hands a named command to the installed transport (the simulated
//   desktop host, or the JNI transport on a phone). Main thread only; returns at once.
// - messages: the host answers later with Deliver(method, payload), from any thread (the phone's bridge
//   calls in on its own thread). Messages are queued and handed to the receiver on the main thread, in
//   arrival order, when the engine runs FramePhase::HostMessages (Install registers that system).
//   A message delivered while the queue is being dispatched waits for the next frame, so an answer never
//   arrives inside the command that asked for it.
// Host input is untrusted: Deliver rejects (and logs) a method name that is not a plain identifier of at
// most 64 characters, a payload over kMaxPayloadBytes or not valid UTF-8, and anything beyond
// kMaxQueued waiting messages. What the receiver does with an accepted payload is its own business.
// Without a receiver, dispatched messages are dropped with a warning (nothing on the game side listens).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Utf8.h"

namespace engine {

// What carries commands to the host. One per run, owned by whoever installs it.
class IHostTransport {
public:
    virtual ~IHostTransport();
    virtual void Send(std::string_view method, std::string_view parameter) = 0;
    // True when the commands reach a real host application (a phone's activity); a simulation says no.
    virtual bool ReachesNativeHost() const { return false; }
    // A one-shot vibration of the device: `milliseconds` > 0, `amplitude` 1..255. True when the host
    // started one. Answered at once (the platform's vibrator call is synchronous); no vibrator: false.
    virtual bool Vibrate(int64_t /*milliseconds*/, int /*amplitude*/) { return false; }
};

using HostReceiver = std::function<void(const std::string& method, const std::string& payload)>;

class HostBridge {
public:
    static constexpr size_t kMaxPayloadBytes = 16u << 20;  // a picture as Base64 fits well inside
    static constexpr size_t kMaxQueued = 4096;
    static constexpr size_t kMaxMethodLength = 64;

    // nullptr: commands are logged and go nowhere.
    static void SetTransport(IHostTransport* transport);
    static IHostTransport* GetTransport();
    static void Send(std::string_view method, std::string_view parameter);
    // The transport's answers (false without one).
    static bool HasNativeHost();
    static bool Vibrate(int64_t milliseconds, int amplitude);

    // Any thread. False (warning logged) when the message is rejected.
    static bool Deliver(std::string method, std::string payload);

    static void SetReceiver(HostReceiver receiver);
    static void ClearReceiver();
    static bool HasReceiver();

    // Main thread: hands every message queued before this call to the receiver.
    static void DispatchQueued();
    static size_t QueuedCount();

    // Registers the dispatching system in FramePhase::HostMessages (idempotent); Uninstall removes it.
    static void Install();
    static void Uninstall();
    // Drops the queue, the receiver and the transport (tests, shutdown).
    static void Reset();

    static bool IsValidMethodName(std::string_view method);
};


}  // namespace engine
