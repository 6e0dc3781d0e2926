#include "game/ui/WorldSpaceTextManager.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/OrthoView.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace nf {

namespace {
constexpr int kNumberGlyphs = 11;  // a sign and the ten digits of the largest int
constexpr const char* kNumberCharacters = "0123456789-";
// A digit's advance and a line's ink height, as fractions of the font size (the digits of the UI fonts
// are tabular, a little over half an em wide); with the outline's room on each side.
constexpr float kDigitAdvance = 0.62f, kInkHeight = 0.9f, kOutlineRoom = 4.f;
// Where a number may go, in footprints from its point: on it, the eight around it, then the ring beyond.
constexpr glm::vec2 kSpots[] = {{0, 0},  {1, 0},   {-1, 0}, {0, 1},  {0, -1}, {1, 1},   {-1, 1},
                                {1, -1}, {-1, -1}, {2, 0},  {-2, 0}, {0, 2},  {0, -2}, {2, 1},
                                {-2, 1}, {2, -1},  {-2, -1}, {1, 2}, {-1, 2}, {1, -2}, {-1, -2}};
}  // namespace

// [SECTION] indicator

void TextIndicatorBehavior::Awake() {
    // References that are already set are kept; only missing ones are looked up on the object.
    if (!rectTransform) rectTransform = &engine::RectTransform::Of(GetGameObject());
    if (!textComponent) textComponent = GetComponent<engine::UIText>();
    if (textComponent) textComponent->ReserveGlyphs(kNumberGlyphs);
}

void TextIndicatorBehavior::SetText(const std::string& text) {
    if (textComponent) textComponent->SetText(text);
}

void TextIndicatorBehavior::SetAnchors(glm::vec2 p) {
    if (rectTransform) rectTransform->SetAnchors(p, p);
}

void TextIndicatorBehavior::SetPosition(glm::vec2 p) {
    if (rectTransform) rectTransform->SetAnchoredPosition(p);
}

void TextIndicatorBehavior::SetScale(glm::vec3 s) { GetTransform().SetLocalScale(s); }

void TextIndicatorBehavior::Place(glm::vec2 viewportPoint, glm::vec2 anchoredPosition, glm::vec3 scale) {
    // Both anchor corners get the same point, so the anchored position is an offset from that
    // point.
    if (rectTransform) rectTransform->SetAnchorsAndPosition(viewportPoint, viewportPoint, anchoredPosition);
    SetScale(scale);
}

// [SECTION] manager

void WorldSpaceTextManager::Awake() {
    if (!canvasRect) canvasRect = &engine::RectTransform::Of(GetGameObject());
}

void WorldSpaceTextManager::Start() {
    EnsurePool();
    indicators.reserve(static_cast<size_t>(std::max(prepared, 1)) * 2);
}

void WorldSpaceTextManager::OnDestroy() {
    indicators.clear();
    footprints.Clear();
    indicatorsPool.reset();  // the copies are children of the canvas and go with the scene
}

void WorldSpaceTextManager::EnsurePool() {
    // Start and SpawnText both call this, so a number spawned before Start still finds a pool and
    // the later call changes nothing.
    if (indicatorsPool) return;
    if (!textIndicatorPrefab) {
        engine::Log::Error("WorldSpaceTextManager: no number template; damage numbers are not shown");
        return;
    }
    indicatorsPool = std::make_unique<PoolComponent<TextIndicatorBehavior>>(
        "Damage Number", *textIndicatorPrefab, prepared - 1, canvasRect ? &canvasRect->GetTransform() : nullptr);
}

glm::vec2 WorldSpaceTextManager::ViewportPoint(glm::vec2 world) {
    engine::Camera* cam = engine::Camera::Main();
    // Without a camera, numbers fall back to the centre of the viewport.
    if (!cam) return {0.5f, 0.5f};
    const engine::OrthoView view = cam->View();
    return ViewportPoint(&view, world);
}

glm::vec2 WorldSpaceTextManager::ViewportPoint(const engine::OrthoView* view, glm::vec2 world) {
    if (!view) return {0.5f, 0.5f};
    const glm::vec3 v = view->WorldToViewportPoint({world.x, world.y, 0});
    return {v.x, v.y};
}

bool WorldSpaceTextManager::SpawnText(glm::vec2 p, const std::string& text) {
    EnsurePool();
    if (!indicatorsPool) return false;
    MeasureCurves();
    engine::Camera* cam = engine::Camera::Main();
    engine::OrthoView view;
    if (cam) view = cam->View();
    const engine::OrthoView* v = cam ? &view : nullptr;
    const float font = fontSize > 0 ? fontSize : 0;
    const glm::vec2 halfSize{(static_cast<float>(text.size()) * kDigitAdvance * font * scaleHi + 2 * kOutlineRoom) / 2,
                             (kInkHeight * font * scaleHi + 2 * kOutlineRoom) / 2};
    glm::vec2 offset{0, 0};
    const glm::vec2 perUnit = PerUnit(v);
    if (!FindFreeSpot(perUnit, p, halfSize, offset)) return false;
    TextIndicatorBehavior* indicator = indicatorsPool->GetEntity();
    if (!indicator) return false;
    PrepareDigits(*indicator);
    indicator->GetTransform().SetAsLastSibling();  // the newest number on top
    indicator->SetText(text);
    indicator->Place(ViewportPoint(v, p), offset + glm::vec2{0, positionCurve.Evaluate(0) * maxY},
                     glm::vec3(scaleCurve.Evaluate(0) * maxScale));
    indicators.push_back(IndicatorRecord{indicator, engine::Time::GetTime(), p, offset, halfSize});
    footprints.Add(indicators, perUnit);
    return true;
}

