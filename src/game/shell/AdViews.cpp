#include "game/shell/AdViews.h"
#include "game/shell/panels/RewardPanels.h"

#include "game/shell/AdShow.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/Texts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/PictureDownload.h"

namespace nf {

using engine::Log;

// [SECTION] placement helpers

IconPlacement PositionAssay(glm::vec2 rect, const JCLIconAd& icon, glm::vec2 screen) {
    // Half the rectangle's size is added to the configured number, so for a rectangle positioned
    // by its centre that number is the gap to the edge. A 200-wide icon on the left with
    // horizontal_num 20 gets x = 100 + 20 = 120.
    const float hw = rect.x * 0.5f, hh = rect.y * 0.5f;
    const float nh = static_cast<float>(icon.horizontal_num), nv = static_cast<float>(icon.vertical_num);
    // This is the result for any word other than the ones tested below: the anchor stays in the
    // middle of that axis and the configured number is used directly as a signed offset.
    IconPlacement p{{0.5f, 0.5f}, {nh, nv}};
    if (icon.horizontal == "left") {
        p.anchor.x = 0;
        p.position.x = hw + nh;
    } else if (icon.horizontal == "right") {
        // Anchored at the right edge, the offset has to be negative to move inwards; the top edge
        // below works the same way, as y grows upwards.
        p.anchor.x = 1;
        p.position.x = -(hw + nh);
    }
    if (icon.vertical == "top") {
        p.anchor.y = 1;
        p.position.y = -(hh + nv);
    } else if (icon.vertical == "bottom") {
        p.anchor.y = 0;
        p.position.y = hh + nv;
    }
    float& x = p.position.x;
    float& y = p.position.y;
    // Limits the offset so that, from an edge anchor, the rectangle's far side stays on the
    // screen: with a screen 1080 wide and hw 100, x stays within -980 to 980. The sign is kept
    // because it tells the direction from the anchor.
    if (x > 0 && x > screen.x - hw) x = screen.x - hw;
    if (x <= 0 && -x > screen.x - hw) x = -(screen.x - hw);
    if (y > 0 && y > screen.y - hh) y = screen.y - hh;
    if (y <= 0 && -y > screen.y - hh) y = -(screen.y - hh);
    return p;
}

SafeInset SafeAreaInset(bool portrait, int safeSize) {
    const float s = static_cast<float>(safeSize);
    if (portrait) return SafeInset{{0, 0}, {0, s}};
    return SafeInset{{s, 0}, {-s, 0}};
}

glm::vec2 ADCanvasInfo::ReferenceResolution(glm::ivec2 screen, float& match) {
    // The comparison is strict, so a square screen gets the portrait values.
    if (screen.x > screen.y) {
        match = 1;
        return {1024, 576};
    }
    match = 0;
    return {576, 1024};
}

// [SECTION] native-ad view

void ADCanvasInfo::Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Clears what an earlier ad left behind, so that an ad with fewer pictures does not show old ones.
// The Mini slot is not in this list; the icon view clears it itself. adId is kept on purpose of
// later reports: onNativeClose resets first and reports afterwards.
void ADCanvasInfo::ResetView() {
    Show(AdImageGroup, false);
    Show(AdSmallGroup, false);
    Show(AdThreeGroup, false);
    Show(AdVideoGroup, false);
    if (parts.setPicture)
        for (AdPicture p : {AdPicture::Image, AdPicture::Small, AdPicture::Video, AdPicture::Three0, AdPicture::Three1,
                            AdPicture::Three2})
            parts.setPicture(p, nullptr);
    AdTextGroupBtn = false;
    AdCloseIconBtn = false;
}

void ADCanvasInfo::Download(const std::string& url, AdPicture slot) {
    engine::WeakRef<ADCanvasInfo> self(this);
    engine::PictureDownload::Fetch(url, this, [self, slot](Picture picture) {
        ADCanvasInfo* v = self.Get();
        if (!v || !picture) return;  // on error nothing is shown
        if (v->parts.setPicture) v->parts.setPicture(slot, std::move(picture));
    });
}

void ADCanvasInfo::Report(const char* what) {
    // The virtual prefix separates the two views' messages: the base view sends reportAdShow, the
    // icon view icon_reportAdShow.
    ClientIdeSystem::Control(std::string(ReportPrefix()) + what, std::string_view(adId));
}

bool ADCanvasInfo::ShowLayout(const JCLNaviteAdItem& item) {
    const int t = item.creativeType;
    const std::string url = item.imgUrlList.empty() ? std::string() : item.imgUrlList[0];
    switch (t) {
        case 2: case 3: case 4: case 102: case 103: case 104:
            if (url.empty()) return false;
            Download(url, AdPicture::Image);
            Show(AdImageGroup, true);
            return true;
        case 6: case 9: case 106: case 109:
            if (url.empty()) return false;
            Download(url, AdPicture::Video);
            Show(AdVideoGroup, true);
            return true;
        case 7: case 107:
            Log::Info("小图广告: {}", engine::Outside(url));
            if (!url.empty()) Download(url, AdPicture::Small);
            Show(AdSmallGroup, true);
            return true;
        case 8: case 108: {
            if (item.imgUrlList.empty()) return false;
            static constexpr AdPicture slots[] = {AdPicture::Three0, AdPicture::Three1, AdPicture::Three2};
            for (size_t i = 0; i < item.imgUrlList.size() && i < 3; ++i)
                if (!item.imgUrlList[i].empty()) Download(item.imgUrlList[i], slots[i]);
            Show(AdThreeGroup, true);
            return true;
        }
        default:  // 5, 105 and anything else: text only
            return true;
    }
}

void ADCanvasInfo::showNativeAD(const JCLNaviteAdData& data) {
    ResetView();
    Log::Info("native ad: code {} with {} items", data.code, data.adList.size());
    // This check must come before front(), which is undefined on an empty list.
    if (data.code != 200 || data.adList.empty()) return;
    const JCLNaviteAdItem& item = data.adList.front();
    if (parts.setSource) parts.setSource(item.source);
    if (parts.setButtonText) parts.setButtonText(item.clickBtnTxt);
    if (parts.setTitle) parts.setTitle(item.title);
    const JCLADConfig& c = data.config;
    // closePosY is negated, so 30 in the data becomes -30 here. The colour's alpha is 120/255,
    // about 0.47, for a test ad and 0 otherwise, which makes it fully transparent.
    if (parts.placeCloseButton)
        parts.placeCloseButton(false, {float(c.closeBtnWidth), float(c.closeBtnHeight)},
                               {float(c.closePosX), -float(c.closePosY)},
                               engine::Color{0, 1, 34.f / 255.f, c.isTest ? 120.f / 255.f : 0.f});
    AdTextGroupBtn = c.isTextBtn;
    AdCloseIconBtn = c.closeBgBtn;
    if (!ShowLayout(item)) return;
    Show(NativeAd, true);
    // Report sends adId, so the new id has to be stored first.
    adId = item.adId;
    Report("reportAdShow");
}

// Closes the view without telling the host; onNativeClose is the variant that also sends a report.
void ADCanvasInfo::onCallNativeClose() {
    Show(NativeAd, false);
    ResetView();
}

void ADCanvasInfo::clickNativeBtn() {
    Log::Info("点击广告");
    // Nothing is reported while no id is stored, for example before the first ad has been shown.
    if (!adId.empty()) Report("reportAdClick");
}

void ADCanvasInfo::onNativeDownload() {
    Log::Info("点击下载按钮");
    if (!adId.empty()) Report("startDownload");
}

void ADCanvasInfo::onNativeClose() {
    Log::Info("关闭广告");
    Show(NativeAd, false);
    ResetView();
    Report("reportAdclose");
}

// With closeBgBtn set in the ad's configuration, a click on the close background counts as a click
// on the ad; otherwise it is only logged.
void ADCanvasInfo::clickNativeCloseBg() {
    Log::Info("点击关闭");
    if (AdCloseIconBtn) clickNativeBtn();
}

void ADCanvasInfo::clickNativeTextGroup() {
    Log::Info("点击文字");
    if (AdTextGroupBtn) clickNativeBtn();
}

// [SECTION] icon view

void ADCanvasIconInfo::showNativeAD(const JCLNaviteAdData& data) {
    ResetView();
    if (parts.setPicture) parts.setPicture(AdPicture::Mini, nullptr);
    Log::Info("icon native ad: code {} with {} items", data.code, data.adList.size());
    if (data.code != 200 || data.adList.empty()) return;
    const JCLNaviteAdItem& item = data.adList.front();
    if (parts.placeIconRoot) {
        // Both roots are placed from the same icon data but with their own sizes: for "left" and
        // horizontal_num 20, the default widths of 200 and 100 give x = 120 and x = 70.
        const IconPlacement a = PositionAssay(iconRectSize, data.icon, screenSize);
        const IconPlacement b = PositionAssay(miniRectSize, data.icon, screenSize);
        parts.placeIconRoot(false, a.anchor, a.position);
        parts.placeIconRoot(true, b.anchor, b.position);
    }
    if (parts.setSource) parts.setSource(item.source);
    if (parts.setTitle) parts.setTitle(item.title);
    const JCLADConfig& c = data.config;
    const engine::Color closeColour{0, 1, 34.f / 255.f, c.isTest ? 120.f / 255.f : 0.f};
    const glm::vec2 size{float(c.closeBtnWidth), float(c.closeBtnHeight)};
    const glm::vec2 pos{float(c.closePosX), -float(c.closePosY)};
    AdTextGroupBtn = c.isTextBtn;
    AdCloseIconBtn = c.closeBgBtn;
    // Type 2 uses the mini view and bypasses ShowLayout, so creativeType plays no part and a
    // missing picture does not stop the ad from being shown and reported.
    if (data.icon.type == 2) {
        if (parts.placeCloseButton) parts.placeCloseButton(true, size, pos, closeColour);
        // The item's own icon is preferred, then the first entry of imgUrlList; with neither, no
        // download starts.
        const std::string url = !item.icon.empty() ? item.icon : item.imgUrlList.empty() ? "" : item.imgUrlList[0];
        if (!url.empty()) Download(url, AdPicture::Mini);
        Show(Icon_miniAD, true);
    } else {
        if (parts.placeCloseButton) parts.placeCloseButton(false, size, pos, closeColour);
        if (!ShowLayout(item)) return;
        Show(NativeAd, true);
    }
    // Comes after both branches, so a full-size layout that lacks its picture returns before the
    // group is shown or a report is sent.
    Show(Icon_NativeGroup, true);
    adId = item.adId;
    Report("reportAdShow");
}

// Hides the base method instead of overriding it, since that one is not virtual: a call through an
// ADCanvasInfo pointer or reference runs the base version. The same holds for showNativeAD.
void ADCanvasIconInfo::onCallNativeClose() {
    Show(NativeAd, false);
    Show(Icon_miniAD, false);
    ResetView();
}

void ADCanvasIconInfo::setIconShow(bool show) { Show(Icon_NativeGroup, show); }

// [SECTION] mask and events

void JADMask::HideView() {
    if (View) View->SetActive(false);
}

void JOperateFunction::AcceptOperate(const std::string& type) {
    Log::Info("接收到类型{},请求显示", type);
    const engine::Template* t = nullptr;
    if (type == JOperate::LBR) {
        Log::Info("福袋雨事件处理");
        if (FDYScene::Open()) {
            Log::Info("the lucky-bag rain is already open; the host's second start is ignored");
            return;
        }
        t = LBR;
    } else if (type == JOperate::RP) {
        Log::Info("随机道具事件处理");
        if (FDScene::Open()) {
            Log::Info("the random-props event is already open; the host's second start is ignored");
            return;
        }
        t = RP;
    } else {
        Log::Warning("host operation '{}' is not one this game knows; ignored", type.substr(0, 40));
        return;
    }
    if (t) {
        engine::GameObject* copy = engine::Instantiate(*t, &GetTransform());
        if (copy) copy->SetActive(true);
    }
}

// [SECTION] channel-dependent entries

namespace {
// Gives every object found with component T the same state. The callbacks using it capture
// nothing, because they reach their objects through this search and not through the component that
// asked.
template <class T>
void ShowAll(bool show) {
    for (T* c : engine::FindObjectsOfType<T>(true)) c->GetGameObject().SetActive(show);
}
}  // namespace

void AdShowIcon::Start() {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([](const ChannelObj& c) {
        ShowAll<AdShowIcon>(c.showAdIcon);
    }));
}

