// Pools of template copies: sizes, reuse order, growth, entries destroyed from outside, Destroy and
// refill, named pools, and which copies survive scene loads.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "game/services/GameEngineFixture.h"
#include "game/services/PoolComponent.h"
#include "game/services/PoolObject.h"
#include "game/services/PoolsManager.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/TextHash.h"
#include "platform/core/Transform.h"

namespace {

struct Counters {
    int awake = 0, enable = 0, disable = 0;
};
Counters gCounters;

class Pooled : public engine::Component {
public:
    int id = 0;

protected:
    void Awake() override {
        static int next = 0;
        id = ++next;
        ++gCounters.awake;
    }
    void OnEnable() override { ++gCounters.enable; }
    void OnDisable() override { ++gCounters.disable; }
};

class Marker : public engine::Component {};

class PoolTest : public nftest::GameEngineTest {
protected:
    void SetUp() override {
        GameEngineTest::SetUp();
        gCounters = {};
        LoadScene("Stage", 2);
    }
    engine::Template enemy{"Enemy", [](engine::GameObject& root) { root.AddComponent<Pooled>(); }};
    engine::Template circle{"Circle", [](engine::GameObject& root) { root.AddComponent<Marker>(); }};
};

int ActiveCount(nf::Pool<Pooled>& pool) {
    int n = 0;
    for (int i = 0; i < pool.Count(); ++i)
        if (pool.EntityAt(i) && pool.EntityAt(i)->GetGameObject().ActiveSelf()) ++n;
    return n;
}

}  // namespace

TEST_F(PoolTest, StartsWithStartingSizePlusOneInactiveCopies) {
    struct Case { int startingSize; int copies; };
    for (Case c : {Case{0, 1}, Case{5, 6}, Case{10, 11}, Case{-3, 0}}) {
        nf::PoolComponent<Pooled> pool(enemy, c.startingSize);
        EXPECT_EQ(pool.Count(), c.copies) << c.startingSize;
        EXPECT_EQ(ActiveCount(pool), 0);
        EXPECT_TRUE(pool.CompareHash(engine::TextHash("Enemy")));  // named after the template
        pool.Destroy();
    }
    // Every copy ran its creation step before being deactivated.
    EXPECT_EQ(gCounters.awake, 1 + 6 + 11);
    EXPECT_EQ(gCounters.disable, 1 + 6 + 11);
}

TEST_F(PoolTest, HandsOutTheOldestFreeEntityAndGrowsWhenAllAreInUse) {
    nf::PoolComponent<Pooled> pool("Bats", enemy, 1);
    ASSERT_EQ(pool.Count(), 2);
    Pooled* first = pool.GetEntity();
    Pooled* second = pool.GetEntity();
    EXPECT_EQ(first, pool.EntityAt(0));
    EXPECT_EQ(second, pool.EntityAt(1));
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_TRUE(first->IsActiveAndEnabled());  // activation hooks have run

    Pooled* third = pool.GetEntity();  // all in use: one more copy
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(third, pool.EntityAt(2));

    // Returning is deactivating; with two free, the one created first comes back.
    third->GetGameObject().SetActive(false);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(pool.GetEntity(), second);
    EXPECT_EQ(pool.GetEntity(), third);
    EXPECT_EQ(pool.Count(), 3);

    // A free entity is one whose own flag is off: an active copy under an inactive parent is in use.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    first->GetTransform().SetParent(&holder->GetTransform());
    holder->SetActive(false);
    EXPECT_NE(pool.GetEntity(), first);

    pool.DisableAllEntities();
    EXPECT_EQ(ActiveCount(pool), 0);
}

TEST_F(PoolTest, EntriesDestroyedFromOutsideAreDroppedInOrder) {
    nf::PoolComponent<Pooled> pool("Slimes", enemy, 3);
    std::vector<Pooled*> before;
    for (int i = 0; i < pool.Count(); ++i) before.push_back(pool.EntityAt(i));
    engine::Destroy(&before[0]->GetGameObject());
    engine::Destroy(&before[2]->GetGameObject());

    Pooled* got = pool.GetEntity();
    EXPECT_EQ(got, before[1]);
    EXPECT_EQ(pool.Count(), 3);  // the dead entry in front was dropped; the scan stopped at a free one
    Frames(1);                   // the destroyed objects are swept
    pool.DisableAllEntities();   // drops the remaining dead entry
    ASSERT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.EntityAt(0), before[1]);
    EXPECT_EQ(pool.EntityAt(1), before[3]);
}

TEST_F(PoolTest, DestroyThenRefill) {
    nf::PoolComponent<Pooled> pool("Ghosts", enemy, 2);
    std::set<int> oldIds;
    for (int i = 0; i < pool.Count(); ++i) oldIds.insert(pool.EntityAt(i)->id);
    pool.Destroy();
    EXPECT_EQ(pool.Count(), 0);
    Frames(1);
    Pooled* fresh = pool.GetEntity();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(oldIds.count(fresh->id), 0u);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_TRUE(fresh->GetGameObject().ActiveSelf());
}

