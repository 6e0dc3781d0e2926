/*
 * Plays every chosen stage, policy and seed in a headless child process of its own and turns the
 * JSON records the children leave into tables and CSV files. RunBalance lists the jobs, keeps a
 * limited number of children running, and reads the records only once that loop has ended. Each
 * record becomes a Run, receives its derived figures and is then folded with the others of its
 * stage and policy into a Row and a FightRow. Figures that may lack data start as NaN, which the
 * medians skip and the output shows as a dash.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/bot/BotPolicy.h"

// Handed to posix_spawn so the children inherit this process's environment. It has to be declared
// outside the namespaces to name the C library's variable.
extern char** environ;

namespace nf {

namespace {

namespace fs = std::filesystem;

// [SECTION] flags

struct BalanceOptions {
    // With the defaults this makes 4 stages x 3 policies x 50 seeds = 600 child runs.
    std::vector<int> stages{1, 2, 3, 4};
    int seeds = 50;
    uint32_t firstSeed = 1;
    std::vector<std::string> policies{"idle", "kite", "random"};
    std::string out;
    int jobs = 0;          // 0: one per processor
    float seconds = -1.f;  // >= 0: every run stops after S seconds
    std::string preset;    // non-empty: every run starts from this testing preset
};

const char* kUsage =
    "usage: nightfield balance [--stages 1-4] [--seeds 50] [--policies idle,kite,random] --out DIR\n"
    "                          [--jobs N] [--first-seed 1] [--seconds S] [--preset FILE]\n"
    "  plays every stage x seed x policy headless (a child process each, from a fresh save) and writes\n"
    "  a table on stdout and summary.csv, runs.csv, minutes.csv, damage.csv, series.csv, fights.csv into DIR\n"
    "  --stages A-B or A,B,C   stages to play (1-based)\n"
    "  --seeds N               seeds first-seed .. first-seed + N - 1 per stage and policy\n"
    "  --policies LIST         bot policies: idle, kite, random\n"
    "  --jobs N                runs at once (default: the number of processors)\n"
    "  --seconds S             stop every run after S seconds of play (default: the stage's end)\n"
    "  --preset FILE           start every run from a testing preset (a boss fight, say)\n";

// The whole text must be one number, so "4x" and "" fail. Negative numbers pass here; the callers
// check the range.
bool ParseInt(std::string_view v, int& out) {
    const char* end = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), end, out);
    return !v.empty() && ec == std::errc() && p == end;
}

// Empty parts are kept, so callers see and refuse them. For "1," the first part is "1", start then
// equals the size, 2, and the loop runs once more to add "". The parts are views into s, so its
// text has to outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t at = s.find(sep, start);
        const size_t stop = at == std::string_view::npos ? s.size() : at;
        parts.push_back(s.substr(start, stop - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// Replaces the default list with single stages and ranges in the order given: "1-3,2,5" becomes 1,
// 2, 3, 5. After an error, out may hold part of the list, so the caller has to give up.
bool ParseStages(std::string_view v, std::vector<int>& out, std::string& error) {
    out.clear();
    for (std::string_view part : Split(v, ',')) {
        int a = 0, b = 0;
        const size_t dash = part.find('-');
        // A part without a dash is a range of one: the comma expression copies a into b and yields
        // true.
        const bool ok = dash == std::string_view::npos ? ParseInt(part, a) && (b = a, true)
                                                       : ParseInt(part.substr(0, dash), a) && ParseInt(part.substr(dash + 1), b);
        // The upper bound is the one the child's --level flag accepts, and it also keeps the loop
        // below short.
        if (!ok || a < 1 || b < a || b > 1000) {
            error = fmt::format("--stages takes stages like 1-4 or 1,3 (from 1), not '{}'", v);
            return false;
        }
        // A stage listed twice is taken once. Two equal jobs would share one name, and so one
        // folder and one record file.
        for (int s = a; s <= b; ++s)
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    return true;
}

enum class Parse { Ok, Help, Error };

// argv starts after the word "balance", hence the index from 0. Each flag except --help takes its
// value from the next argument; the "--flag=value" form is not split here.
Parse ParseBalanceArgs(int argc, const char* const* argv, BalanceOptions& o, std::string& error) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") return Parse::Help;
        // Nothing follows this argument, so it is either a flag without its value or not a flag at
        // all; the message covers both.
        if (i + 1 >= argc) {
            error = fmt::format("unknown flag or missing value: '{}'", arg);
            return Parse::Error;
        }
        const std::string_view v = argv[++i];
        int n = 0;
        if (arg == "--stages") {
            if (!ParseStages(v, o.stages, error)) return Parse::Error;
        } else if (arg == "--seeds" || arg == "--jobs" || arg == "--first-seed") {
            // Only --first-seed may be 0. The default of 0 for --jobs therefore means "not given"
            // and cannot be typed. With both at their limit the last seed is 100000 + 100000 - 1 =
            // 199999, far inside 32 bits.
            if (!ParseInt(v, n) || n < (arg == "--first-seed" ? 0 : 1) || n > 100000) {
                error = fmt::format("{} expects a whole number from {} to 100000, got '{}'", arg,
                                    arg == "--first-seed" ? 0 : 1, v);
                return Parse::Error;
            }
            if (arg == "--seeds") o.seeds = n;
            else if (arg == "--jobs") o.jobs = n;
            else o.firstSeed = static_cast<uint32_t>(n);
        } else if (arg == "--policies") {
            o.policies.clear();
            for (std::string_view p : Split(v, ',')) {
                if (!ParseBotPolicy(p)) {
                    error = fmt::format("--policies takes idle, kite and random, not '{}'", p);
                    return Parse::Error;
                }
                // Repeated policies are dropped for the same reason as repeated stages: job names
                // must be unique.
                if (std::find(o.policies.begin(), o.policies.end(), p) == o.policies.end()) o.policies.emplace_back(p);
            }
        } else if (arg == "--out") {
            o.out = std::string(v);
        } else if (arg == "--preset") {
            // Checked once here, before any child is started with the path.
            if (!fs::is_regular_file(std::string(v))) {
                error = fmt::format("--preset expects a preset file, '{}' is none", v);
                return Parse::Error;
            }
            o.preset = fs::absolute(std::string(v)).string();
        } else if (arg == "--seconds") {
            float f = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
            // Written as !(f >= 0) so that NaN, which from_chars can read, is refused as well; f <
            // 0 would let it through. Infinity falls to the upper bound, which equals that of the
            // child's --seconds.
            if (ec != std::errc() || p != v.data() + v.size() || !(f >= 0) || f > 360000) {
                error = fmt::format("--seconds expects a number from 0 to 360000, got '{}'", v);
                return Parse::Error;
            }
            o.seconds = f;
        } else {
            error = fmt::format("unknown flag '{}'", arg);
            return Parse::Error;
        }
    }
    // Tested after the loop because the flags may come in any order.
    if (o.out.empty()) {
        error = "--out DIR is required";
        return Parse::Error;
    }
    return Parse::Ok;
}

// [SECTION] runs

// Simulated seconds (paused ones included) after which a run without --seconds is stopped: far beyond
// any stage's five minutes of play and its windows.
constexpr float kRunLimitSeconds = 1800;

// One child run. folder holds the child's output and its data, while record lies beside it in the
// runs folder, so deleting the folder leaves the record alone. pid is set by Spawn.
struct Job {
    int stage = 1;
    std::string policy;
    uint32_t seed = 1;
    std::string name;  // "1-kite-7"
    fs::path record, folder;
    pid_t pid = -1;
    bool failed = false;
};

// The link names the running executable itself, so the children are the same program however it
// was started. The fallback is the program name from the command line, which posix_spawn takes as
// a path and does not search for in PATH.
std::string SelfExe(const char* fallback) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(fallback) : self.string();
}

// Starts the child and returns at once; RunBalance collects it later by its pid. False means that
// no child was started. Where the platform reports a failed exec through the child, it appears as
// exit status 127 and is caught there.
bool Spawn(Job& job, const std::string& exe, const BalanceOptions& o) {
    std::vector<std::string> args = {exe,
                                     "--headless",
                                     "--level",
                                     std::to_string(job.stage),
                                     "--seed",
                                     std::to_string(job.seed),
                                     "--bot",
                                     job.policy,
                                     "--data-dir",
                                     (job.folder / "data").string(),
                                     "--run-record",
                                     job.record.string()};
    if (!o.preset.empty()) {
        args.push_back("--preset");
        args.push_back(o.preset);
    }
    // Without a limit a run still ends: a bot stuck on some screen must not hold the whole report.
    args.push_back("--seconds");
    // The test is >= 0 because 0 is a real limit and -1 means none. The default of 1800 s comes to
    // 108000 frames in the child, at 60 frames a second.
    args.push_back(fmt::format("{}", o.seconds >= 0 ? o.seconds : kRunLimitSeconds));
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // spawn. The list has to end with a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (job.folder / "output.txt").string();
    // The order of the two actions matters: stdout is opened on the log first, then stderr becomes
    // a copy of it. The other way round, stderr would still go to the parent's. The children's
    // output thus stays out of the tables on this process's stdout.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int rc = posix_spawn(&job.pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0;
}

// [SECTION] records and figures

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The field order is the column order of a sample in the record, since ReadRun fills the struct by
// position. kills and hits are treated as running totals, not as counts since the previous sample.
struct Sample {
    double t, hp, maxHP;
    int alive, near, level, kills, hits;
};

struct DamageLine {
    std::string source;
    double damage = 0;
    int hits = 0, kills = 0;
};

// Filled by position in ReadRun, so a new or moved field has to be changed there too. lost is
// health the player lost, set against the maxHP of the same fight.
struct FightLine {
    std::string boss, outcome;
    double seconds = 0, hpStart = 0, maxHP = 0, lost = 0;
};

// Starts out as a failed run, and ok turns true only at the end of ReadRun. The derived fields
// mean something only after Derive.
struct Run {
    int stage = 1;
    std::string policy;
    uint32_t seed = 1;
    bool ok = false;
    std::string result = "failed";
    double time = 0, duration = 0, firstLevelUp = kNaN, damageTotal = 0;
    int kills = 0, level = 0, hits = 0;
    std::vector<DamageLine> damage;
    std::vector<Sample> samples;
    std::vector<FightLine> fights;
    // derived
    bool survived = false;
    double nearLast2 = kNaN;  // mean enemies near the player in the stage's last two minutes
    int hitMinutesLast5 = 0;  // of the stage's last five minutes, those in which the player was hit
    std::string topSource;
    double topShare = kNaN;
};

// False when the file is missing or does not hold a JSON object; run then still has its starting
// values. Missing keys are no failure: they take the defaults given here.
bool ReadRun(const fs::path& file, Run& run) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // The last argument turns exceptions off, so broken or cut-off JSON gives a discarded value,
    // which the next line tests.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    run.result = j.value("result", "failed");
    run.time = j.value("time", 0.0);
    run.duration = j.value("duration", 0.0);
    run.kills = j.value("kills", 0);
    run.level = j.value("level", 0);
    run.hits = j.value("hits_taken", 0);
    run.damageTotal = j.value("damage_total", 0.0);
    // A null would make value() throw, hence the type test. When the key is null or absent, the
    // NaN stays and the median leaves this run out.
    if (j.contains("first_level_up") && j["first_level_up"].is_number()) run.firstLevelUp = j["first_level_up"].get<double>();
    if (j.contains("damage") && j["damage"].is_array())
        for (const auto& d : j["damage"])
            run.damage.push_back({d.value("source", "Other"), d.value("damage", 0.0), d.value("hits", 0), d.value("kills", 0)});
    if (j.contains("samples") && j["samples"].is_array())
        for (const auto& s : j["samples"]) {
            // Rows with fewer than eight columns are skipped; further columns are ignored.
            if (!s.is_array() || s.size() < 8) continue;
            run.samples.push_back({s[0].get<double>(), s[1].get<double>(), s[2].get<double>(), s[3].get<int>(),
                                   s[4].get<int>(), s[5].get<int>(), s[6].get<int>(), s[7].get<int>()});
        }
    if (j.contains("fights") && j["fights"].is_array())
        for (const auto& f : j["fights"])
            run.fights.push_back({f.value("boss", ""), f.value("outcome", "running"), f.value("seconds", 0.0),
                                  f.value("hp_start", 0.0), f.value("max_hp_start", 0.0), f.value("hp_lost", 0.0)});
    run.ok = true;
    return true;
}

// Needs the samples and damage lines from ReadRun, with the samples in time order.
void Derive(Run& r) {
    r.survived = r.result == "won";
    // The windows below count back from the stage's planned end where it is known, not from the
    // player's death. With a duration of 300 s, a run lost at 100 s has no samples from 180 s on,
    // and nearLast2 stays NaN.
    const double end = r.duration > 0 ? r.duration : r.time;
    double nearSum = 0;
    int nearCount = 0;
    for (const Sample& s : r.samples)
        if (s.t >= end - 120) {
            nearSum += s.near;
            ++nearCount;
        }
    if (nearCount) r.nearLast2 = nearSum / nearCount;
    // The number of minutes, with a started one counted whole: 300 s gives 5 and 310 s gives 6.
    // The small subtraction keeps rounding noise just above 300 from adding a sixth.
    const int lastMinute = static_cast<int>(std::ceil(end / 60.0 - 1e-9));
    for (int m = std::max(0, lastMinute - 5); m < lastMinute; ++m) {
        // The hit totals at the last sample before the minute and at the last one before its end;
        // -1 means no sample yet. With 3 hits by 59 s and 5 by 119 s, minute 1 counts as hit.
        // Minutes after a death find the same total twice and do not count.
        int before = -1, after = -1;
        for (const Sample& s : r.samples) {
            if (s.t < m * 60.0) before = s.hits;
            if (s.t < (m + 1) * 60.0) after = s.hits;
        }
        if (after > std::max(before, 0) || (before < 0 && after > 0)) ++r.hitMinutesLast5;
    }
    // The shares are taken from the sum of the listed lines, not from the record's own total, so
    // they add up to 1.
    double total = 0;
    for (const DamageLine& d : r.damage) total += d.damage;
    // The isnan test lets the first source in, as no comparison with NaN is true. On a tie the
    // earlier source stays. Without any damage the share remains NaN and the name empty.
    for (const DamageLine& d : r.damage)
        if (total > 0 && (std::isnan(r.topShare) || d.damage / total > r.topShare)) {
            r.topShare = d.damage / total;
            r.topSource = d.source;
        }
}

// Takes a copy, as it has to remove and sort. NaNs go first: they would break the ordering that
// std::sort requires. An even count gives the mean of the middle two, so 10, 20, 40, 50 yields 30;
// no values yield NaN.
double Median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (v.empty()) return kNaN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

std::string Num(double v, int decimals = 1) {
    if (std::isnan(v)) return "-";
    return fmt::format("{:.{}f}", v, decimals);
}

// One line of the main table. runs includes the failed ones, survival and wonHitLast5 are
// percentages, and topShare is a fraction from 0 to 1. The fields starting with won cover
// surviving runs only.
struct Row {
    int stage = 1;
    std::string policy;
    int runs = 0, survived = 0, failed = 0;
    double survival = kNaN, deathMedian = kNaN, levelMedian = kNaN, killsMedian = kNaN, firstLevelUpMedian = kNaN;
    double wonLevelMedian = kNaN, wonKillsMedian = kNaN, wonNearMedian = kNaN, wonHitLast5 = kNaN;
    std::string topSource;
    double topShare = kNaN;
};

Row Summarise(int stage, const std::string& policy, const std::vector<Run>& runs) {
    Row row;
    row.stage = stage;
    row.policy = policy;
    std::vector<double> deaths, levels, kills, firsts, wonLevels, wonKills, wonNear;
    int wonHitAll = 0;
    std::vector<const Run*> mine;
    for (const Run& r : runs) {
        if (r.stage != stage || r.policy != policy) continue;
        // Counted before the failure test, so failed runs lower the survival rate: 24 survivors
        // out of 50 runs give 48 %, even if 2 of the 50 failed.
        ++row.runs;
        if (!r.ok) {
            ++row.failed;
            continue;
        }
        mine.push_back(&r);
        if (r.survived) ++row.survived;
        // Only an outright loss has a time of death. A run with some other result, neither won nor
        // lost, still counts in the level and kill medians.
        if (r.result == "lost") deaths.push_back(r.time);
        levels.push_back(r.level);
        kills.push_back(r.kills);
        firsts.push_back(r.firstLevelUp);
        if (r.survived) {
            wonLevels.push_back(r.level);
            wonKills.push_back(r.kills);
            wonNear.push_back(r.nearLast2);
            // Hit in each of the last five minutes. A stage shorter than that can never qualify,
            // as Derive looks at no more minutes than the stage has.
            if (r.hitMinutesLast5 >= 5) ++wonHitAll;
        }
    }
    if (row.runs) row.survival = 100.0 * row.survived / row.runs;
    row.deathMedian = Median(deaths);
    row.levelMedian = Median(levels);
    row.killsMedian = Median(kills);
    row.firstLevelUpMedian = Median(firsts);
    row.wonLevelMedian = Median(wonLevels);
    row.wonKillsMedian = Median(wonKills);
    row.wonNearMedian = Median(wonNear);
    if (row.survived) row.wonHitLast5 = 100.0 * wonHitAll / row.survived;
    // The damage split of the median run (by kills, the lower middle one): its biggest source.
    std::sort(mine.begin(), mine.end(), [](const Run* a, const Run* b) {
        // Equal kills are ordered by seed, so the same set of runs gives the same median run each
        // time.
        return a->kills != b->kills ? a->kills < b->kills : a->seed < b->seed;
    });
    if (!mine.empty()) {
        // For 50 runs this is index 24, for 51 it is 25. A real run is picked, not an average, so
        // that the source and its share belong together.
        const Run* median = mine[(mine.size() - 1) / 2];
        row.topSource = median->topSource;
        row.topShare = median->topShare;
    }
    return row;
}

// The boss fights of one stage and policy: how many the runs reached, how many the player lost, the
// median share of its maximum health a fight took and the median length of the fights it finished.
struct FightRow {
    int stage = 1;
    std::string policy, bosses;
    int reached = 0, died = 0, killed = 0;
    double diedPct = kNaN, lostMedian = kNaN, secondsMedian = kNaN, secondsMin = kNaN, secondsMax = kNaN;
};

// Counts fights, not runs: a run with two boss fights adds two to reached. A fight that ended
// neither way, such as one still running, is part of reached but of neither died nor killed.
FightRow SummariseFights(int stage, const std::string& policy, const std::vector<Run>& runs) {
    FightRow row;
    row.stage = stage;
    row.policy = policy;
    std::vector<double> lost, seconds;
    for (const Run& r : runs) {
        if (r.stage != stage || r.policy != policy || !r.ok) continue;
        for (const FightLine& f : r.fights) {
            ++row.reached;
            if (row.bosses.find(f.boss) == std::string::npos) row.bosses += (row.bosses.empty() ? "" : ",") + f.boss;
            if (f.outcome == "died") ++row.died;
            if (f.outcome == "killed") {
                ++row.killed;
                // Only won fights have a meaningful length, so the median, minimum and maximum
                // leave out those that ended in death or were cut short.
                seconds.push_back(f.seconds);
            }
            // A record without the maximum health would mean a division by zero, so such a fight
            // is left out of this median only.
            if (f.maxHP > 0) lost.push_back(100.0 * f.lost / f.maxHP);
        }
    }
    if (row.reached) row.diedPct = 100.0 * row.died / row.reached;
    row.lostMedian = Median(lost);
    row.secondsMedian = Median(seconds);
    if (!seconds.empty()) {
        row.secondsMin = *std::min_element(seconds.begin(), seconds.end());
        row.secondsMax = *std::max_element(seconds.begin(), seconds.end());
    }
    return row;
}

std::string FightTable(const std::vector<FightRow>& rows) {
    // The widths here and in the row format below must stay the same, or the columns no longer
    // line up.
    std::string t = fmt::format("\n{:>5} {:<7} {:>7} {:>6} {:>6} {:>6} {:>7} {:>6} {:>6}  {}\n", "stage", "policy",
                                "fights", "killed", "died%", "lost%", "fight_s", "min_s", "max_s", "bosses");
    for (const FightRow& r : rows)
        t += fmt::format("{:>5} {:<7} {:>7} {:>6} {:>6} {:>6} {:>7} {:>6} {:>6}  {}\n", r.stage, r.policy, r.reached,
                         r.killed, Num(r.diedPct, 0), Num(r.lostMedian, 0), Num(r.secondsMedian), Num(r.secondsMin),
                         Num(r.secondsMax), r.bosses.empty() ? "-" : r.bosses);
    return t;
}

// [SECTION] report

std::string Table(const std::vector<Row>& rows) {
    std::string t = fmt::format("{:>5} {:<7} {:>4} {:>6} {:>7} {:>6} {:>7} {:>7} {:>8} {:>8} {:>7} {:>6}  {}\n", "stage",
                                "policy", "runs", "surv%", "death_s", "level", "kills", "1st_lvl", "won_lvl",
                                "won_kill", "near2m", "hit5m%", "top_damage");
    for (const Row& r : rows) {
        t += fmt::format("{:>5} {:<7} {:>4} {:>6} {:>7} {:>6} {:>7} {:>7} {:>8} {:>8} {:>7} {:>6}  {}{}\n", r.stage,
                         r.policy, r.runs, Num(r.survival, 0), Num(r.deathMedian), Num(r.levelMedian),
                         Num(r.killsMedian, 0), Num(r.firstLevelUpMedian), Num(r.wonLevelMedian),
                         Num(r.wonKillsMedian, 0), Num(r.wonNearMedian, 0), Num(r.wonHitLast5, 0),
                         r.topSource.empty() ? "-" : r.topSource,
                         std::isnan(r.topShare) ? std::string() : fmt::format(" {:.0f}%", 100 * r.topShare));
        // A separate line under the row, because failed runs are part of the runs column but of
        // none of the medians.
        if (r.failed) t += fmt::format("      ({} runs failed)\n", r.failed);
    }
    return t;
}

// The folder must exist already; opening a stream does not create it. Failed runs get a line in
// runs.csv with zeros and dashes, and none in the per-minute, damage and series files, as their
// lists are empty.
bool WriteFiles(const fs::path& out, const std::vector<Run>& runs, const std::vector<Row>& rows) {
    std::ofstream summary(out / "summary.csv"), perRun(out / "runs.csv"), minutes(out / "minutes.csv"),
        damage(out / "damage.csv"), series(out / "series.csv");
    summary << "stage,policy,runs,survived,survival_pct,death_time_median,level_median,kills_median,"
               "first_level_up_median,won_level_median,won_kills_median,won_near_last2_median,won_hit_last5_pct,"
               "top_source,top_share,failed\n";
    for (const Row& r : rows)
        summary << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}\n", r.stage, r.policy, r.runs, r.survived,
                               Num(r.survival, 1), Num(r.deathMedian, 2), Num(r.levelMedian, 1), Num(r.killsMedian, 1),
                               Num(r.firstLevelUpMedian, 2), Num(r.wonLevelMedian, 1), Num(r.wonKillsMedian, 1),
                               Num(r.wonNearMedian, 1), Num(r.wonHitLast5, 1), r.topSource, Num(r.topShare, 3), r.failed);
    perRun << "stage,policy,seed,result,survived,time,kills,level,first_level_up,hits_taken,near_last2,"
              "hit_minutes_last5,damage_total,top_source,top_share\n";
    minutes << "stage,policy,seed,minute,hp_end,hp_min,max_hp,alive_mean,near_mean,level_end,kills,hits,died\n";
    damage << "stage,policy,seed,source,damage,hits,kills,share\n";
    series << "stage,policy,seed,t,hp,max_hp,alive,near,level,kills,hits\n";
    for (const Run& r : runs) {
        perRun << fmt::format("{},{},{},{},{},{:.2f},{},{},{},{},{},{},{:.1f},{},{}\n", r.stage, r.policy, r.seed, r.result,
                              r.survived ? 1 : 0, r.time, r.kills, r.level, Num(r.firstLevelUp, 2), r.hits,
                              Num(r.nearLast2, 1), r.hitMinutesLast5, r.damageTotal, r.topSource, Num(r.topShare, 3));
        double total = 0;
        for (const DamageLine& d : r.damage) total += d.damage;
        for (const DamageLine& d : r.damage)
            damage << fmt::format("{},{},{},{},{:.1f},{},{},{}\n", r.stage, r.policy, r.seed, d.source, d.damage, d.hits,
                                  d.kills, total > 0 ? Num(d.damage / total, 4) : std::string("-"));
        // Per minute: samples with t in [60m, 60m + 60).
        int minute = 0, prevKills = 0, prevHits = 0;
        size_t i = 0;
        // Each pass handles one minute, and i moves on through the time-ordered samples. With
        // samples at 59, 60 and 61 s, minute 0 takes the first, and 60 opens minute 1.
        while (i < r.samples.size()) {
            double hpMin = 1e30, aliveSum = 0, nearSum = 0;
            int n = 0;
            const Sample* last = nullptr;
            while (i < r.samples.size() && r.samples[i].t < (minute + 1) * 60.0) {
                const Sample& s = r.samples[i++];
                hpMin = std::min(hpMin, s.hp);
                aliveSum += s.alive;
                nearSum += s.near;
                ++n;
                last = &s;
            }
            if (last) {
                // Marks the minute that contains the time of death, so later minutes of the same
                // run stay at 0.
                const bool died = r.result == "lost" && r.time >= minute * 60.0 && r.time < (minute + 1) * 60.0;
                minutes << fmt::format("{},{},{},{},{:.1f},{:.1f},{:.1f},{:.1f},{:.1f},{},{},{},{}\n", r.stage, r.policy,
                                       r.seed, minute, last->hp, hpMin, last->maxHP, aliveSum / n, nearSum / n,
                                       last->level, last->kills - prevKills, last->hits - prevHits, died ? 1 : 0);
                // The totals at this minute's end become the base for the next one: 40 kills after
                // minute 0 and 65 after minute 1 are written as 40 and 25.
                prevKills = last->kills;
                prevHits = last->hits;
            }
            // Outside the test above on purpose: a minute without samples writes no line but must
            // still be passed, or the loop would wait on it forever.
            ++minute;
        }
        // Thins the samples to one point every five seconds and writes the rounded time: 10.02 is
        // kept as 10, 11 is dropped. The second test refuses a sample exactly half a second away,
        // such as 4.5, which rounds up to 5.
        for (const Sample& s : r.samples)
            if (std::fmod(std::round(s.t), 5.0) == 0 && std::abs(s.t - std::round(s.t)) < 0.5)
                series << fmt::format("{},{},{},{:.0f},{:.1f},{:.1f},{},{},{},{},{}\n", r.stage, r.policy, r.seed,
                                      std::round(s.t), s.hp, s.maxHP, s.alive, s.near, s.level, s.kills, s.hits);
    }
    // A file that did not open, or a write that has failed by now, leaves its stream false, so the
    // writes above need no checks of their own.
    return summary && perRun && minutes && damage && series;
}

}  // namespace

// Returns 0 when every run succeeded, 1 when a run failed or the report could not be written, and
// 2 for bad flags. self is the program name, used only if the executable's own path cannot be
// read.
int RunBalance(int argc, const char* const* argv, const char* self) {
    BalanceOptions o;
    std::string error;
    switch (ParseBalanceArgs(argc, argv, o, error)) {
        case Parse::Help: std::fputs(kUsage, stdout); return 0;
        case Parse::Error: std::fprintf(stderr, "nightfield balance: %s\n%s", error.c_str(), kUsage); return 2;
        case Parse::Ok: break;
    }
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of one.
    if (o.jobs <= 0) o.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const fs::path out = o.out;
    std::error_code ec;
    fs::create_directories(out / "runs", ec);
    if (ec) {
        std::fprintf(stderr, "nightfield balance: cannot create %s: %s\n", (out / "runs").c_str(), ec.message().c_str());
        return 1;
    }
    const std::string exe = SelfExe(self);

    // Complete before the first child starts, and not resized after that, as live refers to jobs
    // by index. The results keep this order of stage, policy and seed, whichever child finishes
    // first.
    std::vector<Job> jobs;
    for (int stage : o.stages)
        for (const std::string& policy : o.policies)
            for (int k = 0; k < o.seeds; ++k) {
                Job job;
                job.stage = stage;
                job.policy = policy;
                // Every policy and stage gets the same seeds, so their figures are compared over
                // the same set.
                job.seed = o.firstSeed + static_cast<uint32_t>(k);
                job.name = fmt::format("{}-{}-{}", stage, policy, job.seed);
                job.folder = out / "runs" / job.name;
                job.record = out / "runs" / (job.name + ".json");
                jobs.push_back(std::move(job));
            }

    size_t next = 0, done = 0;
    int running = 0;
    // From the pid that waitpid reports to the index of its job. It holds exactly the children
    // that are still running.
    std::map<pid_t, size_t> live;
    auto progress = [&] {
        std::fprintf(stderr, "\rbalance: %zu/%zu runs done, %d running ", done, jobs.size(), running);
        std::fflush(stderr);
    };
    progress();
    // Fill the free places, wait for one child to end, and repeat. done also counts failures, so
    // the loop ends even if no run succeeds.
    while (done < jobs.size()) {
        while (running < o.jobs && next < jobs.size()) {
            Job& job = jobs[next];
            // Leftovers of an earlier report in the same folder go first. An old save would change
            // the run, and an old record could be read as this run's result.
            fs::remove_all(job.folder, ec);
            fs::remove(job.record, ec);
            fs::create_directories(job.folder, ec);
            if (!Spawn(job, exe, o)) {
                job.failed = true;
                ++done;
            } else {
                live[job.pid] = next;
                ++running;
            }
            ++next;
        }
        // Every start in this round failed, so there is no child to wait for. Those jobs are
        // already counted in done, and the loop goes on with the next ones or ends.
        if (running == 0) continue;
        int status = 0;
        // Waits for whichever child ends first, so one long run does not keep the other places
        // empty.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = live.find(pid);
        if (it == live.end()) continue;
        Job& job = jobs[it->second];
        // Only after the index has been read through it, as erasing makes the iterator invalid.
        live.erase(it);
        --running;
        ++done;
        // The exit code has a meaning only if the child exited by itself, so that is asked first;
        // a child killed by a signal counts as failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) job.failed = true;
        // The save folder is of no further use; the record and the output stay.
        fs::remove_all(job.folder / "data", ec);
        progress();
    }
    // Ends the progress line, which rewrites itself with a carriage return. It goes to stderr, so
    // stdout carries just the tables.
    std::fputc('\n', stderr);

    std::vector<Run> runs;
    int failed = 0;
    for (const Job& job : jobs) {
        Run run;
        run.stage = job.stage;
        run.policy = job.policy;
        run.seed = job.seed;
        // The record of a failed child is not read even if it exists, as it may be incomplete. The
        // failed Run is still added below, so that it counts in the runs column.
        if (job.failed || !ReadRun(job.record, run)) {
            run.ok = false;
            run.result = "failed";
            ++failed;
            std::fprintf(stderr, "nightfield balance: run %s failed (see %s)\n", job.name.c_str(),
                         (job.folder / "output.txt").c_str());
        } else {
            Derive(run);
        }
        runs.push_back(std::move(run));
    }
    std::vector<Row> rows;
    std::vector<FightRow> fightRows;
    // Both tables get their rows in the order the stages and policies were given on the command
    // line.
    for (int stage : o.stages)
        for (const std::string& policy : o.policies) {
            rows.push_back(Summarise(stage, policy, runs));
            fightRows.push_back(SummariseFights(stage, policy, runs));
        }
    std::fputs(Table(rows).c_str(), stdout);
    std::fputs(FightTable(fightRows).c_str(), stdout);
    std::ofstream fightsCsv(out / "fights.csv");
    fightsCsv << "stage,policy,seed,boss,outcome,seconds,hp_start,max_hp,hp_lost,lost_pct\n";
    for (const Run& r : runs)
        for (const FightLine& f : r.fights)
            fightsCsv << fmt::format("{},{},{},{},{},{:.2f},{:.1f},{:.1f},{:.1f},{}\n", r.stage, r.policy, r.seed, f.boss,
                                     f.outcome, f.seconds, f.hpStart, f.maxHP, f.lost,
                                     f.maxHP > 0 ? Num(100.0 * f.lost / f.maxHP, 1) : std::string("-"));
    // If fights.csv already failed, the other files are not attempted. The tables have been
    // printed by then in any case.
    if (!fightsCsv || !WriteFiles(out, runs, rows)) {
        std::fprintf(stderr, "nightfield balance: cannot write the report into %s\n", out.c_str());
        return 1;
    }
    // Failed runs do not hold back the report; they show only in the exit code, the messages and
    // the failed counts.
    return failed ? 1 : 0;
}

}  // namespace nf
