#pragma once
// What the layout tests share: the three screen shapes (a 1080x1920 phone, a tall 1080x2400 phone with a
// notch and a home bar, a 1920x1080 landscape screen), screen boxes of UI objects, and the host's banner
// shown or hidden as the host would.
#include <algorithm>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "game/ui/ModalArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIScreen.h"

namespace layoutcheck {

struct Screen {
    const char* name;
    glm::vec2 size;
    glm::vec4 safe;  // x, y, w, h; w 0 = whole screen
};

inline const Screen kScreens[] = {
    {"1080x1920", {1080, 1920}, {0, 0, 0, 0}},
    {"1080x2400 notch", {1080, 2400}, {0, 90, 1080, 2400 - 90 - 130}},
    {"1920x1080 landscape", {1920, 1080}, {0, 0, 0, 0}},
};

inline void Use(const Screen& s) {
    engine::UIScreen::SetSizeOverride(s.size);
    if (s.safe.z > 0)
        engine::UIScreen::SetSafeAreaOverride(s.safe);
    else
        engine::UIScreen::SetSafeAreaOverride({0, 0, 0, 0});
}

struct Box {
    glm::vec2 min, max;
    bool Inside(const Box& o, float slack = 1.f) const {
        return min.x >= o.min.x - slack && min.y >= o.min.y - slack && max.x <= o.max.x + slack &&
               max.y <= o.max.y + slack;
    }
    float Overlap(const Box& o) const {
        const float w = std::min(max.x, o.max.x) - std::max(min.x, o.min.x);
        const float h = std::min(max.y, o.max.y) - std::max(min.y, o.min.y);
        return w > 0 && h > 0 ? w * h : 0.f;
    }
};

inline Box BoxOf(engine::Component& c) {
    glm::vec2 k[4];
    engine::RectTransform::Of(c.GetGameObject()).GetScreenCorners(k);
    Box b{k[0], k[0]};
    for (const glm::vec2& p : k) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// The enabled components of type T under t, in its active part.
template <class T>
void Collect(engine::Transform& t, std::vector<T*>& out) {
    if (!t.GetGameObject().ActiveInHierarchy()) return;
    if (T* c = t.GetGameObject().GetComponent<T>(); c && c->IsEnabled()) out.push_back(c);
    for (int i = 0; i < t.GetChildCount(); ++i) Collect(*t.GetChild(i), out);
}

// The safe area of the screen in use, in screen pixels.
inline Box SafeBox(const Screen& s) {
    return s.safe.z > 0 ? Box{{s.safe.x, s.safe.y}, {s.safe.x + s.safe.z, s.safe.y + s.safe.w}}
                        : Box{{0, 0}, s.size};
}

// Shows or hides the host's native banner (the ad canvas's card), as the host's commands do.
inline void ShowBanner(bool on) {
    if (engine::RectTransform* b = nf::BannerArea::Banner()) b->GetGameObject().SetActive(on);
}

// The banner's box while it shows.
inline bool BannerBox(Box& out) {
    engine::RectTransform* b = nf::BannerArea::Banner();
    if (!b || !b->GetGameObject().ActiveInHierarchy()) return false;
    out = BoxOf(*b);
    return true;
}

}  // namespace layoutcheck
