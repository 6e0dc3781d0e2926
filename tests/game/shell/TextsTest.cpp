// The strings table: the game's own table loads, every key the sources name is in it and every key in it
// is named by a source; a bad table is refused with the file, the key and what was expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/shell/Texts.h"
#include "platform/core/DataFile.h"

namespace {

using namespace nf;
namespace fs = std::filesystem;

// Every "key"_txt literal in the game's sources (src/ and app/).
std::set<std::string> KeysNamedInSources() {
    const fs::path root = fs::path(NIGHTFIELD_TEST_SOURCE).parent_path();
    std::set<std::string> keys;
    for (const char* dir : {"src", "app"}) {
        if (!fs::exists(root / dir)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            // Each `"_txt` closes a literal: its key runs back to the opening quote. (A scan by hand: the
            // standard regex recurses per character and overflows the stack on long files under ASan.)
            for (size_t end = s.find("\"_txt", 1); end != std::string::npos; end = s.find("\"_txt", end + 1)) {
                const size_t open = s.find_last_of("\"\\\n", end - 1);
                if (open == std::string::npos || s[open] != '"' || open + 1 == end) continue;
                keys.insert(s.substr(open + 1, end - open - 1));
            }
        }
    }
    return keys;
}

TEST(Texts, TheGamesTableHoldsExactlyTheKeysTheSourcesName) {
    std::shared_ptr<const Texts> table;
    ASSERT_NO_THROW(table = Texts::Load(Texts::DefaultPath()));
    const std::set<std::string> used = KeysNamedInSources();
    ASSERT_GT(used.size(), 50u) << "the scan found the sources";
    std::string missing, unused;
    for (const std::string& k : used)
        if (!table->Find(k)) missing += " " + k;
    for (const auto& [k, text] : table->All())
        if (!used.count(k)) unused += " " + k;
    EXPECT_EQ(missing, "") << "keys named in code but not in data/strings.json";
    EXPECT_EQ(unused, "") << "keys of data/strings.json that no source names";
}

TEST(Texts, TextsKeepTheirWordingAndFillTheirPlaceholdersInEitherLanguage) {
    const Texts& t = Texts::Get();
    EXPECT_EQ(t.Of("alert.stamina_granted"_txt).zh, "恭喜成功领取10体力!");
    EXPECT_EQ(t.Of("alert.stamina_granted"_txt).en, "Congratulations on successfully get 10 brawns!");
    EXPECT_EQ(TrFormat(Language::Chinese, "xp.level"_txt, 3), "等级 3");
    EXPECT_EQ(TrFormat(Language::English, "xp.level"_txt, 3), "LVL 3");
    const Bilingual locked = BothFormat("level.locked"_txt, 2);
    EXPECT_EQ(locked.zh, "通关第2关解锁");
    EXPECT_EQ(locked.en, "Win level 2\nto unlock");
}

TEST(Texts, AKeyMissingFromTheTableReadsAsItself) {
    const Bilingual& b = Texts::Get().Of("no.such.key"_txt);
    EXPECT_EQ(b.zh, "no.such.key");
    EXPECT_EQ(b.en, "no.such.key");
}

TEST(Texts, ABadTableNamesTheFileTheKeyAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* expected;  // part of the message
    };
    const Case cases[] = {
        {R"([1, 2])", "/: expected an object of text keys"},
        {R"({"a": "text"})", "/a: expected an object with \"zh\" and \"en\""},
        {R"({"a": {"zh": "中"}})", "missing member \"en\""},
        {R"({"a": {"en": "en"}})", "missing member \"zh\""},
        {R"({"a": {"zh": "", "en": "en"}})", "/a/zh: expected a text that is not empty"},
        {R"({"a": {"zh": "中", "en": 3}})", "/a/en: expected a string"},
        {R"({"a": {"zh": "中", "en": "en", "fr": "fr"}})", "fr"},
        {R"({"a": {"zh": "第{}关", "en": "Level"}})", "/a: expected the same placeholders in \"zh\" and \"en\""},
        {R"({"a": {"zh": "{0} {1}", "en": "{1}"}})", "/a: expected the same placeholders"},
    };
    for (const Case& c : cases) {
        try {
            Texts::Parse(c.json, "data/strings.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::DataError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("data/strings.json"), std::string::npos) << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << c.json << " -> " << m;
        }
    }
    // Placeholders may come in another order, and literal braces are no placeholders.
    EXPECT_NO_THROW(Texts::Parse(R"({"a": {"zh": "{1}的{0}", "en": "{0} of {1}"}})", "t"));
    EXPECT_NO_THROW(Texts::Parse(R"({"a": {"zh": "{{中}}", "en": "en"}})", "t"));
}

}  // namespace
