/*
 * Turns the field data file into templates that build a stage's ground chunks, walls, corners,
 * props and boss fences. The public call first reads "themes" and "fences" into plain structs and
 * throws on a bad value, so no template is made from a half-read file. It then makes sure the
 * dissolve settings exist, registers one builder per path, and last loads the "fields" records,
 * which name those templates. Builders run later, when a copy is made, so they carry their own
 * copy of the tuning and look their sprites up at that moment.
 */
#include "content/templates/FieldTemplates.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "game/services/EnemyDissolveSettings.h"
#include "game/field/BossFenceBehavior.h"
#include "game/vocabulary/BossType.h"
#include "game/field/PropBehavior.h"
#include "game/field/StageChunkBehavior.h"
#include "game/field/StageFieldData.h"
#include "platform/core/DataFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Atlas.h"
#include "platform/render/SpriteRenderer.h"

namespace nf {

namespace {

// [SECTION] Tuning read from the file

struct PropTuning {
    std::string name;
    std::string sprite;
};

// One theme as read from the file. ReadTuning insists on chunkSize and outside, so their defaults
// here never reach a template; dissolve is the one a file may leave out. The whole struct is
// copied into every builder of the theme.
struct ThemeTuning {
    std::string name;  // "Graveyard"
    std::string ground;
    glm::vec2 chunkSize{10.24f, 10.24f};
    std::string wallV, wallH, corner;
    engine::Color outside{0.45f, 0.42f, 0.5f, 1.f};
    std::string dissolve = "prop";
    std::vector<PropTuning> props;
};

enum class FenceShape { Circle, Rect };

// Has room for the sizes of both shapes, but only those that fit the shape are read and used: a
// circle leaves width and height at 10, and its builder does not look at them.
struct FenceTuning {
    BossType bossType = BossType::Mask;
    FenceShape shape = FenceShape::Circle;
    float radius = 5.f;
    float width = 10.f, height = 10.f;
    float linkDistance = 1.f;
};

struct FieldTuning {
    std::vector<ThemeTuning> themes;
    std::string post;
    std::vector<FenceTuning> fences;
};

// A size or distance in world units.
float Positive(const engine::DataNode& n) { return n.Positive(engine::datalimits::kSize); }

// The element count is checked first, so that n[0] and n[1] are there to read.
glm::vec2 PositiveSize(const engine::DataNode& n) {
    if (!n.IsArray() || n.Size() != 2) n.Fail("[width, height]");
    return {Positive(n[0]), Positive(n[1])};
}

// Channels run from 0 to 1, not 0 to 255. Three numbers give an opaque colour: [0.4, 0.4, 0.5]
// becomes (0.4, 0.4, 0.5, 1).
engine::Color ReadColor(const engine::DataNode& n) {
    if (!n.IsArray() || (n.Size() != 3 && n.Size() != 4)) n.Fail("a colour [r, g, b] or [r, g, b, a]");
    return {n[0].Float(0, 1), n[1].Float(0, 1), n[2].Float(0, 1), n.Size() == 4 ? n[3].Float(0, 1) : 1.0f};
}

// Checks as it reads; a failure leaves by a DataError, which RegisterFieldTemplates catches, so
// the caller never gets partly filled tuning. "fields" is accepted as a member but not read here,
// because StageFieldsDatabase reads it from the same file afterwards.
FieldTuning ReadTuning(const engine::DataNode& root) {
    root.AllowOnly({"themes", "fences", "fields"});
    FieldTuning t;
    const engine::DataNode themes = root["themes"];
    for (size_t i = 0; i < themes.Size(); ++i) {
        const engine::DataNode n = themes[i];
        n.AllowOnly({"name", "ground", "chunkSize", "walls", "dissolve", "props"});
        ThemeTuning theme;
        theme.name = n["name"].String();
        // The name is part of every path of the theme, so two themes with one name would claim the
        // same paths. The current theme is pushed at the end of the loop, so it is not compared
        // with itself.
        for (const ThemeTuning& other : t.themes)
            if (other.name == theme.name) n["name"].FailMessage("the theme \"" + theme.name + "\" is given twice");
        theme.ground = n["ground"].String();
        theme.chunkSize = PositiveSize(n["chunkSize"]);
        const engine::DataNode walls = n["walls"];
        walls.AllowOnly({"vertical", "horizontal", "corner", "outside"});
        theme.wallV = walls["vertical"].String();
        theme.wallH = walls["horizontal"].String();
        theme.corner = walls["corner"].String();
        theme.outside = ReadColor(walls["outside"]);
        // Leaving the member out means "prop". Whether settings of that name exist is looked at
        // later, in RegisterFieldTemplates.
        theme.dissolve = n.Get("dissolve", "prop");
        const engine::DataNode props = n["props"];
        for (size_t k = 0; k < props.Size(); ++k) {
            props[k].AllowOnly({"name", "sprite"});
            theme.props.push_back({props[k]["name"].String(), props[k]["sprite"].String()});
        }
        t.themes.push_back(std::move(theme));
    }
    const engine::DataNode fences = root["fences"];
    fences.AllowOnly({"post", "arenas"});
    t.post = fences["post"].String();
    const engine::DataNode arenas = fences["arenas"];
    for (size_t i = 0; i < arenas.Size(); ++i) {
        const engine::DataNode n = arenas[i];
        FenceTuning f;
        const std::optional<BossType> type = BossTypeFromName(n["bossType"].String());
        // Fail leaves by exception, so the empty optional is not dereferenced on the next line.
        if (!type) n["bossType"].Fail("a boss type (Mask, MegaSlime, QueenWasp, Crab, Void, Bell)");
        f.bossType = *type;
        // A fence's path is made from its boss type alone, so a second fence for one boss would
        // claim the same path.
        for (const FenceTuning& other : t.fences)
            if (other.bossType == f.bossType) n["bossType"].FailMessage("this boss already has a fence");
        // The shape is read before AllowOnly because it decides which members are legal: a circle
        // with a "width" is refused instead of having it silently ignored.
        f.shape = n["shape"].Enum<FenceShape>({{"circle", FenceShape::Circle}, {"rect", FenceShape::Rect}});
        if (f.shape == FenceShape::Circle) {
            n.AllowOnly({"bossType", "shape", "radius", "linkDistance"});
            f.radius = Positive(n["radius"]);
        } else {
            n.AllowOnly({"bossType", "shape", "width", "height", "linkDistance"});
            f.width = Positive(n["width"]);
            f.height = Positive(n["height"]);
        }
        f.linkDistance = Positive(n["linkDistance"]);
        t.fences.push_back(f);
    }
    return t;
}

// [SECTION] Builders

engine::SpriteRenderer* AddSprite(engine::GameObject& parent, const char* name, const std::string& sprite,
                                  glm::vec2 at, const char* layer) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition({at.x, at.y, 0.f});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::Atlas::Find(sprite));
    r->SetSortingLayerName(layer);
    return r;
}

