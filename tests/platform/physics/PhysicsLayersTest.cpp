/*
 * Checks the layer matrix parsed from JSON: first the game's own file, then malformed texts, then
 * a small hand-written one. Loading and parsing both give a result that tests false on failure and
 * report the reason through the caller's error string. The tests that read layers therefore assert
 * the result first. An edit to the layer names or pairs in the game's data can fail the first
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/PhysicsLayers.h"

using namespace engine;

TEST(PhysicsLayers, GameFileNamesTheLayersAndWhoMeetsWhom) {
    std::string error;
    auto s = LoadPhysicsSettings(std::string(NIGHTFIELD_SOURCE_ASSETS) + "/data/physics_layers.json", error);
    ASSERT_TRUE(s) << error;
    const LayerMatrix& m = s->layers;
    EXPECT_EQ(m.IndexOf("Enemy"), 7);  // enemy bodies are found by this number
    // Looks layers up by name, so renumbering any layer but Enemy leaves the checks below valid.
    auto meets = [&](const char* a, const char* b) { return m.Interacts(m.IndexOf(a), m.IndexOf(b)); };
    EXPECT_TRUE(meets("Player", "Enemy"));
    EXPECT_TRUE(meets("Enemy", "Player"));
    EXPECT_TRUE(meets("PlayerProjectile", "Enemy"));
    EXPECT_TRUE(meets("PlayerField", "Enemy"));
    EXPECT_TRUE(meets("Player", "EnemyProjectile"));
    EXPECT_TRUE(meets("Player", "EnemyHazard"));
    EXPECT_TRUE(meets("Player", "Pickup"));
    // Crowds must stay cheap and shots must not hit their own side.
    EXPECT_FALSE(meets("Enemy", "Enemy"));
    EXPECT_FALSE(meets("PlayerProjectile", "Player"));
    EXPECT_FALSE(meets("EnemyProjectile", "Enemy"));
    EXPECT_FALSE(meets("PlayerProjectile", "EnemyProjectile"));
    EXPECT_GT(s->cellSize, 0.0f);
}

// The whole message is compared, so rewording a parser error means editing this table. The name
// given to the parser comes first, then the path to the offending member, with list entries by
// index, as in /interactions/A/0.
TEST(PhysicsLayers, BadFilesAreRejectedWithFileAndPath) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"layers":{"Enemy":32}})", "layers.json: /layers/Enemy: expected an integer in 0..31, found 32"},
        {R"({"layers":{"A":1,"B":1}})", "layers.json: /layers/B: layer 1 is already named \"A\""},
        {R"({"layers":{"A":1},"interactions":{"A":["B"]}})",
         "layers.json: /interactions/A/0: \"B\" is not a layer declared in /layers"},
        {R"({"layers":{"A":1},"interactions":{"C":["A"]}})",
         "layers.json: /interactions/C: \"C\" is not a layer declared in /layers"},
        {R"({"layers":{"A":1},"interactions":{"A":"A"}})",
         "layers.json: /interactions/A: expected a list of layer names, found a string"},
        {R"({"layers":{"A":1},"cellSize":0})", "layers.json: /cellSize: expected a number greater than 0 and at most 1000, found 0"},
        {R"({"layers":{"A":1},"cellSize":1e30})", "layers.json: /cellSize: expected a number greater than 0 and at most 1000, found 1e+30"},
        {R"({"layers":{"A":1},"cellsize":2})", "layers.json: /cellsize: unknown member \"cellsize\""},
        {R"({"interactions":{}})", "layers.json: /: missing member \"layers\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePhysicsSettings(c.text, "layers.json", error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

// Only B lists A, yet 3 and 9 must meet in either argument order. B also lists itself, so 9 meets
// 9, while 3 does not meet 3.
TEST(PhysicsLayers, MatrixIsSymmetric) {
    std::string error;
    auto s = ParsePhysicsSettings(R"({"layers":{"A":3,"B":9},"interactions":{"B":["A","B"]}})", "x.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->layers.Interacts(3, 9));
    EXPECT_TRUE(s->layers.Interacts(9, 3));
    EXPECT_TRUE(s->layers.Interacts(9, 9));
    EXPECT_FALSE(s->layers.Interacts(3, 3));
    // 40 lies outside 0..31 and must simply meet nothing.
    EXPECT_FALSE(s->layers.Interacts(3, 40));
}
