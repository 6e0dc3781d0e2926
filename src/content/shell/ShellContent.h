#pragma once
// The shell's content: the "UI/Canvas" template and one template "UI/<Panel>" per shell panel, the
// persistent shell objects, and the shell's scenes.
//
// RegisterShellContent (once, at start-up): registers the templates with Resources and the scenes with
// SceneManager at their build indices (0 privacy and health advice, 1 "StartScene", 2 "MainScene",
// 3 "LoadScene", 4 "LoadHomeScene", 6 "JPrivacyPolicy"; 5 is the stage's "GameScene"), hooks the
// stage scene's load to add the shell's part of it, and adds "scene", "stamina", "coins" and "levels"
// to the headless summary line through `summary`.
// EnsureShellServices (every shell scene's builder calls it; cheap when done): the host's message
// receiver "ClientIdeMessage" (with its default pictures, DefaultHostPictures), the LanguageManager, the event system with the shell navigator, the ad
// canvas (native and icon ad views, ad mask, host events), the host overlay presenter and the banner
// for problems with the player's data (DataNoticeBanner) - each made
// once per run and kept across scene loads, so starting at any scene (--scene) works. It also routes
// every button click sound to "Sounds/Button".
// A panel template asked for but not registered gives none, with a warning (Resources).
#include <string>
#include <vector>

#include "game/shell/ClientIdeMessage.h"

#include "content/SummaryFields.h"

namespace nf {

class JOperateFunction;

inline constexpr int kPrivacySceneIndex = 0;
inline constexpr const char* kPrivacyStartSceneName = "PrivacyScene";
inline constexpr int kStartSceneIndex = 1;
inline constexpr int kMainSceneIndex = 2;
inline constexpr int kLoadSceneIndex = 3;
inline constexpr int kLoadHomeSceneIndex = 4;
inline constexpr int kGameSceneIndex = 5;
inline constexpr int kPrivacyPolicySceneIndex = 6;
// The game's own menu screen alone (lobby, characters, settings, upgrades), for the desktop build.
inline constexpr int kLobbySceneIndex = 7;
inline constexpr const char* kLobbySceneName = "LobbyScene";

void RegisterShellContent(SummaryFieldSink summary = {});
void RegisterShellTemplates();  // part of the above; tests call it alone
void EnsureShellServices();
// The pictures a picture request k answered without the host's own picture gets (entry k-1): 1 the start
// panel's background "host/1_start", 2 the loading panel's "host/2_loading", 3 the home panel's halo
// "host/3_home" (the "host" art family). An entry is nullptr when the atlas is not loaded.
std::vector<Picture> DefaultHostPictures();

// [SECTION] builders (content/shell/*.cpp, content/scenes/*.cpp)
void RegisterShellCanvasTemplate();
void RegisterHomePanelTemplates();
void RegisterSmallPanelTemplates();
void RegisterRewardPanelTemplates();
// The objects the host's two bonus-event operations make (their start shows the event's panel).
void GiveHostEventObjects(JOperateFunction& events);
void RegisterResultPanelTemplates();
void RegisterShopPanelTemplates();
void BuildAdCanvas();
void RegisterPrivacyScenes();
void RegisterStartScene();
void RegisterMainScene();
void RegisterLoadScenes();
void RegisterShellGallery();
void RegisterLobbyScene();
// The game's own menu screen on its canvas (under the shell's), its lobby open.
class MainMenuScreenBehavior;
MainMenuScreenBehavior* BuildMenuScreen();

}  // namespace nf
