#pragma once
// TransformExtensions: resetting an object's placement. Both return the transform for chaining.
namespace engine {
class Transform;
}

namespace nf::TransformExtensions {

// Local position (0,0,0), local rotation none, local scale (1,1,1).
engine::Transform& ResetLocal(engine::Transform& transform);
// World position (0,0,0), world rotation none, local scale (1,1,1) - local even under a scaled parent.
engine::Transform& ResetGlobal(engine::Transform& transform);

}  // namespace nf::TransformExtensions
