/*
 * Turns a settings node from a data file into a checked PlayerProjectileSettings, and turns such
 * settings into the objects and components of one shot. The two halves meet only in that struct:
 * the reader refuses bad values while the file is being loaded, so the builder copies them without
 * further checks. The builder adds the behaviour to the root first, then stores in it pointers to
 * the sprite, the rotating part and, when there is one, the trail.
 */
#include "content/templates/PlayerProjectileTemplate.h"

#include <fmt/format.h>

#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace nf::content {

namespace {
// Used only when the name lookup in PlayerProjectileLayer() gives a negative index, so it has to
// stay equal to the layer's number in the physics file.
constexpr int kPlayerProjectileLayer = 2;  // "PlayerProjectile" in physics_layers.json
}

// Alpha is not optional: a colour of three numbers is refused, and each channel has to lie in
// 0..1.
engine::Color ReadColorRgba(const engine::DataNode& node) {
    if (!node.IsArray() || node.Size() != 4) node.Fail("an array of 4 numbers (r, g, b, a)");
    return engine::Color(node[0].Float(0, 1), node[1].Float(0, 1), node[2].Float(0, 1), node[3].Float(0, 1));
}

float ReadOpacity(const engine::DataNode& node) {
    std::optional<engine::DataNode> o = node.Optional("opacity");
    if (!o) return 1.f;
    const float v = o->Float();
    // 0 is refused and 1 accepted. Written as a negated range, the test refuses NaN too, since
    // both comparisons are false for it.
    if (!(v > 0 && v <= 1)) o->Fail("a number above 0 and at most 1");
    return v;
}

PlayerProjectileSettings ReadPlayerProjectile(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    node.AllowOnly({"sprite", "sortingLayer", "speed", "lifetime", "selfDestructOnHit", "kickBack", "colliderRadius",
                    "artRotation", "opacity", "trail"});
    PlayerProjectileSettings s;
    s.sprite = node["sprite"].String();
    s.sortingLayer = node["sortingLayer"].String();
    s.speed = node["speed"].Float(0, engine::datalimits::kSpeed);
    // -1 is an unlimited lifetime (the projectile lives until it hits or its ability ends it).
    const engine::DataNode lifetime = node["lifetime"];
    // The range alone would let through values between -1 and 0, so the test below closes that
    // gap: -1 and 2.5 pass, -0.5 and 0 fail. Comparing with == is exact here because -1 has an
    // exact float form.
    s.lifetime = lifetime.Float(-1, engine::datalimits::kSeconds);
    if (s.lifetime != -1.0f && !(s.lifetime > 0))
        lifetime.FailMessage(fmt::format("expected -1 (unlimited) or a number of seconds above 0, found {}", s.lifetime));
    s.selfDestructOnHit = node["selfDestructOnHit"].Bool();
    s.kickBack = node["kickBack"].Bool();
    s.colliderRadius = node["colliderRadius"].Positive(engine::datalimits::kSize);
    s.artRotation = node.Get("artRotation", 0.0f, -360, 360);  // degrees
    s.opacity = ReadOpacity(node);
    // Without a "trail" member s.trail stays empty and the builder adds no TrailRenderer.
    if (std::optional<engine::DataNode> t = node.Optional("trail")) {
        if (!t->IsObject()) t->Fail("an object");
        t->AllowOnly({"time", "startWidth", "endWidth", "startColor", "endColor"});
        ProjectileTrailSettings trail;
        trail.time = (*t)["time"].Positive(engine::datalimits::kSeconds);
        trail.startWidth = (*t)["startWidth"].Float(0, engine::datalimits::kSize);
        trail.endWidth = (*t)["endWidth"].Float(0, engine::datalimits::kSize);
        trail.startColor = ReadColorRgba((*t)["startColor"]);
        trail.endColor = ReadColorRgba((*t)["endColor"]);
        s.trail = trail;
    }
    return s;
}

int PlayerProjectileLayer() {
    // Looked up on each call, not cached, so the result follows the layer names in force when the
    // object is built.
    const int layer = engine::Physics2D::NameToLayer("PlayerProjectile");
    return layer >= 0 ? layer : kPlayerProjectileLayer;
}

void BuildPlayerProjectile(engine::GameObject& root, const PlayerProjectileSettings& s) {
    // Has to come before the children are made: both copy their layer from the root.
    root.SetLayer(PlayerProjectileLayer());
    auto* projectile = root.AddComponent<SimplePlayerProjectileBehavior>();
    projectile->speed = s.speed;
    projectile->lifetime = s.lifetime;
    projectile->selfDestructOnHit = s.selfDestructOnHit;
    projectile->SetKickBack(s.kickBack);

    // The rotating part faces the flight with its up axis; the art inside it is turned to match. The
    // collider is a circle, so it needs no turning.
    engine::GameObject* part = engine::GameObject::Create("Rotating Part", &root.GetTransform());
    part->SetLayer(root.GetLayer());
    engine::GameObject* visual = engine::GameObject::Create("Visual", &part->GetTransform());
    visual->SetLayer(root.GetLayer());
    // The two turns add up because the art sits inside the rotating part: with the part at 90
    // degrees and artRotation -45, the picture shows at 45. Turning the part in flight therefore
    // leaves this correction alone.
    visual->GetTransform().SetLocalRotation(s.artRotation);
    auto* sprite = visual->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Atlas::Find(s.sprite));
    sprite->SetSortingLayerName(s.sortingLayer);
    sprite->SetColor({1, 1, 1, s.opacity});
    projectile->spriteRenderer = sprite;
    projectile->rotatingPart = &part->GetTransform();

    if (s.trail) {
        // The trail sits on the root, outside the rotating part, and shares the sprite's sorting
        // layer.
        auto* trail = root.AddComponent<engine::TrailRenderer>();
        trail->time = s.trail->time;
        trail->startWidth = s.trail->startWidth;
        trail->endWidth = s.trail->endWidth;
        trail->startColor = s.trail->startColor;
        trail->endColor = s.trail->endColor;
        trail->SetSortingLayerName(s.sortingLayer);
        projectile->trail = trail;
    }
    root.AddComponent<engine::CircleCollider2D>(s.colliderRadius);
}

}  // namespace nf::content
