// Templates of the character shop, the upgrades and the gift pack. The shop lists the characters of
// assets/data/characters.json (price, portrait, numbers, starting weapon); the upgrades panel the entries
// of assets/data/shop.json with the titles of the upgrades catalogue. Frames sit in the 1080-wide column
// clear of the bottom strip the host's native-ad card uses, like the level choice.
#include <fmt/format.h>

#include <memory>

#include "content/shell/PanelTemplate.h"
#include "content/shell/ShellContent.h"
#include "game/abilities/AbilitiesDatabase.h"
#include "game/player/CharactersDatabase.h"
#include "game/shell/ShellUpgrades.h"
#include "game/shell/panels/ShopPanels.h"
#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Atlas.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
namespace ui = shellui;
namespace col = shellui::colors;

namespace {

std::shared_ptr<CharactersDatabase> Characters() {
    // A database already registered with Resources is preferred, so the shop shows the same
    // characters as the rest of the game; the file is read only when there is none.
    if (engine::Resources::Exists(CharactersDatabase::kResourcePath))
        return engine::Resources::Load<CharactersDatabase>(CharactersDatabase::kResourcePath);
    try {
        return CharactersDatabase::Load(CharactersDatabase::DefaultPath());
    } catch (const engine::DataError& e) {
        // A file that cannot be read is logged and gives null, which BuildShopPanel answers with a
        // panel without cards. Exceptions of other types pass through.
        engine::Log::Error("ShopPanel: {}", e.what());
        return nullptr;
    }
}

std::shared_ptr<AbilitiesDatabase> Abilities() {
    // Follows the same order as Characters, but null costs less here: the cards are still built,
    // just without their starting weapon line.
    if (engine::Resources::Exists(AbilitiesDatabase::kResourcePath)) return AbilitiesDatabase::LoadShared();
    try {
        return AbilitiesDatabase::Load(AbilitiesDatabase::DefaultPath());
    } catch (const engine::DataError& e) {
        engine::Log::Error("ShopPanel: {}", e.what());
        return nullptr;
    }
}

ShopCatalogue Catalogue() {
    try {
        return ShellUpgrades::LoadShop(ShellUpgrades::DefaultShopPath());
    } catch (const engine::DataError& e) {
        engine::Log::Error("Shop: {}", e.what());
        // Callers get a default catalogue instead of a null, so they can use the result without a
        // test.
        return {};
    }
}

std::string Number(float v) {
    // Two decimals are written first and then trimmed: 1.5 goes from "1.50" to "1.5", and 120 from
    // "120.00" to "120". The loop stops at the point, so zeros of the whole part are kept.
    std::string s = fmt::format("{:.2f}", v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The coin count with the get-coins button beside it, along the top of a frame's body.
void CoinsRow(RectTransform& body, engine::UIText*& coins, engine::Button*& getCoins) {
    // The last argument is the pivot: with the top-left corner as pivot, the row starts 40 in and
    // 30 down from the body's corner. The count's text and the button are handed back through the
    // two reference parameters, and no number is written here.
    RectTransform& row = ui::Node(body, "Coins", {0, 1}, {40, -30}, {520, 120}, {0, 1});
    ui::Sliced(row, "ui/panel_inner", Color::White());
    RectTransform& icon = ui::Node(row, "Icon", {0, 0.5f}, {62, 0}, {96, 96});
    ui::Image(icon, "icons/coin");
    RectTransform& value = ui::Fill(row, "Value", {124, 14, 20, 14});
    coins = &ui::Text(value, 56, col::Gold, TextAnchor::MiddleLeft);
    ui::ButtonParts get = ui::MakeButton(body, "GetCoinsBtn", ui::ButtonStyle::Green, {1, 1}, {-40, -30}, {300, 120},
                                         "icons/video", Bilingual("+2000", "+2000"), 50);
    // MakeButton places by the centre, so the pivot is moved to the top-right corner and the
    // position set again. In a body 928 wide the row then takes 40 to 560 and the button 588 to
    // 888, which leaves 28 between them.
    get.rect->SetPivot({1, 1});
    get.rect->SetAnchoredPosition({-40, -30});
    getCoins = get.button;
}

// [SECTION] character shop

// One character card: portrait (with its lock and in-use frame), name, numbers, starting weapon; on the
// right the price with the buy button, the use button or the in-use mark.
SkinItem& SkinCard(RectTransform& body, int id, int cost, const CharacterData& c, const AbilitiesDatabase* abilities,
                   float y) {
    // With the pivot at the top centre, y is the card's top edge measured down from the body's
    // top, so callers pass negative values.
    RectTransform& rt = ui::Node(body, "Skin", {0.5f, 1}, {0, y}, {872, 330}, {0.5f, 1});
    ui::Sliced(rt, "shop/card");
    auto* item = rt.GetGameObject().AddComponent<SkinItem>();
    // The id is the character's index in the database, and the price was looked up with that same
    // index, so the two must stay in step.
    item->id = id;
    item->price = cost;

    RectTransform& frame = ui::Node(rt, "Portrait", {0, 0.5f}, {172, 0}, {270, 270});
    ui::Image(frame, "ui/card_icon_back", Color(0.32f, 0.28f, 0.42f, 1.f));
    RectTransform& pic = ui::Fill(frame, "Image", {22, 22, 22, 22});
    item->portrait = &ui::Image(pic, c.Icon());
    // Laid over the portrait after the picture, so it covers it. The lock and the in-use frame are
    // both made for every card; which of them shows is not decided here.
    RectTransform& lock = ui::Fill(frame, "Lock");
    ui::Image(lock, "shop/portrait_locked");
    item->lockMark = &lock.GetGameObject();
    // Negative insets let the frame stand 8 outside the portrait on every side.
    RectTransform& selected = ui::Fill(frame, "Selected", {-8, -8, -8, -8});
    ui::Image(selected, "shop/portrait_selected");
    item->selectedFrame = &selected.GetGameObject();

    // The texts start at 326, past the portrait's right edge at 307, and end at 596, just before
    // the action column that begins at 606. A wider text box would run under the buttons.
    RectTransform& name = ui::Node(rt, "Name", {0, 1}, {326, -28}, {270, 76}, {0, 1});
    ui::Label(name, Bilingual(c.Name().zh, c.Name().en), 58, col::Gold, TextAnchor::MiddleLeft);
    RectTransform& stats = ui::Node(rt, "Stats", {0, 1}, {326, -112}, {270, 60}, {0, 1});
    ui::Label(stats, BothFormat("shop.stats"_txt, Number(c.BaseHP()), Number(c.BaseDamage())), 36, col::Text,
              TextAnchor::MiddleLeft);
    // The weapon line needs a starting ability, a loaded database and a matching entry; if one is
    // missing the line is left out and the rest of the card keeps its place.
    if (c.HasStartingAbility() && abilities) {
        if (auto a = abilities->GetAbility(static_cast<AbilityType>(c.StartingAbility()))) {
            RectTransform& start = ui::Node(rt, "Start", {0, 1}, {326, -190}, {270, 100}, {0, 1});
            RectTransform& ic = ui::Node(start, "Icon", {0, 0.5f}, {44, 0}, {88, 88});
            ui::Image(ic, a->Icon());
            RectTransform& t = ui::Fill(start, "Text", {98, 0, 0, 0});
            ui::Label(t,
                      Bilingual(TrFormat(Language::Chinese, "shop.starts_with"_txt, a->TitleCh()),
                                TrFormat(Language::English, "shop.starts_with"_txt, a->Title())),
                      34, col::TextDim,
                      TextAnchor::MiddleLeft, true);
        }
    }

    // The action column on the right.
    RectTransform& price = ui::Node(rt, "Price", {1, 0.5f}, {-146, 70}, {240, 70});
    RectTransform& coin = ui::Node(price, "Icon", {0, 0.5f}, {34, 0}, {64, 64});
    ui::Image(coin, "icons/coin");
    RectTransform& pt = ui::Fill(price, "Text", {72, 0, 0, 0});
    // Only the text object is made here; the amount itself is kept in item->price.
    item->priceText = &ui::Text(pt, 46, col::Gold, TextAnchor::MiddleLeft);
    item->priceObj = &price.GetGameObject();
    // The price sits above this button, 35 to 105 over the card's middle, and the button spans
    // -115 to 15, so 20 stays free between them.
    item->buyBtn = ui::MakeButton(rt, "BuyBtn", ui::ButtonStyle::Gold, {1, 0.5f}, {-146, -50}, {240, 130}, nullptr,
                                  "shop.buy"_txt, 50)
                       .button;
    // Centred in the column because no price goes with it. It shares its place with the buy button
    // and the in-use mark, so the item has to show one state at a time.
    item->UseBtn = ui::MakeButton(rt, "UseBtn", ui::ButtonStyle::Green, {1, 0.5f}, {-146, 0}, {240, 130}, nullptr,
                                  "shop.use"_txt, 50)
                       .button;
    RectTransform& used = ui::Node(rt, "UsedMark", {1, 0.5f}, {-146, 0}, {240, 150});
    RectTransform& check = ui::Node(used, "Check", {0.5f, 1}, {0, 0}, {80, 80}, {0.5f, 1});
    ui::Image(check, "ui/check");
    RectTransform& usedText = ui::Node(used, "Text", {0.5f, 0}, {0, 0}, {240, 60}, {0.5f, 0});
    ui::Label(usedText, "shop.in_use"_txt, 42, col::Green);
    item->UsedBtn = &used.GetGameObject();
    return *item;
}

void BuildShopPanel(ShopPanel& p, ui::PanelParts& parts) {
    // Raised by 110, the 1440-high frame ends 350 above the bottom of a column 1920 high, which
    // keeps the bottom strip free.
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 110}, {980, 1440}, "shop.title"_txt);
    p.closeBtn = ui::MakeCloseButton(*f.frame).button;
    p.cancelButton = p.closeBtn;
    CoinsRow(*f.body, p.coins, p.getCoinsBtn);
    std::shared_ptr<CharactersDatabase> characters = Characters();
    std::shared_ptr<AbilitiesDatabase> abilities = Abilities();
    const ShopCatalogue shop = Catalogue();
    // The frame, the close button and the coins row are already wired, so the panel can still be
    // opened and closed without characters.
    if (!characters) return;
    // Three cards are what the body holds: 330 high and 356 apart, they start at -186, -542 and
    // -898, and the last ends at -1228 of 1294. A fourth would run out of the frame.
    for (int i = 0; i < characters->CharactersCount() && i < 3; ++i) {
        const int price = shop.SkinPrice(i);
        // A negative price stands for a character the catalogue does not list. The card is skipped
        // but the index moves on, so its place stays empty and later cards do not shift up.
        if (price < 0) {
            engine::Log::Error("ShopPanel: {} has no price in the shop catalogue; not sold",
                               characters->characters[static_cast<size_t>(i)].Name().en);
            continue;
        }
        p.skinItems.push_back(&SkinCard(*f.body, i, price, characters->characters[static_cast<size_t>(i)],
                                        abilities.get(), -186.f - i * 356.f));
    }
}

// [SECTION] upgrades

UpgradeItem& UpgradeCard(RectTransform& body, const ShopUpgradeEntry& e, const UpgradeData* data, float y) {
    RectTransform& rt = ui::Node(body, "Upgrade", {0.5f, 1}, {0, y}, {872, 250}, {0.5f, 1});
    ui::Sliced(rt, "shop/card");
    auto* item = rt.GetGameObject().AddComponent<UpgradeItem>();
    // The upgrade's type doubles as the item's id, so the id follows the enum's values and not the
    // order of the cards.
    item->id = static_cast<int>(e.type);
    item->price = e.price;
    item->maxLevel = e.maxLevel;

    RectTransform& back = ui::Node(rt, "Icon", {0, 0.5f}, {130, 0}, {200, 200});
    ui::Image(back, "ui/card_icon_back", Color(0.32f, 0.28f, 0.42f, 1.f));
    RectTransform& ic = ui::Fill(back, "Image", {24, 24, 24, 24});
    // data is null when the upgrades database or this entry is not there; the card then gets a
    // general icon and, below, the type's name for both languages, and can still be sold at the
    // catalogue's price.
    ui::Image(ic, data ? data->Icon() : std::string("icons/upgrades"));
    RectTransform& title = ui::Node(rt, "Title", {0, 1}, {252, -24}, {250, 70}, {0, 1});
    ui::Label(title, data ? Bilingual(data->Title().zh, data->Title().en) : Bilingual(UpgradeTypeName(e.type), UpgradeTypeName(e.type)), 54,
              col::Gold, TextAnchor::MiddleLeft);
    // Title, level and action column stand side by side with little to spare: the title ends at
    // 502, the level takes 508 to 628, and the buttons begin at 632.
    RectTransform& level = ui::Node(rt, "Level", {0, 1}, {508, -24}, {120, 70}, {0, 1});
    item->LevelText = &ui::Text(level, 44, col::Text, TextAnchor::MiddleLeft);
    RectTransform& value = ui::Node(rt, "Value", {0, 1}, {252, -110}, {380, 110}, {0, 1});
    item->valueText = &ui::Text(value, 38, col::TextDim, TextAnchor::MiddleLeft, true);

    RectTransform& price = ui::Node(rt, "Price", {1, 0.5f}, {-130, 66}, {220, 64});
    RectTransform& coin = ui::Node(price, "Icon", {0, 0.5f}, {32, 0}, {60, 60});
    ui::Image(coin, "icons/coin");
    RectTransform& pt = ui::Fill(price, "Text", {68, 0, 0, 0});
    item->priceText = &ui::Text(pt, 44, col::Gold, TextAnchor::MiddleLeft);
    item->priceObj = &price.GetGameObject();
    item->upBtn = ui::MakeButton(rt, "UpBtn", ui::ButtonStyle::Gold, {1, 0.5f}, {-130, -36}, {220, 124}, nullptr,
                                 "upgrade.buy"_txt, 46)
                      .button;
    // Takes the place of the price and the button in the same column. All of them are built here,
    // and the item holds the pointers for switching between them.
    RectTransform& max = ui::Node(rt, "MaxMark", {1, 0.5f}, {-130, 0}, {220, 90});
    ui::Sliced(max, "ui/badge", col::Green);
    RectTransform& maxText = ui::Fill(max, "Text", {16, 10, 16, 8});
    ui::Label(maxText, "upgrade.max"_txt, 46, col::Text);
    item->maxBtn = &max.GetGameObject();
    return *item;
}

void BuildUpgradePanel(UpgradePanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 110}, {980, 1440}, "upgrade.title"_txt, col::Green);
    p.closeBtn = ui::MakeCloseButton(*f.frame).button;
    p.cancelButton = p.closeBtn;
    CoinsRow(*f.body, p.coins, p.getCoinsBtn);
    // The list is taken out of the temporary catalogue into a local, so the entries stay valid
    // through the loop.
    const std::vector<ShopUpgradeEntry> entries = Catalogue().upgrades;
    const UpgradesDatabase* db = ShellUpgrades::Database();
    // At most four cards fit: 250 high and 270 apart, they start at -180, -450, -720 and -990, and
    // the last ends at -1240 inside the 1294-high body. Entries past the fourth get no card.
    for (size_t i = 0; i < entries.size() && i < 4; ++i)
        p.upgradeItems.push_back(&UpgradeCard(*f.body, entries[i], db ? db->GetUpgrade(entries[i].type) : nullptr,
                                              -180.f - static_cast<float>(i) * 270.f));
}

