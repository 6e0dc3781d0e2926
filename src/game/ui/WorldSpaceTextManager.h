#pragma once
// WorldSpaceTextManager and TextIndicatorBehavior: the floating damage numbers of a stage.
//
// The manager (one per stage) keeps a pool of number indicators under `canvasRect` - a full-screen
// rectangle of the in-stage canvas, by default the manager's own - with `prepared` copies (500) made
// before the first frame; the pool grows when all are in use, so SpawnText never refuses.
// - SpawnText(p, text): an indicator from the pool shows text, anchored at the main camera's viewport
//   point of the world position p, and a record (indicator, game time, p) joins the queue.
// - Every frame (Tick(now)): records older than `duration` (now > spawn time + duration, strictly) leave
//   the head of the queue and their indicators are deactivated (back to the pool) - numbers expire in
//   spawn order, so only the head is checked. Each remaining number, at k = age / duration, rises to
//   (0, positionCurve(k) x maxY), is scaled by scaleCurve(k) x maxScale and is re-anchored at its world
//   position's viewport point, so it stays on the enemy as the camera moves.
// - ClearText() (the pause panel opening): every number disappears at once, and the queue is emptied
//   with them. (Keeping the records let them move and then switch off indicators the pool had already
//   handed out again for new numbers.)
// Numbers never overlap. A number's footprint is the box it sweeps over its whole life (its text at the
// largest scale the curve gives, from the lowest to the highest point of its rise), held at a fixed offset
// from its world position; every number moves with the world, so two footprints apart at the spawn stay
// apart. SpawnText places the new number at the first of a few spots around its point (on it, then one
// footprint to either side, above, below and diagonally, then two) whose footprint meets no showing one;
// when none is free the number is not shown - in a crowd the screen holds what it can still read. The
// placement looks only at the showing numbers near each spot, through an index of their footprints on the
// canvas (rebuilt when the view's scale changes), with no allocation (the queue and the index keep their
// room); it decides exactly as a test against every showing number would.
// A number changes its pixel size every frame as it grows and shrinks, and glyphs are made per pixel
// size: the digits are made at every size a number can take when the first number shows (and again when
// the canvas's scale on screen changes), so no later number stalls a frame making glyphs, and each
// indicator has room for a number's glyphs from the start.
// The stage's damage numbers: the stage sends its enemies' damage texts here (StageContext). Tuning comes from HudData (data/hud.json)
// unless the builder sets it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/services/PoolComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"

namespace engine {
struct OrthoView;
class RectTransform;
class Template;
class UIText;
}  // namespace engine

namespace nf {

class TextIndicatorBehavior : public engine::Component {
public:
    engine::RectTransform* rectTransform = nullptr;
    engine::UIText* textComponent = nullptr;

    void SetText(const std::string& text);
    void SetAnchors(glm::vec2 viewportPoint);  // both anchor corners at the point
    void SetPosition(glm::vec2 anchoredPosition);
    void SetScale(glm::vec3 scale);
    // All three placement steps at once (anchors at the viewport point, anchored position, scale) with
    // one layout write: what SetPosition, SetScale and SetAnchors give, for the per-frame step.
    void Place(glm::vec2 viewportPoint, glm::vec2 anchoredPosition, glm::vec3 scale);

protected:
    void Awake() override;
};

class WorldSpaceTextManager : public engine::Component {
public:
    struct IndicatorRecord {
        TextIndicatorBehavior* indicator = nullptr;
        float spawnTime = 0;
        glm::vec2 worldPosition{0, 0};
        glm::vec2 startPosition{0, 0};  // offset from the world position's point, canvas units
        glm::vec2 halfSize{0, 0};       // half the text's box at the largest scale, canvas units
        // Its place in the footprint index (FootprintIndex): the bucket, and the sequence number of the
        // next record in it.
        uint32_t bucket = 0;
        uint64_t nextInBucket = 0;
    };

    engine::RectTransform* canvasRect = nullptr;             // nullptr: the manager's own rectangle
    const engine::Template* textIndicatorPrefab = nullptr;   // must carry a TextIndicatorBehavior
    engine::AnimationCurve scaleCurve;
    engine::AnimationCurve positionCurve;
    float maxScale = 1;
    float maxY = 90;
    float duration = 0.6f;
    int prepared = 500;
    float fontSize = 42;  // the template's font size, canvas units (sizes the footprints)

    // False when the number found no free spot and is not shown.
    bool SpawnText(glm::vec2 worldPosition, const std::string& text);
    void ClearText();
    // The per-frame step at game time `now`.
    void Tick(float now);