// Tiled drawing repeats the art to fill size instead of stretching it, so size is the area
// covered, in world units.
engine::SpriteRenderer* AddTiled(engine::GameObject& parent, const char* name, const std::string& sprite, glm::vec2 at,
                                 glm::vec2 size, const char* layer) {
    engine::SpriteRenderer* r = AddSprite(parent, name, sprite, at, layer);
    r->SetDrawMode(engine::SpriteDrawMode::Tiled);
    r->SetSize(size);
    return r;
}

// Thickness of a wall sprite across the edge it lines (its own size; a fallback when it is missing).
glm::vec2 SpriteSize(const std::string& sprite, glm::vec2 fallback) {
    // TryFind gives null for a missing sprite; the fallback then keeps the wall and corner offsets
    // usable.
    std::shared_ptr<const engine::Sprite> s = engine::Atlas::TryFind(sprite);
    return s ? s->SizeInUnits() : fallback;
}

// The chunk is tiled to theme.chunkSize, the same size the wall and corner offsets are worked out
// from; the two must stay in step or the edges will not meet.
void BuildChunk(engine::GameObject& root, const ThemeTuning& theme) {
    // The ground sprite sits on the root: its bounds are the chunk's.
    auto* ground = root.AddComponent<engine::SpriteRenderer>();
    ground->SetSprite(engine::Atlas::Find(theme.ground));
    ground->SetDrawMode(engine::SpriteDrawMode::Tiled);
    ground->SetSize(theme.chunkSize);
    ground->SetSortingLayerName("Background");
    root.AddComponent<StageChunkBehavior>()->SetSprite(ground);
}

