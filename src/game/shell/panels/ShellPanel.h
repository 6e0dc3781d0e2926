#pragma once
// ShellPanel and ShellNavigator: what every shell panel adds to BasePanel for keyboard and gamepad play,
// and the one component that steers selection between panels.
//
// ShellPanel: `firstSelected` is the control a keyboard or gamepad user lands on when the panel comes
// to the top; `cancelButton` is pressed by Escape / gamepad east while the panel is on top (the panel's
// close or "no" button; none = cancel does nothing). While a panel hides (its closing fade runs) it no
// longer takes pointer or navigation input, so a double click cannot run an action twice.
//
// ShellNavigator (one per run, on the event system's object): every frame it finds the modal on top -
// the host's overlay when one is shown (SetOverlayModal), else the active, not hiding BasePanel that is
// drawn last - and
//  - links the modal's visible selectables to each other by their screen places (explicit neighbours,
//    nearest in each direction), so moves never wander into a panel underneath;
//  - keeps the selection inside the modal: a selection elsewhere (or none, or a hidden control) moves to
//    the modal's firstSelected, else its first interactable control;
//  - turns cancel into a press of the modal's cancel button;
//  - leaves both alone while the selection is on a control drawn above the modal (a window of the stage
//    over a panel the player has not closed yet), which then keeps them.
// Controls outside every modal keep their own navigation. Main thread only.
#include <vector>

#include "game/shell/UIManager.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/Selectable.h"

namespace nf {

class ShellPanel : public BasePanel {
public:
    engine::Selectable* firstSelected = nullptr;
    engine::Button* cancelButton = nullptr;

    bool Hiding() const { return hiding; }
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;

    // Plays the click sound of a button that is pressed in code (bindings run through Button::Press,
    // which does it already).
    static void PlayButtonSound();

private:
    void SetInputEnabled(bool on);
    bool hiding = false;
};

// On a shell canvas: matches the canvas to the screen every frame the way the host's screen adaptation
// does (match width on screens narrower than the 1080x1920 design, else height), so a canvas made after
// the scene's adaptation, or a window resized later, still holds the whole design.
class ShellCanvasFit final : public engine::Component {
protected:
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

class ShellNavigator final : public engine::Component {
public:
    static ShellNavigator* Instance() { return instance.Get(); }

    // The host's overlay takes the top while shown (root nullptr: none).
    static void SetOverlayModal(engine::GameObject* root, engine::Selectable* first, engine::Button* cancel);

    // The modal on top right now (nullptr: none), and its controls as linked this frame.
    engine::GameObject* TopModal();
    const std::vector<engine::Selectable*>& ModalControls() const { return controls; }

    // Links `controls` to each other by their screen rectangles (explicit neighbours): exposed for tests.
    static void LinkByPlace(const std::vector<engine::Selectable*>& controls);

    // One pass of the rules above (the component runs it every frame; tests may call it).
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override { Refresh(); }

private:
    void OnCancel();
    static inline engine::WeakRef<ShellNavigator> instance;
    static inline engine::WeakRef<engine::GameObject> overlayRoot;
    static inline engine::WeakRef<engine::Selectable> overlayFirst;
    static inline engine::WeakRef<engine::Button> overlayCancel;
    std::vector<engine::Selectable*> controls;
    engine::WeakRef<engine::Component> cancelTarget;
    engine::WeakRef<engine::EventSystem> hooked;
    uint64_t cancelSub = 0;
};

}  // namespace nf
