#pragma once
// Template: a named recipe for an object hierarchy, built afresh for every copy.
//
// The builder fills a fresh, inactive root object: adds components, children, numbers read from data.
// Instantiate builds the copy, places it (under parent, at position) and then activates its root, so
// every Awake of the copy runs at the end of Instantiate and sees all components and children. Children
// the builder made inactive stay inactive (their Awake waits for their activation). A builder may not
// destroy the root. Templates are registered by path in Resources (Resources::Put<Template>).
#include <functional>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

using TemplateBuilder = std::function<void(GameObject& root)>;

class Template {
public:
    Template(std::string name, TemplateBuilder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& GetName() const { return name_; }
    const TemplateBuilder& GetBuilder() const { return builder_; }

private:
    std::string name_;
    TemplateBuilder builder_;
};

// The root is named after the template. With a parent the copy is placed at the parent's origin (local
// zero); without one at the world origin, in the scene being built or the active scene.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
// Placed at the world position given.
GameObject* Instantiate(const Template& t, glm::vec3 position, Transform* parent = nullptr);

}  // namespace engine
