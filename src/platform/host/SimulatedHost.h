#pragma once
// SimulatedHost: the desktop stand-in for the phone application that hosts the game.
//
// It is a transport for HostBridge that answers commands the way a host would, from a protocol table
// the game supplies: each command the game sends is recorded and logged ("host <- name (parameter)"),
// then handed to the table's handler of that name; a command the table does not name is logged only.
// Handlers answer through Answer, show an overlay (ShowOverlay) or act on the engine themselves.
// Answers are delivered through HostBridge after `answerDelay` seconds of real frame time (advanced in
// FramePhase::HostMessages, before the bridge dispatches), so they arrive on a later frame, in order.
// The overlays (a video or an interstitial with a countdown) are drawn by a presenter (SetPresenter);
// without one (headless) the same timing and outcomes apply and nothing is drawn. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostBridge.h"

namespace engine {

class SimulatedHost;

// What the host does with one command and its parameter.
using SimulatedHostHandler = std::function<void(SimulatedHost& host, std::string_view parameter)>;
struct SimulatedHostCommand {
    std::string method;
    SimulatedHostHandler handle;
};
// The commands the host understands, looked up by exact name.
using SimulatedHostProtocol = std::vector<SimulatedHostCommand>;

// Draws the host's overlays in the window. Implemented by the game's presentation; optional.
class ISimulatedHostPresenter {
public:
    virtual ~ISimulatedHostPresenter();
    enum class Kind { Video, Interstitial };
    // An overlay appears; `secondsLeft` counts down through Update. The presenter's close button calls
    // SimulatedHost::CloseOverlay().
    virtual void ShowOverlay(Kind kind, std::string_view label, float secondsLeft) = 0;
    virtual void UpdateOverlay(float secondsLeft) = 0;
    virtual void HideOverlay() = 0;
    // A short notice (an alert or toast text) appears over everything without taking clicks, and goes.
    virtual void ShowNotice(std::string_view /*text*/) {}
    virtual void HideNotice() {}
};

class SimulatedHost : public IHostTransport {
public:
    SimulatedHost(SimulatedHostProtocol protocol, float answerDelay);
    ~SimulatedHost() override;

    // Becomes the bridge's transport and registers its clock in FramePhase::HostMessages.
    void Install();
    void Uninstall();

    void Send(std::string_view method, std::string_view parameter) override;

    // Advances answer delays and the overlay (called by the installed system; tests may call it).
    void Advance(float realSeconds);

    // For the protocol's handlers: a message to the game, delivered after the answer delay.
    void Answer(std::string method, std::string payload);
    // For the protocol's handlers: an overlay shown for `seconds`. `ended(watched)` runs when it goes:
    // watched at the end of its time, not watched when closed early. A new overlay replaces one still
    // shown, whose `ended` then never runs (a host keeps only the newest request).
    using OverlayEnded = std::function<void(bool watched)>;
    void ShowOverlay(ISimulatedHostPresenter::Kind kind, std::string_view label, float seconds,
                     OverlayEnded ended);

    // The overlay's close button: the overlay ends unwatched.
    void CloseOverlay();
    // For the protocol's handlers: a short notice (an alert or toast) on screen for `seconds` of real
    // time; a newer one replaces it, an empty text shows nothing.
    void ShowNotice(std::string text, float seconds);
    bool OverlayShown() const { return overlay.active; }
    // The alert or toast on screen ("" when none).
    const std::string& NoticeShown() const { return notice.text; }
    float OverlaySecondsLeft() const { return overlay.secondsLeft; }

    void SetPresenter(ISimulatedHostPresenter* p) { presenter = p; }
    // Commands received, as "name(parameter)", oldest first (the log says the same).
    const std::vector<std::string>& Received() const { return received; }
    static SimulatedHost* Current();

private:
    struct Pending {
        float due;
        std::string method;
        std::string payload;
    };
    struct Overlay {
        bool active = false;
        OverlayEnded ended;
        float secondsLeft = 0;
    };
    void EndOverlay(bool watched);

    SimulatedHostProtocol protocol;
    float answerDelay;
    ISimulatedHostPresenter* presenter = nullptr;
    std::vector<Pending> pending;
    std::vector<std::string> received;
    Overlay overlay;
    struct Notice {
        std::string text;
        float secondsLeft = 0;
    } notice;
    float clock = 0;
    bool installed = false;
    class Clock;
    Clock* system = nullptr;
};

}  // namespace engine
