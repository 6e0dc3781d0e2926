/*
 * Builds one banner that outlives scene changes and keeps it in step with the engine's list of
 * data notices. Create lays out the canvas and wires the OK button; from then on Update calls
 * Refresh each frame, which rebuilds the text only when the notice generation or the language has
 * changed. OK and the timeout take the same path: dismiss all notices, then Refresh at once to
 * hide the banner.
 */
#include "content/shell/DataNoticeBanner.h"

#include <fmt/format.h>

#include "content/shell/ShellUi.h"
#include "game/shell/AdShow.h"
#include "game/shell/Texts.h"
#include "game/shell/panels/ShellPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "game/shell/LanguageManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutGroup.h"

namespace nf {

using engine::Color;
using engine::DataNotice;
using engine::RectTransform;
namespace ui = shellui;

std::string DataNoticeBanner::MessageFor(const engine::DataNoticeEntry& n) {
    switch (n.kind) {
        case DataNotice::SaveKeptAside:
            return TrFormat("notice.save_kept_aside"_txt, n.where);
        case DataNotice::PrefsKeptAside:
            return TrFormat("notice.prefs_kept_aside"_txt, n.where);
        case DataNotice::CannotWrite:
            return TrFormat("notice.cannot_write"_txt, n.where);
    }
    return {};
}

DataNoticeBanner* DataNoticeBanner::Create() {
    // A repeated call hands back the living banner, so there is one canvas and one OK
    // subscription.
    if (DataNoticeBanner* b = instance.Get()) return b;
    engine::GameObject* root = engine::GameObject::Create("DataNotices");
    engine::DontDestroyOnLoad(root);
    RectTransform& rt = RectTransform::Of(*root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(90);
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<ShellCanvasFit>();

    RectTransform& form = ui::Fill(rt, "Form");
    form.GetGameObject().AddComponent<engine::SafeArea>();
    RectTransform& col = RectTransform::Create("Column", &form);
    col.SetAnchors({0.5f, 0}, {0.5f, 1});
    col.SetSizeDelta({1080, 0});

    RectTransform& bar = ui::Node(col, "Banner", {0.5f, 1}, {0, -24}, {1020, 560}, {0.5f, 1});
    engine::UIBox& box = ui::Box(bar, Color(0.09f, 0.05f, 0.08f, 0.96f), 4, ui::colors::Red);
    box.SetRaycastTarget(true);
    auto* b = root->AddComponent<DataNoticeBanner>();
    b->banner = &bar.GetGameObject();
    RectTransform& titleRt = ui::Node(bar, "Title", {0.5f, 1}, {0, -20}, {940, 64}, {0.5f, 1});
    b->title = &ui::Text(titleRt, 46, ui::colors::Red);
    RectTransform& msgRt = ui::Node(bar, "Message", {0.5f, 1}, {0, -96}, {940, 300}, {0.5f, 1});
    b->message = &ui::Text(msgRt, 34, ui::colors::Text, engine::TextAnchor::UpperLeft, true);
    ui::ButtonParts ok = ui::MakeButton(bar, "OkBtn", ui::ButtonStyle::Gold, {0.5f, 0}, {0, 20}, {300, 120}, nullptr,
                                        "notice.ok"_txt, 48.f);
    b->okBtn = ok.button;
    // The handler captures nothing and looks the banner up again, so it holds no pointer that
    // could outlive the component.
    ok.button->onClick.Subscribe([] {
        engine::DataNotices::DismissAll();
        if (DataNoticeBanner* me = Instance()) me->Refresh();  // gone on this frame, not the next
    });
    bar.GetGameObject().SetActive(false);
    // Must follow the assignment of banner, title and message: Refresh returns early without a
    // banner. Notices raised before this point show right away.
    b->Refresh();
    return b;
}

void DataNoticeBanner::Awake() {
    // A second component leaves the first registered, and OnDestroy clears the reference only for
    // the registered one.
    if (instance.Get() && instance.Get() != this) return;
    instance = this;
}

void DataNoticeBanner::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void DataNoticeBanner::Update() {
    // Runs before the time is added, so a notice that arrives on this frame resets shownFor first.
    Refresh();
    if (!Shown()) return;
    // Keys and gamepads may never reach the banner's button (a window's own controls have the focus):
    // the notice also goes by itself, after long enough to read it. The log keeps it.
    shownFor += engine::Time::UnscaledDeltaTime();
    if (shownFor < kShowSeconds) return;
    engine::DataNotices::DismissAll();
    Refresh();
}

void DataNoticeBanner::Refresh() {
    const uint64_t generation = engine::DataNotices::Generation();
    // The language is chosen once the shell has started: a notice raised before it is shown again in it.
    const bool chinese = LanguageManager::IsChinese();
    // seen starts at the largest uint64_t, so a first generation of 0 still counts as a change.
    // With no banner, nothing is marked as seen.
    if ((generation == seen && chinese == seenChinese) || !banner) return;
    seen = generation;
    seenChinese = chinese;
    const std::vector<engine::DataNoticeEntry> pending = engine::DataNotices::Pending();
    if (pending.empty()) {
        banner->SetActive(false);
        return;
    }
    // A language switch also lands here and gives the reader the full 20 seconds again.
    shownFor = 0;
    std::string text;
    for (const engine::DataNoticeEntry& n : pending) {
        if (!text.empty()) text += '\n';
        text += MessageFor(n);
    }
    if (title) title->SetText(Tr("notice.title"_txt));
    if (message) message->SetText(text);
    banner->SetActive(true);
}

}  // namespace nf