void WorldSpaceTextManager::MeasureCurves() {
    if (curvesMeasured) return;
    curvesMeasured = true;
    riseLo = riseHi = positionCurve.Evaluate(0);
    float s = scaleCurve.Evaluate(0);
    scaleHi = s;
    for (int i = 1; i <= 256; ++i) {
        const float k = static_cast<float>(i) / 256.f;
        const float r = positionCurve.Evaluate(k);
        riseLo = std::min(riseLo, r);
        riseHi = std::max(riseHi, r);
        scaleHi = std::max(scaleHi, scaleCurve.Evaluate(k));
    }
    riseLo *= maxY;
    riseHi *= maxY;
    scaleHi = std::max(0.f, scaleHi * maxScale);
}

glm::vec2 WorldSpaceTextManager::PerUnit(const engine::OrthoView* view) const {
    const glm::vec2 canvas = canvasRect ? glm::vec2(canvasRect->GetWidth(), canvasRect->GetHeight()) : glm::vec2(0);
    return view && view->HalfWidth() > 0 && view->HalfHeight() > 0
               ? canvas / glm::vec2(2 * view->HalfWidth(), 2 * view->HalfHeight())
               : glm::vec2(0);
}

bool WorldSpaceTextManager::FindFreeSpot(glm::vec2 perUnit, glm::vec2 at, glm::vec2 halfSize, glm::vec2& offset) {
    // Footprints are compared where the numbers are drawn, in canvas units; every number is held at its
    // world point, so the distance of two is their world distance at the view's scale plus their offsets
    // (without a view every number stands at the centre).
    const float sweep = riseHi - riseLo;  // how far a number's box travels over its life
    const glm::vec2 step{2 * halfSize.x, 2 * halfSize.y + sweep};
    // Both footprints span [offset.y + riseLo - h, offset.y + riseHi + h]: the same sweep, so the centres'
    // distance decides; sideways they are plain boxes.
    auto blocks = [&](const IndicatorRecord& r, glm::vec2 o) {
        const glm::vec2 d = glm::abs((at - r.worldPosition) * perUnit + o - r.startPosition);
        return d.x < halfSize.x + r.halfSize.x && d.y < halfSize.y + r.halfSize.y + sweep;
    };
    const bool indexed = footprints.Prepare(indicators, perUnit);
    const glm::vec2 reach{halfSize.x, halfSize.y + sweep};
    for (glm::vec2 spot : kSpots) {
        const glm::vec2 o = spot * step;
        bool free = true;
        if (indexed) {
            free = !footprints.AnyNear(indicators, at * perUnit + o, reach,
                                       [&](const IndicatorRecord& r) { return blocks(r, o); });
        } else {
            for (const IndicatorRecord& r : indicators)
                if (blocks(r, o)) {
                    free = false;
                    break;
                }
        }
        if (free) {
            offset = o;
            return true;
        }
    }
    return false;
}

// [SECTION] footprint index

int32_t WorldSpaceTextManager::FootprintIndex::CellOf(float v) {
    const float c = std::floor(v / kCell);
    return static_cast<int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

uint32_t WorldSpaceTextManager::FootprintIndex::BucketOf(int32_t cx, int32_t cy) {
    uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cy) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & (kBuckets - 1);
}

void WorldSpaceTextManager::FootprintIndex::Clear() {
    built = false;
    widest = glm::vec2(0);
}

bool WorldSpaceTextManager::FootprintIndex::Prepare(RecordQueue& records, glm::vec2 perUnit) {
    // A zero scale puts every number at the centre, and a scale that is not finite places nothing
    // anywhere: both are left to the plain scan.
    if (!(perUnit.x > 0 && perUnit.y > 0 && std::isfinite(perUnit.x) && std::isfinite(perUnit.y))) {
        built = false;
        return false;
    }
    if (built && builtFor == perUnit) return true;
    head.assign(kBuckets, kNone);
    tail.assign(kBuckets, kNone);
    widest = glm::vec2(0);
    builtFor = perUnit;
    built = true;
    for (size_t i = 0; i < records.size(); ++i) Link(records, i, perUnit);
    return true;
}

void WorldSpaceTextManager::FootprintIndex::Add(RecordQueue& records, glm::vec2 perUnit) {
    if (records.size() == 1) frontSeq = 0;  // numbering starts again with an emptied queue
    if (!built || builtFor != perUnit) {
        built = false;
        return;
    }
    Link(records, records.size() - 1, perUnit);
}

