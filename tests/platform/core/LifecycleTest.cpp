// Hook order for instantiate / activate / deactivate / destroy / scene load, as a table of traces,
// plus deferred destruction and checked references.
#include "CoreFixture.h"

#include "platform/core/Template.h"
#include "platform/core/WeakRef.h"

using namespace engine;
using coretest::Probe;
using coretest::Trace;
using Strings = std::vector<std::string>;

namespace {

// Root "a" with a child "b"; both carry a probe.
Template PairTemplate() {
    // The builder attaches probes while the copy is being made, yet the cases below expect no hook
    // until the whole pair exists. Objects created directly behave differently: there Awake and
    // OnEnable follow each AddComponent.
    return Template("Pair", [](GameObject& root) {
        root.AddComponent<Probe>("a");
        GameObject* child = GameObject::Create("B", &root.GetTransform());
        child->AddComponent<Probe>("b");
    });
}

struct HookCase {
    const char* name;
    std::function<void()> act;  // runs after the trace was cleared
    Strings expected;
};

// The parameter is an index into Cases(), so test names end in a row number and inserting a row
// renumbers those after it.
class LifecycleOrder : public coretest::CoreTest, public ::testing::WithParamInterface<int> {};

// Each action runs in its own fresh engine. Clearing the trace inside an action drops the setup
// hooks from the comparison; pushing "--" keeps them and marks the point where the interesting
// call is made.
std::vector<HookCase> Cases() {
    return {
        {"instantiate: every Awake of the copy, then every OnEnable; Start deferred",
         [] { Instantiate(PairTemplate()); },
         {"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable"}},
        {"first frame after instantiate: Start before the first Update, LateUpdate after every Update",
         [] {
             GameObject* go = GameObject::Create("T");
             go->AddComponent<Probe>("a", true);
             go->AddComponent<Probe>("b", true);
             Trace().clear();
             // Two frames add up to 0.033 s, enough for one fixed step. That is why FixedUpdate
             // appears once per probe, ahead of the second Update.
             coretest::RunFrames(2);  // 1/60 s frames: the first has no fixed step yet
         },
         {"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:FixedUpdate",
          "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        {"deactivate runs OnDisable inside the call, for the subtree",
         [] {
             GameObject* go = Instantiate(PairTemplate());
             Trace().clear();
             // No frame is run after this call, so the expected hooks can come from nowhere but
             // the call itself.
             go->SetActive(false);
         },
         {"a:OnDisable", "b:OnDisable"}},
        {"reactivation runs OnEnable only (Awake ran once)",
         [] {
             GameObject* go = Instantiate(PairTemplate());
             go->SetActive(false);
             // Drops the first Awake and OnEnable and the OnDisable, so a repeated Awake would
             // stand out.
             Trace().clear();
             go->SetActive(true);
         },
         {"a:OnEnable", "b:OnEnable"}},
        {"created inactive: nothing until activation, then Awake + OnEnable",
         [] {
             GameObject* go = GameObject::Create("I", nullptr, false);
             // On an inactive object this writes nothing, so "--" is the first entry.
             go->AddComponent<Probe>("a");
             Trace().push_back("--");
             go->SetActive(true);
         },
         {"--", "a:Awake", "a:OnEnable"}},
        {"an inactive child stays asleep when its parent activates",
         [] {
             GameObject* root = GameObject::Create("R");
             GameObject* child = GameObject::Create("C", &root->GetTransform(), false);
             child->AddComponent<Probe>("c");
             root->SetActive(false);
             // Toggling the root does not touch the child's own flag, which is still false, so
             // nothing is recorded before the marker. The child wakes later through its own flag
             // because the root is active by then.
             root->SetActive(true);
             Trace().push_back("--");
             child->SetActive(true);
         },
         {"--", "c:Awake", "c:OnEnable"}},
        {"a panel deactivated before its first frame gets Start only when shown",
         [] {
             GameObject* go = Instantiate(PairTemplate());
             go->SetActive(false);
             // Start is still owed but must not run while the pair is inactive. After the marker
             // one frame is enough to deliver it, once OnEnable has run a second time.
             coretest::RunFrames(2);
             Trace().push_back("--");
             go->SetActive(true);
             coretest::RunFrames(1);
         },
         {"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable", "a:OnDisable", "b:OnDisable", "--", "a:OnEnable",
          "b:OnEnable", "a:Start", "b:Start"}},
        {"a call made right after instantiate comes before Start",
         [] {
             GameObject* go = Instantiate(PairTemplate());
             go->GetComponent<Probe>()->Note("Show");
             coretest::RunFrames(1);
         },
         {"a:Awake", "b:Awake", "a:OnEnable", "b:OnEnable", "a:Show", "a:Start", "b:Start"}},
        {"destroy: hooks at the end of the frame, OnDisable then OnDestroy; no Update after Destroy",
         [] {
             GameObject* go = GameObject::Create("D");
             // Ticks are on so that an Update after Destroy would show up in the trace.
             go->AddComponent<Probe>("a", true);
             coretest::RunFrames(1);
             Trace().clear();
             Destroy(go);
             Destroy(go);  // idempotent
             Trace().push_back("--");
             coretest::RunFrames(1);
         },
         {"--", "a:OnDisable", "a:OnDestroy"}},
        {"destroy one component: the object and its other components stay",
         [] {
             GameObject* go = GameObject::Create("D");
             auto* a = go->AddComponent<Probe>("a");
             go->AddComponent<Probe>("b");
             Trace().clear();
             // a had woken but not started, so it gets OnDisable and OnDestroy without a Start. b
             // still starts in the same frame, before a's hooks run at its end.
             Destroy(a);
             coretest::RunFrames(1);
             Trace().push_back(go->GetComponent<Probe>() ? "left:b" : "left:none");
         },
         {"b:Start", "a:OnDisable", "a:OnDestroy", "left:b"}},
        {"destroying an inactive pooled copy: OnDestroy without OnDisable",
         [] {
             GameObject* go = Instantiate(PairTemplate());
             go->SetActive(false);
             // The copy's OnDisable already ran on deactivation and is dropped here; destruction
             // must not run it a second time.
             Trace().clear();
             Destroy(go);
             coretest::RunFrames(1);
         },
         {"a:OnDestroy", "b:OnDestroy"}},
        {"an object that never woke gets no OnDestroy",
         [] {
             GameObject* go = GameObject::Create("N", nullptr, false);
             go->AddComponent<Probe>("a");
             // The object was never active, so its probe never had an Awake for an OnDestroy to
             // match. The expected trace is empty.
             Destroy(go);
             coretest::RunFrames(1);
         },
         {}},
        {"scene load: creation steps, then the loaded event, then (next frame) start steps",
         [] {
             SceneManager::Register("S", 1, [](Scene&) {
                 GameObject::Create("A")->AddComponent<Probe>("a");
                 GameObject::Create("B")->AddComponent<Probe>("b");
             });
             // The event is static and would keep this handler after the case ends, hence the id
             // and the Unsubscribe below.
             auto id = SceneManager::onSceneLoaded.Subscribe([](Scene& s) { Trace().push_back("loaded:" + s.GetName()); });
             // Asks for the load; the scene is built during the frames that follow. Hooks run per
             // component as the builder adds it, so a is enabled before b wakes.
             SceneManager::LoadScene("S");
             coretest::RunFrames(2);
             SceneManager::onSceneLoaded.Unsubscribe(id);
         },
         {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "loaded:S", "a:Start", "b:Start"}},
        {"single-mode load: the old scene's objects (pooled inactive copies too) get their hooks; survivors none",
         [] {
             SceneManager::Register("Next", 2, [](Scene&) {});
             GameObject* pooled = Instantiate(PairTemplate());
             pooled->SetActive(false);
             GameObject* keep = GameObject::Create("Keep");
             keep->AddComponent<Probe>("k");
             // Takes the object out of the scene being replaced. Its Start is therefore the only
             // hook it gets here.
             DontDestroyOnLoad(keep);
             GameObject::Create("Live")->AddComponent<Probe>("l");
             Trace().clear();
             // Probes of the old scene still get their Start in the frame that replaces it. Then
             // OnDisable runs for what is active, and OnDestroy follows in creation order: the
             // pooled pair was made before Live. The pair has no OnDisable because it was already
             // inactive.
             SceneManager::LoadScene("Next");
             coretest::RunFrames(1);
         },
         {"k:Start", "l:Start", "l:OnDisable", "a:OnDestroy", "b:OnDestroy", "l:OnDestroy"}},
    };
}

TEST_P(LifecycleOrder, Trace) {
    // Cases() returns a temporary vector, so the row is copied; a reference into it would dangle
    // after this statement.
    const HookCase c = Cases()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(TakeTrace(), c.expected) << c.name;
}

// The range follows the table's size, so a new row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Hooks, LifecycleOrder, ::testing::Range(0, static_cast<int>(Cases().size())));

using Lifecycle = coretest::CoreTest;

// Follows one object through destruction. Raw pointers stay usable until the end of the frame,
// while weak references and lookups treat the object as gone from the moment of the call.
TEST_F(Lifecycle, DestroyIsDeferredAndWeakRefsReadEmptyAtOnce) {
    GameObject* go = GameObject::Create("Enemy");
    auto* probe = go->AddComponent<Probe>("e");
    GameObject* child = GameObject::Create("Child", &go->GetTransform());
    WeakRef<GameObject> weak = go->Weak();
    WeakRef<Probe> weakProbe = probe;
    WeakRef<GameObject> weakChild = child;
    Frames(1);
    // Taken before Destroy, as the baseline for the check that the memory was really given back.
    const int live = Object::LiveObjectCount();

    Destroy(go);
    EXPECT_TRUE(go->IsDestroyed());
    // The child was not passed to Destroy; the mark spreads down the hierarchy within the call.
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_FALSE(weak);
    EXPECT_EQ(weakProbe.Get(), nullptr);
    EXPECT_EQ(weakChild.Get(), nullptr);
    EXPECT_EQ(go->GetName(), "Enemy");  // memory valid until the end of the frame
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr);

    Frames(1);
    EXPECT_LT(Object::LiveObjectCount(), live);  // freed (object, child, their components)
    EXPECT_EQ(weak.Get(), nullptr);

    // A new object may take the freed slot; the old reference still reads empty.
    GameObject* other = GameObject::Create("Other");
    // Checked again now that a new object exists: a weak reference must tell the old object from a
    // newcomer, even one in the same slot.
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_EQ(other->Weak().Get(), other);
}

TEST_F(Lifecycle, DestroyedObjectStopsUpdatingAtOnce) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* pa = a->AddComponent<Probe>("a");
    auto* pb = b->AddComponent<Probe>("b");
    int bUpdates = 0;
    pb->onUpdate = [&](Probe&) { ++bUpdates; };
    Frames(1);
    // Set after the first frame, so b has updated once by then. In the second frame a destroys b
    // before b's turn, and the count stays at 1.
    pa->onUpdate = [b](Probe&) { Destroy(b); };  // a updates before b
    Frames(1);
    EXPECT_EQ(bUpdates, 1);  // b did not update in the frame it was destroyed
}

