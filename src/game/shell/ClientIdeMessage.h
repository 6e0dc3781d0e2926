#pragma once
// ClientIdeMessage: the receiver of the host's messages, one per run (a persistent scene object).
//
// The first instance becomes Instance(), survives scene loads, becomes HostBridge's receiver and sends
// "onReady"; a later copy destroys its object. Messages arrive on the main thread (HostBridge dispatches
// them in FramePhase::HostMessages) and go to the method of the same name below.
//
// Waiting callbacks, by kind of answer:
//   video (bool), privacy text (string), asset paths (list)   single slots: a new request replaces one
//                                                              that is still unanswered
//   channel (ChannelObj), picture (sprite), yes/no (bool)      queues: answered in request order, one
//                                                              message answers one request
// Every callback is bound to an owner (a component or object; nullptr = bound to nothing, for run-wide
// callers): when its answer comes and the owner has been destroyed, the callback is dropped - still taken
// off its queue, so later answers go to the right requests. A message that finds nothing waiting does
// nothing. Payloads are untrusted: each handler validates what it reads (see the .cpp per message).
// Pending callbacks survive scene loads (the receiver does).
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/ChannelObj.h"
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/WeakRef.h"
#include "platform/render/Texture.h"

namespace nf {

using Picture = std::shared_ptr<const engine::Sprite>;

class ClientIdeMessage final : public engine::Component {
public:
    static ClientIdeMessage* Instance() { return instance_.Get(); }

    // Registration (ClientIdeSystem calls these).
    void SetVideoCallback(engine::Object* owner, std::function<void(bool)> cb);
    void AddChannelCallback(engine::Object* owner, std::function<void(const ChannelObj&)> cb);
    void AddPictureCallback(engine::Object* owner, std::function<void(Picture)> cb);
    void AddBoolCallback(engine::Object* owner, std::function<void(bool)> cb);
    void SetStringCallback(engine::Object* owner, std::function<void(const std::string&)> cb);
    void SetAbPathCallback(engine::Object* owner, std::function<void(const std::vector<std::string>&)> cb);

    // Messages from the host, by name.
    void Receive(const std::string& method, const std::string& payload);
    void callMsg(const std::string& payload);
    void callFail(const std::string& payload);
    void callChannel(const std::string& payload);
    void callImgArr(const std::string& payload);
    void callBool(const std::string& payload);
    void callYSVal(const std::string& payload);
    void callAbPath(const std::string& payload);
    void abMask(const std::string& payload);
    void callAcceptOperate(const std::string& payload);
    void callNaviteData(const std::string& payload);
    void hideNavite(const std::string& payload);
    void callIconNaviteData(const std::string& payload);
    void hideIconNavite(const std::string& payload);
    void IconSetActive(const std::string& payload);
    void callSHowPP(const std::string& payload);
    void OpenPrivacyPolicy(const std::string& payload);
    void AdjustCanvasScalers(const std::string& payload);

    // Standard Base64 PNG/JPEG -> sprite over the whole picture, pivot centred; nullptr when not a picture.
    static Picture ConvertFromBase64(const std::string& text);

    // The last channel settings received (defaults until then).
    const ChannelObj& Channel() const { return channel; }
    size_t PendingChannelCount() const { return actionCh.size(); }
    size_t PendingPictureCount() const { return actionImg.size(); }
    size_t PendingBoolCount() const { return actionBool.size(); }
    bool HasVideoCallback() const { return static_cast<bool>(action.fn); }

    // Default pictures: entry k-1 answers picture request k (authored with the scene).
    std::vector<Picture> customizeImgArr;
    int width = 1080;   // design resolution of the UI
    int height = 1920;
    static inline float OldorthographicSize = 5.0f;

    // Screen size used by AdjustCanvasScalers when its payload is empty or unusable.
    static void SetScreenSizeSource(std::function<glm::ivec2()> source);
    // Every canvas scaler of the loaded scenes gets the match (0 = width, 1 = height); the sink hears it too.
    static void SetCanvasMatchSink(std::function<void(float match)> sink);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    template <class F>
    struct Slot {
        bool bound = false;
        engine::WeakRef<engine::Object> owner;
        F fn;
        bool OwnerGone() const { return bound && !owner.Get(); }
    };
    template <class F>
    static Slot<F> MakeSlot(engine::Object* owner, F fn) {
        Slot<F> s;
        s.bound = owner != nullptr;
        s.owner = engine::WeakRef<engine::Object>(owner);
        s.fn = std::move(fn);
        return s;
    }
    template <class F, class... A>
    static void TakeAndCall(Slot<F>& slot, A&&... args);
    template <class F, class... A>
    static void PopAndCall(std::deque<Slot<F>>& queue, A&&... args);

    void OnSceneLoaded(engine::Scene& scene);

    static inline engine::WeakRef<ClientIdeMessage> instance_;
    Slot<std::function<void(bool)>> action;
    std::deque<Slot<std::function<void(Picture)>>> actionImg;
    std::deque<Slot<std::function<void(const ChannelObj&)>>> actionCh;
    std::deque<Slot<std::function<void(bool)>>> actionBool;
    Slot<std::function<void(const std::string&)>> actionString;
    Slot<std::function<void(const std::vector<std::string>&)>> actionAb;
    ChannelObj channel;
    uint64_t sceneLoadedSub = 0;
    bool isInstance = false;
};

}  // namespace nf
