#pragma once
// SceneManager: scenes registered by name and build index, loaded and unloaded asynchronously.
//
// Loading is sliced over frames on the main thread: a load's preparation advances once per frame at the
// end of the frame, its progress climbing to 0.9, where it holds until allowSceneActivation is true.
// Activation then happens at the end of a frame, in this order:
//   1. single mode: every loaded scene except the persistent set unloads (see below);
//   2. the new scene is built by its builder: objects are created active, so every Awake of the scene
//      runs inside construction;
//   3. the scene becomes loaded (and active in single mode), onSceneLoaded fires;
//   4. the operation is done (progress 1); the new scene's Start steps run in the next frame's start-steps
//      phase - so every creation step of the scene runs before any of its start steps, and the loaded
//      notification comes in between.
// Unloading: onSceneUnloading fires first (services cancel work bound to the scene), then every object of
// the scene gets OnDisable (if enabled) and OnDestroy (if its Awake ran - inactive pooled copies too) and is
// freed, then onSceneUnloaded fires. Pause requests, routines and delayed destroys bound to those objects
// end with them.
// Operations run one after another in the order they were asked for; a load held at 0.9 holds the ones
// behind it. AsyncOperation objects are owned by the manager: a pending one stays valid until it is done,
// a done one until 64 later operations have been started.
// LoadScene (not async) completes at the end of the current frame.
// Unknown scene names log an error and return nullptr. UnloadSceneAsync returns nullptr when the scene
// is not loaded or when it is the only loaded scene.
// Before the first load, objects go to an initial empty scene (build index -1) that the first
// single-mode load unloads.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Single, Additive };

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    static void Register(std::string name, int buildIndex, SceneBuilder builder);
    static bool IsRegistered(std::string_view name);
    static std::string GetSceneNameByBuildIndex(int buildIndex);  // empty when none
    static void ClearRegistry();  // tests

    static AsyncOperation* LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation* LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation* UnloadSceneAsync(std::string_view name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);  // must be loaded
    static Scene* GetSceneByName(std::string_view name);  // a loaded scene, or nullptr
    static Scene* GetPersistentScene();  // the DontDestroyOnLoad set
    static int LoadedSceneCount();       // without the persistent set
    static std::vector<Scene*> GetLoadedScenes();  // load order, without the persistent set
    // Appends the roots not destroyed of the loaded scenes (load order), then of the persistent set.
    static void CollectRoots(std::vector<GameObject*>& out);
    static bool HasPendingOperations();

    // How many frames a load prepares before it reaches 0.9 (default 2).
    static void SetLoadSlices(int frames);

    static Event<Scene&> onSceneLoaded;     // after the scene's creation steps, before its start steps
    static Event<Scene&> onSceneUnloading;  // before any of the scene's objects is destroyed
    static Event<Scene&> onSceneUnloaded;   // after they are all gone (the Scene reads not loaded)
    static Event<Scene&> onActiveSceneChanged;

    // Engine detail.
    static void ProcessEndOfFrame();    // end-of-frame load/unload steps
    static void Init();                 // creates the initial and persistent scenes
    static void Shutdown();             // unloads every scene, the persistent set last
    static Scene* SceneForNewObjects(); // the scene being built, else the active one
};

}  // namespace engine