TEST_F(Lifecycle, DestroyAfterDelayUsesGameTime) {
    GameObject* go = GameObject::Create("Temp");
    WeakRef<GameObject> weak = go;
    // The delay is counted in game time at 1/60 s a frame, so 60 frames make exactly the second
    // asked for.
    Destroy(go, 1.0f);
    Frames(59);  // 0.983 s
    EXPECT_TRUE(weak);
    Frames(1);  // 1.0 s
    EXPECT_FALSE(weak);
    GameObject* paused = GameObject::Create("Paused");
    WeakRef<GameObject> weakPaused = paused;
    Destroy(paused, 0.5f);
    Time::SetTimeScale(0);
    // Two seconds of real time pass but no game time, so the 0.5 s delay does not move.
    Frames(120);
    EXPECT_TRUE(weakPaused);
    Time::SetTimeScale(1);
    // 31 frames are 0.517 s, one frame more than the delay needs, which leaves room for rounding.
    Frames(31);
    EXPECT_FALSE(weakPaused);
}

TEST_F(Lifecycle, DuplicateSingletonRemovesItsComponentInAwake) {
    // Static because a member function of a local struct cannot use the enclosing function's
    // automatic variables.
    static Probe* instance = nullptr;
    // A static keeps its value when the test is repeated in the same process, so it is cleared by
    // hand.
    instance = nullptr;
    struct Single : Component {
        bool registered = false;
        void Awake() override {
            if (instance) {
                // Destruction is deferred, so the component's memory stays valid while Awake
                // returns and while the test reads dup below.
                Destroy(this);
                return;
            }
            registered = true;
        }
        void Start() override { Trace().push_back("single:Start"); }
    };
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Single>();
    // Set after the first Single has woken, so that one registers and the next finds the place
    // taken. Any non-null pointer would do; here it is a probe on the same object.
    instance = first->AddComponent<Probe>("first");
    GameObject* second = GameObject::Create("Second");
    Single* dup = second->AddComponent<Single>();
    EXPECT_FALSE(dup->registered);
    EXPECT_TRUE(dup->IsDestroyed());
    TakeTrace();
    Frames(1);
    EXPECT_FALSE(second->IsDestroyed());  // only the component went
    EXPECT_EQ(second->GetComponent<Single>(), nullptr);
    // One single:Start proves that the duplicate never started, although it had been added before
    // the frame ran.
    EXPECT_EQ(TakeTrace(), (Strings{"single:Start", "first:Start"}));
}