// A footprint is filed under the cell of its centre on the canvas.
void WorldSpaceTextManager::FootprintIndex::Link(RecordQueue& records, size_t index, glm::vec2 perUnit) {
    IndicatorRecord& r = records[index];
    const glm::vec2 centre = r.worldPosition * perUnit + r.startPosition;
    const uint32_t b = BucketOf(CellOf(centre.x), CellOf(centre.y));
    const uint64_t seq = frontSeq + index;
    r.bucket = b;
    r.nextInBucket = kNone;
    if (tail[b] == kNone) head[b] = seq;
    else records[static_cast<size_t>(tail[b] - frontSeq)].nextInBucket = seq;
    tail[b] = seq;
    widest = glm::max(widest, r.halfSize);
}

void WorldSpaceTextManager::FootprintIndex::RemoveFront(RecordQueue& records) {
    if (records.empty()) return;
    if (built) {
        const IndicatorRecord& r = records.front();
        if (head[r.bucket] == frontSeq) {
            head[r.bucket] = r.nextInBucket;
            if (r.nextInBucket == kNone) tail[r.bucket] = kNone;
        } else {
            built = false;  // never so while the queue only changes through the manager
        }
    }
    ++frontSeq;
}

template <class Blocks>
bool WorldSpaceTextManager::FootprintIndex::AnyNear(RecordQueue& records, glm::vec2 centre, glm::vec2 reach,
                                                   Blocks&& blocks) const {
    // A record can only block when its footprint's centre is within both half sizes (and the sweep) of
    // the spot's; the margin covers the rounding of the two ways of adding up the distance.
    const glm::vec2 margin = glm::vec2(1.f) + 1e-4f * glm::abs(centre);
    const glm::vec2 r = reach + widest + margin;
    const int32_t x0 = CellOf(centre.x - r.x), x1 = CellOf(centre.x + r.x);
    const int32_t y0 = CellOf(centre.y - r.y), y1 = CellOf(centre.y + r.y);
    if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) {
        for (const IndicatorRecord& rec : records)
            if (blocks(rec)) return true;
        return false;
    }
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            for (uint64_t s = head[BucketOf(x, y)]; s != kNone;) {
                const IndicatorRecord& rec = records[static_cast<size_t>(s - frontSeq)];
                if (blocks(rec)) return true;
                s = rec.nextInBucket;
            }
    return false;
}

void WorldSpaceTextManager::PrepareDigits(TextIndicatorBehavior& indicator) {
    engine::UIText* text = indicator.textComponent;
    if (!text || !canvasRect) return;
    const glm::mat4 toScreen = canvasRect->LocalToScreen();
    // The length of the matrix's first column is the scale along x, whatever the canvas's
    // rotation.
    const float canvasScale = glm::length(glm::vec2(toScreen[0]));
    // An exact comparison is enough because an unchanged matrix gives the same float again. The
    // initial -1 can't equal a length, so the first call gets past this test.
    if (canvasScale == digitsPreparedAt) return;
    digitsPreparedAt = canvasScale;
    // The scale curve's range, sampled finely; a pixel to spare on either side covers what falls between.
    float lo = scaleCurve.Evaluate(0), hi = lo;
    for (int i = 1; i <= 256; ++i) {
        const float s = scaleCurve.Evaluate(static_cast<float>(i) / 256.f);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    // One pixel expressed as a scale: at font size 40 it is 0.025, since 40 x 1.025 = 41. A font
    // size of zero gives no margin instead of a division by zero.
    const float onePixel = text->GetFontSize() > 0 ? 1.f / text->GetFontSize() : 0.f;
    // With curve values from 0 to 1.2, maxScale 1, canvas scale 2 and font size 40, the range is 0
    // to 2.425; the lower end would be -0.025 and is clamped.
    text->PrepareGlyphs(kNumberCharacters, std::max(0.f, lo * maxScale * canvasScale - onePixel),
                        hi * maxScale * canvasScale + onePixel);
}

void WorldSpaceTextManager::ClearText() {
    if (indicatorsPool) indicatorsPool->DisableAllEntities();
    indicators.clear();
    footprints.Clear();
}

void WorldSpaceTextManager::LateUpdate() { Tick(engine::Time::GetTime()); }

void WorldSpaceTextManager::Tick(float now) {
    while (!indicators.empty() && now > indicators.front().spawnTime + duration) {
        if (TextIndicatorBehavior* i = indicators.front().indicator) i->GetGameObject().SetActive(false);
        footprints.RemoveFront(indicators);
        indicators.pop_front();
    }
    const float d = duration > 0 ? duration : 1;
    // One view for every number: nothing in this loop moves the camera.
    engine::Camera* cam = engine::Camera::Main();
    engine::OrthoView view;
    if (cam) view = cam->View();
    for (IndicatorRecord& r : indicators) {
        const float k = (now - r.spawnTime) / d;
        r.indicator->Place(ViewportPoint(cam ? &view : nullptr, r.worldPosition),
                           r.startPosition + glm::vec2{0, positionCurve.Evaluate(k) * maxY},
                           glm::vec3(scaleCurve.Evaluate(k) * maxScale));
    }
}

}  // namespace nf
