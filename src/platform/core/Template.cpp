/*
 * Builds a copy of a template: both Instantiate overloads go through Build, which creates the
 * root, runs the builder, places the copy and activates it last.
 */
#include "platform/core/Template.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
GameObject* Build(const Template& t, Transform* parent, const glm::vec3* position) {
    GameObject* root = GameObject::Create(t.GetName(), parent, false);
    if (t.GetBuilder()) t.GetBuilder()(*root);
    // World placement comes after the builder, so it overrides any root position set there, and
    // before the activation below, so Awake code run there sees it.
    if (position) root->GetTransform().SetPosition(*position);
    if (root->IsDestroyed()) {
        Log::Error("Instantiate('{}'): the builder destroyed the root", t.GetName());
        return root;
    }
    root->SetActive(true);  // every Awake of the copy runs here
    return root;
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) { return Build(t, parent, nullptr); }

GameObject* Instantiate(const Template& t, glm::vec3 position, Transform* parent) {
    return Build(t, parent, &position);
}

}  // namespace engine