TEST_F(PoolTest, PersistenceOfCopiesDependsOnTheParent) {
    engine::Scene* persistent = engine::SceneManager::GetPersistentScene();
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    nf::PoolComponent<Pooled> childPool("Children", enemy, 0, &parent->GetTransform(), true);
    Pooled* child = childPool.GetEntity();
    EXPECT_EQ(child->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_NE(child->GetGameObject().GetScene(), persistent);

    nf::PoolComponent<Pooled> rootPool("Roots", enemy, 0, nullptr, true);
    Pooled* root = rootPool.GetEntity();
    EXPECT_EQ(root->GetGameObject().GetScene(), persistent);

    nf::PoolComponent<Pooled> stagePool("Stage copies", enemy, 0);
    LoadScene("Menu", 1);
    Frames(1);
    EXPECT_NE(rootPool.EntityAt(0), nullptr);    // survived the load
    EXPECT_EQ(childPool.EntityAt(0), nullptr);   // went with the stage scene
    EXPECT_EQ(stagePool.EntityAt(0), nullptr);
    Pooled* refill = stagePool.GetEntity();      // the pool refills in the new scene
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(stagePool.Count(), 1);
}

TEST_F(PoolTest, TemplateWithoutThePooledComponentGivesNothing) {
    nf::PoolComponent<Pooled> wrong("Wrong", circle, 2);
    EXPECT_EQ(wrong.Count(), 0);
    EXPECT_EQ(wrong.GetEntity(), nullptr);
}

TEST_F(PoolTest, PoolsManagerBuildsNamedPools) {
    nf::PoolObject direct(circle, 4);
    EXPECT_EQ(direct.Count(), 5);
    EXPECT_NE(direct.GetEntity<Marker>(), nullptr);

    engine::GameObject* holder = engine::GameObject::Create("Pools", nullptr, false);
    std::vector<nf::PoolData> list = {
        {"Warning Circle", &circle, 2},
        {"Enemy Bat", &enemy, 0},
        {"Warning Circle", &circle, 4},  // same name: replaces the first in the map
        {"Broken", nullptr, 3},          // no template: skipped
    };
    auto* pools = holder->AddComponent<nf::PoolsManager>(list);
    EXPECT_EQ(pools->PoolCount(), 0);  // not built before the component is created
    holder->SetActive(true);
    EXPECT_EQ(pools->PoolCount(), 2);
    ASSERT_NE(pools->GetPool("Warning Circle"), nullptr);
    EXPECT_EQ(pools->GetPool("Warning Circle")->Count(), 5);
    EXPECT_EQ(pools->GetPool(engine::TextHash("Enemy Bat")), pools->GetPool("Enemy Bat"));
    EXPECT_NE(pools->GetEntity<Marker>("Warning Circle"), nullptr);
    EXPECT_NE(pools->GetEntity<Pooled>(engine::TextHash("Enemy Bat")), nullptr);
    EXPECT_EQ(pools->GetEntity<Marker>("Enemy Bat"), nullptr);  // wrong component type

    const int objects = engine::Object::LiveObjectCount();
    EXPECT_EQ(pools->GetPool("Nope"), nullptr);
    EXPECT_EQ(pools->GetEntity("Nope"), nullptr);
    EXPECT_EQ(pools->GetEntity<Marker>("Nope"), nullptr);
    EXPECT_EQ(engine::Object::LiveObjectCount(), objects);  // nothing created
}

// The pool keeps its free set from its copies' releases rather than scanning them: whatever happens to
// the copies from outside (handed back, taken again, parked under an inactive parent, destroyed whole
// or only their pooled component), every GetEntity gives exactly what a scan from the front would, and
// drops the same dead entries on the way.
TEST_F(PoolTest, HandsOutWhatAScanFromTheFrontWouldWhateverHappensToTheCopies) {
    nf::PoolComponent<Pooled> pool("Gems", enemy, 40);
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    std::mt19937 random(5);
    int handedOut = 0, reused = 0;
    for (int step = 0; step < 3000; ++step) {
        const int n = pool.Count();
        std::uniform_int_distribution<int> pick(0, n - 1);
        Pooled* some = pool.EntityAt(pick(random));
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
            case 0:
            case 1:
            case 2:
                if (some) some->GetGameObject().SetActive(false);  // handed back
                break;
            case 3:
                if (some) some->GetGameObject().SetActive(true);  // taken back into use by someone else
                break;
            case 4:
                if (some && step % 7 == 0) engine::Destroy(&some->GetGameObject());
                else if (some && step % 11 == 0) engine::Destroy(some);  // only the pooled component
                break;
            case 5:
                if (some) some->GetTransform().SetParent(some->GetTransform().GetParent() ? nullptr : &holder->GetTransform());
                if (step % 13 == 0) holder->SetActive(!holder->ActiveSelf());
                break;
            default: {
                // The scan's answer, worked out from the entries as they are.
                std::vector<Pooled*> entries;
                for (int i = 0; i < pool.Count(); ++i) entries.push_back(pool.EntityAt(i));
                size_t dropped = 0;
                Pooled* expected = nullptr;
                for (Pooled* e : entries) {
                    if (!e) {
                        ++dropped;
                        continue;
                    }
                    if (!e->GetGameObject().ActiveSelf()) {
                        expected = e;
                        break;
                    }
                }
                Pooled* got = pool.GetEntity();
                ASSERT_NE(got, nullptr);
                if (expected) {
                    ASSERT_EQ(got, expected) << "step " << step;
                    ASSERT_EQ(pool.Count(), static_cast<int>(entries.size() - dropped)) << "step " << step;
                    ++reused;
                } else {
                    ASSERT_EQ(pool.Count(), static_cast<int>(entries.size() - dropped) + 1) << "step " << step;
                    ASSERT_EQ(pool.EntityAt(pool.Count() - 1), got);
                }
                ASSERT_TRUE(got->GetGameObject().ActiveSelf());
                ++handedOut;
            }
        }
        if (step % 50 == 0) Frames(1);  // destroyed copies are swept now and then
    }
    EXPECT_GT(handedOut, 800);
    EXPECT_GT(reused, 400);
}
