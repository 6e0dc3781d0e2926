/*
 * Builds the templates of the thrown, lightning and mine abilities from one settings file. The
 * whole file is read and checked first, so a bad value throws before any template reaches
 * Resources. Each ability is then registered after the projectile, mine or strike templates it
 * uses, because its builder captures them. Builders run when a copy is made and carry their
 * settings by value. Two entry points share this path: one takes the text and hands an error back,
 * the other loads the asset file, logs an error, and does nothing if the set is already
 * registered.
 */
#include "content/templates/LaunchedAbilityTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "content/templates/PlayerProjectileTemplate.h"
#include "game/abilities/SimplePlayerProjectileBehavior.h"
#include "game/abilities/launched/AbilityFx.h"
#include "game/abilities/launched/LaunchedAbilityBehaviors.h"
#include "game/abilities/strikes/StrikeAbilityBehaviors.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {

// Doubles as the marker that the set is registered: the function without arguments returns at once
// when this path exists.
constexpr const char* kFireballPath = "Abilities/Fireball";
constexpr const char* kSortingLayer = "Effects";

// A picture: sprite name, the turn of the art inside its part (degrees), its scale and alpha.
struct Picture {
    std::string sprite;
    float rotation = 0;
    float scale = 1;
    float opacity = 1;
};

struct Flipbook {
    std::vector<std::string> frames;
    float duration = 0.5f;
    float fadeShare = 0.4f;
    float opacity = 1;
};

// Holds everything read from the file. There is one explosion flipbook, used by the fireball, the
// meteor and both mines, so a change to it shows in all four.
struct Settings {
    Picture fireball, meteor, boomerang, flyingDagger, recoiler, rune, trap;
    float fireballRadius = 0.25f, boomerangRadius = 0.3f, flyingDaggerRadius = 0.2f, recoilerRadius = 0.3f;
    float meteorSpeed = 9, meteorTilt = 30;
    float daggerGravityScale = 1, daggerDrag = 0;
    std::vector<engine::Keyframe> boomerangTrajectory;
    Flipbook explosion, lightning;
    content::PlayerProjectileSettings twinDagger, ballLightning, spike;
};

// [SECTION] reading

Picture ReadPicture(const engine::DataNode& node) {
    // The kind is checked first, so a value that is no object is reported as such before its
    // members are looked at.
    if (!node.IsObject()) node.Fail("an object");
    node.AllowOnly({"sprite", "rotation", "scale", "opacity"});
    Picture p;
    p.sprite = node["sprite"].String();
    p.rotation = node.Get("rotation", 0.0f, -360, 360);
    // The lower bound of 0.01 keeps the scale above zero, so a picture can be neither flattened to
    // nothing nor mirrored.
    p.scale = node.Get("scale", 1.0f, 0.01, 100);
    p.opacity = content::ReadOpacity(node);
    return p;
}

Flipbook ReadFlipbook(const engine::DataNode& node) {
    if (!node.IsObject()) node.Fail("an object");
    node.AllowOnly({"frames", "duration", "fadeShare", "opacity"});
    Flipbook f;
    const engine::DataNode frames = node["frames"];
    // An empty list is refused because AddFlipbook gives its renderer the first frame as the
    // starting sprite.
    if (!frames.IsArray() || frames.Size() == 0) frames.Fail("an array of at least one sprite name");
    for (size_t i = 0; i < frames.Size(); ++i) f.frames.push_back(frames[i].String());
    f.duration = node["duration"].Positive(engine::datalimits::kSeconds);
    f.fadeShare = node.Get("fadeShare", 0.4f, 0, 1);
    f.opacity = content::ReadOpacity(node);
    return f;
}

