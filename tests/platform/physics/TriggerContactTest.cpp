// Trigger contacts through real scene objects and frames: when begin/end events come, and to whom.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

namespace {

std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Writes "<object>+<other object>" on begin and "<object>-<other object>" on end.
class ContactProbe : public Component {
public:
    std::function<void(ContactProbe&, Collider2D&)> onEnter;

protected:
    void OnTriggerEnter2D(Collider2D& other) override {
        Trace().push_back(GetGameObject().GetName() + "+" + other.GetGameObject().GetName());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit2D(Collider2D& other) override {
        Trace().push_back(GetGameObject().GetName() + "-" + other.GetGameObject().GetName());
    }
};

constexpr int kPlayer = 1, kPlayerShot = 2, kEnemyShot = 4, kEnemy = 7;

class TriggerContacts : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Init(EngineConfig{});
        std::string error;
        auto settings = LoadPhysicsSettings(std::string(NIGHTFIELD_SOURCE_ASSETS) + "/data/physics_layers.json", error);
        ASSERT_TRUE(settings) << error;
        Physics2D::Configure(*settings);
        Trace().clear();
    }
    void TearDown() override {
        Engine::Get().Shutdown();
        Time::SetTimeScale(1);
        Trace().clear();
    }

    static GameObject* Circle(const char* name, int layer, glm::vec2 at, float r = 0.5f, bool active = true) {
        GameObject* go = GameObject::Create(name, nullptr, false);
        go->SetLayer(layer);
        go->GetTransform().SetPosition({at.x, at.y, 0});
        go->AddComponent<CircleCollider2D>(r);
        go->AddComponent<ContactProbe>();
        go->SetActive(active);
        return go;
    }
    // Runs frames until one physics step (and its callbacks) has happened.
    static void Step() {
        const int64_t before = Time::FixedStepCount();
        for (int i = 0; i < 10 && Time::FixedStepCount() == before; ++i) Engine::Get().RunFrame();
        ASSERT_GT(Time::FixedStepCount(), before);
    }
    static std::vector<std::string> Take() {
        std::vector<std::string> t;
        t.swap(Trace());
        return t;
    }
    using Trace_ = std::vector<std::string>;
};

TEST_F(TriggerContacts, EnablingWhileOverlappingBeginsAtTheNextStepAndDisablingEndsIt) {
    GameObject* player = Circle("player", kPlayer, {0, 0});
    GameObject* enemy = Circle("enemy", kEnemy, {0.5f, 0});
    auto* col = enemy->GetComponent<CircleCollider2D>();
    col->SetEnabled(false);
    Step();
    Step();
    EXPECT_TRUE(Take().empty());

    col->SetEnabled(true);
    EXPECT_TRUE(Trace().empty());  // never from inside the enable call
    Step();
    EXPECT_EQ(Take(), (Trace_{"player+enemy", "enemy+player"}));
    Step();
    EXPECT_TRUE(Take().empty());  // no "still touching" events

    col->SetEnabled(false);
    EXPECT_TRUE(Trace().empty());
    Step();
    EXPECT_EQ(Take(), (Trace_{"player-enemy", "enemy-player"}));

    // Off and on again before the step: the contact ends and begins anew.
    col->SetEnabled(true);
    Step();
    Take();
    col->SetEnabled(false);
    col->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Trace_{"player-enemy", "enemy-player", "player+enemy", "enemy+player"}));
    (void)player;
}

TEST_F(TriggerContacts, DeactivatingInTheFirstHandlerDoesNotHideTheBeginFromTheOtherParty) {
    // Table: which party is told first depends on creation order; test both.
    for (bool shotFirst : {true, false}) {
        GameObject* shot = nullptr;
        GameObject* enemy = nullptr;
        if (shotFirst) {
            shot = Circle("shot", kPlayerShot, {10, 0}, 0.2f);
            enemy = Circle("enemy", kEnemy, {30, 0}, 0.3f);
        } else {
            enemy = Circle("enemy", kEnemy, {30, 0}, 0.3f);
            shot = Circle("shot", kPlayerShot, {10, 0}, 0.2f);
        }
        shot->GetComponent<ContactProbe>()->onEnter = [](ContactProbe& self, Collider2D&) {
            self.GetGameObject().SetActive(false);  // a self-destructing shot
        };
        Step();
        enemy->GetTransform().SetPosition({10.3f, 0, 0});
        Step();
        Trace_ expected = shotFirst ? Trace_{"shot+enemy", "enemy+shot"} : Trace_{"enemy+shot", "shot+enemy"};
        EXPECT_EQ(Take(), expected) << "shot first: " << shotFirst;
        Step();  // the deactivated shot's contact ends, for both
        Trace_ ended = shotFirst ? Trace_{"shot-enemy", "enemy-shot"} : Trace_{"enemy-shot", "shot-enemy"};
        EXPECT_EQ(Take(), ended) << "shot first: " << shotFirst;
        Destroy(shot);
        Destroy(enemy);
        Step();
        Take();
    }
}

