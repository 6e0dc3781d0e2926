/*
 * Takes named text messages from the host and turns them into answers for waiting callbacks, calls
 * on ad and privacy views, or camera and canvas scaling. The surviving instance hooks itself into
 * HostBridge in Awake and then reports ready; Receive finds the handler by name. Answer handlers
 * decode the payload and hand it to TakeAndCall for single slots or PopAndCall for queues, which
 * both clear the place before running the callback. Order alone pairs queued answers with
 * requests, so even an unusable answer must use up its entry.
 */
#include "game/shell/ClientIdeMessage.h"

#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/shell/AdViews.h"
#include "game/shell/ClientIdeSystem.h"
#include "game/shell/NativeAdData.h"
#include "game/shell/PrivacyScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/HostBridge.h"
#include "platform/host/Picture.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace nf {

using engine::Log;

namespace {

std::function<glm::ivec2()>& ScreenSizeSource() {
    static std::function<glm::ivec2()> f;
    return f;
}
std::function<void(float)>& CanvasMatchSink() {
    static std::function<void(float)> f;
    return f;
}

// With no source set, the design size stands in, so AdjustCanvasScalers still has numbers to work
// with.
glm::ivec2 RealScreenSize() {
    if (ScreenSizeSource()) return ScreenSizeSource()();
    return engine::Renderer::DesignSize();
}

// A whole positive decimal number with nothing around it (the host's numbers are not trusted).
bool ParsePositive(std::string_view s, int& out) {
    // Nine characters at most rule out overflow, as 999999999 fits in a 32-bit int. from_chars
    // skips no blanks and takes no plus sign; a minus parses and then fails the test for a
    // positive value. `out` may be changed even on false: "12x" leaves 12 in it.
    if (s.empty() || s.size() > 9) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out > 0;
}

}  // namespace

void ClientIdeMessage::SetScreenSizeSource(std::function<glm::ivec2()> source) { ScreenSizeSource() = std::move(source); }
void ClientIdeMessage::SetCanvasMatchSink(std::function<void(float)> sink) { CanvasMatchSink() = std::move(sink); }

// [SECTION] lifecycle

void ClientIdeMessage::Awake() {
    // A later copy leaves before isInstance is set, which makes its Start and OnDestroy do
    // nothing. Otherwise destroying the copy would clear the receiver that the first instance
    // installed.
    if (ClientIdeMessage* other = instance_.Get(); other && other != this) {
        Log::Info("销毁自身");
        engine::Destroy(&GetGameObject());
        return;
    }
    Log::Info("赋值自身instance");
    instance_ = this;
    isInstance = true;
    if (!GetTransform().GetParent()) engine::DontDestroyOnLoad(&GetGameObject());
    channel = ChannelObj{};
    // The bridge holds on to the lambda, so it captures a weak reference: a message that comes
    // after this object is gone is logged and dropped instead of reaching a dead pointer.
    engine::WeakRef<ClientIdeMessage> self(this);
    engine::HostBridge::SetReceiver([self](const std::string& method, const std::string& payload) {
        if (ClientIdeMessage* m = self.Get()) m->Receive(method, payload);
        else Log::Warning("host message '{}' dropped: its receiver is gone", engine::Outside(method));
    });
    // Sent last, because the receiver must be in place and the settings reset before the host is
    // told it can start.
    ClientIdeSystem::ClientCell(ClientIde::Ready, "");
}

void ClientIdeMessage::Start() {
    if (!isInstance) return;
    sceneLoadedSub = engine::SceneManager::onSceneLoaded.Subscribe(
        [self = engine::WeakRef<ClientIdeMessage>(this)](engine::Scene& s) {
            if (ClientIdeMessage* m = self.Get()) m->OnSceneLoaded(s);
        });
}

void ClientIdeMessage::OnDestroy() {
    if (!isInstance) return;
    if (sceneLoadedSub) engine::SceneManager::onSceneLoaded.Unsubscribe(sceneLoadedSub);
    engine::HostBridge::ClearReceiver();
    if (instance_.Get() == this || instance_.Get() == nullptr) instance_.Reset();
}

// The size is read from the new scene's camera before AdjustCanvasScalers changes it, because the
// calculation there starts from this stored base. Without an orthographic main camera the earlier
// base stays.
void ClientIdeMessage::OnSceneLoaded(engine::Scene&) {
    if (engine::Camera* cam = engine::Camera::Main(); cam && cam->IsOrthographic())
        OldorthographicSize = cam->GetOrthographicSize();
    AdjustCanvasScalers("");
}

// [SECTION] registration

