#pragma once
// BackgroundThread: how a worker beside the frame (the save writer) asks to be scheduled.
//
// YieldToFrame() marks the calling thread as background work: lower priority (nice +10) and, on Linux,
// the batch policy, which leaves a running thread alone when this one wakes up. On a phone's busy core the
// frame then keeps its time when a save is handed over, and the writer runs in the time the frame leaves
// (between frames). Best effort: where the system refuses, the thread runs as before. Call it on the
// worker itself, first thing.
namespace engine {

void YieldToFrame();

}  // namespace engine
