/*
 * Turns the drops data file into templates for pick-ups and their sparkles, and offers the two
 * progression databases by resource path. Registration runs in two phases: the file is first read
 * into plain recipes, then the recipes become templates, so an error anywhere in the file stops
 * the call before it puts a template. Sparkles are made before drops, because each drop's builder
 * captures the sparkle it names. AddProgressionManagers ties it together for the scene by
 * registering the content when needed and handing the loaded tables to the managers.
 */
#include "content/templates/DropTemplates.h"

#include <memory>
#include <optional>
#include <vector>

#include "game/progression/DropBehavior.h"
#include "game/progression/DropData.h"
#include "game/progression/DropManager.h"
#include "game/progression/ExperienceManager.h"
#include "game/progression/ExperienceData.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace nf::content {

namespace {

// Used by number for both the root and its shadow child; it has to agree with the pick-up layer of
// the physics setup.
constexpr int kPickupLayer = 6;

struct ParticleRecipe {
    std::string path;
    int count = 8;
    glm::vec2 lifetime{0.2f, 0.4f};
    glm::vec2 speed{1, 2};
    glm::vec2 size{0.05f, 0.1f};
    engine::Color startColor = engine::Color::White();
    engine::Color endColor{1, 1, 1, 0};
};

enum class Kind { Gem, Coin, Food, Magnet, Bomb, Chest };

// One parsed entry of "templates". It is copied into the template's builder, so it must own its
// strings and not point into the data file.
struct DropRecipe {
    std::string path;
    Kind kind = Kind::Gem;
    std::string sprite;
    float shadowScale = 0.3f;
    std::string pickUpSoundName;
    std::string particle;  // empty: none
    float particleDisableDelay = 1;
    float value = 0;       // xp, amount, hp or damage multiplier, by kind
};

// Reads an ordered pair: [0.2, 0.4] and [0.3, 0.3] pass, [0.4, 0.2] fails. The condition is
// written as a negation so that a value that is not a number would fail as well.
glm::vec2 ReadRange(const engine::DataNode& n, double max) {
    if (n.Size() != 2) n.Fail("[min, max]");
    glm::vec2 r{n[0].Float(0, max), n[1].Float(0, max)};
    if (!(r.x >= 0 && r.y >= r.x)) n.Fail("[min, max] with 0 <= min <= max");
    return r;
}

engine::Color ReadColor(const engine::DataNode& n) {
    if (n.Size() != 4) n.Fail("[r, g, b, a]");
    return engine::Color(n[0].Float(0, 1), n[1].Float(0, 1), n[2].Float(0, 1), n[3].Float(0, 1));
}

engine::GameObject& AddShadow(engine::GameObject& root, float scale) {
    engine::GameObject* shadow = engine::GameObject::Create("Shadow", &root.GetTransform());
    shadow->SetLayer(kPickupLayer);
    shadow->GetTransform().SetLocalPosition({0, -0.08f, 0});
    shadow->GetTransform().SetLocalScale({scale, scale, 1});
    auto* sr = shadow->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(engine::Atlas::TryFind("fx/shadow"));
    sr->SetColor(engine::Color(0, 0, 0, 0.35f));
    sr->SetSortingOrder(-1);
    return *shadow;
}

// Maps the kind to its behaviour and passes the one number that kind needs; Magnet and Chest take
// none. The caller uses the result without a null check, so a new Kind needs a case here, besides
// its entry in the name table and, if it has a number, its value key in RegisterDropTemplates.
DropBehavior* AddBehavior(engine::GameObject& root, const DropRecipe& r) {
    switch (r.kind) {
        case Kind::Gem: return root.AddComponent<GemBehavior>(static_cast<int32_t>(r.value));
        case Kind::Coin: return root.AddComponent<CoinDropBehavior>(static_cast<int32_t>(r.value));
        case Kind::Food: return root.AddComponent<FoodDropBehavior>(r.value);
        case Kind::Magnet: return root.AddComponent<MagnetDropBehavior>();
        case Kind::Bomb: return root.AddComponent<BombDropBehavior>(r.value);
        case Kind::Chest: return root.AddComponent<ChestDropBehavior>();
    }
    return nullptr;
}

// Makes a one-shot puff: the rate is 0 and the only emission is a single burst at time 0. With
// count 8 the burst emits 8 particles and maxParticles is 8 too, so the cap never cuts the burst.
// The template is returned as well as put, so that drops can share ownership of it.
std::shared_ptr<engine::Template> RegisterParticle(const ParticleRecipe& p) {
    auto t = std::make_shared<engine::Template>(p.path, [p](engine::GameObject& root) {
        auto* ps = root.AddComponent<engine::ParticleSystem>();
        engine::ParticleSettings& s = ps->Settings();
        s.looping = false;
        s.playOnAwake = false;
        // The longest lifetime in the range, so that the run covers the last particle of a burst
        // at time 0.
        s.duration = p.lifetime.y;
        s.rateOverTime = 0;
        s.bursts = {engine::ParticleBurst{0, p.count}};
        s.lifetime = p.lifetime;
        s.speed = p.speed;
        s.size = p.size;
        s.startColor = p.startColor;
        s.endColor = p.endColor;
        s.endSizeFactor = 0.3f;
        s.shape = engine::ParticleShape::Circle;
        s.radius = 0.05f;
        s.maxParticles = p.count;
        ps->SetSortingLayerName("Effects");
    });
    engine::Resources::Put<engine::Template>(p.path, t);
    return t;
}

// The drop template keeps its sparkle template alive (the behaviour holds it by plain pointer).
void RegisterDrop(const DropRecipe& r, std::shared_ptr<const engine::Template> particle) {
    // Both captures are copies: the recipe because the parsed list does not outlive registration,
    // the sparkle pointer because of the ownership described above.
    auto t = std::make_shared<engine::Template>(r.path, [r, particle](engine::GameObject& root) {
        root.SetLayer(kPickupLayer);
        auto* sr = root.AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(engine::Atlas::TryFind(r.sprite));
        AddShadow(root, r.shadowScale);
        DropBehavior* drop = AddBehavior(root, r);
        drop->pickUpSoundName = r.pickUpSoundName;
        drop->particleDisableDelay = r.particleDisableDelay;
        // Null when the drop names no sparkle, since the shared pointer is then empty.
        drop->pickUpParticle = particle.get();
    });
    engine::Resources::Put<engine::Template>(r.path, std::move(t));
}

// Registers a loader, not the data, so a bad database file shows up at the first load and not
// here. The lambda keeps the bare file pointer, so callers must pass a string that lives for the
// whole run, such as a literal. The return type is spelled out because one path returns nullptr.
template <class T>
void RegisterDatabase(const char* resourcePath, const char* file) {
    engine::Resources::Register<T>(resourcePath, [file]() -> std::shared_ptr<T> {
        try {
            return T::Load(engine::Paths::Asset(file));
        } catch (const engine::DataError& e) {
            engine::Log::Error("{}", e.what());
            return nullptr;
        }
    });
}

}  // namespace

