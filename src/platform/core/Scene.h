#pragma once
// Scene: one loaded set of root objects (a level, a menu), plus the persistent set that survives
// single-mode loads (name "DontDestroyOnLoad", build index -1).
//
// Scene objects are owned by the SceneManager and never freed during a run, so a Scene* stays valid
// (IsLoaded() turns false at unload). To bind work to a scene across frames, keep its handle:
// GetHandle() is unique per load and never reused (a scene loaded twice gets two handles).
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& GetName() const { return name_; }
    int GetBuildIndex() const { return buildIndex_; }
    int GetHandle() const { return handle_; }
    // True once its construction has finished, until its unload begins.
    bool IsLoaded() const { return loaded_; }
    bool IsPersistent() const { return persistent_; }
    std::vector<GameObject*> GetRootObjects() const;  // roots not destroyed, in order
    int GetRootCount() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend struct Lifecycle;
    friend struct SceneManagerDetail;

    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    bool building_ = false;
    bool unloading_ = false;
    bool persistent_ = false;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
