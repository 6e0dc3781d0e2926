#pragma once
// StageChunkBehavior: one ground piece of a stage field - a tiled ground sprite whose drawn size is the
// chunk's size - with the walls and props attached to it.
//
// Chunks are pooled by their field. Walls and props stay where they were placed in the world (they are
// not made children, so each keeps its own pool state); the chunk only lists them, and Clear() hands
// them all back to their pools (deactivates them) together with the chunk itself.
// Bounds are the chunk's position +- half its size, from the placement as it is now. The view tests
// compare against CameraManager's view (a view that reaches past that edge of the chunk); IsVisible is
// the sprite renderer's own test against the main camera.
#include <vector>

#include <glm/vec2.hpp>

#include "game/field/PropBehavior.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/WeakRef.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

class BossFenceBehavior;

class StageChunkBehavior : public engine::Component {
public:
    // Authoring: the ground sprite (its drawn size is the chunk's size).
    void SetSprite(engine::SpriteRenderer* r) { sprite = r; }
    engine::SpriteRenderer* GetSprite() const { return sprite.Get(); }

    glm::vec2 Size() const;  // the sprite's world width and height
    bool IsVisible() const;
    float LeftBound() const;
    float RightBound() const;
    float TopBound() const;
    float BottomBound() const;
    glm::vec2 Position() const;
    // True when the view reaches past that edge of the chunk.
    bool HasEmptyLeft() const;
    bool HasEmptyRight() const;
    bool HasEmptyTop() const;
    bool HasEmptyBottom() const;

    // Lists the prop and puts it at a uniformly random point of the chunk's rectangle (z 0).
    void AddProp(PropBehavior* prop);
    void AddBorder(engine::GameObject* border);
    // Dissolves the props that lie inside the fence (offset 0) and forgets them.
    void RemovePropFromBossFence(const BossFenceBehavior& fence);
    // Deactivates every wall and prop and the chunk itself; both lists end empty.
    void Clear();

    int PropCount() const { return static_cast<int>(prop.size()); }
    int BorderCount() const { return static_cast<int>(borders.size()); }
    PropBehavior* PropAt(int i) const { return prop[static_cast<size_t>(i)].Get(); }
    engine::GameObject* BorderAt(int i) const { return borders[static_cast<size_t>(i)].Get(); }

private:
    engine::WeakRef<engine::SpriteRenderer> sprite;
    std::vector<engine::WeakRef<engine::GameObject>> borders;
    std::vector<engine::WeakRef<PropBehavior>> prop;
};

}  // namespace nf