enum class Side { Top, Bottom, Left, Right };

// Walls and corners line the field's edge, which nothing inside the field crosses: they are drawn on the
// ground, under every actor, whatever the field's kind. Sorted with the actors by y instead, a wall
// column as tall as a chunk would cover anyone standing higher than its middle, and a bottom wall
// anyone standing at the field's lower edge.
constexpr const char* kWallLayer = "Ground";

// The side names the field edge being lined, not where the sprite lands in its own cell: a Top
// wall stands one cell above the field, so its sprite goes to the bottom of that cell. The tinted
// ground fills the whole cell behind it.
void BuildWall(engine::GameObject& root, const ThemeTuning& theme, Side side) {
    const glm::vec2 w = theme.chunkSize;
    AddTiled(root, "Outside", theme.ground, {0.f, 0.f}, w, "Background")->SetColor(theme.outside);
    // The wall object stands over the neighbouring cell; its face goes back to the field's edge.
    if (side == Side::Left || side == Side::Right) {
        const float t = SpriteSize(theme.wallV, {0.64f, 2.56f}).x;
        // With a chunk 10.24 wide and a wall 0.64 thick, Left gives x = 5.12 - 0.32 = 4.80, so a
        // centred sprite spans 4.48 to 5.12 and ends exactly on the field's left edge. Right
        // mirrors this to -4.80.
        const float x = side == Side::Left ? w.x * 0.5f - t * 0.5f : -w.x * 0.5f + t * 0.5f;
        AddTiled(root, "Wall", theme.wallV, {x, 0.f}, {t, w.y}, kWallLayer);
    } else {
        const float t = SpriteSize(theme.wallH, {2.56f, 0.84f}).y;
        // The same sum on y, which points up: height 10.24 and thickness 0.84 put Top at -5.12 +
        // 0.42 = -4.70 and Bottom at 4.70.
        const float y = side == Side::Top ? -w.y * 0.5f + t * 0.5f : w.y * 0.5f - t * 0.5f;
        AddTiled(root, "Wall", theme.wallH, {0.f, y}, {w.x, t}, kWallLayer);
    }
}

// The flags pick the corner of the field, and the piece goes into the opposite corner of its own
// cell.
void BuildCorner(engine::GameObject& root, const ThemeTuning& theme, bool top, bool left) {
    const glm::vec2 w = theme.chunkSize;
    AddTiled(root, "Outside", theme.ground, {0.f, 0.f}, w, "Background")->SetColor(theme.outside);
    // Where the wall column (outside the left/right edge) meets the wall row (outside the top/bottom edge).
    const float tx = SpriteSize(theme.wallV, {0.64f, 2.56f}).x;
    const float ty = SpriteSize(theme.wallH, {2.56f, 0.84f}).y;
    // The offsets use the thickness of the two wall sprites, not the corner sprite's own size, so
    // the corner lines up with both walls. Top left with the fallback sizes and a 10.24 chunk
    // gives (4.80, -4.70): the x of the Left wall and the y of the Top wall.
    const float x = left ? w.x * 0.5f - tx * 0.5f : -w.x * 0.5f + tx * 0.5f;
    const float y = top ? -w.y * 0.5f + ty * 0.5f : w.y * 0.5f - ty * 0.5f;
    AddSprite(root, "Corner", theme.corner, {x, y}, kWallLayer);
}

void BuildProp(engine::GameObject& root, const ThemeTuning& theme, const PropTuning& prop) {
    auto* r = root.AddComponent<engine::SpriteRenderer>();
    r->SetSprite(engine::Atlas::Find(prop.sprite));
    r->SetSortingLayerName("Characters");
    auto* p = root.AddComponent<PropBehavior>();
    p->SetSpriteRenderer(r);
    // Loaded when a copy is built, so the settings must be in Resources by then;
    // RegisterFieldTemplates sees to that before it registers any prop.
    p->SetDissolveSettings(engine::Resources::Load<DissolveSettings>(DissolveSettings::kResourcePrefix + theme.dissolve));
}

void Put(const std::string& path, engine::TemplateBuilder builder) {
    engine::Resources::Put<engine::Template>(path, std::make_shared<engine::Template>(path, std::move(builder)));
}

