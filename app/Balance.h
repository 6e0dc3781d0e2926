#pragma once
// Balance: `nightfield balance` - the balance simulator. It plays stages x seeds x bot policies with the
// real game, each run a child process of this same executable (`--headless --level S --seed K --bot P
// --run-record FILE`, from an empty data folder: a fresh save, the first character, no upgrades, no
// preset), several at once, with a progress line on stderr. From the runs' records it prints a table
// per stage and policy on stdout and writes, into the output folder:
//   summary.csv  the table;
//   runs.csv     one line per run (outcome, time, kills, level, first level-up, crowd, hits, damage);
//   minutes.csv  one line per run and stage minute (health, enemies alive and near, level, kills, hits,
//                death);
//   damage.csv   one line per run and damage source (hit points, hits, kills, share);
//   series.csv   every run sampled each 5 s (health, enemies, level, kills), for the charts;
//   fights.csv   one line per boss fight a run reached (boss, outcome, length, health taken);
// and a second table of the boss fights per stage and policy (reached, killed, lost, health taken, length).
//   runs/        each run's record (JSON) and output.
// scripts/balance_plots.py draws the charts from these files (`make balance` runs both).
// The table and the files depend only on the runs, which depend only on their flags, so the same
// command gives the same report. Exit code 0, 1 when a run failed (named on stderr), 2 for bad flags.
namespace nf {

// argv: the flags after "balance"; self: the executable (argv[0]), used when /proc/self/exe is unreadable.
int RunBalance(int argc, const char* const* argv, const char* self);

}  // namespace nf
