// The privacy and health-advice start screen (build index 0) and the privacy-policy scene
// "JPrivacyPolicy". Both are full-screen shell screens on their own canvas.
//
// Start screen: the consent view (agree / exit, with links to the policy scene and to the policy text
// in place), the health-advice view shown for 1.5 s before the game starts, the age-rating badge and
// the registration lines from the channel settings. Policy scene: the policy in a scroll view; agree
// stores the consent and starts the game; back returns to the game when consent was given before, else
// to the start screen - the policy never lets the game start without the user's decision.
#include <memory>

#include "content/shell/ShellContent.h"
#include "content/shell/ShellUi.h"
#include "game/shell/PrivacyScreens.h"
#include "game/shell/panels/ShellPanel.h"
#include "game/shell/panels/TextFit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Atlas.h"
#include "platform/render/Camera.h"
#include "game/ui/ModalArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace nf {

using engine::Color;
using engine::RectTransform;
using engine::TextAnchor;
namespace ui = shellui;
namespace col = shellui::colors;

namespace {

// A scene canvas (not the shell's persistent one) over the night backdrop; returns the column.
RectTransform& SceneCanvas(const char* name, RectTransform*& form) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetMain(true);
    camera->SetBackgroundColor(col::Night);
    engine::GameObject* root = engine::GameObject::Create(name);
    RectTransform& rt = RectTransform::Of(*root);
    root->AddComponent<engine::Canvas>()->SetSortOrder(5);
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<ShellCanvasFit>();
    ui::NightBackdrop(rt);
    RectTransform& f = ui::Fill(rt, "Form");
    f.GetGameObject().AddComponent<engine::SafeArea>();
    f.GetGameObject().AddComponent<BannerClearance>();  // the host's banner may show under the consent
    form = &f;
    RectTransform& col = RectTransform::Create("Column", &f);
    col.SetAnchors({0.5f, 0}, {0.5f, 1});
    col.SetSizeDelta({1080, 0});
    col.GetGameObject().AddComponent<ClearColumn>();
    return col;
}

// A modal view inside a scene: its own cover and column, registered as a navigation modal by a
// ShellPanel-like component so keyboard and gamepad stay inside it.
class ViewModal final : public ShellPanel {
public:
    static constexpr const char* kPanelName = "ViewModal";
};

// Returns the view to fill and hands back its modal component through the reference. Callers set
// firstSelected and cancelButton on it later, once the buttons exist.
RectTransform& ModalView(RectTransform& column, const char* name, ViewModal*& modal) {
    RectTransform& v = ui::Fill(column, name);
    modal = v.GetGameObject().AddComponent<ViewModal>();
    return v;
}

// Accepts a null button and then does nothing, so callers can pass the button member of
// ButtonParts without checking it.
void Bind(engine::Button* b, std::function<void()> fn) {
    if (b) b->onClick.Subscribe(std::move(fn));
}

// Rating badges: one shared sprite per class, told apart by identity.
std::vector<Picture> RatingPictures() {
    // Makes four separate copies of the same sprite, because the badge code recognises a class by
    // pointer and not by image. Index 0 to 3 matches the ages table in BuildPrivacyStart. Without
    // the atlas sprite the list is empty and no class is ever matched.
    std::vector<Picture> out;
    if (auto badge = engine::Atlas::TryFind("ui/badge"))
        for (int i = 0; i < 4; ++i) out.push_back(std::make_shared<engine::Sprite>(*badge));
    return out;
}

// The policy text in a scroll view over the frame's body (the text keeps its size and the view grows to
// it); returns the seam that sets the text.
std::function<void(std::string_view)> PolicyScroll(RectTransform& body, float bottom, float textWidth) {
    RectTransform& viewport = ui::Fill(body, "Viewport", {30, bottom, 30, 30});
    viewport.GetGameObject().AddComponent<engine::RectMask>();
    ui::Box(viewport, Color(0, 0, 0, 0.01f)).SetRaycastTarget(true);  // takes drags and wheel
    RectTransform& content = RectTransform::Create("Content", &viewport);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 100});
    auto* vlg = content.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    vlg->controlChildCrossSize = true;
    vlg->fitContent = true;
    RectTransform& text = RectTransform::Create("Text", &content);
    text.SetSizeDelta({textWidth, 100});
    engine::UIText& bodyText = ui::Text(text, 36, col::Text, TextAnchor::UpperLeft, true);
    text.GetGameObject().GetComponent<TextFit>()->SetEnabled(false);  // long text scrolls instead
    auto* fitter = text.GetGameObject().AddComponent<engine::LayoutElement>();
    auto* scroll = viewport.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll->SetContent(&content);
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::WeakRef<engine::UIText> bodyRef(&bodyText);
    engine::WeakRef<engine::LayoutElement> fitRef(fitter);
    return [bodyRef, fitRef](std::string_view t) {
        engine::UIText* x = bodyRef.Get();
        if (!x) return;
        x->SetText(std::string(t));
        if (engine::LayoutElement* le = fitRef.Get()) le->preferredHeight = x->GetPreferredHeight() + 40;
    };
}

