#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

glm::vec3 RotateZ(glm::vec3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

Transform::Transform() {
    if (!freeSlots_.empty()) {
        slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot_ = static_cast<int32_t>(slots_.size());
        slots_.push_back(Slot{0, -1});
        // A slot given back must always find room, so that freeing never allocates.
        if (freeSlots_.capacity() < slots_.capacity()) freeSlots_.reserve(slots_.capacity());
    }
    slots_[static_cast<size_t>(slot_)].parent = -1;
    Touch();
}

Transform::~Transform() { freeSlots_.push_back(slot_); }

void Transform::LinkParent(Transform* parent) {
    parent_ = parent;
    slots_[static_cast<size_t>(slot_)].parent = parent ? parent->slot_ : -1;
    Touch();
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    glm::vec3 q = RotateZ(p * localScale_, localRotation_) + localPosition_;
    return parent_ ? parent_->TransformPoint(q) : q;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 w) const {
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(w) : w;
    p = RotateZ(p - localPosition_, -localRotation_);
    return {SafeDiv(p.x, localScale_.x), SafeDiv(p.y, localScale_.y), SafeDiv(p.z, localScale_.z)};
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return RotateZ(d, GetRotation()); }

glm::vec3 Transform::GetPosition() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(glm::vec3 w) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(w) : w;
    Touch();
}

float Transform::GetRotation() const {
    float r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) {
    localRotation_ = degrees - (parent_ ? parent_->GetRotation() : 0.0f);
    Touch();
}

glm::vec3 Transform::GetLossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

// translate * rotate(z) * scale written out: every drawn sprite asks for it each frame, and the general
// axis-angle rotation costs several times more. The entries are the very ones that product gives,
// including the z row's c + (1 - c) of the axis-angle form, so results do not move by a bit.
glm::mat4 Transform::LocalMatrix() const {
    // Most objects are not turned: cos 0 and sin 0 are exact (sin keeps the sign of a zero angle).
    const float r = localRotation_ * kDegToRad;
    const float c = r == 0.0f ? 1.0f : std::cos(r);
    const float s = r == 0.0f ? r : std::sin(r);
    const glm::vec3& p = localPosition_;
    const glm::vec3& k = localScale_;
    return glm::mat4(glm::vec4(c * k.x, s * k.x, 0.0f, 0.0f), glm::vec4(-s * k.y, c * k.y, 0.0f, 0.0f),
                     glm::vec4(0.0f, 0.0f, (c + (1.0f - c)) * k.z, 0.0f), glm::vec4(p.x, p.y, p.z, 1.0f));
}

namespace {

// parent * child for two matrices of the form every transform has (a 2x2 block for the z rotation and
// the x/y scale, a z scale, a translation, the rest 0 and 1): the full 4x4 product without the terms
// that are known zeros, so each entry is the same sum as the full product gives (up to the sign of an
// exact zero).
glm::mat4 MulPlacement(const glm::mat4& p, const glm::mat4& c) {
    glm::mat4 m(0.0f);
    m[0][0] = p[0][0] * c[0][0] + p[1][0] * c[0][1];
    m[0][1] = p[0][1] * c[0][0] + p[1][1] * c[0][1];
    m[1][0] = p[0][0] * c[1][0] + p[1][0] * c[1][1];
    m[1][1] = p[0][1] * c[1][0] + p[1][1] * c[1][1];
    m[2][2] = p[2][2] * c[2][2];
    m[3][0] = p[0][0] * c[3][0] + p[1][0] * c[3][1] + p[3][0];
    m[3][1] = p[0][1] * c[3][0] + p[1][1] * c[3][1] + p[3][1];
    m[3][2] = p[2][2] * c[3][2] + p[3][2];
    m[3][3] = 1.0f;
    return m;
}

}  // namespace

// Grouped from the root down, (root * child) * grandchild ..., as the products always were. The stamp is
// the latest change up the chain, so an equal one means nothing the product reads has changed.
glm::mat4 Transform::LocalToWorld() const {
    const uint64_t stamp = WorldStamp();
    if (stamp != worldStamp_) {
        world_ = parent_ ? MulPlacement(parent_->LocalToWorld(), LocalMatrix()) : LocalMatrix();
        worldStamp_ = stamp;
    }
    return world_;
}

glm::mat4 Transform::LocalToWorldUnder(const glm::mat4& parentWorld) const { return MulPlacement(parentWorld, LocalMatrix()); }

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::GetUp() const { return RotateZ({0, 1, 0}, GetRotation()); }
glm::vec3 Transform::GetRight() const { return RotateZ({1, 0, 0}, GetRotation()); }

void Transform::ResetLocal() {
    localPosition_ = glm::vec3(0.0f);
    localRotation_ = 0.0f;
    localScale_ = glm::vec3(1.0f);
    Touch();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::SetParent(Transform* p, bool worldPositionStays) {
    GameObject& go = GetGameObject();
    if (p == parent_) return true;
    if (go.IsDestroyed() || (p && p->GetGameObject().IsDestroyed())) {
        Log::Warning("SetParent('{}'): destroyed objects cannot be re-parented", go.GetName());
        return false;
    }
    if (p && p->IsChildOf(this)) {
        Log::Error("SetParent('{}' under '{}'): an object cannot be its own ancestor", go.GetName(),
                   p->GetGameObject().GetName());
        return false;
    }
    const glm::vec3 wp = GetPosition();
    const float wr = GetRotation();
    const glm::vec3 ws = GetLossyScale();

    if (parent_) {
        auto& ch = parent_->children_;
        ch.erase(std::find(ch.begin(), ch.end(), this));
    } else if (Scene* s = go.GetScene()) {
        auto& roots = s->roots_;
        auto it = std::find(roots.begin(), roots.end(), &go);
        if (it != roots.end()) roots.erase(it);
    }
    LinkParent(p);
    Scene* scene = go.GetScene();
    if (p) {
        p->children_.push_back(this);
        scene = p->GetGameObject().GetScene();
    } else if (scene) {
        scene->roots_.push_back(&go);
    }
    if (scene != go.GetScene()) Lifecycle::SetSceneRecursive(&go, scene);

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = p ? p->GetLossyScale() : glm::vec3(1.0f);
        localScale_ = {SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)};
        Touch();
    }
    Lifecycle::ApplyHierarchyActive(&go, p ? p->GetGameObject().ActiveInHierarchy() : true);
    return true;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(i)];
}

namespace {
// The list this transform is ordered in: its parent's children, or its scene's roots.
template <class List, class T>
int IndexIn(const List& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
template <class List, class T>
void MoveTo(List& list, T* item, int index) {
    int from = IndexIn(list, item);
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, item);
}
}  // namespace

int Transform::GetSiblingIndex() const {
    if (parent_) return IndexIn(parent_->children_, this);
    const GameObject& go = GetGameObject();
    return go.GetScene() ? IndexIn(go.GetScene()->roots_, &go) : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        MoveTo(parent_->children_, this, index);
    } else if (Scene* s = GetGameObject().GetScene()) {
        MoveTo(s->roots_, &GetGameObject(), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->GetGameObject().GetName() == part && !c->GetGameObject().IsDestroyed()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

}  // namespace engine