// Reads the keys of the boomerang's curve. Times must lie in 0 to 1, but the first key need not be
// at 0 nor the last at 1; just the range and the order are checked.
std::vector<engine::Keyframe> ReadTrajectory(const engine::DataNode& node) {
    if (!node.IsArray() || node.Size() < 2) node.Fail("an array of at least 2 keys [time, value, slope]");
    std::vector<engine::Keyframe> keys;
    for (size_t i = 0; i < node.Size(); ++i) {
        const engine::DataNode k = node[i];
        if (!k.IsArray() || k.Size() != 3) k.Fail("a key [time, value, slope]");
        engine::Keyframe key;
        key.time = k[0].Float(0, 1);
        key.value = k[1].Float(-10, 10);
        // One slope serves both sides of the key, so the curve runs through it without a kink.
        key.inTangent = key.outTangent = k[2].Float(-100, 100);
        // Times must rise strictly: after a key at 0.5, a time of 0.5 or 0.4 is refused and 0.6
        // passes. Two keys at one time would leave a span of zero length between them. The first
        // key has nothing to be compared with.
        if (!keys.empty() && !(key.time > keys.back().time)) k[0].Fail("a time after the previous key's");
        keys.push_back(key);
    }
    return keys;
}

// Reads all twelve records or throws; there is no partial result. A new record needs its name in
// the list below as well as a reader, or the file is refused.
Settings ReadSettings(const engine::DataFile& file) {
    const engine::DataNode root = file.Root();
    if (!root.IsObject()) root.Fail("an object");
    root.AllowOnly({"Fireball", "Meteor", "Boomerang", "FlyingDagger", "Recoiler", "TwinDagger", "Explosion", "Lightning",
                    "BallLightning", "Rune", "Trap", "Spike"});
    Settings s;
    // A picture with the members of its own kind besides.
    auto picture = [](const engine::DataNode& n) {
        // Has no AllowOnly, unlike ReadPicture, because these records carry extra members such as
        // "colliderRadius" that ReadPicture would refuse. The five AllowOnly lists below do that
        // check, so a new member must be added there too.
        Picture p;
        p.sprite = n["sprite"].String();
        p.rotation = n.Get("rotation", 0.0f, -360, 360);
        p.scale = n.Get("scale", 1.0f, 0.01, 100);
        p.opacity = content::ReadOpacity(n);
        return p;
    };
    for (const char* key : {"Fireball", "Meteor", "Boomerang", "FlyingDagger", "Recoiler"})
        if (!root[key].IsObject()) root[key].Fail("an object");
    root["Fireball"].AllowOnly({"sprite", "rotation", "scale", "opacity", "colliderRadius"});
    root["Meteor"].AllowOnly({"sprite", "rotation", "scale", "opacity", "speed", "tilt"});
    root["Boomerang"].AllowOnly({"sprite", "rotation", "scale", "opacity", "colliderRadius", "trajectory"});
    root["FlyingDagger"].AllowOnly({"sprite", "rotation", "scale", "opacity", "colliderRadius", "gravityScale", "drag"});
    root["Recoiler"].AllowOnly({"sprite", "rotation", "scale", "opacity", "colliderRadius"});
    const double lim = engine::datalimits::kSize;
    s.fireball = picture(root["Fireball"]);
    s.fireballRadius = root["Fireball"]["colliderRadius"].Positive(lim);
    s.meteor = picture(root["Meteor"]);
    s.meteorSpeed = root["Meteor"]["speed"].Positive(engine::datalimits::kSpeed);
    // Zero and negative tilts are valid, up to 80 degrees either way, which is why this is not
    // read with Positive.
    s.meteorTilt = root["Meteor"]["tilt"].Float(-80, 80);
    s.boomerang = picture(root["Boomerang"]);
    s.boomerangRadius = root["Boomerang"]["colliderRadius"].Positive(lim);
    s.boomerangTrajectory = ReadTrajectory(root["Boomerang"]["trajectory"]);
    s.flyingDagger = picture(root["FlyingDagger"]);
    s.flyingDaggerRadius = root["FlyingDagger"]["colliderRadius"].Positive(lim);
    // Gravity scale and drag may each be zero, which switches that effect off for the dagger.
    s.daggerGravityScale = root["FlyingDagger"]["gravityScale"].Float(0, 10);
    s.daggerDrag = root["FlyingDagger"]["drag"].Float(0, 100);
    s.recoiler = picture(root["Recoiler"]);
    s.recoilerRadius = root["Recoiler"]["colliderRadius"].Positive(lim);
    s.rune = ReadPicture(root["Rune"]);
    s.trap = ReadPicture(root["Trap"]);
    s.explosion = ReadFlipbook(root["Explosion"]);
    s.lightning = ReadFlipbook(root["Lightning"]);
    s.twinDagger = content::ReadPlayerProjectile(root["TwinDagger"]);
    s.ballLightning = content::ReadPlayerProjectile(root["BallLightning"]);
    s.spike = content::ReadPlayerProjectile(root["Spike"]);
    return s;
}