// [SECTION] start screen

struct ConsentButtons {
    engine::Button* policy = nullptr;
    engine::Button* details = nullptr;
    engine::Button* exit = nullptr;
    engine::Button* agree = nullptr;
};

// The consent: what the game asks, the two ways to the policy, decline and agree (selected first).
ConsentButtons ConsentView(RectTransform& c, JPP& jpp) {
    ViewModal* consentModal = nullptr;
    RectTransform& consent = ModalView(c, "ppView", consentModal);
    ui::FrameParts f =
        ui::MakeFrame(consent, "Frame", {0, -90}, {960, 1020}, "privacy.consent_title"_txt, col::Blue);
    RectTransform& text = ui::Node(*f.body, "Text", {0.5f, 1}, {0, -40}, {840, 340}, {0.5f, 1});
    ui::Label(text, "privacy.consent_text"_txt, 42, col::Text, TextAnchor::UpperLeft, true);
    ConsentButtons b;
    b.policy = ui::MakeButton(*f.body, "PolicyBtn", ui::ButtonStyle::Blue, {0.5f, 0}, {-205, 300}, {380, 130}, nullptr,
                              "privacy.policy_button"_txt, 42)
                   .button;
    b.details = ui::MakeButton(*f.body, "DetailsBtn", ui::ButtonStyle::Blue, {0.5f, 0}, {205, 300}, {380, 130},
                               nullptr, "privacy.read_in_full"_txt, 42)
                    .button;
    b.exit = ui::MakeButton(*f.body, "ExitBtn", ui::ButtonStyle::Grey, {0.5f, 0}, {-205, 110}, {380, 150}, nullptr,
                            "privacy.decline"_txt, 44)
                 .button;
    b.agree = ui::MakeButton(*f.body, "AgreeBtn", ui::ButtonStyle::Green, {0.5f, 0}, {205, 110}, {380, 150}, nullptr,
                             "privacy.agree"_txt, 56)
                  .button;
    consentModal->firstSelected = b.agree;
    jpp.ppView = &consent.GetGameObject();
    consent.GetGameObject().SetActive(false);
    return b;
}

// The policy text in place (the host's text, or ours), closed by its one button.
JPPDetails& DetailsView(RectTransform& c, engine::Button*& back) {
    ViewModal* detailsModal = nullptr;
    RectTransform& detailsView = ModalView(c, "DetailsView", detailsModal);
    ui::Box(detailsView, col::Backdrop).SetRaycastTarget(true);
    ui::FrameParts df =
        ui::MakeFrame(detailsView, "Frame", {0, 60}, {980, 1500}, "privacy.policy_title"_txt, col::Blue);
    std::function<void(std::string_view)> setText = PolicyScroll(*df.body, 200, 860);
    back = ui::MakeButton(*df.body, "BackBtn", ui::ButtonStyle::Green, {0.5f, 0}, {0, 100}, {460, 150}, nullptr,
                          "privacy.got_it"_txt, 52)
               .button;
    detailsModal->firstSelected = back;
    detailsModal->cancelButton = back;
    auto* jppDetails = detailsView.GetGameObject().AddComponent<JPPDetails>();
    jppDetails->View = &detailsView.GetGameObject();
    jppDetails->setText = std::move(setText);
    detailsView.GetGameObject().SetActive(false);
    return *jppDetails;
}

void HealthAdvice(RectTransform& c, JPP& jpp) {
    RectTransform& hd = ui::Fill(c, "hdView");
    ui::FrameParts hf = ui::MakeFrame(hd, "Frame", {0, -40}, {960, 900}, "health.title"_txt, col::Green);
    RectTransform& adv = ui::Fill(*hf.body, "Text", {50, 60, 50, 50});
    ui::Label(adv, "health.text"_txt, 50, col::Text, TextAnchor::MiddleCenter, true);
    jpp.hdView = &hd.GetGameObject();
    hd.GetGameObject().SetActive(false);
}