void ClientIdeMessage::SetVideoCallback(engine::Object* owner, std::function<void(bool)> cb) {
    // Assigning the slot discards an unanswered callback without calling it, so the earlier
    // requester hears nothing.
    action = MakeSlot(owner, std::move(cb));
}
void ClientIdeMessage::AddChannelCallback(engine::Object* owner, std::function<void(const ChannelObj&)> cb) {
    actionCh.push_back(MakeSlot(owner, std::move(cb)));
}
void ClientIdeMessage::AddPictureCallback(engine::Object* owner, std::function<void(Picture)> cb) {
    actionImg.push_back(MakeSlot(owner, std::move(cb)));
}
void ClientIdeMessage::AddBoolCallback(engine::Object* owner, std::function<void(bool)> cb) {
    actionBool.push_back(MakeSlot(owner, std::move(cb)));
}
void ClientIdeMessage::SetStringCallback(engine::Object* owner, std::function<void(const std::string&)> cb) {
    actionString = MakeSlot(owner, std::move(cb));
}
void ClientIdeMessage::SetAbPathCallback(engine::Object* owner,
                                         std::function<void(const std::vector<std::string>&)> cb) {
    actionAb = MakeSlot(owner, std::move(cb));
}

template <class F, class... A>
void ClientIdeMessage::TakeAndCall(Slot<F>& slot, A&&... args) {
    Slot<F> s = std::move(slot);  // cleared before the call: the callback may register a new request
    // A moved-from std::function is left in an unspecified state, so the slot is reset explicitly.
    // A second answer then finds no function and returns, and HasVideoCallback reads false.
    slot = Slot<F>{};
    if (!s.fn) return;
    if (s.OwnerGone()) {
        Log::Info("host answer dropped: whoever asked for it is gone");
        return;
    }
    s.fn(std::forward<A>(args)...);
}

// Uses up one entry per message, even when its owner is gone or its function is empty. Removal
// comes before the call, so the callback can queue a new request at the back without disturbing
// the entry being answered.
template <class F, class... A>
void ClientIdeMessage::PopAndCall(std::deque<Slot<F>>& queue, A&&... args) {
    if (queue.empty()) return;
    Slot<F> s = std::move(queue.front());
    queue.pop_front();
    if (s.OwnerGone()) {
        Log::Info("host answer dropped: whoever asked for it is gone");
        return;
    }
    if (s.fn) s.fn(std::forward<A>(args)...);
}

// [SECTION] messages

void ClientIdeMessage::Receive(const std::string& method, const std::string& payload) {
    using Handler = void (ClientIdeMessage::*)(const std::string&);
    // Built once, on the first message. The match is exact and case-sensitive, so these strings,
    // odd spellings included, must equal what the host sends.
    static const std::pair<const char*, Handler> table[] = {
        {"callMsg", &ClientIdeMessage::callMsg},
        {"callFail", &ClientIdeMessage::callFail},
        {"callChannel", &ClientIdeMessage::callChannel},
        {"callImgArr", &ClientIdeMessage::callImgArr},
        {"callBool", &ClientIdeMessage::callBool},
        {"callYSVal", &ClientIdeMessage::callYSVal},
        {"callAbPath", &ClientIdeMessage::callAbPath},
        {"abMask", &ClientIdeMessage::abMask},
        {"callAcceptOperate", &ClientIdeMessage::callAcceptOperate},
        {"callNaviteData", &ClientIdeMessage::callNaviteData},
        {"hideNavite", &ClientIdeMessage::hideNavite},
        {"callIconNaviteData", &ClientIdeMessage::callIconNaviteData},
        {"hideIconNavite", &ClientIdeMessage::hideIconNavite},
        {"IconSetActive", &ClientIdeMessage::IconSetActive},
        {"callSHowPP", &ClientIdeMessage::callSHowPP},
        {"OpenPrivacyPolicy", &ClientIdeMessage::OpenPrivacyPolicy},
        {"AdjustCanvasScalers", &ClientIdeMessage::AdjustCanvasScalers},
    };
    for (const auto& [name, handler] : table) {
        if (method == name) {
            (this->*handler)(payload);
            return;
        }
    }
    Log::Warning("host message '{}' is not one the game accepts; ignored", engine::Outside(method));
}

void ClientIdeMessage::callMsg(const std::string& payload) {
    Log::Info("接收成功");
    if (payload.empty()) return;  // an empty success is not a success: the video stays pending
    TakeAndCall(action, true);
}

// Any payload, an empty one included, ends the pending video with false, whereas callMsg ignores
// an empty one.
void ClientIdeMessage::callFail(const std::string& payload) {
    Log::Info("err：{}", engine::Outside(payload));
    TakeAndCall(action, false);
}

