#pragma once
// IStageScreen: the in-stage screen as the stage controller drives it - hidden when a stage ends (the
// shell's result panel takes over) and shown again when a revive resumes the stage. The screen itself
// lives with the HUD, above this layer; it implements this so the controller needs no HUD header.
#include <functional>

namespace nf {

class IStageScreen {
public:
    virtual void Show(std::function<void()> onFinish = {}) = 0;
    virtual void Hide(std::function<void()> onFinish = {}) = 0;
    virtual bool IsShown() const = 0;

protected:
    ~IStageScreen() = default;
};

}  // namespace nf
