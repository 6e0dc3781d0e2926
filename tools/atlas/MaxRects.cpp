/*
 * Packs rectangles by keeping a list of free areas that may overlap one another and together cover
 * all unused space. The list starts as the whole bin. Each successful insertion picks a spot, cuts
 * it out of every free area it touches, then drops areas lying inside others. A request that fits
 * nowhere leaves the list unchanged.
 */
#include "MaxRects.h"

#include <algorithm>
#include <climits>

namespace atlas {
namespace {

// Edges that merely touch do not count: spans 0 to 10 and 10 to 20 fail the test 10 < 10, so
// neighbours can sit flush.
bool Intersects(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

MaxRectsBin::MaxRectsBin(int width, int height) { free_.push_back({0, 0, width, height}); }

std::optional<Rect> MaxRectsBin::Insert(int w, int h) {
  std::optional<Rect> best;
  int bestShort = INT_MAX, bestLong = INT_MAX;
  for (const Rect& f : free_) {
    if (f.w < w || f.h < h) continue;
    const int leftW = f.w - w, leftH = f.h - h;
    const int shortSide = std::min(leftW, leftH), longSide = std::max(leftW, leftH);
    // Ties fall to the top-most, then left-most spot, so the layout does not depend on list order.
    const bool better =
        shortSide < bestShort || (shortSide == bestShort && longSide < bestLong) ||
        (shortSide == bestShort && longSide == bestLong && best &&
         (f.y < best->y || (f.y == best->y && f.x < best->x)));
    if (better) {
      best = Rect{f.x, f.y, w, h};
      bestShort = shortSide;
      bestLong = longSide;
    }
  }
  if (!best) return std::nullopt;
  // The cut must cover all free areas, not just the chosen one, because others may overlap the
  // same spot.
  SplitFreeRects(*best);
  PruneFreeRects();
  return best;
}

void MaxRectsBin::SplitFreeRects(const Rect& used) {
  std::vector<Rect> next;
  next.reserve(free_.size() + 4);
  for (const Rect& f : free_) {
    if (!Intersects(f, used)) {
      next.push_back(f);
      continue;
    }
    // Each strip keeps the full height or width of `f`, so strips overlap at the corners. Placing
    // 30x20 at the origin of a 100x100 area leaves {30, 0, 70, 100} and {0, 20, 100, 80}.
    if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
    if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
    if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
    if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
  }
  free_ = std::move(next);
}

void MaxRectsBin::PruneFreeRects() {
  std::vector<bool> dead(free_.size(), false);
  for (size_t i = 0; i < free_.size(); ++i) {
    if (dead[i]) continue;
    for (size_t j = 0; j < free_.size(); ++j) {
      // Dead entries can be skipped as containers: containment is transitive, so whatever covers a
      // dead one also covers everything inside it.
      if (i == j || dead[j]) continue;
      // Of two identical rectangles keep the first, so pruning stays order-stable.
      if (Contains(free_[j], free_[i]) &&
          !(Contains(free_[i], free_[j]) && i < j)) {
        dead[i] = true;
        break;
      }
    }
  }
  std::vector<Rect> kept;
  for (size_t i = 0; i < free_.size(); ++i)
    if (!dead[i]) kept.push_back(free_[i]);
  free_ = std::move(kept);
}

}  // namespace atlas