// [SECTION] gift pack

void BuildPackPanel(PackPanel& p, ui::PanelParts& parts) {
    ui::FrameParts f = ui::MakeFrame(*parts.column, "Frame", {0, 80}, {900, 1080}, "pack.title"_txt, col::Red);
    ui::ButtonParts close = ui::MakeCloseButton(*f.frame);
    p.closeBtn = close.button;
    p.cancelButton = close.button;
    RectTransform& back = ui::Node(*f.body, "Gift", {0.5f, 1}, {0, -40}, {260, 260}, {0.5f, 1});
    ui::Image(back, "ui/card_icon_back", Color(1.f, 0.86f, 0.6f, 1.f));
    RectTransform& gift = ui::Fill(back, "Icon", {30, 30, 30, 30});
    ui::Image(gift, "icons/gift");
    struct Row {
        const char* name;
        const char* icon;
        int amount;
        Color colour;
        float x;
    };
    // The amounts come from PackPanel's constants, so a change there shows here without an edit.
    // At 190 to either side and 340 wide, the two rows leave 40 between them.
    const Row rows[] = {{"Coins", "icons/coin", PackPanel::kCoins, col::Gold, -190},
                        {"Stamina", "icons/stamina", PackPanel::kBrawns, col::Green, 190}};
    for (const Row& r : rows) {
        RectTransform& row = ui::Node(*f.body, r.name, {0.5f, 1}, {r.x, -340}, {340, 110}, {0.5f, 1});
        ui::Sliced(row, "ui/panel_inner");
        RectTransform& ic = ui::Node(row, "Icon", {0, 0.5f}, {56, 0}, {84, 84});
        ui::Image(ic, r.icon);
        RectTransform& t = ui::Fill(row, "Amount", {110, 10, 16, 10});
        ui::Text(t, 60, r.colour, TextAnchor::MiddleLeft).SetText(fmt::format("+{}", r.amount));
    }
    RectTransform& text = ui::Node(*f.body, "Text", {0.5f, 1}, {0, -480}, {760, 150}, {0.5f, 1});
    ui::Label(text, "pack.text"_txt, 44, col::Text, TextAnchor::MiddleCenter, true);
    // Stands on the same spot as the button made below, which is taller and lies over it while
    // both are visible. claimedMark and getPackBtn let the panel show one or the other.
    RectTransform& claimed = ui::Node(*f.body, "Claimed", {0.5f, 0}, {0, 110}, {560, 120});
    ui::Sliced(claimed, "ui/badge", Color(0.45f, 0.42f, 0.5f, 1.f));
    RectTransform& claimedText = ui::Fill(claimed, "Text", {20, 12, 20, 10});
    ui::Label(claimedText, "pack.claimed"_txt, 48, col::Text);
    p.claimedMark = &claimed.GetGameObject();
    ui::ButtonParts get = ui::MakeButton(*f.body, "GetPackBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 110}, {560, 150},
                                         "icons/video", "pack.get"_txt, 54);
    p.getPackBtn = get.button;
    p.firstSelected = get.button;
    p.itemSprite = engine::Atlas::Find("icons/gift");
}

}  // namespace

void RegisterShopPanelTemplates() {
    // Each builder works inside the column of the parts it is given and stores its controls in the
    // panel's fields; a field left unset there stays at the panel's default.
    RegisterPanel<ShopPanel>(BuildShopPanel);
    RegisterPanel<UpgradePanel>(BuildUpgradePanel);
    RegisterPanel<PackPanel>(BuildPackPanel);
}

}  // namespace nf