TEST_F(Lifecycle, DestructionHooksMayDestroyOthersAndRepeat) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* pa = a->AddComponent<Probe>("a");
    b->AddComponent<Probe>("b");
    // Runs during the end-of-frame sweep, so the sweep has to pick up objects marked while it is
    // under way. The second call must not give b a second set of hooks.
    pa->onDestroy = [b](Probe&) {
        Destroy(b);
        Destroy(b);
    };
    Destroy(a);
    Frames(1);
    // a never started (destroyed first); b did, then went in the same sweep through a's hook.
    EXPECT_EQ(TakeTrace(), (Strings{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "b:Start", "a:OnDisable",
                                    "a:OnDestroy", "b:OnDisable", "b:OnDestroy"}));
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    GameObject* hidden = GameObject::Create("Hidden", nullptr, false);
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<Probe>("g");
    TakeTrace();
    // The object's own active flag is untouched. It goes inactive because an ancestor is, and the
    // move back to the root enables it again without another Awake.
    go->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_FALSE(go->ActiveInHierarchy());
    go->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(go->ActiveInHierarchy());
    EXPECT_EQ(TakeTrace(), (Strings{"g:OnDisable", "g:OnEnable"}));
}

TEST_F(Lifecycle, SetEnabledGatesUpdateAndRunsHooks) {
    GameObject* go = GameObject::Create("E");
    auto* p = go->AddComponent<Probe>("p");
    Frames(1);
    // Updates stop at 1 through the two disabled frames and reach 2 after enabling. The trace
    // shows OnEnable again but no second Start.
    p->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(p->updates, 1);
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(TakeTrace(), (Strings{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnEnable"}));
}

TEST_F(Lifecycle, FindsSeeInactiveOnlyWhenAsked) {
    // Three probes: one active, one on an inactive object and one on an active object in the
    // persistent scene. Searches cover the persistent scene too, so the type counts are 2 without
    // inactive objects and 3 with them.
    GameObject* on = GameObject::Create("On");
    on->SetTag("TempSounds");
    on->AddComponent<Probe>("on");
    GameObject* off = GameObject::Create("Off", nullptr, false);
    off->SetTag("TempSounds");
    off->AddComponent<Probe>("off");
    GameObject* persistent = GameObject::Create("Kept");
    persistent->AddComponent<Probe>("kept");
    DontDestroyOnLoad(persistent);

    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_EQ(GameObject::Find("On"), on);
    EXPECT_EQ(GameObject::FindWithTag("TempSounds").size(), 1u);
    EXPECT_EQ(FindObjectOfType<Probe>(), on->GetComponent<Probe>());
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(persistent->GetScene(), SceneManager::GetPersistentScene());
    on->SetActive(false);
    // With On inactive, the search falls through to the persistent object; asking for inactive
    // ones brings On back as the first match.
    EXPECT_EQ(FindObjectOfType<Probe>(), persistent->GetComponent<Probe>());
    EXPECT_EQ(FindObjectOfType<Probe>(true), on->GetComponent<Probe>());
}

TEST_F(Lifecycle, ComponentLookupsWalkTheHierarchy) {
    GameObject* root = GameObject::Create("Root");
    auto* rp = root->AddComponent<Probe>("r");
    GameObject* mid = GameObject::Create("Mid", &root->GetTransform());
    GameObject* leaf = GameObject::Create("Leaf", &mid->GetTransform(), false);
    auto* lp = leaf->AddComponent<Probe>("l");
    // The search upward starts at the object itself and accepts its own probe although the leaf is
    // inactive. mid has no probe, so from there it reaches the root.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), lp);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), rp);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);  // the leaf is inactive
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), lp);
    std::vector<Probe*> all;
    // Includes the object it is called on: the root's probe and the leaf's make 2.
    root->GetComponentsInChildren<Probe>(all, true);
    EXPECT_EQ(all.size(), 2u);
    // The path is relative to the root and leaves out its name. An inactive leaf is found as well.
    EXPECT_EQ(root->GetTransform().Find("Mid/Leaf"), &leaf->GetTransform());
}

}  // namespace
