/*
 * Builds the render gallery, one still scene that exercises text, material overlays, dissolve,
 * sliced and tiled sprites, particles, a trail and the atlas art side by side. BuildGallery
 * creates the objects from the positions and colours in RenderTestLayout.h, so a screenshot check
 * can find them by pixel, and small behaviours then animate some of them in Update. The behaviours
 * derive their state from the global clock and keep none between frames. Art is looked up in the
 * atlas pages at build time, and the parts that need it are left out or replaced by a message when
 * there is none.
 */
#include "content/scenes/RenderTestScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/RenderTestLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "platform/render/DynamicAtlas.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace nf {

using namespace engine;

namespace {

// [SECTION] small behaviours of the gallery

// Repeats a hit flash on its renderer: the overlay jumps to full and fades over 0.4 s, every 1.2 s.
class FlashLoopBehavior final : public Component {
public:
    // Only the red, green and blue count, because Update replaces the alpha every frame.
    Color overlay = Color(1, 1, 1, 1);
    // Seconds. period and fade are both divisors and must stay above zero; phase shifts one object
    // against the others.
    float period = 1.2f, fade = 0.4f, phase = 0.f;

protected:
    void Update() override {
        auto* r = GetComponent<SpriteRenderer>();
        // With the defaults, t = 0.1 gives alpha 0.75, t = 0.4 gives 0, and the clamp holds it at
        // 0 until the cycle restarts at 1.2.
        const float t = std::fmod(Time::GetTime() + phase, period);
        r->GetMaterial().SetColor("_Overlay", overlay.WithAlpha(std::max(0.f, 1.f - t / fade)));
    }
};

// Swings the dissolve amount between lo and hi.
class DissolveLoopBehavior final : public Component {
public:
    float lo = 0.3f, hi = 0.7f, period = 4.f;

protected:
    void Update() override {
        // The cosine eases both ends of the swing: with the defaults the amount is 0.3 at 0 s, 0.5
        // at 1 s, 0.7 at 2 s and back to 0.3 at 4 s.
        const float s = 0.5f - 0.5f * std::cos(Time::GetTime() * 6.2831853f / period);
        GetComponent<SpriteRenderer>()->GetMaterial().SetFloat("_Disolve", lo + (hi - lo) * s);
    }
};

// Circles its object around center. The position comes from absolute time, so it cannot drift, and
// anything else that moves the object is overwritten on the next update.
class OrbitBehavior final : public Component {
public:
    glm::vec2 center{0, 0};
    // speed is in radians per second: 3 makes a full turn in about 2.1 s.
    float radius = 0.7f, speed = 3.f;

protected:
    void Update() override {
        const float a = Time::GetTime() * speed;
        GetTransform().SetPosition({center.x + radius * std::cos(a), center.y + radius * std::sin(a), 0});
    }
};

// A damage number: rises and fades, then starts again with a new value.
class RisingNumberBehavior final : public Component {
public:
    glm::vec2 start{0, 0};

protected:
    void Update() override {
        auto* text = GetComponent<TextRenderer>();
        const float t = std::fmod(Time::GetTime(), 1.5f) / 1.5f;
        // The product is reduced before 17 is added, so values stay within 17 to 266: cycle 0
        // shows 17, cycle 1 shows 30, cycle 20 shows 10 + 17 = 27.
        const int value = 17 + 13 * static_cast<int>(Time::GetTime() / 1.5f) % 250;
        text->SetText(std::to_string(value));
        // Squaring t keeps the number readable for longer: halfway up, alpha is still 0.75.
        text->SetColor(Color(1.f, 0.85f, 0.3f, 1.f - t * t));
        GetTransform().SetPosition({start.x, start.y + 0.6f * t, 0});
    }
};

// [SECTION] builders

SpriteRenderer* Solid(const char* name, glm::vec2 at, glm::vec2 size, const Color& c, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition({at.x, at.y, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(DynamicAtlas::Get().White());
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize(size);
    r->SetColor(c);
    r->SetSortingOrder(order);
    return r;
}

// The default order of 10 puts text above the solids at 0; a caller labelling something higher
// passes its own.
TextRenderer* Label(const char* text, glm::vec2 at, float px, const Color& c, float outline, int order = 10) {
    GameObject* go = GameObject::Create("Text");
    go->GetTransform().SetPosition({at.x, at.y, 0});
    auto* t = go->AddComponent<TextRenderer>();
    TextStyle style;
    style.fontSize = px;
    style.color = c;
    style.outlineWidth = outline;
    style.outlineColor = Color(0.1f, 0.08f, 0.13f, 1.f);
    t->SetStyle(style);
    t->SetText(text);
    t->SetSortingOrder(order);
    return t;
}

// Follows each page's order list, so the sequence, and with it the grid, depends on how the pages
// list their names. Empty when no page is loaded.
std::vector<std::shared_ptr<const Sprite>> AllSprites() {
    std::vector<std::shared_ptr<const Sprite>> out;
    for (const AtlasPage* p : Atlas::Pages())
        for (const std::string& name : p->order)
            if (!name.starts_with("engine/")) out.push_back(p->sprites.at(name));  // the art, not the engine's shapes
    return out;
}

// The predicate is a plain function pointer, so only lambdas without captures fit. Returns null
// when nothing matches, which callers must test.
std::shared_ptr<const Sprite> FirstWith(bool (*pred)(const Sprite&)) {
    for (auto& s : AllSprites())
        if (pred(*s)) return s;
    return nullptr;
}

void BuildSpriteGrid(const std::vector<std::shared_ptr<const Sprite>>& sprites) {
    if (sprites.empty()) {
        Label("(no atlas built)", {0, -2.9f}, 24, Color(0.7f, 0.7f, 0.75f, 1), 0);
        return;
    }
    // The grid fills x in [-2.6, 2.6], y in [-4.7, -1.1].
    const float w = 5.2f, h = 3.6f, left = -2.6f, top = -1.1f;
    const int n = static_cast<int>(sprites.size());
    // Picks columns so that cells come out nearly square. For 20 sprites, sqrt(20 * 5.2 / 3.6) =
    // 5.4 gives 6 columns and 4 rows, and the cell is min(0.867, 0.9) = 0.867.
    int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * w / h))));
    int rows = (n + cols - 1) / cols;
    const float cell = std::min(w / cols, h / rows);
    for (int i = 0; i < n; ++i) {
        const Sprite& s = *sprites[i];
        const glm::vec2 size = s.SizeInUnits();
        // Scales by the longer side, so wide and tall sprites both keep their proportions and
        // leave a 15% gap in the cell.
        const float fit = 0.85f * cell / std::max(size.x, size.y);
        const glm::vec2 centre(left + cell * (i % cols + 0.5f), top - cell * (i / cols + 0.5f));
        GameObject* go = GameObject::Create(s.name);
        // Sprites sit on their pivot: place the pivot so the picture is centred in its cell.
        const glm::vec2 pivotOffset = (s.pivot - glm::vec2(0.5f)) * size * fit;
        // A sprite with its pivot at the bottom centre, for example, is moved down by half its
        // drawn height.
        go->GetTransform().SetPosition({centre.x + pivotOffset.x, centre.y + pivotOffset.y, 0});
        go->GetTransform().SetLocalScale({(i % 7 == 3 ? -fit : fit), fit, 1});  // a few face left
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprites[i]);
        // The phase follows the index, so the flashes are out of step: sprites 2 and 11 start at
        // 0.2 and 1.1 s.
        if (i % 9 == 2) go->AddComponent<FlashLoopBehavior>()->phase = 0.1f * i;
        if (i % 11 == 5) go->AddComponent<DissolveLoopBehavior>();
    }
}

