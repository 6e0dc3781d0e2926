// Scene loading: progress holding at 0.9, single-mode teardown, persistent objects, unload edge cases,
// the unloading notification and creation steps before start steps.
#include "CoreFixture.h"

#include "platform/core/Pause.h"

using namespace engine;
using coretest::Probe;
using coretest::Trace;

namespace {

// Both scenes are only registered here; a builder runs when its scene is activated, so each test
// starts with neither loaded. The Probe labels are what the tests read back from Trace, as in
// "player:Start".
class Scenes : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::Register("Menu", 1, [](Scene&) { GameObject::Create("MenuRoot")->AddComponent<Probe>("menu"); });
        SceneManager::Register("Stage", 2, [](Scene&) {
            // Player is created before StageController, and the trace test relies on this order:
            // in every phase the player entry comes before the stage entry.
            GameObject::Create("Player")->AddComponent<Probe>("player");
            GameObject::Create("StageController")->AddComponent<Probe>("stage");
        });
    }
};

TEST_F(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    // LoadScene only queues the load. The objects exist after the next frame, so a test has to run
    // Frames(1) before it looks for them.
    SceneManager::LoadScene("Menu");
    Frames(1);
    AsyncOperation* op = SceneManager::LoadSceneAsync("Stage");
    ASSERT_NE(op, nullptr);
    // Set before any frame has run, so the load cannot slip through to activation first.
    op->allowSceneActivation = false;
    float last = op->progress;
    // Ten frames are far more than the three a free load takes in the build index test. Standing
    // at 0.9 afterwards therefore means the load is held, not merely slow.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    // While the load is held the new scene cannot be found by name and the old one still has its
    // objects, so the game can keep running behind a loading screen.
    EXPECT_EQ(SceneManager::GetSceneByName("Stage"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);

    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Stage");
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Player"), nullptr);
}

TEST_F(Scenes, LoadByBuildIndexAndUnknownNames) {
    // Unknown names and indices give null instead of an operation that would never finish, so
    // callers have to check the result before they wait on it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync(42), nullptr);
    AsyncOperation* op = SceneManager::LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    Frames(3);  // two slices of preparation, then activation
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetBuildIndex(), 2);
}

