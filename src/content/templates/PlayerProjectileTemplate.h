#pragma once
// PlayerProjectileTemplate: the settings, reader and builder shared by every pooled player shot (the wand's
// bolt, the scepter's orb, the sacred blade's wave).
//
// Settings object: { "sprite", "sortingLayer", "speed", "lifetime", "selfDestructOnHit", "kickBack",
// "colliderRadius" (> 0), optional "artRotation" (degrees, default 0: the art's turn inside the rotating part),
// optional "trail": { "time", "startWidth", "endWidth", "startColor", "endColor" (r, g, b, a) } }.
// Reading throws engine::DataError naming the file and member. The built shot sits on the player-projectile
// layer with a SimplePlayerProjectileBehavior, a "Rotating Part" child holding the sprite (its up axis faces
// the flight), an optional trail and a circle collider.
#include <optional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/DataFile.h"

namespace engine {
class GameObject;
}

namespace nf::content {

struct ProjectileTrailSettings {
    float time = 0.15f;
    float startWidth = 0.1f;
    float endWidth = 0;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color(1, 1, 1, 0);
};

struct PlayerProjectileSettings {
    std::string sprite;
    std::string sortingLayer;
    float speed = 5;
    float lifetime = -1;
    bool selfDestructOnHit = true;
    bool kickBack = false;
    float colliderRadius = 0.1f;
    float artRotation = 0;
    // The sprite's alpha: big effects are see-through, so the enemies they pass over stay readable.
    float opacity = 1;
    std::optional<ProjectileTrailSettings> trail;
};

// An optional "opacity" member (0, 1], 1 when absent.
float ReadOpacity(const engine::DataNode& node);

engine::Color ReadColorRgba(const engine::DataNode& node);
PlayerProjectileSettings ReadPlayerProjectile(const engine::DataNode& node);
// The "PlayerProjectile" layer of physics_layers.json.
int PlayerProjectileLayer();
void BuildPlayerProjectile(engine::GameObject& root, const PlayerProjectileSettings& s);

}  // namespace nf::content
