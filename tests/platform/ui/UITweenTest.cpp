// UI tweens: real-time updating at time scale 0, each property wrapper, and death with the target.
#include <gtest/gtest.h>

#include "platform/ui/Selectable.h"
#include "platform/ui/UITween.h"
#include "UiFixture.h"

using namespace engine;

namespace {
class UITweenTest : public uitest::UiTest {};
}  // namespace

TEST_F(UITweenTest, RealTimeTweensRunWhilePausedAndDieWithTheirTarget) {
    Canvas* canvas = MakeCanvas();
    UIImage& img = Image(*canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* group = img.GetGameObject().AddComponent<CanvasGroup>();
    RectTransform& rt = img.GetRectTransform();
    rt.SetAnchoredPosition3D({0, 0, 3});
    UIText& text = *RectTransform::Create("t", &rt).GetGameObject().AddComponent<UIText>();

    Time::SetTimeScale(0);
    tween::Tween scaled = tween::DoFade(img, 0.f, 0.5f);                    // game time: frozen
    tween::Tween real = tween::DoFade(*group, 0.f, 0.5f).SetUpdate(true).SetEase(tween::Ease::Linear);    // real time: runs
    tween::DoAnchorPos(rt, {100, 50}, 0.5f).SetUpdate(true);
    tween::DoSizeDelta(rt, {300, 300}, 0.5f).SetUpdate(true);
    tween::DoText(text, "Hi \xE4\xBD\xA0\xE5\xA5\xBD", 0.5f).SetUpdate(true).SetEase(tween::Ease::Linear);  // 5 code points
    Frames(15);  // a quarter second
    EXPECT_FLOAT_EQ(img.GetColor().a, 1.f);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 0.05f);
    EXPECT_EQ(text.GetText(), "Hi") << "2.5 of the five characters shown";
    Frames(16);
    EXPECT_FALSE(real.IsActive());
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.f);
    EXPECT_EQ(rt.GetAnchoredPosition(), glm::vec2(100, 50));
    EXPECT_FLOAT_EQ(rt.GetAnchoredPosition3D().z, 3) << "z kept";
    EXPECT_EQ(rt.GetSizeDelta(), glm::vec2(300, 300));
    EXPECT_EQ(text.GetText(), "Hi \xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_TRUE(scaled.IsActive());

    // Slider value and one-axis moves.
    UIImage& track = Image(*canvas, {0.5f, 0.5f}, {0, 300}, {400, 40});
    auto* slider = track.GetGameObject().AddComponent<Slider>();
    int notes = 0;
    slider->onValueChanged.Subscribe([&](float) { ++notes; });
    tween::DoValue(*slider, 0.8f, 0.2f).SetUpdate(true);
    tween::DoAnchorPosY(track.GetRectTransform(), 500, 0.2f).SetUpdate(true);
    Frames(15);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.8f);
    EXPECT_GT(notes, 3);
    EXPECT_EQ(track.GetRectTransform().GetAnchoredPosition(), glm::vec2(0, 500)) << "x untouched";

    // A panel destroyed mid-fade: its tweens die with it and touch nothing afterwards.
    tween::Tween loop = tween::DoAnchorPosX(rt, 400, 1.f).SetUpdate(true).SetLoops(-1, tween::LoopType::Yoyo);
    Frames(2);
    Destroy(&img.GetGameObject());
    Frames(2);
    EXPECT_FALSE(loop.IsActive());
    EXPECT_FALSE(scaled.IsActive());
    Time::SetTimeScale(1);
    Frames(5);  // nothing runs into freed memory (sanitizer builds check this)
}
