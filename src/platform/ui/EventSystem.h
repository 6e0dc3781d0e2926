#pragma once
// EventSystem: pointers, selection and navigation for the UI.
//
// Pointers: the mouse (pointer id kMousePointerId) and every touch contact (its touch id), each contact
// once (the input devices drop SDL's synthetic copies). Each frame, in the UI layout phase after the
// layout, every pointer is raycast against the canvases - higher sort order first, then the graphic drawn
// last - through masks (clipped areas do not hit) and canvas groups (blocksRaycasts = false passes
// through). Events go to the first object up the hierarchy from the hit that has a handler for them:
//   enter / exit (the hovered chain), down (and selection of the pressed selectable), up, click (when
//   released over the object that took the press, and no drag began on another), begin drag / drag / end
//   drag (after the drag threshold unless the handler turns it off in OnInitializePotentialDrag), scroll
//   (mouse wheel, to the hovered object).
// A press that hits no selectable clears the selection.
//
// Selection: one selected object at a time; SetSelectedGameObject sends deselect to the old one and
// select to the new one (a non-interactable button can be selected). Navigation: a move (keys, d-pad,
// stick, with a repeat delay) goes to the selected object's move handlers (selectables find their
// neighbour: explicit neighbours as given, else the nearest selectable in that direction); with nothing
// selected a move selects the first selected object. Submit and cancel go to the selected object; cancel
// is also announced on onCancel.
//
// Navigation input comes from the devices by default (arrows and WASD, d-pad and left stick; Enter,
// Space, gamepad south = submit; Escape, gamepad east = cancel). SetNavigationSource replaces it (the
// game feeds its "UI" action map through it). Handlers run inside Process(), in the UI layout phase.
//
// Lifetime: a component; the first enabled one is Current(). Objects held across frames (pressed,
// dragged, hovered, selected) are checked references, so a destroyed target just stops getting events.
#include <functional>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"

namespace engine {

class GameObject;
class InputSystem;
class Graphic;

constexpr int kMousePointerId = -1;

struct PointerEventData {
    int pointerId = kMousePointerId;
    glm::vec2 position{0, 0};       // screen pixels
    glm::vec2 delta{0, 0};          // since the last event of this pointer
    glm::vec2 pressPosition{0, 0};
    glm::vec2 scrollDelta{0, 0};    // wheel notches (y > 0: away from the user)
    GameObject* pointerEnter = nullptr;   // hovered object (the raycast hit)
    GameObject* pointerPress = nullptr;   // object that took the press
    GameObject* pointerDrag = nullptr;    // object that takes the drag
    bool dragging = false;
    bool useDragThreshold = true;
    bool eligibleForClick = false;
    bool used = false;
};

enum class MoveDirection { None, Left, Up, Right, Down };

// Handler interfaces: a component implements the ones it wants.
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler { virtual ~IInitializePotentialDragHandler() = default; virtual void OnInitializePotentialDrag(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };
struct IMoveHandler { virtual ~IMoveHandler() = default; virtual void OnMove(MoveDirection d) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit() = 0; };
struct ICancelHandler { virtual ~ICancelHandler() = default; virtual void OnCancel() = 0; };

// One frame of navigation input.
struct NavigationInput {
    glm::vec2 move{0, 0};  // -1..1 per axis; beyond 0.5 counts as a push
    bool freshPush = false; // a move control went down this frame (a new push, not a held one)
    bool submit = false;   // pressed this frame
    bool cancel = false;   // pressed this frame
};

struct RaycastHit {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
};

class EventSystem final : public Component {
public:
    explicit EventSystem(InputSystem* input = nullptr);
    ~EventSystem() override;

    static EventSystem* Current();

    // Selection.
    GameObject* GetCurrentSelectedGameObject() const { return selected.Get(); }
    void SetSelectedGameObject(GameObject* go);
    GameObject* GetFirstSelectedGameObject() const { return firstSelected.Get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected = go; }

    // Navigation.
    void SetNavigationSource(std::function<NavigationInput()> source) { navigationSource = std::move(source); }
    bool GetSendNavigationEvents() const { return sendNavigation; }
    void SetSendNavigationEvents(bool v) { sendNavigation = v; }
    float repeatDelay = 0.5f;   // seconds (real time) before a held move repeats
    float repeatRate = 0.1f;    // seconds between repeats
    float dragThreshold = 10.f; // screen pixels
    // Sends one move / submit / cancel to the selection now (tests, the game's own action map).
    void Move(MoveDirection d);
    void Submit();
    void Cancel();
    Event<> onCancel;

    // Topmost UI object under a screen point (nullptr: none), and every hit, topmost first.
    static RaycastHit Raycast(glm::vec2 screen);
    static void RaycastAll(glm::vec2 screen, std::vector<RaycastHit>& out);
    // True while any pointer is over a UI raycast target (world input can ignore such touches).
    bool IsPointerOverUI(int pointerId = kMousePointerId) const;

    // One step of input processing; the UI system calls it every frame.
    void Process();

    // Handler lookup: the first object from go upwards with an active, enabled component of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    // Calls fn on every active, enabled H of go; false when go has none.
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn);
    // Execute on the first object upwards that has an H; returns that object.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        PointerEventData data;
        WeakRef<GameObject> press, drag, enter;
        std::vector<WeakRef<GameObject>> hovered;  // hovered chain
        bool down = false;
        bool seen = false;
        bool hitKnown = false;  // enter holds a raycast of this pointer (see ProcessPointer)
    };
    PointerState& PointerFor(int pointerId);
    void ProcessPointer(PointerState& s, glm::vec2 pos, bool pressed, bool released, bool stillDown);
    void ProcessPress(PointerState& s);
    void ProcessRelease(PointerState& s);
    void ProcessDrag(PointerState& s);
    void UpdateHover(PointerState& s, GameObject* hit);
    void ProcessNavigation();
    NavigationInput ReadDevices();