// An empty payload answers with the stored settings, which are the defaults until a valid payload
// arrives.
void ClientIdeMessage::callChannel(const std::string& payload) {
    if (payload.empty()) {
        Log::Info("使用默认参数");
    } else {
        ChannelObj parsed;
        if (ParseChannelSettings(payload, parsed)) channel = std::move(parsed);
        // A payload that is no JSON object keeps the stored settings and still answers the request.
    }
    if (actionCh.empty()) return;
    const ChannelObj answer = channel;  // a copy: the callback may ask again
    PopAndCall(actionCh, answer);
}

// The payload is a request number, the separator, then Base64 data; text from a second separator
// on is cut off. "3_JCL_" has no data, so k is 3 and customizeImgArr[2] is the answer. When data
// is present the number is not read: the front of the queue gets the picture.
void ClientIdeMessage::callImgArr(const std::string& payload) {
    if (actionImg.empty()) return;  // nothing waits: do not decode
    static constexpr std::string_view kSep = "_JCL_";
    const size_t sep = payload.find(kSep);
    if (sep == std::string::npos) {
        Log::Warning("picture answer without a request number; answered with no picture");
        // Leaving the entry in the queue would give the next picture to the wrong caller.
        PopAndCall(actionImg, Picture{});
        return;
    }
    std::string_view data = std::string_view(payload).substr(sep + kSep.size());
    if (size_t second = data.find(kSep); second != std::string_view::npos) data = data.substr(0, second);
    if (!data.empty()) {
        PopAndCall(actionImg, ConvertFromBase64(std::string(data)));
        return;
    }
    int k = 0;
    const std::string_view number = std::string_view(payload).substr(0, sep);
    // Request numbers start at 1, so both ends are checked before k - 1 becomes an index: with
    // four default pictures, 1 to 4 pass.
    if (!ParsePositive(number, k) || k > static_cast<int>(customizeImgArr.size())) {
        Log::Warning("picture answer names request {} of {} default pictures; answered with no picture",
                     number.substr(0, 16), customizeImgArr.size());
        PopAndCall(actionImg, Picture{});
        return;
    }
    Log::Info("没有自定义图片使用默认参数");
    PopAndCall(actionImg, customizeImgArr[static_cast<size_t>(k - 1)]);
}

// Compares with the exact lower-case text: "True" or "1" counts as no.
void ClientIdeMessage::callBool(const std::string& payload) { PopAndCall(actionBool, payload == "true"); }

void ClientIdeMessage::callYSVal(const std::string& payload) {
    if (payload.empty()) Log::Info("没有接收到参数");
    TakeAndCall(actionString, payload);
}

