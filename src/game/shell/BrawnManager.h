#pragma once
// BrawnManager: the shell's progress in the preference store - coins, stamina ("brawns") and its
// regeneration time, unlocked levels, the level being played, the gift-pack flag and the two volumes.
//
// Every write saves the store at once, but for coins: a stage picks them up many times a second, and a
// file write (with its sync to the disk) for each would stall the frames. A coin change is kept in the
// store's memory, marked unsaved, and written at the next save point: the save service's writes (the
// periodic save, every explicit save, focus loss, shutdown), the unloading of a scene, and any other
// write of this manager (which writes the whole store). Values are read through to the store (which
// keeps them in memory), so there is no stale cache. Stamina rules:
// - AddBrawnByTime(n) (regeneration): when Brawns + n would pass BrawnsMax nothing is added at all;
//   otherwise Brawns += n. (A stated rule of the shell, kept as it is.)
// - AddBrawns(n) (rewards) adds without a cap.
// The regeneration time is stored under "TestBrawnsTime" as UTC seconds (decimal text). A value in the
// old text form (a date-time as the platform printed it, e.g. "3/15/2024 2:05:07 PM" or
// "2024/3/15 14:05:07") is read once, as local time, and rewritten as UTC seconds; an unreadable value
// counts as "now" (and is rewritten). ElapsedSinceBrawnsTime never goes negative (a clock set back
// counts as no time passed). Coins, stamina and levels are counts: a negative stored value reads as 0
// (error logged). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace nf {

class BrawnManager {
public:
    static constexpr const char* CoinsPPName = "TestCoins";
    static constexpr const char* BrawnsPPName = "TestBrawns";
    static constexpr const char* BrawnsTimePPName = "TestBrawnsTime";
    static constexpr const char* MusicPPName = "GameMusicValue";
    static constexpr const char* SoundPPName = "GameSoundValue";
    static constexpr const char* levelSaveName = "TestLevels";
    static constexpr const char* SavePackGetState = "TestPackGetState";
    static constexpr const char* SaveUpgradeName = "ItemUpgrade";
    static constexpr const char* SaveSkinName = "ItemSkinNum";
    static constexpr const char* SaveCurrentSkinName = "CurrentSkinNum";

    static BrawnManager& Instance();

    const int BrawnsMax = 10;
    const int BrawnsTime = 300;  // seconds per regenerated point
    int tempLevelId = 1;         // the 1-based level being played (not stored)
    int tempModeId = 0;
    int64_t nextGetBrawnsTime = 0;  // seconds since the last regeneration, as last computed

    int Coins() const;
    void SetCoins(int v);
    int Brawns() const;
    void SetBrawns(int v);
    // UTC seconds of the last regeneration (see the header note on the stored form).
    int64_t GetBrawnsTime();
    void SetGetBrawnsTime(int64_t utcSeconds);
    int64_t ElapsedSinceBrawnsTime();
    float MusicValue() const;
    void SetMusicValue(float v);
    float SoundValue() const;
    void SetSoundValue(float v);
    int Levels() const;
    void SetLevels(int v);
    int PackGetState() const;
    void SetPackGetState(int v);

    void AddCoins(int n);
    void DelCoins(int n);
    void AddBrawns(int n);
    void AddBrawnByTime(int n);
    void ChangeMusicValue(float delta);
    void ChangeSoundValue(float delta);
    void NextLevel();
    void GetPack();
    bool IsGetPack() const;

    // The clock (UTC seconds); tests replace it. nullptr = the system clock.
    static void SetClock(std::function<int64_t()> clock);
    static int64_t Now();
    // Reads the old text form of a date-time as local time; nullopt when it is not one.
    static std::optional<int64_t> ParseLegacyDateTime(std::string_view text);
};

}  // namespace nf
