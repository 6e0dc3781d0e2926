// Native-ad records and views: layouts by creative type, reports, icon placement, channel entries.
#include "game/shell/AdViews.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/ShellFixture.h"

using namespace nf;
using shelltest::ShellTest;

namespace {

// Builds the smallest ad view that can react: the ad root, a small and an image group, and a title
// setter that writes into a string in place of a text component.
class NativeAdTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::HostBridge::SetTransport(&transport);
        MakeReceiver();
        auto* root = engine::GameObject::Create("AdCanvas");
        view = root->AddComponent<ADCanvasInfo>();
        // The groups start inactive, so finding one active later proves that the view switched it
        // on.
        view->NativeAd = engine::GameObject::Create("NativeAd", &root->GetTransform(), false);
        view->AdSmallGroup = engine::GameObject::Create("Small", &view->NativeAd->GetTransform(), false);
        view->AdImageGroup = engine::GameObject::Create("Image", &view->NativeAd->GetTransform(), false);
        view->parts.setTitle = [this](std::string_view t) { title = std::string(t); };
        // Creating the receiver has already sent onReady; dropping it leaves just the reports that
        // a test causes itself.
        transport.sent.clear();
    }
    static std::string Ad(int creativeType, const char* url) {
        // Doubled braces come out as single ones in fmt. With an empty address the list still
        // holds one entry, an empty string, rather than no entry.
        return fmt::format(R"({{"code":200,"adList":[{{"adId":"ad7","title":"T","imgUrlList":["{}"],"creativeType":{}}}],
                             "config":{{"closeBtnWidth":40,"closeBtnHeight":30,"closePosX":5,"closePosY":6,"isTest":true}}}})",
                           url, creativeType);
    }
    shelltest::RecordingTransport transport;
    ADCanvasInfo* view = nullptr;
    std::string title;
};

}  // namespace

TEST_F(NativeAdTest, SmallImageWithoutAddressStillShowsAndReports) {
    Message("callNaviteData", Ad(7, ""));
    EXPECT_TRUE(view->NativeAd->ActiveSelf());
    EXPECT_TRUE(view->AdSmallGroup->ActiveSelf());
    EXPECT_EQ(title, "T");
    // The show report carries the adId from the record, and closing uses the same id, so the view
    // must remember which ad it is showing.
    EXPECT_EQ(transport.sent, std::vector<std::string>{"reportAdShow(ad7)"});
    view->onNativeClose();
    EXPECT_FALSE(view->NativeAd->ActiveSelf());
    EXPECT_EQ(transport.sent.back(), "reportAdclose(ad7)");
}

TEST_F(NativeAdTest, BigImageWithoutAddressShowsNothingAndReportsNothing) {
    // Besides the two ads without a picture address, three records are refused as a whole: one for
    // its code of 500, one for a type given as text, and one for a type beyond the range of a
    // 32-bit int.
    for (const std::string& p : {Ad(2, ""), Ad(6, ""), std::string(R"({"code":500,"adList":[{"creativeType":5}]})"),
                                 std::string(R"({"code":200,"adList":[{"creativeType":"5"}]})"),
                                 std::string(R"({"code":200,"adList":[{"creativeType":5000000000}]})")}) {
        Message("callNaviteData", p);
        EXPECT_FALSE(view->NativeAd->ActiveSelf()) << p;
    }
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(NativeAdTest, ClicksReportOnlyWhenTheConfigurationSaysSo) {
    Message("callNaviteData", R"({"code":200,"adList":[{"adId":"z","creativeType":5}],"config":{"isTextBtn":true}})");
    // Showing the ad has already sent a report, which is dropped here so that the comparison below
    // holds the clicks alone.
    transport.sent.clear();
    // The payload leaves closeBgBtn out, and a missing flag counts as false; isTextBtn is set to
    // true.
    view->clickNativeCloseBg();  // closeBgBtn false: not an ad click
    view->clickNativeTextGroup();
    view->onNativeDownload();
    EXPECT_EQ(transport.sent, (std::vector<std::string>{"reportAdClick(z)", "startDownload(z)"}));
}

TEST_F(NativeAdTest, IconPlacementAnchorsAndClampsToTheScreen) {
    JCLIconAd icon;
    icon.horizontal = "right";
    icon.horizontal_num = 20;
    IconPlacement p = PositionAssay({100, 100}, icon, {1080, 1920});
    EXPECT_EQ(p.anchor, glm::vec2(1, 0.5f));
    // The offset runs from the right edge to the icon's centre: 20 plus half of 100 is 70,
    // negative because it points left. With no vertical side given, the anchor stays in the middle
    // at 0.5.
    EXPECT_FLOAT_EQ(p.position.x, -70);
    // On a screen 60 wide, 70 would push the icon out on the left. Its centre can be at most 60 -
    // 50 = 10 from the right edge, which puts its left edge at 0.
    EXPECT_FLOAT_EQ(PositionAssay({100, 100}, icon, {60, 1920}).position.x, -10);
    icon.horizontal = "left";
    icon.vertical = "top";
    icon.vertical_num = 10;
    p = PositionAssay({100, 40}, icon, {1080, 1920});
    EXPECT_EQ(p.anchor, glm::vec2(0, 1));
    // horizontal_num is still 20, giving 20 + 50 = 70 from the left. From the top it is 10 + 40 /
    // 2 = 30, negative because y points up.
    EXPECT_EQ(p.position, glm::vec2(70, -30));
}

TEST_F(NativeAdTest, ChannelEntriesFollowTheChannel) {
    struct Case {
        const char* channel;
        bool turnShown;
    };
    for (Case c : {Case{"oppo_o_rpk", false}, Case{"oppo_rpk", false}, Case{"oppo", false}, Case{"vivo", true}}) {
        auto* turn = engine::GameObject::Create("Turn");
        turn->AddComponent<AdShowTurn>();
        auto* icon = engine::GameObject::Create("Icon");
        icon->AddComponent<AdShowIcon>();
        // Both components queue a channel request in their start step, and one message answers one
        // request, so the payload has to be sent twice.
        Frames(1);  // start steps ask
        Message("callChannel", fmt::format(R"({{"channelName":"{}","showAdIcon":true}})", c.channel));
        Message("callChannel", fmt::format(R"({{"channelName":"{}","showAdIcon":true}})", c.channel));
        EXPECT_EQ(turn->ActiveSelf(), c.turnShown) << c.channel;
        EXPECT_TRUE(icon->ActiveSelf());
        // Both objects are destroyed within the round, so the next channel meets new ones that ask
        // again.
        engine::Destroy(turn);
        engine::Destroy(icon);
        Frames(1);
    }
}

TEST_F(NativeAdTest, SafeInsetKeepsTheHostsSignConvention) {
    // Portrait moves the top edge alone and with a positive sign. Landscape pulls both sides in by
    // 60, which makes the area 120 narrower.
    const SafeInset portrait = SafeAreaInset(true, 60);
    EXPECT_EQ(portrait.offsetMax, glm::vec2(0, 60));
    EXPECT_EQ(portrait.offsetMin, glm::vec2(0, 0));
    const SafeInset landscape = SafeAreaInset(false, 60);
    EXPECT_EQ(landscape.offsetMax, glm::vec2(-60, 0));
    EXPECT_EQ(landscape.offsetMin, glm::vec2(60, 0));
}