void BuildGallery(Scene&) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<Camera>();
    // Half the view height: 4.8 shows 9.6 units from top to bottom, which the pixel mapping in the
    // layout header relies on.
    cam->SetOrthographicSize(gallery::kCameraSize);
    cam->SetBackgroundColor(gallery::kBackground);

    // Text.
    Label(gallery::kTitleZh, {0, gallery::kTitleZhY}, gallery::kTitleZhSize, Color::White(), 3);
    Label(gallery::kTitleEn, {0, gallery::kTitleEnY}, gallery::kTitleEnSize, Color::White(), 2);

    // A hit flash at its peak, and one that keeps flashing beside it.
    SpriteRenderer* flash = Solid("Flash", {gallery::kFlashX, gallery::kFlashY}, {gallery::kFlashSize, gallery::kFlashSize},
                                  gallery::kFlashBase);
    // No behaviour is attached here, so the overlay stays at full strength whenever the screenshot
    // is taken.
    flash->GetMaterial().SetColor("_Overlay", gallery::kFlashOverlay);
    SpriteRenderer* flashing = Solid("Flashing", {-2.4f, 2.9f}, {0.4f, 0.4f}, gallery::kFlashBase);
    flashing->GetGameObject().AddComponent<FlashLoopBehavior>()->overlay = gallery::kFlashOverlay;

    // A dissolve in progress with its rim.
    SpriteRenderer* dissolve = Solid("Dissolve", {gallery::kDissolveX, gallery::kDissolveY},
                                     {gallery::kDissolveSize, gallery::kDissolveSize}, gallery::kDissolveBase);
    // The rim colour travels in the overlay's red, green and blue; its alpha of 0 leaves the uncut
    // part in the base colour.
    dissolve->GetMaterial().SetColor("_Overlay", gallery::kDissolveEdge);
    dissolve->GetGameObject().AddComponent<DissolveLoopBehavior>();

    // Sliced and tiled sprites from the atlases (a panel frame with borders, a ground tile).
    auto bordered = FirstWith([](const Sprite& s) { return s.HasBorder() && s.name.find("panel") != std::string::npos; });
    // Any sprite with a border will do when no panel is found; with none at all the sliced sample
    // is skipped.
    if (!bordered) bordered = FirstWith([](const Sprite& s) { return s.HasBorder(); });
    if (bordered) {
        GameObject* go = GameObject::Create("Sliced");
        go->GetTransform().SetPosition({0, 0.35f, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(bordered);
        r->SetDrawMode(SpriteDrawMode::Sliced);
        r->SetSize({5.f, 0.8f});
        Label("\xE5\x88\x87\xE7\x89\x87 Sliced", {0, 0.35f}, 24, Color::White(), 2, 20);  // 切片
    }
    // Falls back to the first sprite of the atlases when none has "ground" in its name, and stays
    // null when there are no sprites.
    auto ground = AllSprites().empty() ? nullptr : AllSprites().front();
    if (auto tile = FirstWith([](const Sprite& s) { return s.name.find("ground") != std::string::npos; })) ground = tile;
    if (ground) {
        GameObject* go = GameObject::Create("Tiled");
        // The strip spans x in [-2.6, 2.6], y in [-1.05, -0.55], wherever the sprite's pivot is.
        go->GetTransform().SetPosition({-2.6f + ground->pivot.x * 5.2f, -1.05f + ground->pivot.y * 0.5f, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(ground);
        r->SetDrawMode(SpriteDrawMode::Tiled);
        // The position above uses the same 5.2 and 0.5, so change them together. A centred pivot
        // puts the object at (0, -0.8).
        r->SetSize({5.2f, 0.5f});
        r->SetSortingOrder(-1);
    }

    // Particles: a warm fountain under gravity and a cool ring that bursts every 0.8 s.
    GameObject* fountain = GameObject::Create("Fountain");
    fountain->GetTransform().SetPosition({-1.8f, 0.9f, 0});
    auto* fs = fountain->AddComponent<ParticleSystem>();
    ParticleSettings& f = fs->Settings();
    f.shape = ParticleShape::Cone;
    f.coneAngle = 20.f;
    f.speed = {2.2f, 3.f};
    // A particle shot straight up at 3 units per second peaks after 0.5 s, 0.75 units above the
    // emitter, and falls for the rest of its life.
    f.gravity = {0.f, -6.f};
    f.lifetime = {0.8f, 1.1f};
    f.size = {0.08f, 0.16f};
    f.rateOverTime = 90.f;
    f.startColor = Color(1.f, 0.8f, 0.3f, 1.f);
    f.endColor = Color(1.f, 0.3f, 0.1f, 0.f);
    fs->SetBlend(BlendMode::Additive);
    fs->SetSortingOrder(30);

    GameObject* ring = GameObject::Create("Burst");
    ring->GetTransform().SetPosition({1.8f, 1.6f, 0});
    auto* rs = ring->AddComponent<ParticleSystem>();
    ParticleSettings& b = rs->Settings();
    b.duration = 0.8f;
    // No steady emission: the 40 particles of the burst are the whole effect.
    b.rateOverTime = 0.f;
    b.bursts = {{0.f, 40}};
    b.shape = ParticleShape::Circle;
    b.radius = 0.05f;
    b.speed = {1.f, 1.3f};
    // Longer than the 0.8 s cycle, so the last ring is still fading when the next one starts.
    b.lifetime = {0.9f, 1.1f};
    b.size = {0.12f, 0.12f};
    b.endSizeFactor = 0.3f;
    b.startColor = Color(0.6f, 0.4f, 1.f, 1.f);
    b.endColor = Color(0.3f, 1.f, 0.5f, 0.f);
    rs->SetSortingOrder(30);

    // A shot orbiting with its trail.
    GameObject* shot = GameObject::Create("Shot");
    auto* orbit = shot->AddComponent<OrbitBehavior>();
    orbit->center = {0.f, 1.6f};
    auto* trail = shot->AddComponent<TrailRenderer>();
    // At 3 radians per second, 0.45 s of trail covers 1.35 radians, about a fifth of the circle.
    trail->time = 0.45f;
    trail->startWidth = 0.16f;
    trail->endWidth = 0.f;
    trail->startColor = Color(1.f, 1.f, 0.85f, 1.f);
    trail->endColor = Color(1.f, 0.6f, 0.2f, 0.f);
    trail->SetSortingOrder(25);
    auto* head = shot->AddComponent<SpriteRenderer>();
    head->SetSprite(DynamicAtlas::Get().SoftDot());
    // This is the shot's own transform; the orbit sets only the position, so the scale survives.
    head->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
    head->SetSortingOrder(26);

    // A damage number rising above the fountain.
    GameObject* number = GameObject::Create("Damage");
    TextRenderer* dn = number->AddComponent<TextRenderer>();
    // Text and colour are not set here because RisingNumberBehavior writes both on each update.
    TextStyle dnStyle;
    dnStyle.fontSize = 34;
    dnStyle.outlineWidth = 2;
    dn->SetStyle(dnStyle);
    dn->SetSortingOrder(40);
    number->AddComponent<RisingNumberBehavior>()->start = {-0.6f, 2.0f};

    BuildSpriteGrid(AllSprites());
}

}  // namespace

void RegisterRenderTestScene() { SceneManager::Register(kRenderTestSceneName, -1, BuildGallery); }

}  // namespace nf
