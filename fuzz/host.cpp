// Fuzz target: the host bridge's incoming messages with the shell's scenes live. One long-lived game
// (the shell's scenes, panels, services and a simulated host, as the panel tests run it) takes every
// input as a burst of host messages: lines of "<selector byte><payload>", the selector picking one of
// the messages the game accepts (or an unknown one). After each message and after the burst the game
// runs frames, so scene loads, panels and answers triggered by the messages run too.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameContent.h"
#include "game/shell/panels/PanelFixture.h"
#include "game/shell/panels/ShellScenes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/HostBridge.h"

namespace {

class LiveShell : public paneltest::PanelTest {
public:
    void Start() {
        SetUp();
        nf::RegisterGameContent();
        engine::SceneManager::LoadScene(nf::kMainSceneName);
        Frames(30);
    }
    void TestBody() override {}
    static void Run(int frames) { Frames(frames); }
};

constexpr const char* kMethods[] = {
    "callMsg",        "callFail",          "callChannel",        "callImgArr",     "callBool",
    "callYSVal",      "callAbPath",        "abMask",             "callAcceptOperate", "callNaviteData",
    "hideNavite",     "callIconNaviteData", "hideIconNavite",    "IconSetActive",  "callSHowPP",
    "OpenPrivacyPolicy", "AdjustCanvasScalers", "notAMessage",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    static LiveShell* shell = new LiveShell();  // lives for the whole run, like the game
    shell->Start();
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    std::fprintf(stderr, "fuzz_host: scene '%s' live, host receiver %s\n", scene ? scene->GetName().c_str() : "",
                 engine::HostBridge::HasReceiver() ? "set" : "missing");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    int messages = 0;
    while (!in.empty() && messages < 200) {
        const size_t end = in.find('\n');
        std::string_view line = in.substr(0, end);
        in = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
        if (line.empty()) continue;
        const char* method = kMethods[static_cast<uint8_t>(line[0]) % (sizeof(kMethods) / sizeof(kMethods[0]))];
        engine::HostBridge::Deliver(method, std::string(line.substr(1)));
        ++messages;
        if (static_cast<uint8_t>(line[0]) & 0x80) LiveShell::Run(1);  // some messages arrive frame by frame
    }
    LiveShell::Run(3);
    return 0;
}
