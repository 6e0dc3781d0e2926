#pragma once
// Field templates: the ground chunk, walls, corners and props of each field theme, the fence posts and
// one fence per boss type, built from assets/data/fields.json ("themes" and "fences"), and the stage
// fields database built from its "fields" (registered as "Data/Fields").
//
// Template paths (Resources, Template):
//   "Field/<Theme>/Background"   chunk: StageChunkBehavior + ground sprite tiled to the chunk size
//                                ("Background" sorting layer)
//   "Field/<Theme>/Top", "Bottom", "Left", "Right"
//                                wall: placed a whole chunk away from its chunk (over the neighbouring
//                                cell), so its wall sprite is shifted back to the field's edge, just
//                                outside it, and tiled along the edge; the rest of that cell is covered by
//                                the ground drawn darker ("outside" tint), so the view never shows a hole;
//                                wall and corner sprites are on the "Ground" layer, under all actors
//   "Field/<Theme>/TopLeft", "TopRight", "BottomLeft", "BottomRight"
//                                corner: the corner sprite where the two walls meet, over darker ground
//   "Field/<Theme>/Props/<Prop>" prop: PropBehavior + sprite (foot pivot, shadow baked in) on the
//                                "Characters" layer so it sorts with the actors by y; dissolve settings
//                                "Data/Dissolve/<dissolve>" (default "prop")
//   "Field/Fences/Post"          one fence post ("fence/post")
//   "Field/Fences/<BossType>"    CircleFenceBehavior or RectFenceBehavior with the post template
// Chunk sizes should be whole multiples of the 5.12-unit ground tile along every axis where chunks meet
// (a strip's width need not be), so they join seamlessly; wall tiles are 2.56 units long. Sprites are looked up when a copy is built (a missing
// sprite is a warning, the copy still works).
// A bad file is reported (error logged) and registers nothing from it; the functions return false then.
#include <string>

namespace nf {

bool RegisterFieldTemplates();
bool RegisterFieldTemplates(const std::string& fieldsFile);

}  // namespace nf
