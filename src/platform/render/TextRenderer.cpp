/*
 * Caches a text block's layout in pixels and turns it into world-space sizes, bounds and draw
 * items. Setters only mark the layout stale; Layout() rebuilds it on demand, so measuring, culling
 * and drawing all share one result.
 */
#include "platform/render/TextRenderer.h"

#include "platform/core/Transform.h"

namespace engine {

void TextRenderer::SetText(std::string t) {
    if (t == text) return;
    text = std::move(t);
    dirty = true;
}

void TextRenderer::SetStyle(const TextStyle& s) {
    style = s;
    dirty = true;
}

void TextRenderer::SetFontSize(float px) {
    style.fontSize = px;
    dirty = true;
}

const TextLayout& TextRenderer::Layout() {
    if (dirty) {
        LayoutText(text, style, layout);
        dirty = false;
    }
    return layout;
}

float TextRenderer::GetPreferredWidth() { return Layout().width / pixelsPerUnit; }
float TextRenderer::GetPreferredHeight() { return Layout().height / pixelsPerUnit; }

glm::vec2 TextRenderer::Pivot() const {
    const float x = style.align == TextAlign::Left ? 0.f : style.align == TextAlign::Center ? 0.5f : 1.f;
    return {x, verticalPivot};
}

Bounds TextRenderer::GetBounds() {
    const TextLayout& l = Layout();
    const glm::vec2 pv = Pivot();
    const float w = l.width / pixelsPerUnit, h = l.height / pixelsPerUnit;
    // The pivot lands on the object's origin: a centred 200 x 100 px block at 100 pixels per unit
    // with vertical pivot 0.5 spans -1..1 by -0.5..0.5.
    const glm::vec4 rect(-pv.x * w, -pv.y * h, (1.f - pv.x) * w, (1.f - pv.y) * h);
    const glm::mat4 m = GetTransform().LocalToWorld();
    return PlacedBounds(rect, Affine2::FromMatrix(m), m[3].z);
}

void TextRenderer::Collect(FrameContext& frame) {
    // Zero fill alpha hides the outline too, and skips the layout work.
    if (text.empty() || style.color.a <= 0.f) return;
    const TextLayout& l = Layout();
    if (l.fill.empty() && l.outline.empty()) return;
    if (!GetBounds().Intersects(frame.viewBounds)) return;
    const glm::mat4 m = GetTransform().LocalToWorld();
    EmitText(frame.world, frame.backend, l, style, KeyAt(m[3].y), Affine2::FromMatrix(m), pixelsPerUnit, Pivot());
}

}  // namespace engine
