#pragma once
// The selection arrows of keyboard and gamepad play: one layer for the whole run, drawn above the shell's
// panels and the stage's windows (below the host's advertisements), holding the input service's
// highlights (HighlightsParentBehavior) and the arrow template - a gold pointer on each side of the
// focused control, nudging towards it. Touch players never see them (the input service hides them).
namespace nf {

class HighlightsParentBehavior;

inline constexpr int kSelectionHighlightsSortOrder = 40;

// Made once; a second call gives the same highlights while they live.
HighlightsParentBehavior* BuildSelectionHighlights();

}  // namespace nf
