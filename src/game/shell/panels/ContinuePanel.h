#pragma once
// ContinuePanel: the offer to continue a stage that was interrupted (the application closed mid-stage),
// shown above the home panel at the first home of a run when the stage record says a stage is being
// played. It shows the stage, the time reached, the kills and the level. Continue plays the record's
// stage again from the saved time with the run's abilities, level and kills kept (resetAbilities false)
// - no stamina, it is the same run; discard ends the run (isPlaying false) and the offer slides away.
// Later homes of the same run never offer it. Main thread only.
#include <functional>
#include <memory>

#include "game/shell/panels/ShellPanel.h"
#include "platform/ui/Graphic.h"

namespace nf {

class StageSave;

class ContinuePanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "ContinuePanel";
    engine::Button* confirmButton = nullptr;
    engine::Button* cancelButton_ = nullptr;
    engine::UIText* stageText = nullptr;
    engine::UIImage* stageIcon = nullptr;
    engine::RectTransform* popup = nullptr;

    void Init() override;
    void ShowPanel() override;
    void Continue();
    void Discard();

    // Shows the offer when the record holds an interrupted run and this is the run's first home; true
    // when it was shown.
    static bool OfferOnce();
    static void ResetOfferForTests() { offered = false; }

private:
    static inline bool offered = false;
    bool leaving = false;
};

}  // namespace nf
