#pragma once
// RegisterGameContent (once, at start-up): registers every scene builder, template and database loader
// of the game with the engine. `summary` receives the shell's keys of the headless summary line.
#include "content/SummaryFields.h"

namespace nf {

void RegisterGameContent(SummaryFieldSink summary = {});

}  // namespace nf
