/*
 * Checks the typed reads of a JSON data file, both the values they give and the exact text of
 * their errors. ErrorOf runs a parse and one read and turns a thrown DataError into its message,
 * so a whole table of bad inputs can be compared as strings. A second test reads optional members,
 * where a missing or null value gives the fallback instead of an error.
 */
#include <gtest/gtest.h>

#include "platform/core/DataFile.h"

namespace {

// Parsing sits inside the try, so a syntax error and a failed read come back the same way. An
// empty result means nothing was thrown; any other exception type escapes and fails the test.
std::string ErrorOf(const std::function<void(const engine::DataNode&)>& read, std::string_view text) {
    try {
        auto f = engine::DataFile::Parse(text, "enemies.json");
        read(f.Root());
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(DataFile, ErrorsNameFilePathAndExpectation) {
    enum class Kind { A, B };
    const std::vector<std::pair<std::string_view, Kind>> kinds = {{"A", Kind::A}, {"B", Kind::B}};
    struct Case {
        const char* text;
        std::function<void(const engine::DataNode&)> read;
        const char* message;  // empty = reads fine
    };
    // Places are written as JSON Pointers, so the '/' in the key "a/b" appears as "~1". The
    // cut-off text is 7 bytes long and its error names byte 8, just past the end.
    const Case cases[] = {
        {R"({"enemies":[{"speed":1.5}]})", [](auto& r) { EXPECT_FLOAT_EQ(r["enemies"][0]["speed"].Float(), 1.5f); }, ""},
        {R"({"enemies":[{"speed":"fast"}]})", [](auto& r) { r["enemies"][0]["speed"].Float(); },
         "enemies.json: /enemies/0/speed: expected a number, found a string"},
        {R"({"enemies":[]})", [](auto& r) { r["enemies"][0]; }, "enemies.json: /enemies: expected at least 1 elements, found an array"},
        {R"({"hp":3000000000})", [](auto& r) { r["hp"].Int(); }, "enemies.json: /hp: expected a 32-bit integer, found an integer"},
        {R"({"hp":2.5})", [](auto& r) { r["hp"].Int(); }, "enemies.json: /hp: expected an integer, found a number"},
        {R"({"hp":12})", [](auto& r) { r["hp"].Int(0, 10); }, "enemies.json: /hp: expected an integer in 0..10, found 12"},
        {R"({})", [](auto& r) { r["hp"]; }, "enemies.json: /: missing member \"hp\""},
        {R"({"kind":"C"})", [&](auto& r) { r["kind"].Enum(kinds); }, "enemies.json: /kind: expected one of A, B, found \"C\""},
        {R"({"hp":1,"sped":2})", [](auto& r) { r.AllowOnly({"hp", "speed"}); }, "enemies.json: /sped: unknown member \"sped\""},
        {R"({"a/b":{"x":true}})", [](auto& r) { r["a/b"]["x"].Int(); }, "enemies.json: /a~1b/x: expected an integer, found a boolean"},
        {R"({"hp": )", [](auto&) {}, "enemies.json: not valid JSON at byte 8"},
        // Valid JSON whose number no double holds is an error of the file, not an escape from the reader.
        {R"({"hp": 1e999})", [](auto&) {}, "enemies.json: a number is out of range (larger than any double)"},
        {R"({"hp": -1e999})", [](auto&) {}, "enemies.json: a number is out of range (larger than any double)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read, c.text), c.message) << c.text;
}

TEST(DataFile, OptionalMembersAndDefaults) {
    // A null member counts as absent for Get, yet Keys still lists it, in file order rather than
    // sorted.
    auto f = engine::DataFile::Parse(R"({"n":2,"flag":true,"name":"Bat","none":null})", "x.json");
    auto r = f.Root();
    EXPECT_EQ(r.Get("n", 5), 2);
    EXPECT_EQ(r.Get("missing", 5), 5);
    EXPECT_EQ(r.Get("none", 5), 5);
    EXPECT_TRUE(r.Get("flag", false));
    EXPECT_EQ(r.Get("name", "x"), "Bat");
    EXPECT_FALSE(r.Optional("missing").has_value());
    EXPECT_EQ(r.Keys(), (std::vector<std::string>{"n", "flag", "name", "none"}));
}
