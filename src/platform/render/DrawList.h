#pragma once
// DrawList: what one pass will draw, gathered in any order, then sorted and cut into batches.
//
// Each item (a sprite, a line of text, a particle system, a trail) is a run of quads with one sort key and
// one texture. Sorting is by sorting layer, then order in layer, then higher y first (so the lower object is
// drawn in front, as in a top-down view), then a per-renderer serial for a stable result; items with equal
// keys keep the order they were added in. After sorting,
// neighbouring items with the same texture and blend mode share a batch: material values (colour, overlay,
// dissolve) travel in the vertices, so they never split one. Buffers are reused from frame to frame.
#include <cstdint>
#include <vector>

#include "platform/render/RenderBackend.h"

namespace engine {

struct SortKey {
    int layer = 0;        // sorting layer's rank
    int order = 0;        // order in layer
    float y = 0.f;        // world y of the item's placement
    uint64_t serial = 0;  // creation serial of the renderer (stable tie-break)
    uint32_t sub = 0;     // part of one renderer split over several textures, in drawing order
};

class DrawList {
public:
    void Clear();
    // Starts an item; the quads added until the next BeginItem belong to it.
    void BeginItem(const SortKey& key, TextureId texture, BlendMode blend);
    // Room for one quad's four corners (bottom-left, bottom-right, top-right, top-left).
    SpriteVertex* AddQuad() {
        if (items.empty()) [[unlikely]]
            BeginItem({}, 0, BlendMode::Alpha);
        ++items.back().quadCount;
        if (vertexCount + 4 > vertices.size()) [[unlikely]]
            Grow();
        vertexCount += 4;
        return &vertices[vertexCount - 4];
    }
    size_t ItemCount() const { return items.size(); }
    size_t QuadCount() const { return vertexCount / 4; }
    // The four corners of quad `index` of this frame (index < QuadCount()).
    const SpriteVertex* QuadAt(size_t index) const { return &vertices[index * 4]; }

    // Sorts the items and writes the vertex stream and its batches. With mergeDisjoint, a run of items
    // on one texture and blend may be drawn earlier, with the last batch of its texture and blend, when
    // it overlaps nothing drawn in between (its quads' bounds against theirs): every pixel then sees the
    // same items in the same order, in fewer batches (the screen pass's sprites and glyphs lie on
    // different atlas pages and alternate, mostly side by side).
    void Build(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches, bool mergeDisjoint = false);
    // The same for a stream kept from frame to frame: its first (returned) quads x 4 vertices are this
    // frame's, and it is never shortened, so growing it back does not clear memory about to be written.
    size_t BuildStream(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches,
                       bool mergeDisjoint = false);

private:
    void Grow();
    size_t BuildMerged(std::vector<SpriteVertex>& outVertices, std::vector<DrawBatch>& outBatches);
    struct Item {
        SortKey key;
        TextureId texture;
        BlendMode blend;
        uint32_t firstQuad;
        uint32_t quadCount;
    };
    // An item's key packed so that comparing the fields in order compares the keys (see Build).
    struct Packed {
        uint64_t layerOrder;
        uint64_t ySerial;
        uint32_t sub;
        uint32_t item;
    };
    std::vector<Item> items;
    // Only the first vertexCount are this frame's: the vector keeps its length between frames so that
    // adding a quad does not clear memory that is written at once.
    std::vector<SpriteVertex> vertices;
    size_t vertexCount = 0;
    std::vector<Packed> orderBuf;
    // The radix sort of long lists (kept between frames for their memory).
    static constexpr size_t kRadixFrom = 256;
    void RadixSort();
    // The usual case of a long list: few distinct layer-and-order pairs. Sorts one 64-bit word per item
    // (pair rank, higher y first, item) and settles ties of rank and y by serial and part afterwards;
    // false (nothing done) when there are too many pairs for the word.
    bool CompactSort();
    std::vector<Packed> radixBuf;
    uint32_t counts[20][256];
    std::vector<uint64_t> wordBuf, wordTmp;
    std::vector<uint64_t> pairs;       // the frame's distinct layer-and-order values, as first met
    std::vector<uint16_t> slotPair;    // their hash table: 1 + place in pairs, 0 for an empty slot
    std::vector<uint8_t> pairOf;       // each item's pair, by place
    std::vector<uint16_t> pairOrder;   // places in pairs, in the pairs' order
    // Merging disjoint runs (kept between frames for their memory).
    struct Rect {
        glm::vec2 min, max;
    };
    struct Bucket {
        TextureId texture;
        BlendMode blend;
        Rect bounds;
        uint32_t firstRun, lastRun;  // a list of runs through runNext
        uint32_t firstRect, lastRect;  // its item bounds, a list through rectNext
    };
    struct Run {
        uint32_t firstOrder, endOrder;  // range in orderBuf
        uint32_t next;                  // the bucket's next run
    };
    std::vector<Bucket> buckets;
    std::vector<Run> runs;
    std::vector<Rect> rects;  // item bounds, in the order the runs were cut
    std::vector<uint32_t> rectNext;
};

}  // namespace engine