void ClientIdeMessage::callAbPath(const std::string& payload) {
    if (!actionAb.fn) return;
    std::vector<std::string> paths;
    // A JSON list of strings; otherwise paths separated by commas.
    const nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
    // The parser was told not to throw, so bad text gives a discarded value. That, and JSON other
    // than a list, goes to the comma split; list members that are not strings are skipped.
    if (!j.is_discarded() && j.is_array()) {
        for (const auto& p : j)
            if (p.is_string()) paths.push_back(p.get<std::string>());
    } else {
        size_t start = 0;
        // Allowing start to equal the size lets a trailing comma end cleanly: "a,,b," gives a and
        // b, then one empty last piece and the break. An empty payload gives an empty list, which
        // is still delivered.
        while (start <= payload.size()) {
            const size_t end = payload.find(',', start);
            std::string piece = payload.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!piece.empty()) paths.push_back(std::move(piece));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    TakeAndCall(actionAb, paths);
}

void ClientIdeMessage::abMask(const std::string&) {
    if (JADMask* mask = engine::FindObjectOfType<JADMask>(true)) mask->HideView();
}

void ClientIdeMessage::callAcceptOperate(const std::string& payload) {
    if (JOperateFunction* f = engine::FindObjectOfType<JOperateFunction>(true)) f->AcceptOperate(payload);
}

// The native-ad view proper: the icon view is one too (it derives from it) but answers its own messages.
static ADCanvasInfo* FindNativeView() {
    for (ADCanvasInfo* v : engine::FindObjectsOfType<ADCanvasInfo>(true))
        if (!dynamic_cast<ADCanvasIconInfo*>(v)) return v;
    return nullptr;
}

// The view is looked up after the payload has parsed, so a bad payload is logged with its reason
// and leaves the view untouched.
void ClientIdeMessage::callNaviteData(const std::string& payload) {
    Log::Info("接受到调用命令================>");
    JCLNaviteAdData data;
    std::string why;
    if (!ParseNativeAdData(payload, data, why)) {
        Log::Info("原生加载失败 ({})", why);
        return;
    }
    if (ADCanvasInfo* view = FindNativeView()) view->showNativeAD(data);
    else Log::Info("请添加广告预制体");
}

void ClientIdeMessage::hideNavite(const std::string&) {
    if (ADCanvasInfo* view = FindNativeView()) view->onCallNativeClose();
    else Log::Info("请添加广告预制体");
}

void ClientIdeMessage::callIconNaviteData(const std::string& payload) {
    JCLNaviteAdData data;
    std::string why;
    if (!ParseNativeAdData(payload, data, why)) {
        Log::Info("原生ICON加载失败 ({})", why);
        return;
    }
    if (ADCanvasIconInfo* view = engine::FindObjectOfType<ADCanvasIconInfo>(true)) view->showNativeAD(data);
    else Log::Info("请添加广告预制体");
}

void ClientIdeMessage::hideIconNavite(const std::string&) {
    if (ADCanvasIconInfo* view = engine::FindObjectOfType<ADCanvasIconInfo>(true)) view->onCallNativeClose();
    else Log::Info("请添加ICON广告预制体");
}

void ClientIdeMessage::IconSetActive(const std::string& payload) {
    if (ADCanvasIconInfo* view = engine::FindObjectOfType<ADCanvasIconInfo>(true)) view->setIconShow(payload == "true");
}

// The exact text "jump" calls openGame; anything else, an empty payload included, takes
// showPPScene.
void ClientIdeMessage::callSHowPP(const std::string& payload) {
    if (payload == "jump") JPrivacyPolicy::openGame();
    else JPrivacyPolicy::showPPScene();
}

void ClientIdeMessage::OpenPrivacyPolicy(const std::string&) { JPrivacyPolicy::showPPScene(); }

// Accepts "width_height", such as "1080_2400"; other text falls back to RealScreenSize, as does
// the empty payload that OnSceneLoaded passes.
void ClientIdeMessage::AdjustCanvasScalers(const std::string& payload) {
    glm::ivec2 screen{0, 0};
    bool fromPayload = false;
    if (!payload.empty()) {
        const size_t us = payload.find('_');
        int w = 0, h = 0;
        if (us != std::string::npos && ParsePositive(std::string_view(payload).substr(0, us), w) &&
            ParsePositive(std::string_view(payload).substr(us + 1), h)) {
            screen = {w, h};
            fromPayload = true;
        } else {
            Log::Warning("screen size '{}' from the host is not two positive numbers; the real size is used",
                         engine::Outside(payload, 32));
        }
    }
    if (!fromPayload) screen = RealScreenSize();
    // A zero height would divide by zero below, and so would a zero screen width through the
    // aspect; nothing is changed then.
    if (screen.x <= 0 || screen.y <= 0 || width <= 0 || height <= 0) return;
    const float screenAspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    const float designAspect = static_cast<float>(width) / static_cast<float>(height);
    if (engine::Camera* cam = engine::Camera::Main(); cam && cam->IsOrthographic()) {
        // Keeps the design width visible on narrow screens. With design 1080 x 1920 (0.5625),
        // screen 1080 x 2400 (0.45) and base 5, the candidate is 6.25 and wins; a 1536 x 2048
        // screen (0.75) gives 3.75, so 5 stays. Starting from the stored base, not the camera's
        // current size, keeps repeated messages from adding up.
        const float candidate = designAspect * OldorthographicSize / screenAspect;
        cam->SetOrthographicSize(OldorthographicSize < candidate ? candidate : OldorthographicSize);
    }
    // A screen narrower than the design matches width, others match height; an equal aspect gives
    // 1.
    const float match = screenAspect < designAspect ? 0.f : 1.f;
    for (engine::CanvasScaler* scaler : engine::FindObjectsOfType<engine::CanvasScaler>(true)) {
        if (!scaler->GetGameObject().GetComponent<engine::Canvas>()) continue;
        scaler->SetMatchWidthOrHeight(match);
        const glm::vec2 r = scaler->GetReferenceResolution();
        Log::Info("Canvas ReferenceResolution: ({}, {})", r.x, r.y);
    }
    if (CanvasMatchSink()) CanvasMatchSink()(match);
}

// A null result still goes to the waiting callback, so whoever asks for a picture has to accept
// nullptr.
Picture ClientIdeMessage::ConvertFromBase64(const std::string& text) {
    std::vector<uint8_t> bytes;
    if (!engine::Base64Decode(text, bytes)) {
        Log::Warning("picture from the host is not Base64");
        return nullptr;
    }
    return engine::DecodePicture(bytes, "host picture");
}

}  // namespace nf
