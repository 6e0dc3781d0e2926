/*
 * Turns mouse, touch, keyboard and gamepad state into handler calls on UI objects, one Process
 * call per frame. Each pointer keeps a PointerState between frames; its raycast result feeds the
 * hover chain first, then press, drag and release, in that order, and navigation comes after the
 * pointers. Handlers can change the UI in the middle of this, so targets held between frames are
 * weak references. The list of enabled systems and the scratch buffers are function statics shared
 * by all instances without a lock, so calls must stay on one thread.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UISystem.h"

namespace engine {

namespace {
// A function-local static is built on first use, so it exists however early a system is enabled.
// The list is in enabling order, which Current relies on.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}
}  // namespace

// A null input is kept as null; Process and ReadDevices then ask for InputSystem::Get() on each
// run.
EventSystem::EventSystem(InputSystem* in) : input(in) {}
// Erasing an entry that OnDisable already took out does nothing; this keeps a destroyed system's
// pointer out of the list in either case.
EventSystem::~EventSystem() { std::erase(Enabled(), this); }

EventSystem* EventSystem::Current() {
    for (EventSystem* e : Enabled())
        if (e->IsActiveAndEnabled()) return e;
    return nullptr;
}

// Re-enabling appends at the back, so a system that was Current can come back behind another one.
void EventSystem::OnEnable() {
    Enabled().push_back(this);
    UISystem::Install();
}

// Selection survives a disable but pointer states do not: a finger still down when the system is
// enabled again starts a new press.
void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
    pointers.clear();
    spentPointers.clear();
}

// [SECTION] raycasts

void EventSystem::RaycastAll(glm::vec2 screen, std::vector<RaycastHit>& out) {
    out.clear();
    // Static so its capacity carries over from call to call; cleared at the end so that no graphic
    // pointers linger in it.
    static std::vector<UISystem::Entry> seq;
    // Only what can be hit; the walk has just placed each one (nothing runs between it and the tests),
    // so its mapping and rectangle are what the graphic's RectTransform would compute now.
    UISystem::BuildSequence(seq, true);
    // The sequence is in draw order, so walking it backwards yields the topmost graphic first.
    for (auto it = seq.rbegin(); it != seq.rend(); ++it) {
        const UISystem::Entry& e = *it;
        // clipRect holds min x, min y, max x, max y, and its edges count as inside: with (0, 0,
        // 100, 50) a point at x = 100 can hit, one at 100.5 cannot.
        if (e.clip && (screen.x < e.clipRect.x || screen.x > e.clipRect.z || screen.y < e.clipRect.y || screen.y > e.clipRect.w))
            continue;
        if (!RectTransform::ScreenPointInRect(e.toScreen, e.rect, screen)) continue;
        out.push_back({e.graphic, &e.graphic->GetGameObject()});
    }
    seq.clear();
}

RaycastHit EventSystem::Raycast(glm::vec2 screen) {
    // Every pointer raycasts every frame: the hit list is kept between calls (taken out while in use).
    static std::vector<RaycastHit> kept;
    // RaycastAll clears the list before filling it, so hits from the previous call are not seen
    // again.
    std::vector<RaycastHit> hits = std::move(kept);
    RaycastAll(screen, hits);
    const RaycastHit first = hits.empty() ? RaycastHit{} : hits.front();
    kept = std::move(hits);
    return first;
}

// False also for an id that Process has not met yet, and when the hovered object has since been
// destroyed.
bool EventSystem::IsPointerOverUI(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.enter.Get() != nullptr;
}

// [SECTION] selection

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting) return;  // a select handler selecting again would recurse
    GameObject* old = selected.Get();
    if (old == go) return;
    selecting = true;
    // The selection changes between the two calls: OnDeselect still finds the old object selected,
    // OnSelect already finds the new one. A selection request made by either handler is dropped,
    // not queued.
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected = go;
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting = false;
}

void EventSystem::Move(MoveDirection d) {
    GameObject* sel = selected.Get();
    if (!sel || !sel->ActiveInHierarchy()) {
        // This push is spent on making the selection; no OnMove is sent for it, whatever its
        // direction.
        if (GameObject* first = firstSelected.Get(); first && first->ActiveInHierarchy()) SetSelectedGameObject(first);
        return;
    }
    Execute<IMoveHandler>(sel, [d](IMoveHandler& h) { h.OnMove(d); });
}

void EventSystem::Submit() {
    if (GameObject* sel = selected.Get()) Execute<ISubmitHandler>(sel, [](ISubmitHandler& h) { h.OnSubmit(); });
}

void EventSystem::Cancel() {
    if (GameObject* sel = selected.Get()) Execute<ICancelHandler>(sel, [](ICancelHandler& h) { h.OnCancel(); });
    // Announced even with nothing selected, and after the selected object's own handlers.
    onCancel.Invoke();
}

// [SECTION] frame processing

void EventSystem::Process() {
    InputSystem& in = input ? *input : InputSystem::Get();
    // Mark and sweep: ProcessPointer sets seen again, and contacts still unmarked after the
    // devices are read are retired below.
    for (auto& [id, s] : pointers) s.seen = false;

    // Touches first (each contact once), then the mouse.
    Touchscreen& ts = in.GetTouchscreen();
    for (int slot = 0; slot < Touchscreen::kMaxTouches; ++slot) {
        const TouchContact& c = ts.GetTouch(slot);
        if (!c.InUse()) continue;
        PointerState& s = PointerFor(c.touchId);
        s.data.pointerId = c.touchId;
        const bool ended = c.phase == TouchPhase::Ended || c.phase == TouchPhase::Canceled;
        // A live contact that is not down yet counts as pressed even without a press edge this
        // frame, so a touch first met midway still gets its press.
        ProcessPointer(s, UIScreen::WindowToScreen(c.position), c.press.WasPressedThisFrame() || (!s.down && !ended),
                       ended || c.press.WasReleasedThisFrame(), c.press.down);
        // A lifted finger hovers over nothing: this sends the exits and makes IsPointerOverUI
        // false for its id.
        if (ended) UpdateHover(s, nullptr);
    }
    Mouse& mouse = in.GetMouse();
    {
        PointerState& s = PointerFor(kMousePointerId);
        s.data.pointerId = kMousePointerId;
        ProcessPointer(s, UIScreen::WindowToScreen(mouse.GetPosition()), mouse.WasPressedThisFrame(MouseButton::Left),
                       mouse.WasReleasedThisFrame(MouseButton::Left), mouse.IsDown(MouseButton::Left));
        const glm::vec2 wheel = mouse.GetScroll();
        if (wheel != glm::vec2(0)) {
            // Set just for the scroll handlers and zeroed afterwards, so later events of the mouse
            // do not carry an old wheel step.
            s.data.scrollDelta = wheel;
            ExecuteHierarchy<IScrollHandler>(s.enter.Get(), [&](IScrollHandler& h) { h.OnScroll(s.data); });
            s.data.scrollDelta = {0, 0};
        }
    }
    // Contacts that are gone.
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (!it->second.seen && it->first != kMousePointerId) {
            // The contact vanished without a reported end; releasing it here still delivers
            // pointer up and end drag.
            if (it->second.down) ProcessRelease(it->second);
            // The successor is fetched first because extract takes the node out of the map.
            auto next = std::next(it);
            spentPointers.push_back(pointers.extract(it));
            it = next;
        } else {
            ++it;
        }
    }
    if (sendNavigation) ProcessNavigation();
}

EventSystem::PointerState& EventSystem::PointerFor(int pointerId) {
    if (auto it = pointers.find(pointerId); it != pointers.end()) return it->second;
    if (spentPointers.empty()) return pointers[pointerId];
    // A contact gone earlier lends its map node and its hover chain's storage: a new touch allocates
    // nothing once as many fingers have been down at once before.
    auto node = std::move(spentPointers.back());
    spentPointers.pop_back();
    // The vector is moved out before the state is reset, since assigning a fresh PointerState
    // would discard its storage.
    std::vector<WeakRef<GameObject>> hovered = std::move(node.mapped().hovered);
    hovered.clear();
    node.mapped() = PointerState{};
    node.mapped().hovered = std::move(hovered);
    node.key() = pointerId;
    // The lookup above found no such id, so the insert succeeds. Map nodes do not move, so the
    // reference stays valid while other pointers are added.
    return pointers.insert(std::move(node)).position->second;
}

void EventSystem::ProcessPointer(PointerState& s, glm::vec2 pos, bool pressed, bool released, bool stillDown) {
    s.seen = true;
    s.data.delta = pos - s.data.position;
    s.data.position = pos;
    // A raycast walks the whole UI, so it is made on pointer events only: a press, a release, or a move
    // other than a drag under way (the drag's target is fixed until it ends, which raycasts again). A
    // pointer at rest keeps what it last hit; a press always sees the UI as it is now.
    const bool ending = s.down && (released || !stillDown);
    const bool dragging = s.down && s.data.dragging && !ending;
    const bool moved = s.data.delta != glm::vec2(0);
    GameObject* hit = s.enter.Get();
    if (!s.hitKnown || pressed || released || ending || (moved && !dragging)) {
        hit = Raycast(pos).gameObject;
        s.hitKnown = true;
    }
    UpdateHover(s, hit);
    // Press, drag, release in this order lets a tap that starts and ends within one frame get its
    // down, up and click in this one call. The last test reads s.down again because ending was
    // computed before the press.
    if (pressed && !s.down) ProcessPress(s);
    if (s.down) ProcessDrag(s);
    if (s.down && (released || !stillDown)) ProcessRelease(s);
}

void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
    // The previous hover chain's storage is kept for the next one, so a pointer at rest does not allocate.
    static std::vector<WeakRef<GameObject>> spare;
    std::vector<WeakRef<GameObject>> chain = std::move(spare);
    chain.clear();
    // The chain runs from the hit to the root, so ancestors count as hovered. Moving from button A
    // to button B under the same panel sends exit to A and enter to B, and nothing to the panel.
    for (GameObject* g = hit; g;) {
        chain.emplace_back(g);
        Transform* p = g->GetTransform().GetParent();
        g = p ? &p->GetGameObject() : nullptr;
    }
    s.data.pointerEnter = hit;
    for (WeakRef<GameObject>& old : s.hovered)
        if (GameObject* g = old.Get(); g && std::find(chain.begin(), chain.end(), old) == chain.end())
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    for (WeakRef<GameObject>& now : chain)
        if (GameObject* g = now.Get(); g && std::find(s.hovered.begin(), s.hovered.end(), now) == s.hovered.end())
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
    spare = std::move(s.hovered);
    s.hovered = std::move(chain);
    // Assigned last: while enter and exit handlers run, IsPointerOverUI still answers for the
    // previous hit, though pointerEnter already holds the new one.
    s.enter = hit;
}

void EventSystem::ProcessPress(PointerState& s) {
    s.down = true;
    PointerEventData& d = s.data;
    d.pressPosition = d.position;
    d.used = false;
    d.dragging = false;
    // Must be reset before OnInitializePotentialDrag below, where a handler may turn the threshold
    // off for this press.
    d.useDragThreshold = true;
    d.eligibleForClick = true;
    GameObject* hit = s.enter.Get();

    // Pressing outside the selected object's selectable clears the selection.
    GameObject* selectHandler = GetEventHandler<ISelectHandler>(hit);
    // With a Selectable at or above the hit the selection is left alone here, so pressing another
    // selectable does not pass through an empty selection.
    if (selectHandler != selected.Get() && !GetEventHandler<Selectable>(hit)) SetSelectedGameObject(nullptr);

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles clicks but not downs must still be recorded as pressed, or the
    // release could not click it.
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    s.press = press;
    d.pointerPress = press;
    GameObject* drag = GetEventHandler<IDragHandler>(hit);
    s.drag = drag;
    d.pointerDrag = drag;
    if (drag) Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessDrag(PointerState& s) {
    PointerEventData& d = s.data;
    GameObject* drag = s.drag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // A distance equal to the threshold starts the drag: pressed at (100, 100) and now at
        // (106, 108) is 10 pixels, enough for the default. Once dragging is set, moving back does
        // not end it.
        if (d.useDragThreshold && glm::length(d.position - d.pressPosition) < dragThreshold) return;
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag taken by another object than the pressed one (a list under its buttons) ends that press
        // without a click.
        if (GameObject* press = s.press.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            s.press.Reset();
            d.pointerPress = nullptr;
            d.eligibleForClick = false;
        }
    }
    // Fetched again because OnBeginDrag may have destroyed the object. The first drag frame sends
    // both begin and drag, and OnDrag then comes every frame while held, even with a zero delta.
    if (GameObject* still = s.drag.Get()) Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessRelease(PointerState& s) {
    s.down = false;
    PointerEventData& d = s.data;
    GameObject* press = s.press.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(s.enter.Get());
    // The second test covers a press taken by a child whose click handler is an ancestor: child C
    // takes the down inside clickable B, and a release over C finds B from both sides, so B gets
    // the click. If neither side has a click handler, Execute receives null and does nothing.
    if (press && d.eligibleForClick && (clickHandler == press || GetEventHandler<IPointerClickHandler>(press) == clickHandler))
        Execute<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (GameObject* drag = s.drag.Get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared after the handlers, so up, click and end drag can still read pointerPress,
    // pointerDrag and dragging.
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    s.press.Reset();
    s.drag.Reset();
}

// [SECTION] navigation

NavigationInput EventSystem::ReadDevices() {
    InputSystem& in = input ? *input : InputSystem::Get();
    NavigationInput n;
    const Keyboard& kb = in.GetKeyboard();
    // A tap (down and up between two frames) still counts as one push.
    auto held = [&kb](Key a, Key b) {
        return kb.IsDown(a) || kb.IsDown(b) || kb.WasPressedThisFrame(a) || kb.WasPressedThisFrame(b);
    };
    // Each direction adds to the sum, so opposite keys cancel out: Left with D gives 0.
    if (held(Key::LeftArrow, Key::A)) n.move.x -= 1;
    if (held(Key::RightArrow, Key::D)) n.move.x += 1;
    if (held(Key::UpArrow, Key::W)) n.move.y += 1;
    if (held(Key::DownArrow, Key::S)) n.move.y -= 1;
    for (Key k : {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow, Key::A, Key::D, Key::W, Key::S})
        n.freshPush = n.freshPush || kb.WasPressedThisFrame(k);
    n.submit = kb.WasPressedThisFrame(Key::Enter) || kb.WasPressedThisFrame(Key::NumpadEnter) || kb.WasPressedThisFrame(Key::Space);
    n.cancel = kb.WasPressedThisFrame(Key::Escape);
    for (Gamepad* pad : in.GetGamepads()) {
        const glm::vec2 v = pad->GetDpad() + pad->GetLeftStick();
        n.move += v;
        n.submit = n.submit || pad->WasPressedThisFrame(GamepadButton::South);
        n.cancel = n.cancel || pad->WasPressedThisFrame(GamepadButton::East);
        for (GamepadButton b : {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft, GamepadButton::DpadRight})
            n.freshPush = n.freshPush || pad->WasPressedThisFrame(b);
    }
    // Keys and pads add up, so the sum can leave the range: D with a stick at 0.8 gives 1.8, cut
    // to 1.
    n.move = glm::clamp(n.move, glm::vec2(-1), glm::vec2(1));
    return n;
}

void EventSystem::ProcessNavigation() {
    const NavigationInput n = navigationSource ? navigationSource() : ReadDevices();
    MoveDirection dir = MoveDirection::None;
    if (std::abs(n.move.x) >= 0.5f || std::abs(n.move.y) >= 0.5f) {
        // The stronger axis wins and a tie goes to vertical: (0.7, -0.6) is Right, (1, 1) is Up.
        if (std::abs(n.move.x) > std::abs(n.move.y)) dir = n.move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
        else dir = n.move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
    }
    const float now = Time::RealtimeSinceStartup();
    if (dir == MoveDirection::None) {
        // Forgetting the direction lets the next push move at once instead of waiting for a
        // repeat.
        heldMove = MoveDirection::None;
    } else if (dir != heldMove || n.freshPush) {
        // A new direction, or a new tap in the same one, moves at once and restarts the long
        // delay. With the defaults a held push moves at about 0, 0.5, 0.6 and 0.7 seconds.
        heldMove = dir;
        nextRepeat = now + repeatDelay;
        Move(dir);
    } else if (now >= nextRepeat) {
        // Counted from now rather than from the missed time, so a slow frame gives one move and
        // not a burst.
        nextRepeat = now + repeatRate;
        Move(dir);
    }
    // After the move, so a submit in the same frame reaches the newly selected object.
    if (n.submit) Submit();
    if (n.cancel) Cancel();
}

}  // namespace engine