    // First in, first out over one vector: numbers come and go by the hundred a second at the enemy
    // cap, and a deque frees and allocates its blocks as the queue moves through memory.
    class RecordQueue {
    public:
        bool empty() const { return head == items.size(); }
        size_t size() const { return items.size() - head; }
        const IndicatorRecord& front() const { return items[head]; }
        const IndicatorRecord& back() const { return items.back(); }
        const IndicatorRecord& operator[](size_t i) const { return items[head + i]; }
        IndicatorRecord& operator[](size_t i) { return items[head + i]; }
        IndicatorRecord& back() { return items.back(); }
        auto begin() { return items.begin() + static_cast<std::ptrdiff_t>(head); }
        auto end() { return items.end(); }
        auto begin() const { return items.begin() + static_cast<std::ptrdiff_t>(head); }
        auto end() const { return items.end(); }
        void push_back(const IndicatorRecord& r) { items.push_back(r); }
        void pop_front() {
            if (++head == items.size()) {
                clear();
            } else if (head >= 64 && head * 2 >= items.size()) {
                items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
                head = 0;
            }
        }
        void clear() {
            items.clear();
            head = 0;
        }
        void reserve(size_t n) { items.reserve(n); }

    private:
        std::vector<IndicatorRecord> items;
        size_t head = 0;
    };

    const RecordQueue& Indicators() const { return indicators; }
    PoolComponent<TextIndicatorBehavior>* Pool() const { return indicatorsPool.get(); }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void EnsurePool();
    void PrepareDigits(TextIndicatorBehavior& indicator);
    void MeasureCurves();
    // The spot for a number at world point `at` whose text box at the largest scale has `halfSize`:
    // false when every spot tried meets a showing number's footprint.
    bool FindFreeSpot(glm::vec2 perUnit, glm::vec2 at, glm::vec2 halfSize, glm::vec2& offset);
    // Canvas units per world unit in the view (0 without a view or a canvas).
    glm::vec2 PerUnit(const engine::OrthoView* view) const;

    // Where the showing numbers' footprints lie on the canvas, for the view scale it was built for: a
    // hashed grid of buckets, each a list of records in the order they joined the queue. Numbers leave
    // the queue oldest first, so the one leaving is always the first of its bucket; every change is O(1).
    // Records are found by sequence number: the queue's front has frontSeq, the one after it frontSeq + 1.
    class FootprintIndex {
    public:
        static constexpr uint64_t kNone = ~uint64_t{0};
        // Ready for placements at this scale: rebuilt from the queue when the scale differs from the
        // built one. False when the scale cannot be indexed (no view); then every record is tested.
        bool Prepare(RecordQueue& records, glm::vec2 perUnit);
        void Add(RecordQueue& records, glm::vec2 perUnit);  // the queue's last record, just pushed
        void RemoveFront(RecordQueue& records);              // before the queue's front leaves
        void Clear();                                        // the queue was emptied
        // True when a showing number's footprint meets a number of halfSize at canvas point `centre`
        // (the spot); `blocks` is the exact test, asked only of the records near it.
        template <class Blocks>
        bool AnyNear(RecordQueue& records, glm::vec2 centre, glm::vec2 reach, Blocks&& blocks) const;

    private:
        static constexpr float kCell = 128.f;  // canvas units
        static constexpr uint32_t kBuckets = 1024;
        static constexpr int kMostCells = 64;  // beyond this many cells for one spot, scan instead
        static uint32_t BucketOf(int32_t cx, int32_t cy);
        static int32_t CellOf(float v);
        void Link(RecordQueue& records, size_t index, glm::vec2 perUnit);

        bool built = false;
        glm::vec2 builtFor{0, 0};
        glm::vec2 widest{0, 0};  // the largest half size among the indexed records
        uint64_t frontSeq = 0;
        std::vector<uint64_t> head, tail;
    };
    FootprintIndex footprints;
    float riseLo = 0, riseHi = 0, scaleHi = 1;  // the curves' ranges (x maxY, x maxScale)
    bool curvesMeasured = false;
    float digitsPreparedAt = -1;  // the canvas's scale on screen the digits were made for
    static glm::vec2 ViewportPoint(glm::vec2 world);
    static glm::vec2 ViewportPoint(const engine::OrthoView* view, glm::vec2 world);
    std::unique_ptr<PoolComponent<TextIndicatorBehavior>> indicatorsPool;
    RecordQueue indicators;
};

}  // namespace nf
