/*
 * Queues scene loads and unloads and carries them out in ProcessEndOfFrame, so a request never
 * builds or tears down a scene inside the caller's own call. Each request becomes an Operation in
 * the queue, paired with an AsyncOperation through which the caller follows progress. The queue is
 * worked strictly from the front: Activate builds a registered scene, and Unload tears one down
 * and picks a new active scene. All of it shares the single ManagerState behind M(), which is set
 * up on first use and emptied by Shutdown.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Log.h"

namespace engine {

Event<Scene&> SceneManager::onSceneLoaded;
Event<Scene&> SceneManager::onSceneUnloading;
Event<Scene&> SceneManager::onSceneUnloaded;
Event<Scene&> SceneManager::onActiveSceneChanged;

std::vector<GameObject*> Scene::GetRootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (GameObject* r : roots_)
        if (!r->IsDestroyed()) out.push_back(r);
    return out;
}

int Scene::GetRootCount() const {
    int n = 0;
    for (GameObject* r : roots_) n += r->IsDestroyed() ? 0 : 1;
    return n;
}

namespace {

// Size from which NewOperation starts freeing finished operations; pending ones may push the list
// beyond it.
constexpr size_t kKeptOperations = 64;

struct Registered {
    int buildIndex;
    SceneBuilder builder;
};

// One queued request. op points into ManagerState::operations, which owns it; target can be held
// across frames because scenes are freed only by Shutdown.
struct Operation {
    enum Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool immediate = false;
    int prepared = 0;
    Scene* target = nullptr;  // unload
    AsyncOperation* op = nullptr;
};

struct ManagerState {
    std::map<std::string, Registered, std::less<>> registry;
    std::vector<std::unique_ptr<Scene>> allScenes;  // never freed during a run: Scene* stays valid
    std::vector<Scene*> loaded;                     // load order, persistent set excluded
    Scene* persistent = nullptr;
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::deque<Operation> queue;
    std::deque<std::unique_ptr<AsyncOperation>> operations;  // every pending one + the newest finished
    int nextHandle = 0;
    int slices = 2;
    bool initialized = false;
};

ManagerState& M() {
    static ManagerState m;
    return m;
}


// The returned pointer is certain to stay valid only while the operation is pending. With 64 held
// and the oldest finished, that one is freed and the new one brings the count back to 64; with all
// 64 pending, the list grows to 65.
AsyncOperation* NewOperation(bool allowActivation) {
    auto& m = M();
    // Only finished operations are let go, oldest first: a queued load still points at its own, however
    // many loads were asked for behind it (a burst of host messages can queue more than the kept count).
    for (auto it = m.operations.begin(); m.operations.size() >= kKeptOperations && it != m.operations.end();) {
        if ((*it)->isDone)
            it = m.operations.erase(it);
        else
            ++it;
    }
    m.operations.push_back(std::make_unique<AsyncOperation>());
    AsyncOperation* op = m.operations.back().get();
    op->allowSceneActivation = allowActivation;
    return op;
}

void EnsureInit() {
    if (!M().initialized) SceneManager::Init();
}

}  // namespace

// A struct rather than free functions because Scene names it as a friend, which gives it access to
// the private fields.
struct SceneManagerDetail {
    static Scene* NewScene(std::string name, int buildIndex, bool persistent) {
        auto& m = M();
        auto s = std::make_unique<Scene>();
        Scene* raw = s.get();
        raw->name_ = std::move(name);
        raw->buildIndex_ = buildIndex;
        // Counting starts at 1, so 0 is never a scene's handle. Shutdown leaves nextHandle alone,
        // which keeps handles unique across a later Init.
        raw->handle_ = ++m.nextHandle;
        raw->persistent_ = persistent;
        m.allScenes.push_back(std::move(s));
        return raw;
    }
    static void Unload(Scene* s);
    static void Activate(Operation& o);
};

void SceneManager::Init() {
    auto& m = M();
    if (m.initialized) return;
    m.initialized = true;
    Scene* p = SceneManagerDetail::NewScene("DontDestroyOnLoad", -1, true);
    p->loaded_ = true;
    m.persistent = p;
    // An unnamed, empty scene stands in until the first load, so there is an active scene to take
    // new objects from the start. A single-mode load unloads it like any other.
    Scene* first = SceneManagerDetail::NewScene("", -1, false);
    first->loaded_ = true;
    m.loaded.push_back(first);
    m.active = first;
}

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
    auto& reg = M().registry;
    // Only indices of 0 and above are checked for a clash, so many scenes can share -1.
    // Registering the same name again replaces its entry without a warning.
    for (auto& [n, r] : reg)
        if (buildIndex >= 0 && r.buildIndex == buildIndex && n != name)
            Log::Warning("scene '{}' takes build index {} from '{}'", name, buildIndex, n);
    reg[std::move(name)] = Registered{buildIndex, std::move(builder)};
}

bool SceneManager::IsRegistered(std::string_view name) { return M().registry.count(name) != 0; }
void SceneManager::ClearRegistry() { M().registry.clear(); }
void SceneManager::SetLoadSlices(int frames) { M().slices = std::max(1, frames); }

namespace {
const std::string* NameForIndex(int buildIndex) {
    const std::string* found = nullptr;
    for (auto& [n, r] : M().registry)
        if (r.buildIndex == buildIndex) found = &n;  // the last registered wins
    return found;
}

}  // namespace

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    const std::string* n = buildIndex >= 0 ? NameForIndex(buildIndex) : nullptr;
    return n ? *n : std::string();
}

namespace {
// Returns nullptr, with nothing queued, for an unregistered name. The name is looked up again at
// activation, since the registry can change while the request waits.
AsyncOperation* QueueLoad(std::string_view name, LoadSceneMode mode, bool immediate) {
    EnsureInit();
    if (!SceneManager::IsRegistered(name)) {
        Log::Error("LoadScene: no scene named '{}' is registered", name);
        return nullptr;
    }
    Operation o;
    o.kind = Operation::Load;
    o.name = std::string(name);
    o.mode = mode;
    o.immediate = immediate;
    o.op = NewOperation(true);
    M().queue.push_back(std::move(o));
    return M().queue.back().op;
}
}  // namespace

AsyncOperation* SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return QueueLoad(name, mode, false);
}

AsyncOperation* SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const std::string* n = NameForIndex(buildIndex);
    if (!n) {
        Log::Error("LoadScene: no scene has build index {}", buildIndex);
        return nullptr;
    }
    return QueueLoad(*n, mode, false);
}

// Immediate only skips the preparation slices and the activation hold. The load still waits for
// its turn in ProcessEndOfFrame, so the current scenes stay loaded when this returns.
AsyncOperation* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return QueueLoad(name, mode, true);
}

AsyncOperation* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    const std::string* n = NameForIndex(buildIndex);
    if (!n) {
        Log::Error("LoadScene: no scene has build index {}", buildIndex);
        return nullptr;
    }
    return QueueLoad(*n, mode, true);
}

AsyncOperation* SceneManager::UnloadSceneAsync(std::string_view name) {
    EnsureInit();
    Scene* s = GetSceneByName(name);
    if (!s) return nullptr;  // not loaded: no operation
    // Checked again when the request is processed, because operations ahead of it can change the
    // count.
    if (LoadedSceneCount() <= 1) {
        Log::Warning("UnloadSceneAsync('{}'): it is the only loaded scene", name);
        return nullptr;
    }
    Operation o;
    o.kind = Operation::Unload;
    o.name = std::string(name);
    o.target = s;
    o.op = NewOperation(true);
    M().queue.push_back(std::move(o));
    return M().queue.back().op;
}

Scene* SceneManager::GetActiveScene() {
    EnsureInit();
    return M().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& m = M();
    // A scene still being built has loaded_ false and is refused here too.
    if (!scene || !scene->loaded_ || scene->persistent_) return false;
    if (m.active != scene) {
        m.active = scene;
        onActiveSceneChanged.Invoke(*scene);
    }
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    EnsureInit();
    // When a name is loaded twice, the earliest load still standing is found.
    for (Scene* s : M().loaded)
        if (s->name_ == name && !s->unloading_) return s;
    return nullptr;
}

Scene* SceneManager::GetPersistentScene() {
    EnsureInit();
    return M().persistent;
}

int SceneManager::LoadedSceneCount() {
    int n = 0;
    for (Scene* s : M().loaded) n += s->unloading_ ? 0 : 1;
    return n;
}

std::vector<Scene*> SceneManager::GetLoadedScenes() { return M().loaded; }

void SceneManager::CollectRoots(std::vector<GameObject*>& out) {
    auto add = [&out](const Scene& s) {
        for (GameObject* r : s.roots_)
            if (!r->IsDestroyed()) out.push_back(r);
    };
    for (const Scene* s : M().loaded) add(*s);
    if (Scene* p = GetPersistentScene()) add(*p);
}

bool SceneManager::HasPendingOperations() { return !M().queue.empty(); }

// Picks the owner of a new object: the scene under construction first, then the active one, then
// any scene that is not unloading. The persistent set is the last resort.
Scene* SceneManager::SceneForNewObjects() {
    EnsureInit();
    auto& m = M();
    if (m.building) return m.building;
    if (m.active && !m.active->unloading_) return m.active;
    for (Scene* s : m.loaded)
        if (!s->unloading_) return s;
    return m.persistent;
}

void SceneManagerDetail::Unload(Scene* s) {
    auto& m = M();
    // Set before the first event, so listeners and teardown hooks no longer find this scene by
    // name or have new objects placed in it through the active scene. loaded_ stays true until the
    // onSceneUnloading listeners have run.
    s->unloading_ = true;
    SceneManager::onSceneUnloading.Invoke(*s);
    s->loaded_ = false;
    Lifecycle::TearDownScene(s);
    std::erase(m.loaded, s);
    if (m.active == s) {
        m.active = nullptr;
        // During a single-mode load the new scene is already in the list, but building_ keeps it
        // from being chosen. With A active and B also loaded, unloading A makes B active for a
        // moment and announces it; unloading B then leaves no active scene until Activate sets the
        // new one.
        for (Scene* o : m.loaded)
            if (!o->unloading_ && !o->building_) {
                m.active = o;
                break;
            }
        if (m.active) SceneManager::onActiveSceneChanged.Invoke(*m.active);
    }
    SceneManager::onSceneUnloaded.Invoke(*s);
}

void SceneManagerDetail::Activate(Operation& o) {
    auto& m = M();
    auto it = m.registry.find(o.name);
    if (it == m.registry.end()) {  // unregistered since it was queued
        Log::Error("LoadScene: scene '{}' is no longer registered", o.name);
        o.op->isDone = true;
        return;
    }
    SceneBuilder builder = it->second.builder;  // the builder may re-register
    Scene* s = NewScene(o.name, it->second.buildIndex, false);
    // A copy, because Unload erases from m.loaded while the loop below walks the old scenes.
    std::vector<Scene*> old = m.loaded;
    // The new scene takes new objects from here on - also those made by the old scenes' destruction hooks.
    m.loaded.push_back(s);
    s->building_ = true;
    Scene* outer = m.building;
    m.building = s;
    if (o.mode == LoadSceneMode::Single) {
        for (Scene* prev : old) Unload(prev);
        m.active = s;  // creation steps already see the new scene as the active one
    }
    if (builder) builder(*s);
    m.building = outer;
    s->building_ = false;
    s->loaded_ = true;
    // Listeners hear of the new active scene only now, when it is fully built, although a
    // single-mode load set it before the builder ran. An additive load becomes active only if
    // there is no active scene.
    if (o.mode == LoadSceneMode::Single || !m.active) {
        m.active = s;
        SceneManager::onActiveSceneChanged.Invoke(*s);
    }
    SceneManager::onSceneLoaded.Invoke(*s);
    o.op->progress = 1.0f;
    // Set after the onSceneLoaded listeners, so code polling isDone sees their work finished.
    o.op->isDone = true;
}

// Runs queued unloads one after another until a load reaches the front; that load takes one step
// and ends the pass.
void SceneManager::ProcessEndOfFrame() {
    auto& m = M();
    while (!m.queue.empty()) {
        Operation& o = m.queue.front();
        if (o.kind == Operation::Unload) {
            // An earlier single-mode load may have unloaded the target already; the request then
            // simply counts as done.
            if (o.target->loaded_ && !o.target->unloading_) {
                if (LoadedSceneCount() > 1)
                    SceneManagerDetail::Unload(o.target);
                else
                    Log::Warning("UnloadSceneAsync('{}'): it is the only loaded scene; kept", o.name);
            }
            o.op->progress = 1.0f;
            o.op->isDone = true;
            m.queue.pop_front();
            continue;
        }
        if (!o.immediate && o.op->progress < 0.9f) {
            // One slice of preparation per frame; the load holds the queue until it is activated.
            ++o.prepared;
            // With 2 slices progress goes 0.45, 0.9, and the third pass activates. The last slice
            // assigns exactly 0.9f, so the comparison above cannot miss it through rounding.
            o.op->progress = o.prepared >= m.slices ? 0.9f : 0.9f * static_cast<float>(o.prepared) / m.slices;
            break;
        }
        // A held load stays at the front and blocks everything queued behind it, unloads included,
        // until allowSceneActivation is true.
        if (!o.immediate && !o.op->allowSceneActivation) break;
        // Taken off the queue before activation, so HasPendingOperations, asked by the builder or
        // a listener, reports only the requests still to come.
        Operation current = std::move(o);
        m.queue.pop_front();
        SceneManagerDetail::Activate(current);
        break;  // at most one scene construction per frame
    }
}

// Frees every Scene and AsyncOperation, so pointers obtained earlier must not be used afterwards.
// The registry and the slice count survive for a later Init.
void SceneManager::Shutdown() {
    auto& m = M();
    if (!m.initialized) return;
    std::vector<Scene*> old = m.loaded;
    for (Scene* s : old) SceneManagerDetail::Unload(s);
    // The persistent set goes last, so its objects are still there while the other scenes tear
    // down.
    if (m.persistent) SceneManagerDetail::Unload(m.persistent);
    for (auto& o : m.queue) o.op->isDone = true;
    m.queue.clear();
    m.operations.clear();
    m.loaded.clear();
    m.allScenes.clear();
    m.persistent = m.active = m.building = nullptr;
    // Cleared last: had it been false during teardown, a hook calling GetActiveScene would have
    // run Init in the middle of it.
    m.initialized = false;
}

}  // namespace engine
