/*
 * Each function here wraps one UI property in a getter and a setter, hands both to To with the end
 * value and the duration, and ties the result to the component's object through SetTarget. The
 * lambdas capture a Ref by value instead of a bare pointer, so once the component is gone the
 * getter yields zero and the setter does nothing. DoText is the exception: it animates a shared
 * count of characters and cuts the text to match on every step.
 */
#include "platform/ui/UITween.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Text.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace engine::tween {

namespace {
// A checked reference to the animated component: the tween also dies with the object, but a component
// can be removed alone.
template <class T>
struct Ref {
    WeakRef<Component> ref;
    explicit Ref(T& c) : ref(&c) {}
    // The cast needs no run-time check because the constructor takes only a T&; a lost component
    // gives null, which stays null through the cast.
    T* Get() const { return static_cast<T*>(ref.Get()); }
};
}  // namespace

Tween DoFade(Graphic& g, float endAlpha, float duration) {
    Ref<Graphic> r(g);
    return To([r] { return r.Get() ? r.Get()->GetColor().a : 0.f; },
              [r](float a) {
                  // The colour is read again on every step and only its alpha replaced, so red,
                  // green and blue set by other code during the fade survive.
                  if (Graphic* x = r.Get()) x->SetColor(x->GetColor().WithAlpha(a));
              },
              endAlpha, duration)
        .SetTarget(&g.GetGameObject());
}

Tween DoFade(CanvasGroup& g, float endAlpha, float duration) {
    Ref<CanvasGroup> r(g);
    return To([r] { return r.Get() ? r.Get()->GetAlpha() : 0.f; },
              [r](float a) {
                  if (CanvasGroup* x = r.Get()) x->SetAlpha(a);
              },
              endAlpha, duration)
        .SetTarget(&g.GetGameObject());
}

Tween DoValue(Slider& s, float endValue, float duration) {
    Ref<Slider> r(s);
    return To([r] { return r.Get() ? r.Get()->GetValue() : 0.f; },
              [r](float v) {
                  if (Slider* x = r.Get()) x->SetValue(v);
              },
              endValue, duration)
        .SetTarget(&s.GetGameObject());
}

Tween DoText(UIText& t, std::string text, float duration) {
    Ref<UIText> r(t);
    const std::u32string chars = DecodeUtf8(text);
    const float count = float(chars.size());
    // Byte offsets after each code point, so a prefix is cut without decoding again per step.
    auto ends = std::make_shared<std::vector<size_t>>();
    // A byte of the form 10xxxxxx continues a code point; any other byte starts one, and its index
    // is where the previous one ended. A one-byte letter followed by a three-byte Chinese
    // character gives ends 1 and 4.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80 && i > 0) ends->push_back(i);
    }
    // Closes the last code point. It also keeps the list non-empty for an empty text, which the
    // index in the setter relies on.
    ends->push_back(text.size());
    // Moves text away, so the decoding and the offsets above must be done first.
    auto full = std::make_shared<std::string>(std::move(text));
    auto shown = std::make_shared<float>(0.f);
    return To([shown] { return *shown; },
              [r, ends, full, shown](float n) {
                  *shown = n;
                  UIText* x = r.Get();
                  if (!x) return;
                  // The small addition keeps float rounding from holding a character back: 2.99995
                  // counts as 3. A count past the end is limited to the last offset below.
                  const size_t k = static_cast<size_t>(std::floor(n + 1e-4f));
                  x->SetText(k == 0 ? std::string() : full->substr(0, (*ends)[std::min(k, ends->size()) - 1]));
              },
              count, duration)
        .SetTarget(&t.GetGameObject());
}

Tween DoAnchorPos(RectTransform& rt, glm::vec2 end, float duration) {
    Ref<RectTransform> r(rt);
    return To([r] { return r.Get() ? r.Get()->GetAnchoredPosition() : glm::vec2(0); },
              [r](glm::vec2 p) {
                  if (RectTransform* x = r.Get()) x->SetAnchoredPosition(p);
              },
              end, duration)
        .SetTarget(&rt.GetGameObject());
}

Tween DoAnchorPosX(RectTransform& rt, float xEnd, float duration) {
    Ref<RectTransform> r(rt);
    return To([r] { return r.Get() ? r.Get()->GetAnchoredPosition().x : 0.f; },
              [r](float v) {
                  // The other axis is read at each step, so an X and a Y tween can run on the same
                  // rectangle together.
                  if (RectTransform* x = r.Get()) x->SetAnchoredPosition({v, x->GetAnchoredPosition().y});
              },
              xEnd, duration)
        .SetTarget(&rt.GetGameObject());
}

Tween DoAnchorPosY(RectTransform& rt, float yEnd, float duration) {
    Ref<RectTransform> r(rt);
    return To([r] { return r.Get() ? r.Get()->GetAnchoredPosition().y : 0.f; },
              [r](float v) {
                  if (RectTransform* x = r.Get()) x->SetAnchoredPosition({x->GetAnchoredPosition().x, v});
              },
              yEnd, duration)
        .SetTarget(&rt.GetGameObject());
}

Tween DoSizeDelta(RectTransform& rt, glm::vec2 end, float duration) {
    Ref<RectTransform> r(rt);
    return To([r] { return r.Get() ? r.Get()->GetSizeDelta() : glm::vec2(0); },
              [r](glm::vec2 s) {
                  if (RectTransform* x = r.Get()) x->SetSizeDelta(s);
              },
              end, duration)
        .SetTarget(&rt.GetGameObject());
}

}  // namespace engine::tween
