#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteGeometry.h"

namespace engine {

void TrailPath::Update(glm::vec2 position, float now, float lifetime, float minVertexDistance, bool emitting) {
    // Points are in recording order, so the expired ones form a run at the front and one erase
    // removes them. This runs even when not emitting, so a stopped trail still fades away.
    size_t dead = 0;
    while (dead < points.size() && now - points[dead].time > lifetime) ++dead;
    if (dead) points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(dead));
    if (!emitting) return;
    if (points.empty()) {
        points.push_back({position, now});
        return;
    }
    // Squared lengths avoid a square root: a minimum of 0.05 compares against 0.0025.
    const glm::vec2 d = position - points.back().position;
    if (glm::dot(d, d) >= minVertexDistance * minVertexDistance) points.push_back({position, now});
}

void TrailRenderer::OnEnable() {
    Drawable::OnEnable();
    path.Clear();
}

void TrailRenderer::OnDisable() {
    path.Clear();
    Drawable::OnDisable();
}

void TrailRenderer::Simulate(float deltaTime, float unscaledDeltaTime) {
    // The clock is never reset, since only differences between it and the recorded times matter.
    clock += useUnscaledTime ? unscaledDeltaTime : deltaTime;
    const glm::vec3 p = GetTransform().GetPosition();
    path.Update({p.x, p.y}, clock, time, minVertexDistance, emitting);
}

void TrailRenderer::Collect(FrameContext& frame) {
    // The ribbon runs from the object's current position (head) through the recorded points (tail).
    const auto& pts = path.Points();
    if (pts.empty()) return;
    const glm::vec3 head3 = GetTransform().GetPosition();
    // Scratch kept from trail to trail and frame to frame (rendering is main-thread only), so drawing
    // a trail does not allocate once the longest one has been seen.
    static std::vector<glm::vec2> pos;
    static std::vector<float> age;
    static std::vector<glm::vec2> normal;
    pos.clear();
    age.clear();
    pos.reserve(pts.size() + 1);
    pos.push_back({head3.x, head3.y});
    age.push_back(0.f);
    for (size_t i = pts.size(); i-- > 0;) {
        if (glm::length(pts[i].position - pos.back()) < 1e-5f) continue;
        pos.push_back(pts[i].position);
        age.push_back(time > 0.f ? std::min(1.f, (clock - pts[i].time) / time) : 1.f);
    }
    if (pos.size() < 2) return;
    // A ribbon wholly outside the view draws no pixel: its points, widened by the widest it gets.
    {
        glm::vec2 lo = pos[0], hi = pos[0];
        for (const glm::vec2& p : pos) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const float reach = 0.5f * std::max(std::abs(startWidth), std::abs(endWidth));
        const glm::vec3 viewMin = frame.viewBounds.Min(), viewMax = frame.viewBounds.Max();
        if (lo.x - reach > viewMax.x || viewMin.x > hi.x + reach || lo.y - reach > viewMax.y || viewMin.y > hi.y + reach)
            return;
    }
    // The world page's white square, so the ribbon batches with the sprites around it (the shot it follows).
    const std::shared_ptr<const Sprite> white = Atlas::WorldWhite();
    const float tw = float(white->texture->Width()), th = float(white->texture->Height());
    const glm::vec4 uv((white->rect.x + 0.5f) / tw, (white->rect.y + 0.5f) / th, (white->rect.x + 1.5f) / tw,
                       (white->rect.y + 1.5f) / th);
    frame.world.BeginItem(KeyAt(head3.y), white->texture->Resolve(frame.backend), BlendMode::Alpha);
    // Each point gets a normal averaged from its two segments, so neighbouring quads share their edge.
    normal.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        glm::vec2 d(0.f);
        if (i + 1 < pos.size()) d += glm::normalize(pos[i] - pos[i + 1]);
        if (i > 0) d += glm::normalize(pos[i - 1] - pos[i]);
        const float len = glm::length(d);
        d = len > 1e-5f ? d / len : glm::vec2(1, 0);
        normal[i] = {-d.y, d.x};
    }
    auto widthAt = [&](size_t i) { return startWidth + (endWidth - startWidth) * age[i]; };
    // Each point's colour once (a quad's corners share theirs with the neighbouring quads).
    static std::vector<uint32_t> packed;
    packed.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        const Color c = Color::LerpUnclamped(startColor, endColor, age[i]);
        packed[i] = PackRgba8(c.r, c.g, c.b, c.a);
    }
    auto colorAt = [&](size_t i) { return packed[i]; };
    for (size_t i = 0; i + 1 < pos.size(); ++i) {
        const float w0 = 0.5f * widthAt(i), w1 = 0.5f * widthAt(i + 1);
        SpriteVertex* v = frame.world.AddQuad();
        const glm::vec2 c[4] = {pos[i + 1] - normal[i + 1] * w1, pos[i] - normal[i] * w0, pos[i] + normal[i] * w0,
                                pos[i + 1] + normal[i + 1] * w1};
        const uint32_t col[4] = {colorAt(i + 1), colorAt(i), colorAt(i), colorAt(i + 1)};
        const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
        for (int k = 0; k < 4; ++k) v[k] = SpriteVertex{c[k], uvs[k], {0, 0}, col[k], 0u, 0.f};
    }
}

}  // namespace engine
