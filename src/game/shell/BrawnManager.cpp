#include "game/shell/BrawnManager.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace nf {

using engine::Prefs;

namespace {
// A function-local static exists from its first use on, so a clock can be set before other statics
// are ready. An empty function means the system clock.
std::function<int64_t()>& Clock() {
    static std::function<int64_t()> c;
    return c;
}
void Store() { Prefs::Save(); }

// A count from the store. A negative one (a damaged or hand-edited file) would be shown and spent as
// it is: it reads as 0, with an error naming it, and 0 replaces it in memory (written at the next save
// point), so the error is logged once.
int StoredCount(const char* key) {
    const int v = Prefs::GetInt(key, 0);
    if (v >= 0) return v;
    engine::Log::Error("preference {} holds {}, a count cannot be negative; read as 0", key, v);
    Prefs::SetInt(key, 0);
    return 0;
}

// The whole text must be one number: "3/15/2024" stops at the first slash and returns false, which
// sends it on to the legacy parser. `out` may already hold the 3 by then, so it counts only when
// the result is true.
bool ParseInt64(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

BrawnManager& BrawnManager::Instance() {
    static BrawnManager m;
    return m;
}

void BrawnManager::SetClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

int64_t BrawnManager::Now() {
    if (Clock()) return Clock()();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int BrawnManager::Coins() const { return StoredCount(CoinsPPName); }
// Coins come many a second in a stage: the store is written at the next save point (see the header).
void BrawnManager::SetCoins(int v) { Prefs::SetInt(CoinsPPName, v); }
int BrawnManager::Brawns() const { return StoredCount(BrawnsPPName); }
void BrawnManager::SetBrawns(int v) {
    Prefs::SetInt(BrawnsPPName, v);
    Store();
}
float BrawnManager::MusicValue() const { return Prefs::GetFloat(MusicPPName, 1.f); }
void BrawnManager::SetMusicValue(float v) {
    Prefs::SetFloat(MusicPPName, v);
    Store();
}
float BrawnManager::SoundValue() const { return Prefs::GetFloat(SoundPPName, 1.f); }
void BrawnManager::SetSoundValue(float v) {
    Prefs::SetFloat(SoundPPName, v);
    Store();
}
int BrawnManager::Levels() const { return StoredCount(levelSaveName); }
void BrawnManager::SetLevels(int v) {
    Prefs::SetInt(levelSaveName, v);
    Store();
}
int BrawnManager::PackGetState() const { return Prefs::GetInt(SavePackGetState, 0); }
void BrawnManager::SetPackGetState(int v) {
    Prefs::SetInt(SavePackGetState, v);
    Store();
}

void BrawnManager::AddCoins(int n) { SetCoins(Coins() + n); }
void BrawnManager::DelCoins(int n) { SetCoins(Coins() - n); }
void BrawnManager::AddBrawns(int n) { SetBrawns(Brawns() + n); }
void BrawnManager::AddBrawnByTime(int n) {
    // With 9 points, n = 1 gives 10 and is stored, while n = 2 would give 11 and leaves the 9 as
    // it is.
    if (Brawns() + n > BrawnsMax) return;
    SetBrawns(Brawns() + n);
}
void BrawnManager::ChangeMusicValue(float d) { SetMusicValue(MusicValue() + d); }
void BrawnManager::ChangeSoundValue(float d) { SetSoundValue(SoundValue() + d); }
void BrawnManager::NextLevel() { SetLevels(Levels() + 1); }
void BrawnManager::GetPack() { SetPackGetState(1); }
bool BrawnManager::IsGetPack() const { return PackGetState() == 1; }

void BrawnManager::SetGetBrawnsTime(int64_t utc) {
    Prefs::SetString(BrawnsTimePPName, fmt::format("{}", utc));
    Store();
}

// Reading can write: text that is not plain seconds is replaced and saved here, so the next call
// returns from the integer parse. With nothing stored, the first call starts the count at the
// present.
int64_t BrawnManager::GetBrawnsTime() {
    const std::string text = Prefs::GetString(BrawnsTimePPName, "");
    int64_t v = 0;
    if (ParseInt64(text, v)) return v;
    // Not our form: the old date-time text once, else "now"; either way stored in our form from here on.
    std::optional<int64_t> legacy = text.empty() ? std::nullopt : ParseLegacyDateTime(text);
    const int64_t t = legacy ? *legacy : Now();
    // A missing value is the normal first run and stays quiet. Only text that was there and failed
    // both parsers is logged, cut to 40 characters.
    if (!text.empty() && !legacy)
        engine::Log::Warning("stored stamina time '{}' is unreadable; counting from now", text.substr(0, 40));
    SetGetBrawnsTime(t);
    return t;
}

int64_t BrawnManager::ElapsedSinceBrawnsTime() {
    // The first call ever stores the current time inside GetBrawnsTime, so it yields about zero.
    const int64_t e = Now() - GetBrawnsTime();
    return e < 0 ? 0 : e;
}

std::optional<int64_t> BrawnManager::ParseLegacyDateTime(std::string_view text) {
    // sscanf needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string s(text.substr(0, 64));
    int a = 0, b = 0, c = 0, hh = 0, mm = 0, ss = 0;
    char ampm[3] = {0, 0, 0};
    tm t{};
    int n = 0;
    // %n is not counted in the result, so 7 means seven fields were read. Comparing n with the
    // length refuses any text left over after AM or PM.
    if (std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d %2s%n", &a, &b, &c, &hh, &mm, &ss, ampm, &n) == 7 &&
        static_cast<size_t>(n) == s.size()) {
        // month/day/year h:mm:ss AM|PM
        const std::string ap(ampm);
        if (ap != "AM" && ap != "PM") return std::nullopt;
        if (hh < 1 || hh > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 2 PM becomes 14.
        hh = hh % 12 + (ap == "PM" ? 12 : 0);
        t.tm_mon = a - 1;
        t.tm_mday = b;
        t.tm_year = c - 1900;
    } else if (n = 0; std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d%n", &a, &b, &c, &hh, &mm, &ss, &n) == 6 &&
                      static_cast<size_t>(n) == s.size()) {
        // year/month/day H:mm:ss when the first number is a year, else day/month/year
        if (a > 31) {
            // tm counts years from 1900 and months from 0, so 2024/3/15 is stored as 124, 2 and
            // 15.
            t.tm_year = a - 1900;
            t.tm_mon = b - 1;
            t.tm_mday = c;
        } else {
            t.tm_mday = a;
            t.tm_mon = b - 1;
            t.tm_year = c - 1900;
        }
    } else {
        return std::nullopt;
    }
    // mktime rolls out-of-range fields over into the next unit instead of failing, so they are
    // refused first. The year limits stand for 1970 to 3000.
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_year < 70 || t.tm_year > 1100 ||
        hh < 0 || hh > 23 || mm < 0 || mm > 59 || ss < 0 || ss > 60)
        return std::nullopt;
    t.tm_hour = hh;
    t.tm_min = mm;
    t.tm_sec = ss;
    // A negative value lets mktime work out whether daylight saving applied on that date.
    t.tm_isdst = -1;
    const time_t r = mktime(&t);
    if (r == static_cast<time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(r);
}

}  // namespace nf
