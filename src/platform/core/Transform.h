#pragma once
// Transform: placement of a GameObject and its place in the hierarchy. Every object has exactly one.
//
// Placement is local position (3D; z is kept), a rotation about z in degrees (values beyond 360 are
// kept, so relative turns of several revolutions stay representable) and a local scale. World values
// compose through the parents: world = parent.LocalToWorld() * local (translate * rotate z * scale).
// World rotation is the sum of the z angles up the chain (scale does not change it). Values follow the
// current placement, so bounds and visibility tests see a move made this frame: positions and angles are
// computed on every call, and LocalToWorld() is kept from its last call until the chain's WorldStamp()
// moves (most objects lie still, and the renderer, the physics step and the UI ask for it every frame).
// Children are ordered (sibling index); re-parenting keeps the world placement by default and runs the
// activation hooks when it changes whether the object is active in the hierarchy. A transform cannot be
// parented under itself or its own descendants, and destroyed objects cannot be re-parented.
// WorldStamp() lets a cache of anything derived from the world placement know when to recompute: it
// changes whenever this transform's local values, its parent or any ancestor's local values change.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace engine {

class Transform final : public Component {
public:
    glm::vec3 GetPosition() const;  // world
    void SetPosition(glm::vec3 worldPosition);
    glm::vec3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Touch();
    }

    float GetRotation() const;  // world z angle, degrees
    void SetRotation(float degrees);
    float GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Touch();
    }

    glm::vec3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Touch();
    }
    glm::vec3 GetLossyScale() const;  // product of the scales up the chain

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    // The same from the parent's LocalToWorld() as already known (a walk down the tree): bit for bit what
    // LocalToWorld() returns, without going up the chain again.
    glm::mat4 LocalToWorldUnder(const glm::mat4& parentWorld) const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;  // rotation only
    glm::vec3 GetUp() const;     // world up axis (local +y rotated)
    glm::vec3 GetRight() const;  // world right axis (local +x rotated)

    // Puts the object at the origin of its parent with no rotation and unit scale.
    void ResetLocal();

    Transform* GetParent() const { return parent_; }
    // Returns false (and logs) when refused: a cycle, or a destroyed object on either side.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;  // nullptr when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Find(std::string_view childName) const;  // direct child by name; "a/b" walks a path
    Transform* GetRoot();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    // The latest change up the chain: equal values mean the world placement is what it was. Every change
    // takes a new value from one counter for all transforms, so a change anywhere up the chain (or a new
    // parent) gives a value never seen before for this transform.
    uint64_t WorldStamp() const { return ChainStamp(slot_); }
    // The same for the transform holding placement slot `slot` (see PlacementSlot): stamps and parent
    // links are kept in one table, so a cache can check a chain without touching the transforms.
    static uint64_t ChainStamp(int32_t slot) {
        uint64_t s = 0;
        for (; slot >= 0; slot = slots_[static_cast<size_t>(slot)].parent) {
            const uint64_t own = slots_[static_cast<size_t>(slot)].stamp;
            s = s > own ? s : own;
        }
        return s;
    }
    // Asks the memory for slot `slot`'s entry ahead of a ChainStamp of it (walks over many caches); the
    // second form asks for its parent's, once the entry itself has arrived.
    static void PrefetchSlot(int32_t slot) {
        if (slot >= 0 && static_cast<size_t>(slot) < slots_.size()) __builtin_prefetch(&slots_[static_cast<size_t>(slot)]);
    }
    static void PrefetchParentSlot(int32_t slot) {
        if (slot >= 0 && static_cast<size_t>(slot) < slots_.size()) PrefetchSlot(slots_[static_cast<size_t>(slot)].parent);
    }
    // This transform's place in that table; a slot is reused after its transform is gone, with a stamp
    // never seen before.
    int32_t PlacementSlot() const { return slot_; }

private:
    friend class GameObject;
    friend struct Lifecycle;
    Transform();
    ~Transform() override;
    void Touch() { slots_[static_cast<size_t>(slot_)].stamp = ++lastStamp_; }
    void LinkParent(Transform* parent);  // sets parent_ and its slot's link (and touches)

    glm::vec3 localPosition_{0.0f};
    float localRotation_ = 0.0f;
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    int32_t slot_ = -1;
    struct Slot {
        uint64_t stamp;
        int32_t parent;  // the parent's slot, -1 for a root
    };
    // Main thread only, like every placement change.
    static inline std::vector<Slot> slots_;
    static inline std::vector<int32_t> freeSlots_;
    static inline uint64_t lastStamp_ = 0;
    std::vector<Transform*> children_;
    // LocalToWorld() as last computed, and the WorldStamp() it was computed at (0: never).
    mutable glm::mat4 world_{1.0f};
    mutable uint64_t worldStamp_ = 0;
};

}  // namespace engine

#include "platform/core/GameObject.h"
