/*
 * Runs one reel of the chest window on two independent real-time timers. Launch resets the
 * previous run, collapses the line, then arms a growth tween, whose completion starts the Scroll
 * routine, and a delayed call to StopScrolling. The `stopped` flag settles their order, so a stop
 * that comes first keeps the stream from starting. Scroll borrows pooled images and gives each a
 * tween that deactivates it at the end marker; StopEverything withdraws the routine, tweens and
 * images together.
 */
#include "game/ui/ChestWindowLine.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "game/abilities/AbilityData.h"
#include "game/player/PlayerBehavior.h"
#include "game/services/BKMusic.h"
#include "game/shell/AdShow.h"
#include "game/ui/AbilityCard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UITween.h"

namespace nf {

namespace tw = engine::tween;

// [SECTION] preview

void ChestAbilityBehavior::Init(const AbilityData* ability) {
    // A null ability leaves the icon and text from the previous Init in place.
    if (!ability) return;
    if (abilityIcon) SetAbilityIcon(*abilityIcon, ability->icon);
    if (abilityDescription) abilityDescription->SetText(AdShow::AdFanYi(ability->titleCh, ability->title));
}

void ChestAbilityBehavior::Show() { GetGameObject().SetActive(true); }
void ChestAbilityBehavior::Hide() { GetGameObject().SetActive(false); }

// [SECTION] line

void ChestLineBehavior::Awake() {
    if (abilityImagePrefab)
        abilityImagesPool = std::make_unique<PoolComponent<engine::UIImage>>(
            *abilityImagePrefab, kPreparedImages, lineRect ? &lineRect->GetTransform() : nullptr);
    // Must be read before Launch sets the height to 0; Launch and ForceFinish both restore this
    // value.
    if (lineRect) lineHeight = lineRect->GetSizeDelta().y;
    // A zero or negative speed becomes 1, so neither division below can hit zero or give a
    // negative time from the speed.
    const float speed = abilitiesSpeed > 0 ? abilitiesSpeed : 1;
    if (lineStartPosition && lineEndPositon)
        abilityMoveDuration =
            glm::length(lineEndPositon->GetAnchoredPosition() - lineStartPosition->GetAnchoredPosition()) / speed;
    // With the defaults, 140 / 1400 gives one icon every 0.1 s.
    abilitySpawnDelay = abilitiesSpacing / speed;
}

void ChestLineBehavior::OnDisable() {
    // Deactivation ends the scroll routine for good; the line is launched afresh next time.
    StopEverything();
    scrolling = false;
}

void ChestLineBehavior::OnDestroy() {
    StopEverything();
    // StopEverything covers only the routine and the icon moves, so the other three tweens are
    // killed one by one, here and in Launch.
    stopCoroutine.Kill();
    scaleCoroutine.Kill();
    sparkCoroutine.Kill();
}

void ChestLineBehavior::SetHeight(float h) {
    if (!lineRect) return;
    glm::vec2 size = lineRect->GetSizeDelta();
    size.y = h;
    lineRect->SetSizeDelta(size);
}

int ChestLineBehavior::ImagesOnShow() const {
    if (!abilityImagesPool) return 0;
    int n = 0;
    for (int i = 0; i < abilityImagesPool->Count(); ++i)
        if (engine::UIImage* img = abilityImagesPool->EntityAt(i); img && img->GetGameObject().ActiveSelf()) ++n;
    return n;
}

void ChestLineBehavior::Launch(const std::vector<AbilityData*>& abilities, const AbilityData* selectedAbility,
                               float animationDuration, float startDelay, engine::Color color, float linePitch) {
    GetGameObject().SetActive(true);
    StopEverything();
    // A stop timer left from an earlier launch would cut the new run short.
    stopCoroutine.Kill();
    scaleCoroutine.Kill();
    sparkCoroutine.Kill();
    stopped = false;
    pitch = linePitch;
    if (sparkObject) sparkObject->SetActive(false);
    if (lineImage) lineImage->SetColor(color);
    abilityIcons.clear();
    // Null entries are dropped. With no icons left the line still grows, stops and shows its
    // preview, but StartScrolling refuses to stream.
    for (const AbilityData* a : abilities)
        if (a) abilityIcons.push_back(a->icon);
    if (abilityPreview) {
        abilityPreview->Init(selectedAbility);
        abilityPreview->Hide();
    }
    SetHeight(0);
    engine::WeakRef<ChestLineBehavior> self(this);
    if (lineRect) {
        // Takes the current width and changes only the height, so the tween grows the line
        // vertically.
        glm::vec2 full = lineRect->GetSizeDelta();
        full.y = lineHeight;
        // With a start delay of 0.95 s the growth ends 1.05 s after launch. A shorter
        // animationDuration has set `stopped` by then, and the check keeps icons from streaming
        // over the preview.
        scaleCoroutine = tw::DoSizeDelta(*lineRect, full, kGrowDuration).SetDelay(startDelay).SetUpdate(true).OnComplete([self] {
            if (ChestLineBehavior* l = self.Get(); l && !l->stopped) l->StartScrolling();
        });
    }
    // Counted from the launch, not from the end of the growth: a duration of 5 s with a 0.95 s
    // delay leaves about 3.95 s of scrolling.
    stopCoroutine = tw::DelayedCall(animationDuration, [self] {
                        if (ChestLineBehavior* l = self.Get()) l->StopScrolling();
                    }, &GetGameObject()).SetUpdate(true);
}

void ChestLineBehavior::StartScrolling() {
    if (scrolling || abilityIcons.empty() || !abilityImagesPool || !lineStartPosition || !lineEndPositon) return;
    scrolling = true;
    scrollRoutine = StartRoutine(Scroll());
}

engine::Routine ChestLineBehavior::Scroll() {
    while (scrolling) {
        engine::UIImage* img = abilityImagesPool->GetEntity();
        if (img) {
            engine::RectTransform& rt = img->GetRectTransform();
            // A reused image may still carry changes from earlier use, so rotation, scale and
            // position are set afresh.
            rt.GetTransform().SetLocalRotation(0);
            rt.GetTransform().SetLocalScale({1, 1, 1});
            rt.SetAnchoredPosition(lineStartPosition->GetAnchoredPosition());
            SetAbilityIcon(*img, abilityIcons[static_cast<size_t>(
                                     engine::Random::Range(0, static_cast<int>(abilityIcons.size())))]);
            engine::WeakRef<engine::GameObject> go(&img->GetGameObject());
            // Icons in flight number about track length / spacing: a 700-unit track at the
            // defaults takes 0.5 s, so about 5 overlap.
            imageCoroutines.push_back(tw::DoAnchorPos(rt, lineEndPositon->GetAnchoredPosition(), abilityMoveDuration)
                                          .SetEase(tw::Ease::Linear)
                                          .SetUpdate(true)
                                          .OnComplete([go] {
                                              if (engine::GameObject* g = go.Get()) g->SetActive(false);
                                          }));
            // Finished moves are inert handles; keep the list short.
            std::erase_if(imageCoroutines, [](const tw::Tween& t) { return !t.IsActive(); });
        }
        // Without the fallback, zero spacing would leave the loop no delay between icons.
        co_await engine::WaitRealSeconds{abilitySpawnDelay > 0 ? abilitySpawnDelay : 0.1f};
    }
}

void ChestLineBehavior::StopEverything() {
    if (scrolling) {
        scrolling = false;
        StopRoutine(scrollRoutine);
    }
    // Moves are killed before the images are disabled, so no old tween drives an image that a
    // later launch takes from the pool.
    for (tw::Tween& t : imageCoroutines) t.Kill();
    imageCoroutines.clear();
    if (abilityImagesPool) abilityImagesPool->DisableAllEntities();
}

void ChestLineBehavior::StopScrolling() {
    if (stopped) return;
    // Set first so that the spark, preview and sound happen once per launch, whether the timer or
    // ForceFinish gets here first.
    stopped = true;
    stopCoroutine.Kill();
    StopEverything();
    if (sparkObject) {
        sparkObject->SetActive(true);
        engine::WeakRef<engine::GameObject> spark(sparkObject);
        sparkCoroutine = tw::DelayedCall(kSparkDuration, [spark] {
                             if (engine::GameObject* s = spark.Get()) s->SetActive(false);
                         }, &GetGameObject()).SetUpdate(true);
    }
    if (abilityPreview) abilityPreview->Show();
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(kPopupSound);
}

void ChestLineBehavior::ForceFinish() {
    // Otherwise the growth, perhaps still in its start delay, would overwrite the full height set
    // next.
    scaleCoroutine.Kill();
    SetHeight(lineHeight);
    if (!stopped) StopScrolling();
}

// [SECTION] coins particle

void ChestCoinsParticleBehavior::Show() {
    // Without a player the offset is applied to the origin, giving (100, 0, 0).
    glm::vec3 p{0, 0, 0};
    if (PlayerBehavior* player = PlayerBehavior::Player()) p = player->GetTransform().GetPosition();
    GetTransform().SetPosition(p + glm::vec3(100, 0, 0));
    GetGameObject().SetActive(true);
}

void ChestCoinsParticleBehavior::PlayParticle() {
    if (particle) particle->Play();
}

void ChestCoinsParticleBehavior::StopParticle() {
    if (particle) particle->Stop();
}

void ChestCoinsParticleBehavior::Hide() { GetGameObject().SetActive(false); }

}  // namespace nf