void AdShowSideBar::Start() {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([](const ChannelObj& c) {
        ShowAll<AdShowSideBar>(c.showSideCard);
    }));
}

bool AdShowTurn::HiddenOnChannel(Channel c) {
    return c == Channel::oppo || c == Channel::oppo_rpk || c == Channel::oppo_o_rpk;
}

void AdShowTurn::Start() {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([](const ChannelObj& c) {
        ShowAll<AdShowTurn>(!HiddenOnChannel(c.initChannel));
    }));
}

void AdShowView::Apply(const ChannelObj& c) {
    if (policyButton) policyButton->SetActive(c.ysclBtn);
    if (moreButton) moreButton->SetActive(c.moreGames);
    if (resButton) resButton->SetActive(c.showLogout);
    if (emailText) emailText->SetActive(c.showMail);
    if (setEmailText) setEmailText(Tr("settings.email"_txt) + c.mail);
}

void AdShowView::Start() {
    engine::WeakRef<AdShowView> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([self](const ChannelObj& c) {
        if (AdShowView* v = self.Get()) v->Apply(c);
    }));
}

void AdShowView::OnClickPolicyButton() { AdShow::AdYscl(); }
void AdShowView::OnClickMoreButton() { AdShow::AdMore(); }

void AdShowDesktop::Start() {
    engine::WeakRef<AdShowDesktop> self(this);
    ClientIdeSystem::Control(ClientIde::hasShortcut, this, ClientIdeSystem::BoolCallback([self](bool installed) {
        // The answer is inverted: the entry is visible only while the host reports no shortcut.
        if (AdShowDesktop* d = self.Get()) d->GetGameObject().SetActive(!installed);
    }));
}

void AdShowNotBtnView::Start() { ClientIdeSystem::Control(ClientIde::iconNative, "0_100"); }

void AdaptScreen::Apply(const ChannelObj& c) {
    // Only the field for the current orientation is written; the other keeps its value. A safeSize
    // of 40 gives offsetMax (0, 40) in portrait, and offsetMin (40, 0) with offsetMax (-40, 0) in
    // landscape.
    if (IsPortrait) hight = c.safeSize;
    else width = c.safeSize;
    if (applyInset) applyInset(SafeAreaInset(IsPortrait, c.safeSize));
}

void AdaptScreen::Start() {
    engine::WeakRef<AdaptScreen> self(this);
    ClientIdeSystem::Control(ClientIde::ChannelInfo, this, ClientIdeSystem::ChannelCallback([self](const ChannelObj& c) {
        if (AdaptScreen* a = self.Get()) a->Apply(c);
    }));
}

}  // namespace nf
