#pragma once
// UITimer: the stage clock on the in-stage screen.
//
// Every frame while active (also while the game is paused, when the time simply does not move) it reads
// the timeline player's time t, shows it as "mm:ss" (minutes wrap at 60: 3600 s shows "00:00") and
// stores t into the stage record's time, so a stage interrupted by closing the application continues
// from there. The time source is the stage's timeline player, which the stage's builder (or a test) sets
// as `director`; without one nothing is shown or stored.
// Show() activates the timer and fades the text to alpha 1 over 0.3 s; Hide() fades it to 0 over 0.3 s
// and then deactivates the object; either stops a fade still running. The record is fetched from the
// save service at creation (none: the time is shown but not stored).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/tween/Tween.h"

namespace engine {
class PlayableDirector;
class UIText;
}  // namespace engine

namespace nf {

class StageSave;

class UITimer : public engine::Component {
public:
    static constexpr float kFadeDuration = 0.3f;

    engine::UIText* timerText = nullptr;
    engine::PlayableDirector* director = nullptr;  // the stage's timeline player
    std::shared_ptr<StageSave> stageSave;           // fetched at creation when not set

    void Show();
    void Hide();
    // One refresh: text and record from time t (seconds into the timeline).
    void Refresh(double t);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::tween::Tween fade;
    std::string shown;
};

}  // namespace nf
