// Every test runs with the game's physics layers, as the game registers them: fixtures that build the
// game's templates without registering all of its content still meet the layers they were made for.
#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "platform/physics/Physics2D.h"

namespace {

class GameLayersEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        engine::Physics2D::UseLayerFile(engine::Paths::Asset("data/physics_layers.json"));
    }
};

[[maybe_unused]] ::testing::Environment* const kGameLayers =
    ::testing::AddGlobalTestEnvironment(new GameLayersEnvironment);

}  // namespace
