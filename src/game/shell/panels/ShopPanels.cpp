/*
 * Runs the purchases of the character shop and the upgrades, and the claim of the gift pack. An
 * item's button passes its id to the open panel, which checks the stored state and the coins,
 * changes the store, saves, and then redraws its items from the store. The items' own state and
 * level fields are copies for display, so decisions are made on ShellUpgrades and BrawnManager
 * instead. The pack takes a longer way: its button starts a video, and the answer comes back
 * through a callback that grants the reward or shows an alert.
 */
#include "game/shell/panels/ShopPanels.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/shell/AdShow.h"
#include "game/shell/BrawnManager.h"
#include "game/shell/ShellUpgrades.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/HomePanels.h"
#include "game/shell/panels/SmallPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

namespace nf {

using engine::Log;

namespace {
// Optional buttons may be null and are then left unbound.
void Bind(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}
void Show(engine::GameObject* go, bool on) {
    // SetActive is called just on a real change, so repeated redraws do not toggle objects that
    // are already right.
    if (go && go->ActiveSelf() != on) go->SetActive(on);
}
void Show(engine::Component* c, bool on) {
    if (c) Show(&c->GetGameObject(), on);
}
void RefreshHomeCoins() {
    if (MainPanel* home = UIManager::Instance().FindPanel<MainPanel>()) home->RefreshTexts();
}
// Preference writes of this file go to the disk at once: a purchase must survive the app being killed
// right after it.
void SaveNow() {
    if (!engine::Prefs::Save()) Log::Error("Shop: the preferences could not be written");
}
}  // namespace

// [SECTION] character shop

void SkinItem::Start() {
    if (priceText) priceText->SetText(fmt::format("X{}", price));
    // The handlers capture the id by value and look the panel up when pressed, so they hold no
    // pointer to this item or its panel.
    const int myId = id;
    Bind(buyBtn, [myId] {
        if (ShopPanel* shop = UIManager::Instance().GetPanel<ShopPanel>()) shop->Buy(myId);
    });
    Bind(UseBtn, [myId] {
        if (ShopPanel* shop = UIManager::Instance().GetPanel<ShopPanel>()) shop->Use(myId);
    });
}

void SkinItem::UpdateState(int s) {
    state = s;
    // The range test and the comparisons below rely on Locked being the lowest state and InUse the
    // highest.
    if (s < ShellUpgrades::Locked || s > ShellUpgrades::InUse) return;
    Show(priceObj, s == ShellUpgrades::Locked);
    Show(buyBtn, s == ShellUpgrades::Locked);
    Show(UseBtn, s == ShellUpgrades::Owned);
    Show(UsedBtn, s == ShellUpgrades::InUse);
    Show(lockMark, s == ShellUpgrades::Locked);
    Show(selectedFrame, s == ShellUpgrades::InUse);
    if (portrait)
        portrait->SetColor(s == ShellUpgrades::Locked ? engine::Color(0.62f, 0.6f, 0.7f, 1.f) : engine::Color::White());
}

void ShopPanel::Init() {
    ChangeCoins();
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<ShopPanel>(); });
    Bind(getCoinsBtn, [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    for (SkinItem* item : skinItems) {
        if (!item) continue;
        // A locked character 0 marks a shop never opened before. FirstVisit leaves it owned or in
        // use, so the test fails on later visits, and it runs before UpdateState so that this item
        // is drawn with its new state.
        if (item->id == 0 && ShellUpgrades::GetSkinState(0) == ShellUpgrades::Locked) FirstVisit();
        item->UpdateState(ShellUpgrades::GetSkinState(item->id));
    }
}

void ShopPanel::FirstVisit() {
    // The first character is every player's, and in use from the first visit on - unless the stored
    // choice already names another character of the list: a player who came from a version without the
    // shop has been playing that one, and keeps it (owned and in use) rather than losing it here.
    const int current = ShellUpgrades::CurrentSkin();
    // If the stored choice is 3, still locked and in the list, 3 becomes in use and 0 owned. If 3
    // is not listed, 0 becomes in use and the stored choice is set to 0.
    const bool keepCurrent = current != 0 && ShellUpgrades::GetSkinState(current) == ShellUpgrades::Locked &&
                             std::any_of(skinItems.begin(), skinItems.end(),
                                         [current](const SkinItem* i) { return i && i->id == current; });
    if (keepCurrent) {
        // The stored choice is not written in this branch because it already names the character
        // kept.
        ShellUpgrades::SetSkinState(0, ShellUpgrades::Owned);
        ShellUpgrades::SetSkinState(current, ShellUpgrades::InUse);
    } else {
        ShellUpgrades::SetSkinState(0, ShellUpgrades::InUse);
        engine::Prefs::SetInt(BrawnManager::SaveCurrentSkinName, 0);
    }
    SaveNow();
}

SkinItem* ShopPanel::Item(int id) const {
    for (SkinItem* item : skinItems)
        if (item && item->id == id) return item;
    Log::Error("ShopPanel: no character {} in the shop", id);
    return nullptr;
}

void ShopPanel::ChangeCoins() {
    if (coins) coins->SetText(std::to_string(BrawnManager::Instance().Coins()));
}

// The checks run before any change, so an early return leaves coins and ownership as they were.
// Coins equal to the price are enough: 500 coins buy a character priced 500 and leave 0.
void ShopPanel::Buy(int id) {
    SkinItem* item = Item(id);
    if (!item) return;
    if (ShellUpgrades::GetSkinState(id) != ShellUpgrades::Locked) {
        Log::Warning("ShopPanel: character {} is owned already; nothing bought", id);
        return;
    }
    BrawnManager& b = BrawnManager::Instance();
    if (b.Coins() < item->price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    b.DelCoins(item->price);
    ShellUpgrades::SetSkinState(id, ShellUpgrades::Owned);
    // Saved after both the deduction and the new state, so this write covers the two together.
    SaveNow();
    RefreshHomeCoins();
    ChangeCoins();
    RefItem();
}

void ShopPanel::Use(int id) {
    if (!Item(id)) return;
    if (ShellUpgrades::GetSkinState(id) == ShellUpgrades::Locked) {
        Log::Warning("ShopPanel: character {} is not owned; not put in use", id);
        return;
    }
    // Every listed character in use drops to owned before the new one is marked, which keeps a
    // single in-use mark. Choosing the character already in use passes through owned and ends
    // where it began.
    for (SkinItem* item : skinItems)
        if (item && ShellUpgrades::GetSkinState(item->id) == ShellUpgrades::InUse)
            ShellUpgrades::SetSkinState(item->id, ShellUpgrades::Owned);
    ShellUpgrades::SetSkinState(id, ShellUpgrades::InUse);
    engine::Prefs::SetInt(BrawnManager::SaveCurrentSkinName, id);
    SaveNow();
    RefItem();
}

void ShopPanel::RefItem() {
    for (SkinItem* item : skinItems)
        if (item) item->UpdateState(ShellUpgrades::GetSkinState(item->id));
}

void ShopPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void ShopPanel::HidePanel(std::function<void()> callback) {
    // The callback is moved into the base call and must not be used after it.
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

// [SECTION] upgrades

std::string UpgradeValueText(UpgradeType type, int level) {
    if (level <= 0) return {};
    const UpgradesDatabase* db = ShellUpgrades::Database();
    const UpgradeData* data = db ? db->GetUpgrade(type) : nullptr;
    if (!data || data->levels.empty()) return {};
    // Levels start at 1 and the list at 0; a level past the end takes the last entry, so level 7
    // of 5 reads index 4.
    const int index = std::min(level, data->LevelsCount()) - 1;
    const float v = data->levels[static_cast<size_t>(index)].value;
    switch (type) {
        // The armor value is the share of damage still taken: 0.85 shows as 15. Rounding matters,
        // because the float result lies just under 15 and a plain cast would show 14.
        case UpgradeType::Armor: return TrFormat("upgrade.value_armor"_txt, std::lround((1.f - v) * 100.f));
        case UpgradeType::Health: return TrFormat("upgrade.value_health"_txt, std::lround(v));
        case UpgradeType::Healing: return TrFormat("upgrade.value_healing"_txt, std::lround(v));
        // The damage value is a multiplier, so 1.1 shows as 10.
        case UpgradeType::Damage: return TrFormat("upgrade.value_damage"_txt, std::lround((v - 1.f) * 100.f));
        // Revive has no value line and ends at the empty text below.
        case UpgradeType::Revive: break;
    }
    return {};
}

void UpgradeItem::Start() {
    if (priceText) priceText->SetText(std::to_string(price));
    // Start and UpgradeState both write the text from the level field, so it comes out right
    // whichever of them runs first.
    if (LevelText) LevelText->SetText(fmt::format("{}/{}", level, maxLevel));
    const int myId = id;
    Bind(upBtn, [myId] {
        if (UpgradePanel* panel = UIManager::Instance().GetPanel<UpgradePanel>()) panel->Upgrade(myId);
    });
}

void UpgradeItem::UpgradeState(int value) {
    level = value;
    if (LevelText) LevelText->SetText(fmt::format("{}/{}", level, maxLevel));
    // At level 2 of 5 the price and button show with the value of level 3; at 5 of 5 the max mark
    // replaces them and the value is that of level 5.
    const bool more = level < maxLevel;
    Show(priceObj, more);
    Show(upBtn, more);
    Show(maxBtn, !more);
    if (valueText) {
        // What the next level gives while one can be bought, else what the last one gave.
        const auto type = static_cast<UpgradeType>(id);
        valueText->SetText(more ? TrFormat("upgrade.next"_txt, UpgradeValueText(type, level + 1))
                                : UpgradeValueText(type, level));
    }
}

void UpgradePanel::Init() {
    ChangeCoins();
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<UpgradePanel>(); });
    Bind(getCoinsBtn, [] { UIManager::Instance().ShowPanel<GetCoinsPanel>(); });
    RefItem();
}

UpgradeItem* UpgradePanel::Item(int id) const {
    for (UpgradeItem* item : upgradeItems)
        if (item && item->id == id) return item;
    Log::Error("UpgradePanel: no upgrade {} in the panel", id);
    return nullptr;
}

void UpgradePanel::ChangeCoins() {
    if (coins) coins->SetText(std::to_string(BrawnManager::Instance().Coins()));
}

void UpgradePanel::Upgrade(int id) {
    UpgradeItem* item = Item(id);
    if (!item) return;
    const auto type = static_cast<UpgradeType>(id);
    // Read from the store, not from the item's level field, which is refreshed by RefItem.
    const int level = ShellUpgrades::GetLevel(type);
    if (level >= item->maxLevel) {
        Log::Warning("UpgradePanel: upgrade {} is at its last level; nothing bought", UpgradeTypeName(type));
        return;
    }
    BrawnManager& b = BrawnManager::Instance();
    if (b.Coins() < item->price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    b.DelCoins(item->price);
    // One call buys one level; the price is not scaled by the level.
    ShellUpgrades::SetLevel(type, level + 1);
    SaveNow();
    RefreshHomeCoins();
    ChangeCoins();
    RefItem();
}

void UpgradePanel::RefItem() {
    // The item's id is cast straight to UpgradeType, so ids set on the items must match that
    // enum's numbers.
    for (UpgradeItem* item : upgradeItems)
        if (item) item->UpgradeState(ShellUpgrades::GetLevel(static_cast<UpgradeType>(item->id)));
}

int UpgradePanel::GetLevel(UpgradeType type) { return ShellUpgrades::GetLevel(type); }
float UpgradePanel::GetUpgradeValue(UpgradeType type) { return ShellUpgrades::GetUpgradeValue(type); }

void UpgradePanel::ShowPanel() {
    ShellPanel::ShowPanel();
    AdShow::AdCom();
}

void UpgradePanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

// [SECTION] gift pack

void PackPanel::Init() {
    Bind(closeBtn, [] { UIManager::Instance().HidePanel<PackPanel>(); });
    Bind(getPackBtn, [this] { GetPackReward(); });
    ShowGetButton();
}

// The button and the claimed mark exclude each other, and both follow the stored claim rather than
// a flag in the panel.
void PackPanel::ShowGetButton() {
    const bool claimed = BrawnManager::Instance().IsGetPack();
    Show(getPackBtn, !claimed);
    Show(claimedMark, claimed);
}

void PackPanel::GetPackReward() {
    Log::Info("获得礼包");
    // A claimed pack starts no video; the button is merely redrawn to match.
    if (BrawnManager::Instance().IsGetPack()) {
        ShowGetButton();
        return;
    }
    // The video's answer can come after the panel is gone; the weak reference is then empty and
    // the answer is dropped.
    engine::WeakRef<PackPanel> self(this);
    AdShow::AdVideo("GetPackItem", this, [self](bool watched) {
        if (PackPanel* p = self.Get()) p->OnVideo(watched);
    });
}

// An unwatched video leaves the pack unclaimed and its button in place, so the player can ask
// again. After a grant the button is redrawn last, because it reads the claim that GetAllReward
// has just stored.
void PackPanel::OnVideo(bool watched) {
    if (!watched) {
        AdShow::AdAlert("alert.pack_failed"_txt);
        return;
    }
    GetAllReward();
    ShowGetButton();
}

void PackPanel::GetAllReward() {
    BrawnManager& b = BrawnManager::Instance();
    // Checked again here because the test in GetPackReward ran before the video: two requests can
    // both pass that one, and the second answer must grant nothing.
    if (b.IsGetPack()) {
        Log::Warning("PackPanel: the gift pack was claimed already; nothing granted");
        return;
    }
    b.AddCoins(kCoins);
    b.AddBrawns(kBrawns);
    // Called after the coins and stamina are added, so that its write includes them.
    b.GetPack();  // writes the store, the coins with it
    TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>();
    if (tips) tips->UpdateContext(Tr("pack.notice"_txt), itemSprite, [] { RefreshHomeCoins(); });
    // Redrawn at once as well, so the home counters are right even before the notice is collected.
    RefreshHomeCoins();
}

void PackPanel::ShowPanel() {
    ShellPanel::ShowPanel();
    // The claim may have changed since Init, so the button is set again at each opening.
    ShowGetButton();
    AdShow::AdCom();
}

void PackPanel::HidePanel(std::function<void()> callback) {
    ShellPanel::HidePanel(std::move(callback));
    AdShow::AdHome();
}

}  // namespace nf