// The age rating badge and the registration lines, filled from the channel settings.
void RatingAndRegistration(RectTransform& c, JPP& jpp) {
    RectTransform& age = ui::Node(c, "AGE", {1, 1}, {-40, -40}, {200, 110}, {1, 1});
    engine::UIImage& ageImg = ui::Sliced(age, "ui/badge", col::Green);
    RectTransform& ageTextRt = ui::Fill(age, "Text", {16, 12, 16, 10});
    engine::UIText& ageText = ui::Text(ageTextRt, 60, col::Text);
    jpp.AGE = &age.GetGameObject();
    jpp.AGEImgArr = RatingPictures();
    {
        std::vector<Picture> pics = jpp.AGEImgArr;
        engine::WeakRef<engine::UIImage> imgRef(&ageImg);
        engine::WeakRef<engine::UIText> txtRef(&ageText);
        jpp.setAgeImage = [pics, imgRef, txtRef](Picture p) {
            static const char* ages[] = {"8+", "12+", "16+", "18+"};
            static const Color tints[] = {col::Green, col::Blue, col::Gold, col::Red};
            for (size_t i = 0; i < pics.size() && i < 4; ++i) {
                if (pics[i] != p) continue;
                if (engine::UIImage* img = imgRef.Get()) img->SetColor(tints[i]);
                if (engine::UIText* t = txtRef.Get()) t->SetText(ages[i]);
            }
        };
    }
    age.GetGameObject().SetActive(false);
    RectTransform& author = ui::Node(c, "SCI_author", {0.5f, 0}, {0, 230}, {1000, 56});
    engine::UIText& authorText = ui::Text(author, 34, col::TextDim);
    RectTransform& number = ui::Node(c, "SCI_number", {0.5f, 0}, {0, 170}, {1000, 56});
    engine::UIText& numberText = ui::Text(number, 34, col::TextDim);
    jpp.SCI_author = &author.GetGameObject();
    jpp.SCI_number = &number.GetGameObject();
    engine::WeakRef<engine::UIText> aRef(&authorText), nRef(&numberText);
    jpp.setAuthorText = [aRef](std::string_view s) { if (auto* t = aRef.Get()) t->SetText(std::string(s)); };
    jpp.setNumberText = [nRef](std::string_view s) { if (auto* t = nRef.Get()) t->SetText(std::string(s)); };
    author.GetGameObject().SetActive(false);
    number.GetGameObject().SetActive(false);
}

void BuildPrivacyStart(engine::Scene&) {
    EnsureShellServices();
    RectTransform* form = nullptr;
    RectTransform& c = SceneCanvas("PrivacyCanvas", form);
    engine::GameObject* holder = engine::GameObject::Create("JPP");
    auto* jpp = holder->AddComponent<JPP>();

    ui::TitleLogo(c, {0.5f, 1}, {0, -300}, 960);
    const ConsentButtons consent = ConsentView(c, *jpp);
    engine::Button* back = nullptr;
    JPPDetails& details = DetailsView(c, back);
    HealthAdvice(c, *jpp);
    RatingAndRegistration(c, *jpp);

    engine::WeakRef<JPP> j(jpp);
    engine::WeakRef<JPPDetails> d(&details);
    Bind(consent.agree, [j] { if (JPP* x = j.Get()) x->onEnter(); });
    Bind(consent.exit, [j] { if (JPP* x = j.Get()) x->onExit(); });
    Bind(consent.policy, [j] { if (JPP* x = j.Get()) x->showPP(); });
    Bind(consent.details, [d] { if (JPPDetails* x = d.Get()) x->show(); });
    Bind(back, [d] { if (JPPDetails* x = d.Get()) x->hide(); });
}

// [SECTION] policy scene

void BuildPolicyScene(engine::Scene&) {
    EnsureShellServices();
    RectTransform* form = nullptr;
    RectTransform& c = SceneCanvas("PolicyCanvas", form);
    engine::GameObject* holder = engine::GameObject::Create("JPrivacyPolicy");
    auto* policy = holder->AddComponent<JPrivacyPolicy>();
    ViewModal* modal = nullptr;
    RectTransform& view = ModalView(c, "view", modal);
    ui::FrameParts f = ui::MakeFrame(view, "Frame", {0, 40}, {1000, 1640}, "privacy.policy_title"_txt, col::Blue);
    policy->setText = PolicyScroll(*f.body, 220, 880);
    policy->view = &view.GetGameObject();

    ui::ButtonParts back = ui::MakeButton(*f.body, "BackBtn", ui::ButtonStyle::Grey, {0.5f, 0}, {-205, 110},
                                          {380, 150}, nullptr, "privacy.back"_txt, 52);
    ui::ButtonParts agree = ui::MakeButton(*f.body, "AgreeBtn", ui::ButtonStyle::Green, {0.5f, 0}, {205, 110},
                                           {380, 150}, nullptr, "privacy.agree"_txt, 56);
    modal->firstSelected = agree.button;
    modal->cancelButton = back.button;
    engine::WeakRef<JPrivacyPolicy> p(policy);
    Bind(agree.button, [p] { if (JPrivacyPolicy* x = p.Get()) x->onEnter(); });
    Bind(back.button, [p] {
        JPrivacyPolicy* x = p.Get();
        if (!x) return;
        // Without consent the way back is the consent screen, never the game.
        if (engine::Prefs::GetString(kPrivacyConsentKey, "") == kPrivacyConsentValue) x->onBack();
        else engine::SceneManager::LoadSceneAsync(kPrivacySceneIndex);
    });
}

}  // namespace

// The constant names are easy to mix up: kPrivacySceneIndex belongs to the start screen with the
// consent view, and kPrivacyPolicySceneIndex to the policy scene. The Back handler above loads the
// start screen by that first index, so the two must stay in step.
void RegisterPrivacyScenes() {
    engine::SceneManager::Register(kPrivacyStartSceneName, kPrivacySceneIndex, BuildPrivacyStart);
    engine::SceneManager::Register(kPrivacySceneName, kPrivacyPolicySceneIndex, BuildPolicyScene);
}

}  // namespace nf
