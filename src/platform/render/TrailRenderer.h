#pragma once
// TrailRenderer: a ribbon behind a moving object (shots, dashes).
//
// While emitting, the object's world position is recorded once per frame (after all updates, before
// drawing) whenever it has moved at least MinVertexDistance from the last recorded point; points older than
// Time seconds fade out of the ribbon. Width and colour run from the head (start) to the tail (end).
// The trail starts empty whenever the object is (re)activated, so a pooled shot activated at its old
// place and then moved draws no streak between the two; Clear() empties it at any time.
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Drawable.h"

namespace engine {

struct TrailPoint {
    glm::vec2 position;
    float time;  // trail clock when recorded
};

// The point list without a scene object (tests drive it directly).
class TrailPath {
public:
    void Clear() { points.clear(); }
    // Records `position` at clock `now` if far enough from the last point; drops points older than lifetime.
    void Update(glm::vec2 position, float now, float lifetime, float minVertexDistance, bool emitting);
    const std::vector<TrailPoint>& Points() const { return points; }

private:
    std::vector<TrailPoint> points;
};

class TrailRenderer : public Drawable {
public:
    TrailRenderer() : Drawable(/*simulated=*/true) {}
    float time = 0.3f;            // seconds a point stays
    float startWidth = 0.1f;      // units at the head
    float endWidth = 0.f;         // units at the tail
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.05f;
    bool emitting = true;
    bool useUnscaledTime = false;

    void Clear() { path.Clear(); }
    int PositionCount() const { return static_cast<int>(path.Points().size()); }
    const TrailPath& Path() const { return path; }

    void Simulate(float deltaTime, float unscaledDeltaTime) override;
    void Collect(FrameContext& frame) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    TrailPath path;
    float clock = 0.f;
};

}  // namespace engine