TEST_F(TriggerContacts, LayerMatrixDecidesWhoMeets) {
    struct Case {
        int a, b;
        bool meet;
    };
    const Case cases[] = {{kPlayer, kEnemy, true},          {kPlayerShot, kEnemy, true},
                          {kPlayer, kEnemyShot, true},      {kEnemy, kEnemy, false},
                          {kPlayerShot, kPlayer, false},    {kEnemyShot, kEnemy, false},
                          {kPlayerShot, kEnemyShot, false}, {0, 0, true}};
    for (const Case& c : cases) {
        GameObject* a = Circle("a", c.a, {0, 0});
        GameObject* b = Circle("b", c.b, {0.2f, 0});
        Step();
        EXPECT_EQ(Take().size(), c.meet ? 2u : 0u) << c.a << " vs " << c.b;
        Destroy(a);
        Destroy(b);
        Step();
        Take();
    }
}

TEST_F(TriggerContacts, NoStepsAndNoEventsWhileTheTimeScaleIsZero) {
    Circle("player", kPlayer, {0, 0});
    Time::SetTimeScale(0);
    const int64_t steps = Time::FixedStepCount();
    Circle("enemy", kEnemy, {0.2f, 0});
    for (int i = 0; i < 30; ++i) Engine::Get().RunFrame();
    EXPECT_EQ(Time::FixedStepCount(), steps);
    EXPECT_TRUE(Take().empty());
    Time::SetTimeScale(1);
    Step();
    EXPECT_EQ(Take(), (Trace_{"player+enemy", "enemy+player"}));
}

TEST_F(TriggerContacts, DestroyingAPartyEndsTheContactForTheOther) {
    GameObject* player = Circle("player", kPlayer, {0, 0});
    GameObject* enemy = Circle("enemy", kEnemy, {0.2f, 0});
    Step();
    Take();
    Destroy(enemy);
    Engine::Get().RunFrame();  // the sweep at the end of this frame tears the enemy down
    EXPECT_EQ(Take(), (Trace_{"player-enemy"}));
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics2D::Get().World().Contacts().size(), 0u);
    (void)player;

    // Destroying only the collider: its own object hears the end too.
    GameObject* other = Circle("other", kEnemy, {0.2f, 0});
    Step();
    Take();
    Destroy(other->GetComponent<CircleCollider2D>());
    Engine::Get().RunFrame();
    EXPECT_EQ(Take(), (Trace_{"player-other", "other-player"}));
}

TEST_F(TriggerContacts, PooledObjectMovedRightAfterActivationOnlyTouchesWhereItIsNow) {
    Circle("player", kPlayer, {0, 0});
    // Returned to its pool on top of the player, taken again and sent far away in the same frame.
    GameObject* enemy = Circle("enemy", kEnemy, {0.1f, 0}, 0.3f, false);
    Step();
    enemy->SetActive(true);
    enemy->GetTransform().SetPosition({20, 0, 0});
    Step();
    Step();
    EXPECT_TRUE(Take().empty());
    // And the other way round: activated far away, moved onto the player.
    enemy->SetActive(false);
    Step();
    enemy->SetActive(true);
    enemy->GetTransform().SetPosition({0.2f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Trace_{"player+enemy", "enemy+player"}));
    // Reused from the pool at once while still inside: the old life ends, the new one begins.
    enemy->SetActive(false);
    enemy->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Trace_{"player-enemy", "enemy-player", "player+enemy", "enemy+player"}));
}

TEST_F(TriggerContacts, ComponentsOfTheColliderObjectHearTheContact) {
    // The player's collider sits on a child; the child's helper hears it, the parent does not.
    GameObject* player = GameObject::Create("player");
    player->AddComponent<ContactProbe>();
    GameObject* helper = GameObject::Create("helper", &player->GetTransform(), false);
    helper->SetLayer(kPlayer);
    helper->AddComponent<ContactProbe>();
    helper->AddComponent<CircleCollider2D>(0.4f);
    helper->AddComponent<ContactProbe>();  // a second listener on the same object
    helper->SetActive(true);
    Circle("enemy", kEnemy, {0.5f, 0});
    Step();
    EXPECT_EQ(Take(), (Trace_{"helper+enemy", "helper+enemy", "enemy+helper"}));
}

