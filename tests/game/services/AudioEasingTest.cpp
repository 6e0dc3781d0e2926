// Runs once the easing task system is in the tree (it lands from its own branch).
#include "game/services/AudioEasing.h"

#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

using namespace engine;

namespace {
class AudioEasingTest : public nftest::AudioFixture {};
}  // namespace

TEST_F(AudioEasingTest, DoVolumeFadesFromTheCurrentVolumeAndStopsWritingAfterDestroy) {
    GameObject* obj = GameObject::Create("chest sound");
    auto* src = obj->AddComponent<AudioSource>();
    src->SetClip(Resources::Load<AudioClip>("Sounds/TestLong"));
    src->SetVolume(0.8f);
    src->Play();
    bool finished = false;
    auto task = nf::EasingExtensions::DoVolume(*src, 0, 0.2f);
    task.SetOnFinish([&] { finished = true; });
    Frames(6);  // half way
    EXPECT_NEAR(src->GetVolume(), 0.4f, 0.03f);
    Frames(7);
    EXPECT_FLOAT_EQ(src->GetVolume(), 0);
    EXPECT_TRUE(finished);

    // Fading, then the source goes: the remaining steps write nothing (a write would be a use after free).
    auto fade = nf::EasingExtensions::DoVolume(*src, 1, 1.0f);
    Destroy(obj);
    Frames(10);
    (void)fade;
}
