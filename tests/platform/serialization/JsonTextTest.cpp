// Text members of saved records: written without the JSON library, so checked against it byte for byte
// (the save file's reader on the other side and the stored texts of unchanged records depend on it).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/serialization/JsonRecord.h"

namespace {

TEST(JsonText, IsWrittenExactlyAsTheJsonLibraryWritesIt) {
    std::string everyByte;
    for (int c = 0; c < 256; ++c) everyByte.push_back(static_cast<char>(c));
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"plain", "Abilities Save"},
        {"quotes and backslashes", "a\"b\\c/d"},
        {"named control characters", "\b\f\n\r\t"},
        {"other control characters", std::string("\x00\x01\x1f\x7f", 4)},
        {"two, three and four byte characters", "\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x8e\x83"},
        {"edges of the ranges", "\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
        {"a lone continuation byte", "a\x80" "b"},
        {"an overlong form", "\xc0\xaf"},
        {"a surrogate", "\xed\xa0\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
        {"a cut sequence at the end", "ok\xe4\xb8"},
        {"every byte", everyByte},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        std::string out = "prefix";
        engine::json::AppendString(out, text);
        const std::string expected =
            "prefix" + engine::json::RecordJson(text).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
        EXPECT_EQ(expected, out);
    }
}

}  // namespace