// [SECTION] building

std::shared_ptr<engine::Template> Put(const char* path, engine::TemplateBuilder builder) {
    // The template is returned as well as registered, so that an ability's builder can capture it
    // directly and need not look it up by path for every copy.
    auto t = std::make_shared<engine::Template>(path, std::move(builder));
    engine::Resources::Put<engine::Template>(path, t);
    return t;
}

// The layer is copied once, when the child is made. A builder must therefore set the root's layer
// before adding children; the other way round they would take the layer the root had earlier.
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.GetTransform());
    go->SetLayer(parent.GetLayer());
    return go;
}

// The art's own turn and scale go on a separate child, so a behaviour that turns the parent does
// not overwrite them. Colliders are added to the root instead, so a scale of 2 doubles the picture
// and leaves the hit radius as the file gives it.
engine::SpriteRenderer* AddPicture(engine::GameObject& parent, const Picture& p) {
    engine::GameObject* visual = Child(parent, "Visual");
    visual->GetTransform().SetLocalRotation(p.rotation);
    visual->GetTransform().SetLocalScale(glm::vec3(p.scale, p.scale, 1));
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Atlas::Find(p.sprite));
    renderer->SetSortingLayerName(kSortingLayer);
    renderer->SetColor({1, 1, 1, p.opacity});
    return renderer;
}

// A flipbook on `host` drawing into a hidden child.
FlipbookEffect* AddFlipbook(engine::GameObject& host, engine::GameObject& rendererParent, const Flipbook& f) {
    // The host gets the effect component and rendererParent gets the child that draws. Both
    // callers pass the same object for the two.
    engine::GameObject* visual = Child(rendererParent, "Flipbook");
    auto* renderer = visual->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingLayerName(kSortingLayer);
    auto* fx = host.AddComponent<FlipbookEffect>();
    fx->renderer = renderer;
    // Names are looked up for each copy built, and the frames keep the order of the file.
    for (const std::string& name : f.frames) fx->frames.push_back(engine::Atlas::Find(name));
    if (!fx->frames.empty()) renderer->SetSprite(fx->frames.front());
    fx->duration = f.duration;
    fx->fadeShare = f.fadeShare;
    fx->opacity = f.opacity;
    // Only the drawing child is hidden; the host stays active, so the effect component is not
    // switched off along with it.
    visual->SetActive(false);
    return fx;
}

// The explosion: its own child object (so it can be sized) with the flipbook.
FlipbookEffect* AddExplosion(engine::GameObject& root, const Flipbook& f) {
    engine::GameObject* holder = Child(root, "Explosion");
    return AddFlipbook(*holder, *holder, f);
}

