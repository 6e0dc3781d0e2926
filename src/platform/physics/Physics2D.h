#pragma once
// Physics2D: the physics step of the frame loop - moves bodies, finds trigger contacts and delivers
// their begin/end events.
//
// It registers itself with the engine the first time a collider or body appears (or Get() is
// called): PhysicsStep runs Step(FixedDeltaTime()), PhysicsCallbacks delivers the events found by that
// step. The engine runs 0..n fixed steps per frame and none while the time scale is 0, so a paused
// game raises no trigger events. Layers and the grid come from the layer file the game names
// (UseLayerFile), read on first use (a bad file is logged as an error and every layer then meets every
// layer; so does a run that names none).
//
// Events of one step: all ends first, then all begins, each list in a fixed order (by the creation
// order of the colliders, counted from their first activation), and for each contact first the older
// collider's object, then the other's. Ends reach both parties, the one that was switched off too
// (a damage field that is put away still hears which enemies left it). Every
// component of the party's object hears it (Collider2D.h). Events are gathered before any handler
// runs, so a handler that deactivates, moves or enables things changes the next step, not this one.
// Steady state allocates nothing.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/TriggerWorld.h"

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;

class Physics2D final : public ISystem {
public:
    static Physics2D& Get();

    static glm::vec2 GetGravity() { return Get().gravity; }
    static void SetGravity(glm::vec2 g) { Get().gravity = g; }

    static const LayerMatrix& Layers() { return Get().world.Layers(); }
    static int NameToLayer(std::string_view name) { return Layers().IndexOf(name); }  // -1 when unknown
    static const std::string& LayerToName(int layer) { return Layers().Name(layer); }

    // The layer file (PhysicsLayers.h): read when physics starts, or at once when it already runs.
    static void UseLayerFile(std::string path);
    // Replaces the layer matrix and grid settings (tests, tools); the game uses the file.
    static void Configure(const PhysicsSettings& settings);
    // Brute force is kept for measuring the grid against it; the game always uses the grid.
    static void SetBroadPhase(BroadPhaseKind kind) { Get().broadPhase = kind; }

    // One physics step: integrate bodies, read every collider's placement, find contacts, queue events.
    void Step(float dt);
    // Delivers the events queued by the last Step.
    void DeliverEvents();

    void Tick(FramePhase phase) override;

    const TriggerWorld& World() const { return world; }
    int ActiveColliderCount() const { return static_cast<int>(enabledColliders.size()); }
    // The colliders taking part now (enabled, on active objects), in no particular order.
    const std::vector<Collider2D*>& ActiveColliders() const { return enabledColliders; }

private:
    Physics2D();
    void LoadLayerFile(const std::string& path);
    friend class Collider2D;
    friend class Rigidbody2D;

    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void SetTakingPart(Collider2D& c, bool takingPart);
    void SetSimulating(Rigidbody2D& b, bool on);
    void Deliver(Collider2D& to, Collider2D& other, bool begin, std::vector<Component*>& scratch);

    struct Event {
        Collider2D* a;
        Collider2D* b;
    };

    TriggerWorld world;
    BroadPhaseKind broadPhase = BroadPhaseKind::Grid;
    glm::vec2 gravity{0.0f, -9.81f};
    std::vector<Collider2D*> enabledColliders;
    std::vector<Rigidbody2D*> enabledBodies;
    std::vector<Event> pendingEnds;
    std::vector<Event> pendingBegins;
    std::vector<Component*> scratch;
    std::vector<Component*> teardownScratch;
    std::vector<ProxyId> partners;
    uint64_t nextSerial = 0;
};

}  // namespace engine
