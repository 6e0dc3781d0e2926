/*
 * Keeps a trigger world in line with the scene's colliders and bodies and tells components when
 * overlaps begin and end. In the step phase bodies move their transforms first, then every
 * collider taking part hands its current shape to the world, which works out the begun and ended
 * pairs. Those pairs are stored and delivered in the separate callbacks phase. Component hooks
 * drive membership: Awake creates a proxy, OnEnable and OnDisable switch it on and off, and
 * OnDestroy removes it and delivers the remaining exits itself. Colliders and bodies store their
 * own index in the enabled lists, so the two must always be updated together.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

// ---- Physics2D

namespace {
// A function-local static, so the path can be set before the Physics2D instance exists and
// whatever the order of static initialisation.
std::string& LayerFile() {
    static std::string path;
    return path;
}
// Lets UseLayerFile() tell whether there is an instance to reload, without creating one by asking.
bool running = false;
}  // namespace

Physics2D& Physics2D::Get() {
    static Physics2D instance;
    return instance;
}

// Works on its own members and never through Get(), whose static instance is still under
// construction here.
Physics2D::Physics2D() {
    running = true;
    if (!LayerFile().empty()) LoadLayerFile(LayerFile());
    else world.Configure(PhysicsSettings{});
    Engine::Get().AddSystem(FramePhase::PhysicsStep, this);
    Engine::Get().AddSystem(FramePhase::PhysicsCallbacks, this);
}

// Before the instance exists the path is only remembered and the constructor loads it; afterwards
// the file is loaded at once.
void Physics2D::UseLayerFile(std::string path) {
    LayerFile() = std::move(path);
    if (running) Get().LoadLayerFile(LayerFile());
}

void Physics2D::LoadLayerFile(const std::string& path) {
    std::string error;
    if (auto settings = LoadPhysicsSettings(path, error)) {
        world.Configure(*settings);
    } else {
        Log::Error("{} (every layer meets every layer until this is fixed)", error);
        // A failed load does not keep the previous settings; it goes back to the defaults.
        world.Configure(PhysicsSettings{});
    }
}

void Physics2D::Configure(const PhysicsSettings& settings) { Get().world.Configure(settings); }

void Physics2D::Tick(FramePhase phase) {
    if (phase == FramePhase::PhysicsStep) Step(Time::FixedDeltaTime());
    else if (phase == FramePhase::PhysicsCallbacks) DeliverEvents();
}

void Physics2D::Step(float dt) {
    // A body that is not simulated drops its force every step; otherwise forces would pile up and
    // all act at once when simulation is switched back on.
    for (Rigidbody2D* b : enabledBodies)
        if (b->simulated) b->Integrate(dt, gravity);
        else b->force = glm::vec2(0.0f);

    // Runs after the bodies have moved, so contacts match the new positions. Shapes are rebuilt
    // every step, which is why the offset, radius and size setters only store a value.
    for (Collider2D* c : enabledColliders) {
        const TriggerShape shape = c->ComputeShape(c->GetTransform().LocalToWorld());
        world.SetShape(c->proxy, shape, c->GetGameObject().GetLayer());
    }
    world.Step(broadPhase);

    // Proxy ids are reused slots; order the events by the colliders' creation instead, so that who
    // hears first does not depend on what was destroyed before.
    auto collect = [this](const std::vector<TriggerPair>& pairs, std::vector<Event>& out) {
        // Replaces what the last step left, so its events must have been delivered by then.
        out.clear();
        for (const TriggerPair& p : pairs) {
            auto* a = static_cast<Collider2D*>(world.GetUser(p.a));
            auto* b = static_cast<Collider2D*>(world.GetUser(p.b));
            // The older collider becomes a. Serial pairs (7, 3), (9, 2) and (3, 5) turn into (3,
            // 7), (2, 9) and (3, 5), and sort to (2, 9), (3, 5), (3, 7).
            if (b->serial < a->serial) std::swap(a, b);
            out.push_back({a, b});
        }
        std::sort(out.begin(), out.end(), [](const Event& x, const Event& y) {
            return x.a->serial != y.a->serial ? x.a->serial < y.a->serial : x.b->serial < y.b->serial;
        });
    };
    collect(world.Ended(), pendingEnds);
    collect(world.Began(), pendingBegins);
}

void Physics2D::DeliverEvents() {
    // Handlers cannot run a step, free a collider or add events, so the lists stay as they are while
    // they are walked; a handler that deactivates a party only changes what the next step finds.
    for (size_t i = 0; i < pendingEnds.size(); ++i) {
        Event e = pendingEnds[i];
        Deliver(*e.a, *e.b, false, scratch);
        Deliver(*e.b, *e.a, false, scratch);
    }
    // All exits go out before any enter, so a pair that was restarted hears its end before its new
    // beginning.
    for (size_t i = 0; i < pendingBegins.size(); ++i) {
        Event e = pendingBegins[i];
        Deliver(*e.a, *e.b, true, scratch);
        Deliver(*e.b, *e.a, true, scratch);
    }
    pendingEnds.clear();
    pendingBegins.clear();
}

void Physics2D::Deliver(Collider2D& to, Collider2D& other, bool begin, std::vector<Component*>& out) {
    GameObject& go = to.GetGameObject();
    if (go.IsDestroyed()) return;  // a destroyed object stops hearing anything at once
    out.clear();
    // The components are listed before any handler runs, so one added by a handler does not hear
    // this event. One destroyed by an earlier handler is skipped in the loop.
    go.GetComponents<Component>(out);
    for (Component* c : out) {
        if (c->IsDestroyed()) continue;
        if (begin) ComponentEvents::TriggerEnter2D(*c, other);
        else ComponentEvents::TriggerExit2D(*c, other);
    }
}

// The serial is never reused, unlike the proxy id. If the world is full the proxy stays null, and
// the other calls then return early for this collider.
void Physics2D::Register(Collider2D& c) {
    if (c.proxy != kNullProxy) return;
    c.serial = ++nextSerial;
    c.proxy = world.CreateProxy(&c.GetGameObject(), &c);
    if (c.proxy == kNullProxy) Log::Error("physics: more than {} colliders; '{}' takes no part", TriggerWorld::kMaxProxies,
                                          c.GetGameObject().GetName());
}

void Physics2D::SetTakingPart(Collider2D& c, bool takingPart) {
    if (c.proxy == kNullProxy) return;
    if (takingPart) {
        if (c.enabledIndex < 0) {
            c.enabledIndex = static_cast<int>(enabledColliders.size());
            enabledColliders.push_back(&c);
        }
        world.SetActive(c.proxy, true);
    } else {
        if (c.enabledIndex >= 0) {
            // Removal in constant time by moving the last entry into the gap: taking A out of [A,
            // B, C] gives [C, B] with C's index set to 0. When c is itself the last entry it is
            // written onto itself, so its index must be set to -1 after these lines, not before.
            Collider2D* last = enabledColliders.back();
            enabledColliders[static_cast<size_t>(c.enabledIndex)] = last;
            last->enabledIndex = c.enabledIndex;
            enabledColliders.pop_back();
            c.enabledIndex = -1;
        }
        world.SetActive(c.proxy, false);
        // Off and on again before the next step still ends the contacts and begins them anew.
        world.Restart(c.proxy);
    }
}

// The one place where ends are delivered outside the step: the collider is about to be freed, so a
// deferred event would hand the other party a dangling reference. Both still exist here (the sweep
// runs every teardown hook before freeing anything).
void Physics2D::Unregister(Collider2D& c) {
    if (c.proxy == kNullProxy) return;
    SetTakingPart(c, false);
    partners.clear();
    world.DestroyProxy(c.proxy, &partners);
    // Cleared before the exits go out, so a handler asking IsTouching() gets false and the
    // destructor does not destroy the proxy a second time.
    c.proxy = kNullProxy;
    // Pending events hold raw pointers, so those naming this collider must go before it is freed.
    std::erase_if(pendingEnds, [&](const Event& e) { return e.a == &c || e.b == &c; });
    std::erase_if(pendingBegins, [&](const Event& e) { return e.a == &c || e.b == &c; });
    for (ProxyId id : partners) {
        auto* other = static_cast<Collider2D*>(world.GetUser(id));
        if (!other) continue;
        // Uses its own buffer, apart from the one DeliverEvents() walks.
        Deliver(*other, c, false, teardownScratch);
        Deliver(c, *other, false, teardownScratch);
    }
}

// Same swap-with-last list as in SetTakingPart(); repeated calls with the same value change
// nothing.
void Physics2D::SetSimulating(Rigidbody2D& b, bool on) {
    if (on) {
        if (b.enabledIndex < 0) {
            b.enabledIndex = static_cast<int>(enabledBodies.size());
            enabledBodies.push_back(&b);
        }
    } else if (b.enabledIndex >= 0) {
        Rigidbody2D* last = enabledBodies.back();
        enabledBodies[static_cast<size_t>(b.enabledIndex)] = last;
        last->enabledIndex = b.enabledIndex;
        enabledBodies.pop_back();
        b.enabledIndex = -1;
    }
}

// ---- colliders

bool Bounds2D::Contains(glm::vec2 p) const {
    glm::vec2 mn = Min(), mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

// Compares centre distance with the summed half sizes, and touching edges count: centres 3 apart
// with extents 1 and 2 intersect.
bool Bounds2D::Intersects(const Bounds2D& o) const {
    return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::fabs(center.y - o.center.y) <= extents.y + o.extents.y;
}

Collider2D::~Collider2D() {
    // Normally gone in OnDestroy; a collider freed without it (never woken) only needs its slot back.
    if (proxy != kNullProxy) {
        Physics2D& p = Physics2D::Get();
        // Must leave the enabled list first, or the next step would call ComputeShape() on a freed
        // object. Passing nullptr below means no partners are collected and no exits are
        // delivered.
        p.SetTakingPart(*this, false);
        p.world.DestroyProxy(proxy, nullptr);
        proxy = kNullProxy;
    }
}

int Collider2D::GetLayer() const { return GetGameObject().GetLayer(); }

TriggerShape Collider2D::GetWorldShape() const { return ComputeShape(GetTransform().LocalToWorld()); }

Bounds2D Collider2D::GetBounds() const {
    // For a turned box this is the box around it: a 2 x 2 box at 45 degrees has extents of about
    // 1.41.
    Aabb2 b = GetWorldShape().Bounds();
    return {(b.min + b.max) * 0.5f, (b.max - b.min) * 0.5f};
}

bool Collider2D::OverlapPoint(glm::vec2 p) const { return ShapesOverlap(GetWorldShape(), TriggerShape::Circle(p, 0)); }

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (proxy == kNullProxy || other.proxy == kNullProxy) return false;
    // Contacts are looked up with the smaller proxy id first, so 9 and 4 become {4, 9}. The binary
    // search relies on the list being sorted by a, then b.
    TriggerPair key = proxy < other.proxy ? TriggerPair{proxy, other.proxy} : TriggerPair{other.proxy, proxy};
    const auto& contacts = Physics2D::Get().World().Contacts();
    return std::binary_search(contacts.begin(), contacts.end(), key, [](const TriggerPair& x, const TriggerPair& y) {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() { return GetGameObject().GetComponentInParent<Rigidbody2D>(); }

// Has to come before OnEnable(), since SetTakingPart() ignores a collider without a proxy.
void Collider2D::Awake() { Physics2D::Get().Register(*this); }
void Collider2D::OnEnable() { Physics2D::Get().SetTakingPart(*this, true); }
void Collider2D::OnDisable() { Physics2D::Get().SetTakingPart(*this, false); }
void Collider2D::OnDestroy() { Physics2D::Get().Unregister(*this); }

namespace {

// glm matrices are indexed by column: 0 and 1 are the object's scaled x and y axes, 3 is its
// position.
glm::vec2 Axis(const glm::mat4& m, int i) { return glm::vec2(m[i][0], m[i][1]); }

}  // namespace

TriggerShape CircleCollider2D::ComputeShape(const glm::mat4& m) const {
    glm::vec2 center = Axis(m, 0) * GetOffset().x + Axis(m, 1) * GetOffset().y + Axis(m, 3);
    // Lengths are never negative, so mirroring does not flip the radius. Radius 0.5 under scale
    // (2, 3) becomes 1.5; the shape stays a circle.
    float sx = glm::length(Axis(m, 0)), sy = glm::length(Axis(m, 1));
    return TriggerShape::Circle(center, radius * std::max(sx, sy));
}

TriggerShape BoxCollider2D::ComputeShape(const glm::mat4& m) const {
    glm::vec2 ax = Axis(m, 0), ay = Axis(m, 1);
    glm::vec2 center = ax * GetOffset().x + ay * GetOffset().y + Axis(m, 3);
    float sx = glm::length(ax), sy = glm::length(ay);
    TriggerShape s = TriggerShape::Box(center, glm::vec2(size.x * sx, size.y * sy) * 0.5f);
    // With zero x scale the axis has no direction, and dividing by sx would give NaN; the shape
    // stays as Box() built it.
    if (sx > 0) {
        float c = ax.x / sx, sn = ax.y / sx;
        // Unturned and mirrored placements stay exactly axis-aligned (the cheap test).
        if (std::fabs(sn) < 1e-6f) {
            s.cosAngle = 1;
            s.sinAngle = 0;
        } else if (std::fabs(c) < 1e-6f) {
            // A quarter turn equals an unturned box with its sides swapped: half extents (2, 1)
            // become (1, 2).
            s.cosAngle = 1;
            s.sinAngle = 0;
            s.halfExtents = {s.halfExtents.y, s.halfExtents.x};
        } else {
            s.cosAngle = c;
            s.sinAngle = sn;
        }
    }
    return s;
}

// ---- bodies

Rigidbody2D::~Rigidbody2D() {
    // A body freed while still listed would leave a dangling pointer for the next step.
    if (enabledIndex >= 0) Physics2D::Get().SetSimulating(*this, false);
}

void Rigidbody2D::OnEnable() { Physics2D::Get().SetSimulating(*this, true); }
void Rigidbody2D::OnDisable() { Physics2D::Get().SetSimulating(*this, false); }

// With mass 2, an impulse of 10 adds 5 to the velocity at once, while a force of 10 waits for the
// next step and adds 0.1 at a dt of 0.02.
void Rigidbody2D::AddForce(glm::vec2 f, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) velocity += f / mass;
    else force += f;
}

void Rigidbody2D::Integrate(float dt, glm::vec2 g) {
    velocity += (g * gravityScale + force / mass) * dt;
    force = glm::vec2(0.0f);
    // Dividing keeps the factor between 0 and 1 for any drag from zero up, so drag cannot reverse
    // the motion: dt 0.02 and drag 5 give 1 / 1.1, about 0.91.
    velocity *= 1.0f / (1.0f + dt * drag);
    angularVelocity *= 1.0f / (1.0f + dt * angularDrag);
    Transform& t = GetTransform();
    // A body at rest leaves its transform untouched; a moving one uses the velocity just updated
    // and keeps its z.
    if (velocity.x != 0.0f || velocity.y != 0.0f) {
        glm::vec3 p = t.GetPosition();
        p.x += velocity.x * dt;
        p.y += velocity.y * dt;
        t.SetPosition(p);
    }
    if (angularVelocity != 0.0f) t.SetRotation(t.GetRotation() + angularVelocity * dt);
}

}  // namespace engine
