#pragma once
// Ad views and host-driven components placed in scenes: the native-ad view and its icon-sized sibling,
// the ad mask, the host-started events, the channel-dependent entries, the shortcut marker, the icon
// ad request and the safe-area inset.
//
// The views decide what to show (layout by creative type, which groups, which pictures to download,
// which reports to send); what they show goes to scene objects (groups are shown and hidden with
// SetActive) and to AdViewParts, the drawing seam that the scene builder fills with the UI toolkit's
// texts and images. A part left empty is skipped, so the logic runs headless and in tests.
// Pictures are fetched with engine::PictureDownload (http/https only, size-capped), bound to the view:
// a download that ends after the view is gone is dropped. A failed download leaves the image empty and
// the ad shown.
// Channel-dependent components ask for the channel settings before their first frame; the callback is
// bound to the component, so one destroyed before the answer is not touched.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "game/shell/ChannelObj.h"
#include "game/shell/ClientIdeMessage.h"
#include "game/shell/NativeAdData.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace engine {
class GameObject;
}

namespace nf {

// Picture slots of the ad views.
enum class AdPicture { Image, Small, Video, Three0, Three1, Three2, Mini };

struct AdViewParts {
    std::function<void(std::string_view)> setSource, setButtonText, setTitle;
    std::function<void(AdPicture, Picture)> setPicture;  // nullptr picture = clear
    // The close button (or the mini close button when mini is true): size, anchored position, colour.
    std::function<void(bool mini, glm::vec2 size, glm::vec2 position, engine::Color colour)> placeCloseButton;
    // Places the icon view's roots (anchor point and anchored position, canvas units).
    std::function<void(bool mini, glm::vec2 anchor, glm::vec2 position)> placeIconRoot;
};

// Where positionAssay puts an icon: anchor (both corners) and anchored position.
struct IconPlacement {
    glm::vec2 anchor;
    glm::vec2 position;
};
IconPlacement PositionAssay(glm::vec2 rectSize, const JCLIconAd& icon, glm::vec2 screenSize);

class ADCanvasInfo : public engine::Component {
public:
    engine::GameObject* NativeAd = nullptr;
    engine::GameObject* AdImageGroup = nullptr;
    engine::GameObject* AdTextGroup = nullptr;
    engine::GameObject* AdSmallGroup = nullptr;
    engine::GameObject* AdThreeGroup = nullptr;
    engine::GameObject* AdVideoGroup = nullptr;
    AdViewParts parts;
    bool AdTextGroupBtn = false;
    bool AdCloseIconBtn = false;
    std::string adId;
    int num = 0;

    void showNativeAD(const JCLNaviteAdData& data);
    void onCallNativeClose();
    // Buttons.
    void clickNativeBtn();
    void onNativeDownload();
    void onNativeClose();
    void clickNativeCloseBg();
    void clickNativeTextGroup();

    // The canvas scaler this view sets for itself before its first frame (1024x576 landscape, else
    // 576x1024, match height in landscape): exposed for the builder.
    static glm::vec2 ReferenceResolution(glm::ivec2 screen, float& match);

protected:
    virtual const char* ReportPrefix() const { return ""; }
    void ResetView();
    // Shows the creative-type layout of `item`; false when the needed picture address is missing.
    bool ShowLayout(const JCLNaviteAdItem& item);
    void Download(const std::string& url, AdPicture slot);
    void Report(const char* what);
    void Show(engine::GameObject* go, bool on);
};

class ADCanvasIconInfo final : public ADCanvasInfo {
public:
    engine::GameObject* Icon_NativeGroup = nullptr;
    engine::GameObject* Icon_miniAD = nullptr;
    glm::vec2 iconRectSize{200, 200};
    glm::vec2 miniRectSize{100, 100};
    glm::vec2 screenSize{1080, 1920};  // canvas units of the screen (the builder sets it)

    void showNativeAD(const JCLNaviteAdData& data);
    void onCallNativeClose();
    void setIconShow(bool show);

protected:
    const char* ReportPrefix() const override { return "icon_"; }
};

class JADMask final : public engine::Component {
public:
    engine::GameObject* View = nullptr;
    void HideView();

protected:
    void Start() override { HideView(); }
};

class JOperateFunction final : public engine::Component {
public:
    const engine::Template* LBR = nullptr;
    const engine::Template* RP = nullptr;
    void AcceptOperate(const std::string& type);
};

// Entries shown or hidden by the channel settings. Each asks once, before its first frame, and applies
// the rule to every object of its kind in the scene.
class AdShowIcon final : public engine::Component {
protected:
    void Start() override;
};
class AdShowSideBar final : public engine::Component {
protected:
    void Start() override;
};
class AdShowTurn final : public engine::Component {
public:
    static bool HiddenOnChannel(Channel c);

protected:
    void Start() override;
};

class AdShowView final : public engine::Component {
public:
    engine::GameObject* policyButton = nullptr;
    engine::GameObject* moreButton = nullptr;
    engine::GameObject* resButton = nullptr;
    engine::GameObject* emailText = nullptr;
    std::function<void(std::string_view)> setEmailText;  // drawing seam
    void OnClickPolicyButton();
    void OnClickMoreButton();
    void Apply(const ChannelObj& c);

protected:
    void Start() override;
};

class AdShowDesktop final : public engine::Component {
protected:
    void Start() override;
};

class AdShowNotBtnView final : public engine::Component {
protected:
    void Start() override;
};

// Safe-area inset of a UI rectangle: offsets (min = bottom-left, max = top-right) as the host's sign
// convention has them - portrait (0, safeSize) top-right and (0, 0) bottom-left; landscape
// (-safeSize, 0) and (safeSize, 0).
struct SafeInset {
    glm::vec2 offsetMin{0, 0};
    glm::vec2 offsetMax{0, 0};
};
SafeInset SafeAreaInset(bool portrait, int safeSize);

class AdaptScreen final : public engine::Component {
public:
    bool IsPortrait = true;
    int hight = 0;
    int width = 0;
    std::function<void(const SafeInset&)> applyInset;  // the rectangle `formTransForm`, through the seam
    void Apply(const ChannelObj& c);

protected:
    void Start() override;
};

}  // namespace nf
