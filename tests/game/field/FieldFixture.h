/*
 * Builds the small world the field tests run in and the data they feed it. A template here is a
 * name plus a function that fits components onto the root object it is given. Data gathers such
 * templates into one StageFieldData, AddProps appends prop entries to it, and the test then passes
 * the result to a field's Init. MoveView shifts the object that carries the camera and
 * CameraManager, which is how a test drives a field that follows the view. The player pointer, the
 * random source and the easing host are global, so SetUp and TearDown bracket them for each test.
 */
#pragma once
// Shared set-up for the field tests: a headless engine with the null renderer and its test atlas, the
// easing host, a stage camera (CameraManager, portrait aspect, half size 2.8125 x 5 at size 5, parked
// where the test puts it) and small field templates: a chunk of a chosen size drawn with "test/square",
// walls and corners as plain markers, a prop with PropBehavior and a fence post.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../platform/render/RenderFixture.h"
#include "game/field/BossFenceBehavior.h"
#include "game/field/PropBehavior.h"
#include "game/field/StageChunkBehavior.h"
#include "game/field/StageFieldData.h"
#include "game/field/StageFieldManager.h"
#include "game/camera/CameraManager.h"
#include "game/services/EasingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace fieldtest {

// The size is captured by value because the function can run long after this call has returned.
// The chunk component gets the same renderer that was just sized.
inline std::shared_ptr<const engine::Template> ChunkTemplate(glm::vec2 size) {
    return std::make_shared<engine::Template>("Test Chunk", [size](engine::GameObject& root) {
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->SetSprite(engine::Atlas::Find("test/square"));
        r->SetDrawMode(engine::SpriteDrawMode::Tiled);
        r->SetSize(size);
        root.AddComponent<nf::StageChunkBehavior>()->SetSprite(r);
    });
}

inline std::shared_ptr<const engine::Template> MarkerTemplate(std::string name) {
    return std::make_shared<engine::Template>(std::move(name), [](engine::GameObject&) {});
}

// All props built from one template share a single DissolveSettings object, which the captured
// shared_ptr keeps alive.
inline std::shared_ptr<const engine::Template> PropTemplate(float dissolveDuration = 0.5f) {
    auto settings = std::make_shared<nf::DissolveSettings>();
    settings->duration = dissolveDuration;
    return std::make_shared<engine::Template>("Test Prop", [settings](engine::GameObject& root) {
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->SetSprite(engine::Atlas::Find("test/tile"));
        auto* p = root.AddComponent<nf::PropBehavior>();
        p->SetSpriteRenderer(r);
        p->SetDissolveSettings(settings);
    });
}

class FieldTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        nf::EasingManager::Install();
        // A fixed seed makes the scattering of props repeatable. A test that needs its own
        // sequence seeds again, as the prop count test does for each of its 200 rounds.
        engine::Random::InitState(1234);
        // Created inactive, so that position, camera size and CameraManager are all in place
        // before the object is switched on below.
        camera = engine::GameObject::Create("Main Camera", nullptr, false);
        camera->GetTransform().SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->SetOrthographicSize(5.f);
        camera->AddComponent<nf::CameraManager>();
        camera->SetActive(true);
        post = MarkerTemplate("Test Post");
    }
    void TearDown() override {
        // The pointer is static and would outlive the player object, so it is cleared before the
        // base class tears the world down.
        nf::StageFieldManager::SetPlayer(nullptr);
        RenderTest::TearDown();
        nf::EasingManager::Uninstall();
    }

    void MoveView(glm::vec2 at) { camera->GetTransform().SetPosition({at.x, at.y, -10}); }

    // Field data with the chunk and, optionally, every wall and corner.
    std::shared_ptr<nf::StageFieldData> Data(glm::vec2 chunkSize, bool walls = false) {
        auto d = std::make_shared<nf::StageFieldData>();
        d->name = "test";
        d->backgroundPrefab = ChunkTemplate(chunkSize);
        if (walls) {
            d->topPrefab = MarkerTemplate("Top Wall");
            d->bottomPrefab = MarkerTemplate("Bottom Wall");
            d->leftPrefab = MarkerTemplate("Left Wall");
            d->rightPrefab = MarkerTemplate("Right Wall");
            d->topLeftPrefab = MarkerTemplate("Top Left Corner");
            d->topRightPrefab = MarkerTemplate("Top Right Corner");
            d->bottomLeftPrefab = MarkerTemplate("Bottom Left Corner");
            d->bottomRightPrefab = MarkerTemplate("Bottom Right Corner");
        }
        return d;
    }
    // The chance is a percentage: with 30, a roll of 0.25 hits (30 > 25) and 0.4 does not. A hit
    // places 1 to maxAmount props. The order of calls matters, since tests find the pool of entry
    // i at PropPools()[i].
    static void AddProps(nf::StageFieldData& d, int maxAmount, float chance) {
        nf::StagePropData p;
        p.prefab = PropTemplate();
        p.maxAmount = maxAmount;
        p.chance = chance;
        d.propChances.push_back(std::move(p));
    }

    nf::StageFieldManager* MakeManager() {
        engine::GameObject* go = engine::GameObject::Create("Field Manager");
        return go->AddComponent<nf::StageFieldManager>();
    }

    // A player stand-in whose position the fields read.
    engine::GameObject* MakePlayer(glm::vec2 at) {
        engine::GameObject* p = engine::GameObject::Create("Player");
        p->GetTransform().SetPosition({at.x, at.y, 0});
        nf::StageFieldManager::SetPlayer(&p->GetTransform());
        return p;
    }

    // The fence comes back inactive and without a shape. The caller sets that first, for instance
    // with SetRadius, then calls Init and SpawnFence. The post template is passed by address, so
    // use one that lives as long as the fence, such as the fixture's post.
    template <class Fence>
    Fence* MakeFence(const engine::Template& postTemplate, float linkDistance) {
        engine::GameObject* go = engine::GameObject::Create("Fence", nullptr, false);
        auto* f = go->AddComponent<Fence>();
        f->SetFenceLink(&postTemplate);
        f->SetLinkDistance(linkDistance);
        return f;
    }

    static int ActiveCount(const std::vector<engine::GameObject*>& objects) {
        int n = 0;
        for (auto* o : objects) n += o->ActiveSelf() ? 1 : 0;
        return n;
    }

    engine::GameObject* camera = nullptr;
    std::shared_ptr<const engine::Template> post;
};

}  // namespace fieldtest