TEST_F(Scenes, UnloadOfAnAbsentOrOnlySceneGivesNoOperation) {
    SceneManager::LoadScene("Menu");
    Frames(1);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Stage"), nullptr);  // not loaded
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Menu"), nullptr);   // the only scene
    // A second scene has to be present before Menu may go: the same unload that was refused above
    // is accepted once the count is 2.
    SceneManager::LoadSceneAsync("Stage", LoadSceneMode::Additive);
    Frames(3);
    EXPECT_EQ(SceneManager::LoadedSceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Menu");  // additive keeps the active scene
    // Menu is the active scene here. Unloading it hands the active role to Stage, the one left.
    AsyncOperation* op = SceneManager::UnloadSceneAsync("Menu");
    ASSERT_NE(op, nullptr);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Stage");
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(Scenes, SingleLoadKeepsPersistentObjectsAndTheirState) {
    GameObject* controller = GameObject::Create("GameController");
    auto* p = controller->AddComponent<Probe>("gc");
    // Moves the object into the persistent scene, which a single-mode load does not tear down; the
    // last check of the test reads that scene back.
    DontDestroyOnLoad(controller);
    GameObject* child = GameObject::Create("Child", &controller->GetTransform());
    DontDestroyOnLoad(child);  // not a root: refused with a warning, survives with its root anyway
    SceneManager::LoadScene("Menu");
    Frames(2);
    SceneManager::LoadScene("Stage");
    Frames(2);
    EXPECT_FALSE(controller->IsDestroyed());
    EXPECT_FALSE(child->IsDestroyed());
    // Four frames run in all, so more than two updates on the same Probe shows that it went on
    // being updated across both loads instead of being replaced.
    EXPECT_GT(p->updates, 2);
    EXPECT_EQ(controller->GetScene(), SceneManager::GetPersistentScene());
}

TEST_F(Scenes, UnloadingNotificationComesBeforeTheObjectsGo) {
    SceneManager::LoadScene("Stage");
    Frames(1);
    Scene* stage = SceneManager::GetActiveScene();
    const int handle = stage->GetHandle();
    bool playerAliveAtNotice = false;
    auto a = SceneManager::onSceneUnloading.Subscribe([&](Scene& s) {
        Trace().push_back("unloading:" + s.GetName());
        playerAliveAtNotice = GameObject::Find("Player") != nullptr;
    });
    auto b = SceneManager::onSceneUnloaded.Subscribe([&](Scene& s) { Trace().push_back("unloaded:" + s.GetName()); });
    // Drops the creation entries of Stage. Its start steps are still due, because the only frame
    // so far ended with the activation, so they open the expected trace.
    Trace().clear();
    SceneManager::LoadScene("Menu");
    Frames(1);
    // Both handlers write to locals of this test, so they have to be removed before it returns.
    SceneManager::onSceneUnloading.Unsubscribe(a);
    SceneManager::onSceneUnloaded.Unsubscribe(b);
    EXPECT_TRUE(playerAliveAtNotice);
    EXPECT_FALSE(stage->IsLoaded());
    EXPECT_NE(SceneManager::GetActiveScene()->GetHandle(), handle);  // handles are never reused
    // One frame in order: start steps still owed, the notice, OnDisable for both objects before
    // either OnDestroy, the unloaded notice, then the creation of Menu. There is no "menu:Start"
    // because that waits for the following frame.
    const std::vector<std::string> expected = {"player:Start", "stage:Start", "unloading:Stage", "player:OnDisable",
                                               "stage:OnDisable", "player:OnDestroy", "stage:OnDestroy",
                                               "unloaded:Stage", "menu:Awake", "menu:OnEnable"};
    EXPECT_EQ(Trace(), expected);
}

TEST_F(Scenes, EveryCreationStepOfASceneRunsBeforeAnyStartStep) {
    // The player builds its character in its creation step; the stage controller reads it in its start step.
    static bool characterBuilt = false;
    static bool sawCharacter = false;
    // Statics keep their values if the test is repeated in one process, so both are cleared by
    // hand.
    characterBuilt = sawCharacter = false;
    SceneManager::Register("Game", 3, [](Scene&) {
        // The reader is created before the object it depends on. If start steps ran during
        // building, it would see false and the last check would fail.
        auto* stage = GameObject::Create("StageController")->AddComponent<Probe>("stage");
        stage->onStart = [](Probe&) { sawCharacter = characterBuilt; };
        // Created inactive so that onAwake can be set before the creation step runs;
        // SetActive(true) below then triggers it.
        GameObject* go = GameObject::Create("Player", nullptr, false);
        go->AddComponent<Probe>("player")->onAwake = [](Probe&) { characterBuilt = true; };
        go->SetActive(true);
    });
    AsyncOperation* op = SceneManager::LoadSceneAsync("Game");
    while (!op->isDone) Frames(1);
    EXPECT_FALSE(sawCharacter);  // start steps wait for the next frame
    Frames(1);
    EXPECT_TRUE(sawCharacter);
}

TEST_F(Scenes, PauseRequestsEndWithTheirOwnersScene) {
    SceneManager::LoadScene("Stage");
    Frames(1);
    // The request is tied to the StageController object. Nobody releases the token, so the pause
    // can only end through the teardown of its owner.
    PauseToken t = PauseService::Request(GameObject::Find("StageController"), "chest window");
    EXPECT_TRUE(PauseService::IsPaused());
    SceneManager::LoadScene("Menu");
    // The load has to complete while the game is paused, otherwise the pause could never end this
    // way.
    Frames(1);
    EXPECT_FALSE(PauseService::IsPaused());
    EXPECT_FALSE(t.IsHeld());
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
}

}  // namespace

// A burst of loads (the host can ask for one per message) queues more operations than the manager keeps
// finished ones for; every queued load must still own a live operation when its turn comes.
TEST_F(Scenes, ABurstOfQueuedLoadsKeepsEveryOperationAlive) {
    // Only the last 32 pointers, indices 118 to 149, are read at the end. The manager keeps a
    // limited number of finished operations, so older pointers must not be followed.
    std::vector<AsyncOperation*> ops;
    for (int i = 0; i < 150; ++i) {
        AsyncOperation* op = SceneManager::LoadScene(i % 2 ? "Menu" : "Stage");
        ASSERT_NE(op, nullptr);
        ops.push_back(op);
    }
    // The limit of one frame per load stops a stuck queue from hanging the run; the check below
    // then reports it.
    for (int f = 0; f < 150 && SceneManager::HasPendingOperations(); ++f) Frames(1);
    EXPECT_FALSE(SceneManager::HasPendingOperations());
    // The newest operations are still readable once done.
    for (size_t i = ops.size() - 32; i < ops.size(); ++i) EXPECT_TRUE(ops[i]->isDone) << i;
    // The last request has i = 149, which is odd, so Menu is loaded last.
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Menu");
}
