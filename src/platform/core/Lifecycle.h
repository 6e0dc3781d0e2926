#pragma once
// Lifecycle: engine-private. The one place that dispatches component hooks, keeps the tick list, the
// start queue and the destruction queue. Included by the core's own .cpp files only.
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Scene;

struct Lifecycle {
    // activation
    static void ApplyHierarchyActive(GameObject* go, bool parentActive);
    static void SetSceneRecursive(GameObject* go, Scene* scene);
    static void MoveRootToScene(GameObject* root, Scene* to);
    // destruction
    static void MarkDestroyed(GameObject* go);
    static void MarkDestroyed(Component* c);
    static void RequestDestroy(GameObject* go, float delay);
    static void RequestDestroy(Component* c);
    static void RunDelayedDestroys();
    static void Sweep();
    static void TearDownScene(Scene* scene);
    // frame
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void CompactTicks();
    static void Reset();  // engine shutdown: forget queues (objects are already gone)
    static int PendingStartCount();

    static void Attach(GameObject* go, Component* c, uint8_t mask);
    static void QueueStart(Component* c);
    static void AddTick(Component* c);
    static void RemoveTick(Component* c);
    static void TearDownRoots(std::vector<GameObject*>& roots);
    static void DetachRoot(GameObject* go);
    static void Free(GameObject* go);
    static void FreeComponent(Component* c);
    template <class F>
    static void Tick(uint8_t bit, F call);
};

}  // namespace engine
