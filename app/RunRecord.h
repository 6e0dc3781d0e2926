#pragma once
// RunRecord: `--run-record FILE` - one machine-readable record of a headless stage run, for the balance
// simulator (Balance.h) and anyone else who wants more than the summary line.
//
// While the stage runs, a sampler (an after-frame system) takes one sample per second of stage time: the
// player's hit points and maximum, the enemies alive, those within 1.5 view diagonals of the player, the
// experience level (1-based), the kills, and the hits the player has taken so far (a hit is a frame in
// which the player's hit points went down). It notes the stage time of the first level-up. At the end
// of the run the record is written as JSON: the stage, seed, bot policy, outcome ("won", "lost",
// "running"), stage time reached, kills, level, first level-up, hits taken, the damage tally's lines
// (source name, hit points, hits, kills) and the samples as arrays
// [t, hp, maxHP, alive, near, level, kills, hits], and one line per boss fight the run reached, from the
// boss's arrival: its type, the game time it lasted, the player's hit points and maximum at its start and
// its end, and how it ended ("killed" the boss, "died" the player, "running" at the end of the run).
// Needs --headless and --level (a stage run); reads the game, never changes it.
#include <string>

namespace nf {

struct AppOptions;

// Installs the sampler and the writer for options.runRecord (nothing when it is empty). False with
// `error` set when the flags do not make a stage run.
bool StartRunRecord(const AppOptions& options, std::string& error);

}  // namespace nf
