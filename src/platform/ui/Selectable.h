#pragma once
// Selectables: the controls that take selection and navigation - Button (and its press-sensitive form),
// Toggle and Slider - over the common Selectable.
//
// Selectable: interactable flag (also false under a non-interactable canvas group); a colour transition
// that tints the target graphic per state (normal, highlighted = hovered, pressed, selected, disabled),
// faded over fadeDuration of real time; navigation to a neighbour: None, Horizontal, Vertical, Automatic
// (the nearest selectable whose centre lies in that direction, scored by direction over distance) or
// Explicit (the four neighbours as given - nullptr stops there). Any selectable can be selected, even a
// non-interactable one, so lists of things one cannot afford can still be browsed; automatic navigation
// considers them too. Pointer presses select it when interactable.
//
// Button: onClick on a click (press and release over it), on submit, and - for a PressButton - already on
// the pointer press (a pause button must react at once). A non-interactable button ignores all three.
// Every click of a button that plays the run's click sound first hands that sound to its player (both
// given once by the game through SetClickSound).
// Toggle: isOn flips on click / submit; its graphic (the check mark) is shown only while on;
// onValueChanged(bool). Slider: value in [min, max] (whole numbers optional), moved by pointer press and
// drag along its direction and by left/right (or up/down) moves in steps of a tenth; the fill rectangle
// spans 0..value, the handle sits at value; onValueChanged(float).
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;
};

class Selectable;

struct Navigation {
    enum class Mode { None, Horizontal, Vertical, Automatic, Explicit };
    Mode mode = Mode::Automatic;
    WeakRef<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public Component,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool GetInteractable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    // Interactable here and under every canvas group above.
    bool IsInteractable();

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Navigation navigation;
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    // Selects it through the current event system.
    void Select();
    bool IsSelected() const;
    SelectionState CurrentState();

    // Neighbours per the navigation mode (nullptr: none).
    Selectable* FindSelectableOnLeft();
    Selectable* FindSelectableOnRight();
    Selectable* FindSelectableOnUp();
    Selectable* FindSelectableOnDown();
    Selectable* FindSelectable(glm::vec2 direction);

    // Active, enabled selectables in enabling order.
    static const std::vector<Selectable*>& AllSelectables();

    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(MoveDirection d) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyTransition(bool instant);
    bool pointerDown = false, pointerInside = false, hasSelection = false;

private:
    bool interactable = true;
    WeakRef<Component> targetGraphic;
    Color currentTint = Color::White();
    bool tintStarted = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<> onClick;
    // Whether a click plays the run's click sound; off for a button that plays its own sound, or none.
    bool playsClickSound = true;
    bool clickOnPress = false;

    // The run's click sound and what plays it (an empty sound or no player: clicks are silent).
    static void SetClickSound(std::string sound, std::function<void(const std::string& sound)> play);
    // Clicks as a press would (when active and interactable); false when it did not.
    bool Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnSubmit() override;
};

// A button that clicks on the pointer press instead of the release.
class PressButton final : public Button {
public:
    PressButton() { clickOnPress = true; }
};

class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    bool GetIsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const;
    void SetGraphic(Graphic* g);
    Event<bool> onValueChanged;

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;

protected:
    void OnEnable() override;

private:
    void Refresh();
    bool isOn = false;
    WeakRef<Component> graphic;
};

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0.f, maxValue = 1.f;
    bool wholeNumbers = false;

    float GetValue() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float n);
    RectTransform* GetFillRect() const;
    void SetFillRect(RectTransform* r);
    RectTransform* GetHandleRect() const;
    void SetHandleRect(RectTransform* r);
    Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnMove(MoveDirection d) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    bool Horizontal() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    float value = 0.f;
    WeakRef<Component> fillRect, handleRect;
};

}  // namespace engine
