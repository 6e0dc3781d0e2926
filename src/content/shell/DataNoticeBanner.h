#pragma once
// DataNoticeBanner: tells the player on screen what went wrong with their data (engine::DataNotices) -
// a damaged save or preferences file kept aside, a data folder that takes no writes - in the current
// language, with the file or folder named so that support can recover it.
//
// A banner at the top of a persistent canvas (sort order 90: above the shell's panels, below the host's
// overlay). Only the banner takes clicks, so the game goes on under it; "OK" dismisses every notice
// shown, and so do kShowSeconds of real time (keys and gamepads may never reach the button). It follows
// the notices each frame: one raised later (a save that fails in a stage) shows at once, and the time
// starts again. Headless runs build it too. Main thread only.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/DataNotices.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace nf {

class DataNoticeBanner final : public engine::Component {
public:
    static constexpr float kShowSeconds = 20.f;
    engine::GameObject* banner = nullptr;  // inactive while nothing is pending
    engine::UIText* title = nullptr;
    engine::UIText* message = nullptr;
    engine::Button* okBtn = nullptr;

    bool Shown() const { return banner && banner->ActiveSelf(); }
    // The player's sentence for one notice, in the current language.
    static std::string MessageFor(const engine::DataNoticeEntry& notice);

    static DataNoticeBanner* Instance() { return instance.Get(); }
    // Builds the banner's persistent canvas once per run.
    static DataNoticeBanner* Create();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    static inline engine::WeakRef<DataNoticeBanner> instance;
    uint64_t seen = ~uint64_t{0};
    bool seenChinese = false;
    float shownFor = 0;  // real seconds the current notices have been shown
};

}  // namespace nf