bool RegisterDropTemplates(const std::string& fileArg) {
    const std::string file = fileArg.empty() ? engine::Paths::Asset("data/drops_templates.json") : fileArg;
    std::vector<ParticleRecipe> particles;
    std::vector<DropRecipe> drops;
    try {
        const engine::DataFile data = engine::DataFile::Load(file);
        const engine::DataNode root = data.Root();
        root.AllowOnly({"particles", "templates"});
        // Read before "templates", whatever their order in the file, because each drop's
        // "particle" is checked against this list.
        const engine::DataNode plist = root["particles"];
        for (size_t i = 0; i < plist.Size(); ++i) {
            const engine::DataNode n = plist[i];
            n.AllowOnly({"path", "count", "lifetime", "speed", "size", "startColor", "endColor"});
            ParticleRecipe p;
            p.path = n["path"].String();
            p.count = n["count"].Int(1, 100);
            p.lifetime = ReadRange(n["lifetime"], engine::datalimits::kSeconds);
            p.speed = ReadRange(n["speed"], engine::datalimits::kSpeed);
            p.size = ReadRange(n["size"], engine::datalimits::kSize);
            p.startColor = ReadColor(n["startColor"]);
            p.endColor = ReadColor(n["endColor"]);
            particles.push_back(p);
        }
        const std::vector<std::pair<std::string_view, Kind>> kinds = {
            {"Gem", Kind::Gem}, {"Coin", Kind::Coin}, {"Food", Kind::Food},
            {"Magnet", Kind::Magnet}, {"Bomb", Kind::Bomb}, {"Chest", Kind::Chest}};
        const engine::DataNode tlist = root["templates"];
        for (size_t i = 0; i < tlist.Size(); ++i) {
            const engine::DataNode n = tlist[i];
            DropRecipe r;
            r.kind = n["behavior"].Enum(kinds);
            // The kind decides which number the record must carry. A Gem needs "xp" and is refused
            // an "hp", while a Magnet or Chest may carry none of the four. Apart from the value
            // key, the two allowed lists below must stay the same.
            const char* valueKey = nullptr;
            switch (r.kind) {
                case Kind::Gem: valueKey = "xp"; break;
                case Kind::Coin: valueKey = "amount"; break;
                case Kind::Food: valueKey = "hp"; break;
                case Kind::Bomb: valueKey = "damageMultiplier"; break;
                default: break;
            }
            if (valueKey)
                n.AllowOnly({"path", "behavior", "sprite", "shadowScale", "pickUpSoundName", "particle",
                             "particleDisableDelay", valueKey});
            else
                n.AllowOnly({"path", "behavior", "sprite", "shadowScale", "pickUpSoundName", "particle",
                             "particleDisableDelay"});
            r.path = n["path"].String();
            r.sprite = n["sprite"].String();
            r.shadowScale = n["shadowScale"].Float(0, engine::datalimits::kFactor);
            r.pickUpSoundName = n["pickUpSoundName"].String();
            if (auto particle = n.Optional("particle")) {
                r.particle = particle->String();
                bool known = false;
                for (const ParticleRecipe& p : particles) known = known || p.path == r.particle;
                // Fails while still parsing, so a mistyped sparkle path cannot turn into a drop
                // that silently has none.
                if (!known) particle->FailMessage("no particle of that path in \"particles\"");
            }
            const engine::DataNode delay = n["particleDisableDelay"];
            r.particleDisableDelay = delay.Float(0, engine::datalimits::kSeconds);
            if (valueKey) {
                const engine::DataNode v = n[valueKey];
                // These two are whole numbers kept in a float and cast back to int32_t in
                // AddBehavior. The limit of 1000000 lies well under 16777216, up to which a float
                // holds each integer exactly, so the round trip loses nothing.
                if (r.kind == Kind::Gem || r.kind == Kind::Coin) {
                    r.value = static_cast<float>(v.Int(1, 1000000));
                } else {
                    r.value = v.Positive(engine::datalimits::kAmount);
                }
            }
            drops.push_back(r);
        }
    } catch (const engine::DataError& e) {
        engine::Log::Error("{}", e.what());
        return false;
    }
    std::vector<std::pair<std::string, std::shared_ptr<engine::Template>>> made;
    for (const ParticleRecipe& p : particles) made.emplace_back(p.path, RegisterParticle(p));
    for (const DropRecipe& r : drops) {
        std::shared_ptr<engine::Template> particle;
        // There is no break, so if two sparkles share a path the later one is used.
        for (auto& [path, t] : made)
            if (path == r.particle) particle = t;
        RegisterDrop(r, particle);
    }
    return true;
}

// The drop database path stands for the content as a whole: if it is already registered, nothing
// is registered again.
ProgressionManagers AddProgressionManagers(engine::GameObject& object) {
    if (!engine::Resources::Exists(kDropDatabasePath)) RegisterDropContent();
    ProgressionManagers m;
    m.experience = object.AddComponent<ExperienceManager>(engine::Resources::Load<ExperienceData>(kExperienceDataPath));
    m.drops = object.AddComponent<DropManager>(engine::Resources::Load<DropDatabase>(kDropDatabasePath));
    return m;
}

bool RegisterDropContent() {
    // The databases are registered even if the templates fail, and the result speaks for the
    // templates only.
    const bool ok = RegisterDropTemplates();
    RegisterDatabase<DropDatabase>(kDropDatabasePath, "data/drops.json");
    RegisterDatabase<ExperienceData>(kExperienceDataPath, "data/experience.json");
    return ok;
}

}  // namespace nf::content
