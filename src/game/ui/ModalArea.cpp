/*
 * Keeps modal layouts clear of the banner by recomputing a few rectangle properties on every Apply
 * call. One weak banner reference serves the whole program: CoveredBottom turns it into a height
 * in pixels, and BannerClearance hands that to the safe area beside it. ClearColumn and ModalFit
 * work from the parent rectangle as it then stands, and wait for a later frame while it has no
 * size.
 */
#include "game/ui/ModalArea.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/WeakRef.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace nf {

namespace {
engine::WeakRef<engine::RectTransform>& BannerRef() {
    static engine::WeakRef<engine::RectTransform> banner;
    return banner;
}
}  // namespace

void BannerArea::SetBanner(engine::RectTransform* banner) {
    BannerRef() = banner;
}

engine::RectTransform* BannerArea::Banner() {
    return BannerRef().Get();
}

float BannerArea::CoveredBottom() {
    engine::RectTransform* banner = Banner();
    if (!banner || banner->GetGameObject().IsDestroyed() || !banner->GetGameObject().ActiveInHierarchy())
        return 0;
    glm::vec2 corners[4];
    banner->GetScreenCorners(corners);
    float top = corners[0].y;
    // Takes the highest of the four corners, so the result does not depend on corner order or on
    // the banner's rotation.
    for (const glm::vec2& c : corners) top = std::max(top, c.y);
    return std::max(0.f, top);
}

void BannerClearance::Apply() {
    if (auto* safe = GetComponent<engine::SafeArea>()) safe->clearBottom = BannerArea::CoveredBottom();
}

void ClearColumn::Apply() {
    engine::RectTransform& rt = engine::RectTransform::Of(GetGameObject());
    engine::RectTransform* form = rt.ParentRectTransform();
    if (!form) return;
    const float height = form->GetHeight();
    if (height <= 0) return;
    // What the banner takes off the form, beyond the form's own bottom inset.
    float taken = 0;
    if (auto* safe = form->GetGameObject().GetComponent<engine::SafeArea>())
        taken = std::max(0.f, form->GetOffsetMin().y - safe->extraInsets.y);
    // With a height of 1600, a bottom offset of 450 and an own inset of 50, taken is 400, full is
    // 2000 and s is 0.8, so the scaled column is again 1600 high.
    const float full = height + taken;
    const float s = height / full;
    if (rt.GetAnchorMin() != glm::vec2(0.5f) || rt.GetAnchorMax() != glm::vec2(0.5f))
        rt.SetAnchors({0.5f, 0.5f});
    if (rt.GetPivot() != glm::vec2(0.5f)) rt.SetPivot({0.5f, 0.5f});
    if (rt.GetSizeDelta() != glm::vec2(width, full)) rt.SetSizeDelta({width, full});
    if (rt.GetAnchoredPosition() != glm::vec2(0)) rt.SetAnchoredPosition({0, 0});
    if (GetTransform().GetLocalScale() != glm::vec3(s, s, 1))
        GetTransform().SetLocalScale(glm::vec3(s, s, 1));
}

void ModalFit::Apply() {
    engine::RectTransform& rt = engine::RectTransform::Of(GetGameObject());
    const engine::UIRect parent = rt.ParentRect();
    const glm::vec2 size = rt.GetSizeDelta();
    if (size.x <= 0 || size.y <= 0 || parent.width <= 0 || parent.height <= 0) return;
    const float s = std::min({maxScale, parent.width / size.x, parent.height / size.y});
    // Compares the transform as well as the cached value, so a scale changed from elsewhere is put
    // back.
    if (s == scale && GetTransform().GetLocalScale() == glm::vec3(s, s, 1)) return;
    scale = s;
    GetTransform().SetLocalScale(glm::vec3(s, s, 1));
}

}  // namespace nf