// Expects tuning that has passed ReadTuning. The builders capture by value because the tuning
// belongs to the caller and is gone by the time a copy is made.
void RegisterAll(const FieldTuning& tuning) {
    for (const ThemeTuning& theme : tuning.themes) {
        const std::string base = "Field/" + theme.name + "/";
        Put(base + "Background", [theme](engine::GameObject& root) { BuildChunk(root, theme); });
        const struct {
            const char* name;
            Side side;
        } walls[] = {{"Top", Side::Top}, {"Bottom", Side::Bottom}, {"Left", Side::Left}, {"Right", Side::Right}};
        // The table is local to this loop, so the side is copied into the builder; a reference to
        // the entry would dangle.
        for (const auto& wall : walls)
            Put(base + wall.name, [theme, side = wall.side](engine::GameObject& root) { BuildWall(root, theme, side); });
        const struct {
            const char* name;
            bool top, left;
        } corners[] = {{"TopLeft", true, true}, {"TopRight", true, false}, {"BottomLeft", false, true},
                       {"BottomRight", false, false}};
        for (const auto& c : corners)
            Put(base + c.name,
                [theme, top = c.top, left = c.left](engine::GameObject& root) { BuildCorner(root, theme, top, left); });
        for (const PropTuning& prop : theme.props)
            Put(base + "Props/" + prop.name, [theme, prop](engine::GameObject& root) { BuildProp(root, theme, prop); });
    }
    const std::string post = tuning.post;
    Put("Field/Fences/Post", [post](engine::GameObject& root) {
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->SetSprite(engine::Atlas::Find(post));
        r->SetSortingLayerName("Characters");
    });
    // The fences keep a plain pointer to the post template, which Resources keeps for the run.
    const engine::Template* postTemplate = engine::Resources::Load<engine::Template>("Field/Fences/Post").get();
    // The post has to be registered before this loop, as each fence builder captures its pointer.
    // A boss with no record in the file gets no fence template from here.
    for (const FenceTuning& f : tuning.fences) {
        Put(std::string("Field/Fences/") + BossTypeName(f.bossType), [f, postTemplate](engine::GameObject& root) {
            // The sizes are set through the concrete class; the post and link distance, common to
            // both shapes, are set once below through the base pointer.
            BossFenceBehavior* fence = nullptr;
            if (f.shape == FenceShape::Circle) {
                auto* c = root.AddComponent<CircleFenceBehavior>();
                c->SetRadius(f.radius);
                fence = c;
            } else {
                auto* r = root.AddComponent<RectFenceBehavior>();
                r->SetWidth(f.width);
                r->SetHeight(f.height);
                fence = r;
            }
            fence->SetFenceLink(postTemplate);
            fence->SetLinkDistance(f.linkDistance);
        });
    }
}

}  // namespace

bool RegisterFieldTemplates() { return RegisterFieldTemplates(StageFieldsDatabase::DefaultPath()); }

// The order matters: tuning, dissolve settings, templates, then field records, each step relying
// on the ones before it.
bool RegisterFieldTemplates(const std::string& fieldsFile) {
    FieldTuning tuning;
    try {
        tuning = ReadTuning(engine::DataFile::Load(fieldsFile).Root());
    } catch (const engine::DataError& e) {
        engine::Log::Error("Field templates: {}", e.what());
        return false;
    }
    // The props' dissolve settings come from the shared dissolve file.
    for (const ThemeTuning& theme : tuning.themes)
        if (!engine::Resources::Exists(DissolveSettings::kResourcePrefix + theme.dissolve)) {
            // The call takes no theme name, so once is enough and the loop stops at the first
            // theme whose settings are absent.
            RegisterDissolveSettings();
            break;
        }
    RegisterAll(tuning);
    // The field records name the templates just registered: check them now, so that a typo shows at
    // start-up rather than when a stage begins.
    StageFieldsDatabase::ResetDefault();
    // Opens the same file a second time, now for its "fields". A failure is logged under its own
    // heading, which tells which part of the file to look at.
    try {
        StageFieldsDatabase::Load(fieldsFile);
    } catch (const engine::DataError& e) {
        engine::Log::Error("Stage fields: {}", e.what());
        return false;
    }
    return true;
}

}  // namespace nf