    InputSystem* input;
    std::map<int, PointerState> pointers;
    std::vector<std::map<int, PointerState>::node_type> spentPointers;  // nodes of contacts gone, for reuse
    WeakRef<GameObject> selected, firstSelected;
    std::function<NavigationInput()> navigationSource;
    bool sendNavigation = true;
    MoveDirection heldMove = MoveDirection::None;
    float nextRepeat = 0.f;
    bool selecting = false;
};

// [SECTION] template definitions

}  // namespace engine

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

namespace detail {
// Pointers are processed every frame: the component walks read the object's own list (nothing runs
// during a test) or copy it to the stack (handlers may add or remove components), never to the heap
// for the few components an object has.
template <class H>
bool HasHandler(GameObject* go) {
    if (!go || go->IsDestroyed() || !go->ActiveInHierarchy()) return false;
    for (Component* c : go->ComponentList())
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    return false;
}
}  // namespace detail

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        if (detail::HasHandler<H>(g)) return g;
        Transform* p = g->GetTransform().GetParent();
        g = p ? &p->GetGameObject() : nullptr;
    }
    return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* go, F&& fn) {
    if (!go || go->IsDestroyed() || !go->ActiveInHierarchy()) return false;
    constexpr size_t kOnStack = 16;
    Component* onStack[kOnStack];
    std::vector<Component*> onHeap;
    const std::vector<Component*>& list = go->ComponentList();
    Component** comps = onStack;
    size_t n = 0;
    if (list.size() <= kOnStack) {
        for (Component* c : list)
            if (!c->IsDestroyed()) onStack[n++] = c;
    } else {
        go->GetComponents(onHeap);
        comps = onHeap.data();
        n = onHeap.size();
    }
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i];
        H* h = dynamic_cast<H*>(c);
        if (h && c->IsActiveAndEnabled()) {
            fn(*h);
            any = true;
        }
    }
    return any;
}

template <class H, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace engine