TEST_F(TriggerContacts, BodiesMoveInTheStepAndKeepContactsWhenNotSimulated) {
    Physics2D::SetGravity({0, -10});
    GameObject* dagger = Circle("dagger", kPlayerShot, {0, 0}, 0.1f);
    auto* body = dagger->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->AddForce({2, 0}, ForceMode2D::Impulse);
    body->SetAngularVelocity(90);
    for (int i = 0; i < 10; ++i) Step();  // 0.2 s
    EXPECT_NEAR(dagger->GetTransform().GetPosition().x, 0.4f, 1e-4f);
    EXPECT_GT(dagger->GetTransform().GetRotation(), 17.0f);  // 18 degrees less the angular drag

    body->SetVelocity({0, 0});
    body->SetGravityScale(1);
    body->SetDrag(0);
    Step();
    EXPECT_NEAR(body->GetVelocity().y, -0.2f, 1e-5f);
    EXPECT_NEAR(dagger->GetTransform().GetPosition().y, -0.004f, 1e-5f);

    // Knock-back: the enemy's body stops simulating while it touches the player; the contact stays.
    GameObject* player = Circle("player", kPlayer, {5, 0});
    GameObject* enemy = Circle("enemy", kEnemy, {5.3f, 0});
    auto* enemyBody = enemy->AddComponent<Rigidbody2D>();
    enemyBody->SetGravityScale(0);
    Step();
    Take();
    enemyBody->SetSimulated(false);
    enemyBody->SetVelocity({100, 0});
    Step();
    Step();
    enemyBody->SetSimulated(true);
    enemyBody->SetVelocity({0, 0});
    Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(player->GetComponent<CircleCollider2D>()->IsTouching(*enemy->GetComponent<CircleCollider2D>()));
    EXPECT_FLOAT_EQ(enemy->GetTransform().GetPosition().x, 5.3f);
    Physics2D::SetGravity({0, -9.81f});
}

TEST_F(TriggerContacts, BoundsFollowTheCurrentPlacementAndRuntimeSizes) {
    GameObject* go = GameObject::Create("box");
    auto* box = go->AddComponent<BoxCollider2D>(glm::vec2(2, 1));
    box->SetOffset({1, 0});
    go->GetTransform().SetPosition({3, 4, 0});
    Bounds2D b = box->GetBounds();
    EXPECT_FLOAT_EQ(b.center.x, 4);
    EXPECT_FLOAT_EQ(b.center.y, 4);
    EXPECT_FLOAT_EQ(b.extents.x, 1);
    EXPECT_FLOAT_EQ(b.extents.y, 0.5f);
    go->GetTransform().SetRotation(90);  // turned a quarter: the offset and the long side turn with it
    b = box->GetBounds();
    EXPECT_NEAR(b.center.x, 3, 1e-5f);
    EXPECT_NEAR(b.center.y, 5, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1, 1e-5f);

    // A circle grown at run time reaches a collider it did not touch before.
    GameObject* field = Circle("field", 3, {0, 0}, 0.5f);  // PlayerField
    Circle("enemy", kEnemy, {2, 0}, 0.2f);
    Step();
    EXPECT_TRUE(Take().empty());
    field->GetComponent<CircleCollider2D>()->SetRadius(2);
    Step();
    EXPECT_EQ(Take(), (Trace_{"field+enemy", "enemy+field"}));
}

}  // namespace

TEST_F(TriggerContacts, TheLayerFileNamedByTheGameIsReadAtOnceWhilePhysicsRuns) {
    const std::string path =
        std::string(NIGHTFIELD_TEST_TMP) + "/layers-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path) << R"({"cellSize":2,"layers":{"A":3,"B":9},"interactions":{"A":["B"]}})";
    Physics2D::UseLayerFile(path);
    EXPECT_EQ(Physics2D::NameToLayer("A"), 3);
    EXPECT_EQ(Physics2D::LayerToName(9), "B");
    EXPECT_TRUE(Physics2D::Layers().Interacts(3, 9));
    EXPECT_FALSE(Physics2D::Layers().Interacts(3, 3));

    // A file that cannot be read is an error, and then every layer meets every layer.
    const int64_t errors = Log::ErrorCount();
    Physics2D::UseLayerFile(path + ".missing");
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_EQ(Physics2D::NameToLayer("A"), -1);
    EXPECT_TRUE(Physics2D::Layers().Interacts(3, 3));
    EXPECT_TRUE(Physics2D::Layers().Interacts(kPlayerShot, kPlayer));

    Physics2D::UseLayerFile(std::string(NIGHTFIELD_SOURCE_ASSETS) + "/data/physics_layers.json");
    EXPECT_EQ(Physics2D::NameToLayer("Enemy"), kEnemy);
    EXPECT_FALSE(Physics2D::Layers().Interacts(kPlayerShot, kPlayer));
    std::remove(path.c_str());
}
