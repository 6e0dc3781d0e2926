#pragma once
// Where the shell's coins are spent or topped up: the character shop (ShopPanel with one SkinItem per
// character), the permanent upgrades (UpgradePanel with one UpgradeItem per upgrade) and the one-time
// gift pack for a rewarded video (PackPanel). Their state lives in the preference store (ShellUpgrades.h
// for the keys) and is saved after every change; every panel re-reads it when it initialises.
//
// Shop: the first visit makes character 0 owned and in use ("CurrentSkinNum" 0) - but a stored choice
// of another listed character (kept by a version without the shop) stays in use and owned, with
// character 0 owned beside it; later visits keep whatever is stored. Buy(id) with fewer coins than the price opens the get-coins panel and changes
// nothing; otherwise the price is taken, the character becomes owned (not in use) and the coin texts of
// the home panel and the shop are redrawn. Use(id) moves the in-use mark to that owned character and
// stores it as the next stage's. Buying an owned character, or using a locked one, does nothing.
//
// Upgrades: each item costs its price per level, the same for every level, up to its maxLevel. Upgrade(id)
// with too few coins opens the get-coins panel and changes nothing; at maxLevel it does nothing (the
// item shows neither price nor button then). GetLevel / GetUpgradeValue are ShellUpgrades' (the stage's
// player reads the same values at every stage start).
//
// Gift pack: the get button asks for the rewarded video "GetPackItem"; watched to the end it grants 2000
// coins and 20 stamina (no cap), marks the pack claimed and shows the reward notice, whose collect
// button redraws the home panel's counters; not watched, only the failure alert. The get button shows
// only while the pack is unclaimed, and a pack already claimed is never granted again (a late second
// answer, a panel opened twice).
//
// Every panel sends the common advertisement placement when it opens and the home one when it closes.
// Buttons play "Sounds/Button" through the UI's click-sound hook. Main thread only.
#include <functional>
#include <vector>

#include "game/save/UpgradesDatabase.h"
#include "game/shell/ClientIdeMessage.h"
#include "game/shell/panels/ShellPanel.h"
#include "platform/ui/Graphic.h"

namespace nf {

// One character of the shop. Its state shows as: 0 the price and the buy button (the portrait dimmed
// under a lock); 1 the use button; 2 the in-use mark (the portrait framed). Other values change nothing.
class SkinItem final : public engine::Component {
public:
    int id = 0;     // the character's index in the characters list
    int price = 0;  // coins
    int state = 0;
    engine::GameObject* priceObj = nullptr;
    engine::UIText* priceText = nullptr;
    engine::Button* buyBtn = nullptr;
    engine::Button* UseBtn = nullptr;
    engine::GameObject* UsedBtn = nullptr;  // the in-use mark
    engine::GameObject* lockMark = nullptr;
    engine::GameObject* selectedFrame = nullptr;
    engine::UIImage* portrait = nullptr;

    void UpdateState(int s);

protected:
    void Start() override;
};

class ShopPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "ShopPanel";
    engine::UIText* coins = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Button* getCoinsBtn = nullptr;
    std::vector<SkinItem*> skinItems;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void ChangeCoins();
    void Buy(int id);
    void Use(int id);
    void RefItem();

private:
    SkinItem* Item(int id) const;
    void FirstVisit();
};

// One permanent upgrade: level shown as "level/maxLevel"; below maxLevel its price and up button show.
class UpgradeItem final : public engine::Component {
public:
    int id = 0;     // the UpgradeType number
    int price = 0;  // coins per level
    int level = 0;
    int maxLevel = 1;
    engine::GameObject* priceObj = nullptr;
    engine::UIText* priceText = nullptr;
    engine::UIText* LevelText = nullptr;
    engine::Button* upBtn = nullptr;
    engine::GameObject* maxBtn = nullptr;  // the "max" mark
    engine::UIText* valueText = nullptr;   // what the bought level gives

    void UpgradeState(int value);

protected:
    void Start() override;
};

class UpgradePanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "UpgradePanel";
    engine::UIText* coins = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Button* getCoinsBtn = nullptr;
    std::vector<UpgradeItem*> upgradeItems;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void ChangeCoins();
    void Upgrade(int id);
    void RefItem();
    static int GetLevel(UpgradeType type);
    static float GetUpgradeValue(UpgradeType type);

private:
    UpgradeItem* Item(int id) const;
};

class PackPanel final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "PackPanel";
    static constexpr int kCoins = 2000;
    static constexpr int kBrawns = 20;
    engine::Button* closeBtn = nullptr;
    engine::Button* getPackBtn = nullptr;
    engine::GameObject* claimedMark = nullptr;  // shown instead of the get button once claimed
    Picture itemSprite;  // shown in the reward notice

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> callback) override;
    void GetPackReward();
    void OnVideo(bool watched);
    void GetAllReward();

private:
    void ShowGetButton();
};

// The value line of an upgrade item at a level ("-5% damage taken", "+10 HP", ...), in the language
// being played; empty for level 0.
std::string UpgradeValueText(UpgradeType type, int level);

}  // namespace nf
