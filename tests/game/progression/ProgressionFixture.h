/*
 * Gives progression tests a small scene in which the surroundings of a manager are plain objects
 * with public fields. SetUp creates the scene and points progression at the fakes; a test then
 * hands progression to its manager before calling Init. From there the test steers the code by
 * changing fields, such as the open flag or a multiplier, and reads back what the fakes recorded.
 * The fakes are members of the fixture and are linked by raw pointer, so they must outlive
 * whatever uses them.
 */
#pragma once
// A headless stage for progression tests: engine, easing host, audio loopback with short made-up clips for
// the pick-up and level-up sounds, BKMusic, a private data folder, a save service stand-in holding the
// stage record, and fakes for the player, the enemies, the coin store, the chest grant and the offer window.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/flow/GameController.h"
#include "game/progression/ProgressionStage.h"
#include "game/save/ISaveManager.h"
#include "game/flow/StageSave.h"
#include "game/services/BKMusic.h"
#include "game/services/EasingManager.h"
#include "platform/audio/AudioFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace nftest {

class MemorySaves final : public nf::ISaveManager {
public:
    // Nothing is written to disk; a test can only see how often saving was asked for.
    void Save(bool) override { ++saves; }
    // The first request for a hash creates the record through the type's factory, and later ones
    // return the same object. A test and the code under test therefore share one record, and
    // changes show without a save or load. The type is ignored once the hash is known.
    std::shared_ptr<nf::ISave> GetSaveRecord(int32_t hash, const nf::SaveRecordType& type) override {
        auto& slot = records[hash];
        if (!slot) slot = type.create();
        return slot;
    }
    std::map<int32_t, std::shared_ptr<nf::ISave>> records;
    int saves = 0;
};

class FakePlayer final : public nf::IPickUpPlayer {
public:
    // Follows the live object, so moving its transform moves the player; without an object the
    // position is the origin.
    glm::vec3 Position() const override { return object ? object->GetTransform().GetPosition() : glm::vec3(0); }
    engine::Transform* CenterTransform() override { return center ? &center->GetTransform() : nullptr; }
    // Squared, so it can be compared with a squared distance: the default 0.75 gives 0.5625.
    float MagnetRadiusSqr() const override { return radius * radius; }
    float XPMultiplier() const override { return xpMultiplier; }
    float GoldMultiplier() const override { return goldMultiplier; }
    float Damage() const override { return damage; }
    // Only records the amount; there is no health to change or cap.
    void Heal(float hp) override { healed.push_back(hp); }

    // Not owned: SetUp creates both objects in the scene, and the fake just points at them.
    engine::GameObject* object = nullptr;
    engine::GameObject* center = nullptr;
    float radius = 0.75f;
    float xpMultiplier = 1, goldMultiplier = 1, damage = 1;
    std::vector<float> healed;
};

class FakeEnemies final : public nf::IStageEnemies {
public:
    void DealDamageToAllEnemies(float damage) override { hits.push_back(damage); }
    std::vector<float> hits;
};

class FakeCoins final : public nf::ICoinStore {
public:
    // Keeps each amount as well as the sum, so a test can tell one gain of 10 from two of 5.
    void AddCoins(int32_t amount) override { added.push_back(amount), coins += amount; }
    int32_t Coins() const override { return coins; }
    std::vector<int32_t> added;
    int32_t coins = 0;
};

class FakeChest final : public nf::IChestGrant {
public:
    void ShowChest() override { ++shown; }
    int shown = 0;
};

class FakeOffers final : public nf::ILevelUpOffers {
public:
    bool IsOfferOpen() const override { return open; }
    // Closed by default, so level-ups are not held back unless a test opens it. Nothing here
    // closes it again; the test does that to play the player's choice.
    bool open = false;
};

