// Saved-record JSON: compact text in declaration order, floats that read back bit for bit, defaults for
// missing members, and per-record errors for wrong types and out-of-range values.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <random>

#include "platform/serialization/JsonRecord.h"

namespace {

using engine::json::ReadDataRecord;
using engine::json::ReadRecord;
using engine::json::ToJson;

// The fixed int32_t base lets a Kind hold any 32-bit number, so a stored 5 fits the type and only
// a check of the value can turn it down.
enum class Kind : int32_t { A = 0, B = 1 };
bool IsDefined(Kind k) { return k == Kind::A || k == Kind::B; }

// Item, like the two records below, must stay an aggregate: the tests build it as {Kind::B, 2},
// and a constructor of its own would break that.
struct Item {
    Kind kind = Kind::A;
    int32_t level = 0;
    template <class V>
    void Describe(V& v) {
        v("kind", kind);
        v("level", level);
    }
};

// The defaults of count, ratio and name are non-zero or non-empty, so a member left alone by the
// reader can be told from one reset to zero.
struct Sample {
    int32_t count = 7;
    bool flag = false;
    float ratio = 0.5f;
    std::string name = "x";
    std::vector<int32_t> ids;
    // Without a value this is written as null, while the empty ids vector is written as [].
    std::optional<std::vector<Item>> items;
    uint8_t small = 0;
    template <class V>
    void Describe(V& v) {
        // The order of these calls is the order of the members in the written text, so moving one
        // breaks the exact strings expected below.
        v("count", count);
        v("flag", flag);
        v("ratio", ratio);
        v("name", name);
        v("ids", ids);
        v("items", items);
        v("small", small);
    }
};

struct OneFloat {
    float f = 0;
    template <class V>
    void Describe(V& v) {
        v("f", f);
    }
};

TEST(JsonRecord, WritesOneCompactObjectInDeclarationOrder) {
    Sample s;
    s.count = -3;
    s.flag = true;
    // The quote and the line feed must come out as two-character escapes, while the Chinese
    // characters stay as they are.
    s.name = "护甲 \"q\"\n";
    s.ids = {0, 3, 3};
    s.items = std::vector<Item>{{Kind::B, 2}};
    EXPECT_EQ(R"({"count":-3,"flag":true,"ratio":0.5,"name":"护甲 \"q\"\n","ids":[0,3,3],"items":[{"kind":1,"level":2}],"small":0})",
              ToJson(s));
    EXPECT_EQ(R"({"count":7,"flag":false,"ratio":0.5,"name":"x","ids":[],"items":null,"small":0})", ToJson(Sample{}));
}

TEST(JsonRecord, FloatsAreShortestTextAndReadBackExactly) {
    // Each text has just enough digits to give the same float again: a third needs eight,
    // 0.33333334. Negative zero keeps a fraction, "-0.0", so that its sign survives.
    const std::vector<std::pair<float, const char*>> table = {
        {0.1f, "0.1"}, {12.5f, "12.5"}, {1.0f / 3.0f, "0.33333334"}, {100.0f, "100"}, {-0.0f, "-0.0"},
        {1e-7f, "1e-07"}, {16777216.0f, "16777216"}, {FLT_MAX, "3.4028235e+38"}, {1e-45f, "1e-45"},
    };
    for (const auto& [f, text] : table) {
        OneFloat r{f};
        EXPECT_EQ(std::string("{\"f\":") + text + "}", ToJson(r));
    }
    // The fixed seed gives the same bit patterns on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int i = 0; i < 20002; ++i) {
        // Negative and positive zero first: random bits never give them, and "-0" would read back as +0.
        uint32_t bits = i == 0 ? 0x80000000u : i == 1 ? 0u : rng();
        float f;
        std::memcpy(&f, &bits, 4);
        if (!std::isfinite(f)) continue;
        OneFloat back;
        std::string err;
        ASSERT_TRUE(ReadRecord(ToJson(OneFloat{f}), back, err)) << err;
        uint32_t got;
        std::memcpy(&got, &back.f, 4);
        // Bits are compared, not floats, because -0.0f == 0.0f would hide a lost sign.
        ASSERT_EQ(bits, got) << ToJson(OneFloat{f});
    }
    // Non-finite values cannot be JSON: written as 0 / the largest float, never as invalid text.
    EXPECT_EQ("{\"f\":0}", ToJson(OneFloat{NAN}));
    EXPECT_EQ("{\"f\":-3.4028235e+38}", ToJson(OneFloat{-INFINITY}));
}

TEST(JsonRecord, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    Sample s;
    std::string err;
    // The reader has to step over the whole nested object in "later" to reach ratio, and ratio is
    // given as an integer, which a float member accepts.
    ASSERT_TRUE(ReadRecord(R"({"flag":true,"later":{"x":1},"ratio":3})", s, err)) << err;
    EXPECT_EQ(7, s.count);
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(3.0f, s.ratio);
    EXPECT_EQ("x", s.name);
    EXPECT_FALSE(s.items.has_value());
}

TEST(JsonRecord, WrongTypesAndRangesFailTheRecordNamingTheMember) {
    // The numbers lie one step outside their type: 2147483648 is the int32_t maximum plus one, 256
    // the uint8_t maximum plus one. Errors inside arrays carry the index and the path.
    const std::vector<std::pair<const char*, const char*>> table = {
        {R"({"count":"3"})", "count: expected an integer"},
        {R"({"count":1.5})", "count: expected an integer"},
        {R"({"count":2147483648})", "count: 2147483648 is out of range"},
        {R"({"count":-2147483649})", "count: -2147483649 is out of range"},
        {R"({"small":256})", "small: 256 is out of range"},
        {R"({"small":-1})", "small: -1 is out of range"},
        {R"({"flag":1})", "flag: expected true or false"},
        {R"({"ratio":1e39})", "not valid JSON"},  // the parser itself refuses a float that overflows
        {R"({"ratio":null})", "ratio: expected a number"},
        {R"({"ids":[1,"2"]})", "ids[1]: expected an integer"},
        {R"({"items":[{"kind":5,"level":1}]})", "items[0].kind: 5 is not a known value"},
        {R"({"items":{"kind":1}})", "items: expected an array"},
        {R"([1,2])", "not a JSON object"},
        {R"({"count":)", "not valid JSON"},
        {"{\"name\":\"\xff\"}", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& [text, expect] : table) {
        Sample s;
        std::string err;
        EXPECT_FALSE(ReadRecord(text, s, err)) << text;
        EXPECT_EQ(expect, err) << text;
    }
}

TEST(JsonRecord, AuthoredDataIsReadStrictly) {
    Item item;
    std::string err;
    EXPECT_TRUE(ReadDataRecord(R"({"kind":1,"level":4})", item, err)) << err;
    // ReadRecord would keep the default level here; the strict reader fails instead.
    EXPECT_FALSE(ReadDataRecord(R"({"kind":1})", item, err));
    EXPECT_EQ("level: missing", err);
    EXPECT_FALSE(ReadDataRecord(R"({"kind":1,"level":4,"levle":5})", item, err));
    EXPECT_EQ("levle: unknown member", err);
}

}  // namespace