// Reading comes before the first Put, so a bad file leaves Resources as it was. The settings are
// local to this call, so each builder copies what it needs from them.
void RegisterFrom(const engine::DataFile& file) {
    const Settings s = ReadSettings(file);
    // Fetched once and captured, so all copies built by the lambdas below use the layer found at
    // registration.
    const int layer = content::PlayerProjectileLayer();

    // fireball and meteor
    auto fireball = Put("Abilities/FireballProjectile", [s, layer](engine::GameObject& root) {
        root.SetLayer(layer);
        auto* p = root.AddComponent<FireballProjectileBehavior>();
        p->visuals = Child(root, "Visuals");
        AddPicture(*p->visuals, s.fireball);
        // The collider sits on the root and the explosion is a sibling of the visuals, so hiding
        // the visuals affects neither. The behaviour gets a pointer to each part and can switch
        // them separately.
        p->fireballCollider = root.AddComponent<engine::CircleCollider2D>(s.fireballRadius);
        p->explosionParticle = AddExplosion(root, s.explosion);
    });
    // The captured pointer shares ownership of the projectile template, so it lives at least as
    // long as this ability's builder.
    Put(kFireballPath, [fireball](engine::GameObject& root) {
        root.AddComponent<FireballAbilityBehavior>()->projectilePrefab = fireball;
    });
    auto meteor = Put("Abilities/MeteorProjectile", [s, layer](engine::GameObject& root) {
        root.SetLayer(layer);
        auto* p = root.AddComponent<MeteorProjectileBehavior>();
        p->speed = s.meteorSpeed;
        p->visuals = Child(root, "Visuals");
        // The tilt goes on the visuals, so the root and the explosion beside them stay unturned.
        // The picture's own rotation adds to it: a tilt of 30 and a rotation of 45 show the art at
        // 75 degrees. No collider is added here, unlike for the fireball.
        p->visuals->GetTransform().SetLocalRotation(s.meteorTilt);
        AddPicture(*p->visuals, s.meteor);
        p->explosionParticle = AddExplosion(root, s.explosion);
    });
    Put("Abilities/Meteor", [meteor](engine::GameObject& root) {
        root.AddComponent<MeteorAbilityBehavior>()->projectilePrefab = meteor;
    });

    // boomerang, flying dagger, recoiler, twin dagger
    auto boomerang = Put("Abilities/BoomerangProjectile", [s, layer](engine::GameObject& root) {
        root.SetLayer(layer);
        auto* p = root.AddComponent<BoomerangProjectileBehavior>();
        // Each copy gets its own curve, made from the keys ReadTrajectory has already checked for
        // order.
        p->trajectiory = engine::AnimationCurve(s.boomerangTrajectory);
        engine::GameObject* spin = Child(root, "Spinning Part");
        AddPicture(*spin, s.boomerang);
        p->spinningPart = &spin->GetTransform();
        root.AddComponent<engine::CircleCollider2D>(s.boomerangRadius);
    });
    Put("Abilities/Boomerang", [boomerang](engine::GameObject& root) {
        root.AddComponent<BoomerangAbilityBehavior>()->projectilePrefab = boomerang;
    });
    auto flyingDagger = Put("Abilities/FlyingDaggerProjectile", [s, layer](engine::GameObject& root) {
        root.SetLayer(layer);
        auto* p = root.AddComponent<FlyingDaggerProjectileBehavior>();
        p->rigidBody = root.AddComponent<engine::Rigidbody2D>();
        p->rigidBody->SetGravityScale(s.daggerGravityScale);
        p->rigidBody->SetDrag(s.daggerDrag);
        // Fixed at zero and not tunable from the file: the "drag" member sets linear drag alone.
        p->rigidBody->SetAngularDrag(0);
        engine::GameObject* part = Child(root, "Rotating Part");
        AddPicture(*part, s.flyingDagger);
        p->rotatingPart = &part->GetTransform();
        root.AddComponent<engine::CircleCollider2D>(s.flyingDaggerRadius);
    });
    Put("Abilities/FlyingDagger", [flyingDagger](engine::GameObject& root) {
        root.AddComponent<FlyingDaggerAbilityBehavior>()->projectilePrefab = flyingDagger;
    });
    // Put together like the boomerang, with a spinning part and a root collider, but without a
    // trajectory.
    auto recoiler = Put("Abilities/RecoilerProjectile", [s, layer](engine::GameObject& root) {
        root.SetLayer(layer);
        auto* p = root.AddComponent<RecoilerProjectileBehavior>();
        engine::GameObject* spin = Child(root, "Spinning Part");
        AddPicture(*spin, s.recoiler);
        p->spinningPart = &spin->GetTransform();
        root.AddComponent<engine::CircleCollider2D>(s.recoilerRadius);
    });
    Put("Abilities/Recoiler", [recoiler](engine::GameObject& root) {
        root.AddComponent<RecoilerAbilityBehavior>()->projectilePrefab = recoiler;
    });
    // Captures just its own part of the settings and leaves the whole build, layer included, to
    // BuildPlayerProjectile.
    auto twinDagger = Put("Abilities/TwinDaggerProjectile",
                          [p = s.twinDagger](engine::GameObject& r) { content::BuildPlayerProjectile(r, p); });
    Put("Abilities/TwinDagger", [twinDagger](engine::GameObject& root) {
        root.AddComponent<TwinDaggerAbilityBehavior>()->projectilePrefab = twinDagger;
    });

    // lightning
    auto strike = Put("Abilities/LightningStrike", [s](engine::GameObject& root) { AddFlipbook(root, root, s.lightning); });
    auto ball = Put("Abilities/BallLightning", [p = s.ballLightning](engine::GameObject& r) { content::BuildPlayerProjectile(r, p); });
    Put("Abilities/LightningAmulet", [strike](engine::GameObject& root) {
        root.AddComponent<LightningAmuletAbilityBehavior>()->lightningPrefab = strike;
    });
    // Uses the same strike template as the amulet, so a change to the lightning flipbook shows in
    // both abilities; the ball is the ring's alone.
    Put("Abilities/ThunderRing", [strike, ball](engine::GameObject& root) {
        auto* ring = root.AddComponent<ThunderRingAbilityBehavior>();
        ring->lightningPrefab = strike;
        ring->ballLightningPrefab = ball;
    });

    // mines
    auto mine = [s, layer](const Picture& picture, bool spiky) {
        // The returned builder owns copies of all it uses. The picture arrives as a reference to a
        // member of the local settings, which no longer exist when a mine is built.
        return [s, layer, picture, spiky](engine::GameObject& root) {
            root.SetLayer(layer);
            // The mines differ only in this component and in their picture. The casts are needed
            // because the conditional operator must give one pointer type for both branches.
            MineBehavior* m = spiky ? static_cast<MineBehavior*>(root.AddComponent<SpikyTrapBehavior>())
                                    : static_cast<MineBehavior*>(root.AddComponent<MagicRuneMineBehavior>());
            m->mineVisuals = Child(root, "Mine Visuals");
            AddPicture(*m->mineVisuals, picture);
            // The radius is fixed at 1 here and cannot come from the file: ReadPicture refuses a
            // "colliderRadius" in "Rune" or "Trap".
            m->mineTriggerCollider = root.AddComponent<engine::CircleCollider2D>(1.0f);
            // Starts switched off, so a new mine triggers on nothing until the collider is
            // enabled.
            m->mineTriggerCollider->SetEnabled(false);
            m->explosionParticle = AddExplosion(root, s.explosion);
        };
    };
    auto rune = Put("Abilities/RuneMine", mine(s.rune, false));
    auto trap = Put("Abilities/SpikyTrapMine", mine(s.trap, true));
    auto spike = Put("Abilities/TrapSpike", [p = s.spike](engine::GameObject& r) { content::BuildPlayerProjectile(r, p); });
    Put("Abilities/MagicRune", [rune](engine::GameObject& root) {
        root.AddComponent<MagicRuneAbilityBehavior>()->minePrefab = rune;
    });
    // This ability needs two templates, the mine and the spike, so both are registered above it.
    Put("Abilities/SpikyTrap", [trap, spike](engine::GameObject& root) {
        auto* t = root.AddComponent<SpikyTrapAbilityBehavior>();
        t->minePrefab = trap;
        t->spikeBehavior = spike;
    });
}

}  // namespace

// Does not look whether the set is already registered, so each call with good text registers it
// again. On failure it returns false with the reason in error; on success error is left untouched.
bool RegisterLaunchedAbilityTemplates(std::string_view settingsJson, const std::string& displayName, std::string& error) {
    try {
        RegisterFrom(engine::DataFile::Parse(settingsJson, displayName));
        return true;
    } catch (const engine::DataError& e) {
        error = e.what();
        return false;
    }
}

void RegisterLaunchedAbilityTemplates() {
    // A failed load leaves this path absent, since reading throws before any Put, so a later call
    // tries the file again. After a success, further calls cost one lookup.
    if (engine::Resources::Exists(kFireballPath)) return;
    try {
        RegisterFrom(engine::DataFile::Load(engine::Paths::Asset("data/launched_templates.json")));
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
    }
}

}  // namespace nf