// The stage as experience and drops ask it, answered with the fixture's fakes; a null answer is the
// run's (RunProgression()) where the stage must give one (coins, chest).
struct TestProgression final : nf::IProgressionStage {
    nf::IPickUpPlayer* player = nullptr;
    nf::IStageEnemies* enemies = nullptr;
    nf::ICoinStore* coins = nullptr;
    // SetUp leaves this null, so code under test is told that there is no coin label.
    nf::ICoinLabel* coinLabel = nullptr;
    nf::IChestGrant* chest = nullptr;
    nf::ILevelUpOffers* offers = nullptr;

    nf::IPickUpPlayer* Player() override { return player; }
    nf::IStageEnemies* Enemies() override { return enemies; }
    // Looked up on each call, so a test may swap or clear the pointer midway. The run's own store
    // is touched only when no fake is set.
    nf::ICoinStore* Coins() override { return coins ? coins : nf::RunProgression().Coins(); }
    nf::ICoinLabel* CoinLabel() override { return coinLabel; }
    nf::IChestGrant* Chest() override { return chest ? chest : nf::RunProgression().Chest(); }
    nf::ILevelUpOffers* Offers() override { return offers; }
};

class ProgressionTest : public AudioFixture {
protected:
    // Each entry must begin with the seven characters "Sounds/", because SetUp cuts them off to
    // name the clip. TearDown unregisters the same list, so a sound added here is cleaned up too.
    static constexpr const char* kSounds[] = {"Sounds/LevelUp", "Sounds/Gem", "Sounds/Heal", "Sounds/Magnet",
                                             "Sounds/Bomb", "Sounds/FDBtn"};
    void SetUp() override {
        AudioFixture::SetUp();
        nf::EasingManager::Install();
        // "Sounds/LevelUp" is registered under its full path but its clip is named "LevelUp", the
        // name PlayingSounds returns. The tones last 0.1 seconds, so count them soon after the
        // action that starts them.
        for (const char* s : kSounds) engine::Resources::Put<engine::AudioClip>(s, MakeTone(std::string(s).substr(7), 0.1f));
        // The registry gets the address of a fixture member, which is why TearDown clears it.
        nf::GameController::RegisterSaveManager(&saves);
        stage = saves.GetSave<nf::StageSave>("Stage");
        engine::GameObject::Create("BKMusic")->AddComponent<nf::BKMusic>();
        player.object = engine::GameObject::Create("Player");
        player.center = engine::GameObject::Create("Center", &player.object->GetTransform());
        // The centre is a child raised by 0.4, so it moves with the player and differs from the
        // player's own position.
        player.center->GetTransform().SetLocalPosition({0, 0.4f, 0});
        // Starts from empty links. A derived fixture that replaces one, such as enemies, must do
        // so after calling this SetUp, or its choice is overwritten.
        progression = TestProgression{};
        progression.player = &player;
        progression.enemies = &enemies;
        progression.coins = &coins;
        progression.chest = &chest;
        progression.offers = &offers;
    }
    void TearDown() override {
        nf::GameController::ClearRegistry();
        AudioFixture::TearDown();
        nf::EasingManager::Uninstall();
        // Registered resources outlive a single test's scene, so they are removed by hand.
        for (const char* s : kSounds) engine::Resources::Unregister(s);
    }
    // Clip names of the one-shot sounds playing now ("LevelUp", "Gem", ...).
    static std::vector<std::string> PlayingSounds() {
        std::vector<std::string> names;
        // Tagged objects without a source or clip are skipped. A sound playing twice is listed
        // twice, which lets CountOf detect doubled sounds.
        for (engine::GameObject* o : engine::GameObject::FindWithTag(nf::BKMusic::kTempTag))
            if (auto* src = o->GetComponent<engine::AudioSource>(); src && src->GetClip())
                names.push_back(src->GetClip()->GetName());
        return names;
    }
    static int CountOf(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }

    MemorySaves saves;
    // The same object as the record held in saves, so setting it before Init prepares a continued
    // stage, and reading it later shows what the manager wrote.
    std::shared_ptr<nf::StageSave> stage;
    FakePlayer player;
    FakeEnemies enemies;
    FakeCoins coins;
    FakeChest chest;
    FakeOffers offers;
    TestProgression progression;  // hand it to every manager made (manager->stage)
};

}  // namespace nftest
