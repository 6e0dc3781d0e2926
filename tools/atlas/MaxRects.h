// MaxRects bin packing for the atlas packer.
//
// Places rectangles into a fixed-size bin with the "best short side fit" rule: every free area is kept
// as a list of maximal free rectangles; a new rectangle goes where its shorter leftover side is smallest.
// Guarantees: placements never overlap and lie inside the bin; the result depends only on the order and
// sizes of the requests (no hashing, no pointers), so the same input packs to the same layout.
// No rotation: sprites keep their orientation so the renderer needs no rotated-UV case.
#pragma once

#include <optional>
#include <vector>

namespace atlas {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

class MaxRectsBin {
 public:
  MaxRectsBin(int width, int height);

  // Finds room for a w x h rectangle and reserves it; empty when it does not fit anywhere.
  std::optional<Rect> Insert(int w, int h);

 private:
  void SplitFreeRects(const Rect& used);
  void PruneFreeRects();

  std::vector<Rect> free_;
};

}  // namespace atlas
