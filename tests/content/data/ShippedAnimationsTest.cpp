// Every animator controller in the assets folder loads without an error, whether or not a test run
// happens to meet the character or enemy that uses it (the data mutation harness runs this against a
// mutated copy of the assets through NIGHTFIELD_ASSETS, for the same reason).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Paths.h"

namespace {

TEST(ShippedAnimations, EveryAnimatorControllerLoads) {
    int count = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(engine::Paths::Asset("anim"))) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::string error;
        EXPECT_NE(engine::LoadAnimatorController(e.path().string(), error), nullptr) << error;
        ++count;
    }
    EXPECT_GE(count, 10);
}

}  // namespace
