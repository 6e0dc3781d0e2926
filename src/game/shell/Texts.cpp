/*
 * Builds the table of bilingual texts from JSON and answers look-ups by key. Load and Parse both
 * go through Read, which checks each entry and hands over a table only when the whole file has
 * passed. Get keeps one table for the run and falls back to an empty one when loading throws. Of
 * falls back to a text made from the key, so a caller gets a usable reference even for a key the
 * table lacks.
 */
#include "game/shell/Texts.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace nf {

namespace {

// The placeholders of a format text in order of appearance ("{}", "{0}", "{1:02}"); "{{" and "}}" are
// literal braces.
std::vector<std::string> Placeholders(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Skips both characters of a doubled brace: "{{b}} {0}" yields only "{0}".
        if (s[i] == '{' && i + 1 < s.size() && s[i + 1] == '{') {
            ++i;
            continue;
        }
        if (s[i] != '{') continue;
        const size_t end = s.find('}', i);
        // An opening brace that is never closed ends the scan; the placeholders found before it
        // are still returned.
        if (end == std::string_view::npos) break;
        out.emplace_back(s.substr(i, end - i + 1));
        i = end;
    }
    return out;
}

std::string NonEmpty(const engine::DataNode& n) {
    std::string s = n.String();
    if (s.empty()) n.Fail("a text that is not empty");
    return s;
}

}  // namespace

Bilingual::Bilingual(TextKey key) : Bilingual(Texts::Get().Of(key)) {}

std::string Texts::DefaultPath() { return engine::Paths::Asset("data/strings.json"); }

std::shared_ptr<const Texts> Texts::Read(const engine::DataFile& file) {
    engine::DataNode root = file.Root();
    if (!root.IsObject()) root.Fail("an object of text keys");
    auto texts = std::make_shared<Texts>();
    for (const std::string& key : root.Keys()) {
        engine::DataNode entry = root[key];
        if (!entry.IsObject()) entry.Fail("an object with \"zh\" and \"en\"");
        entry.AllowOnly({"zh", "en"});
        Bilingual b(NonEmpty(entry["zh"]), NonEmpty(entry["en"]));
        std::vector<std::string> zh = Placeholders(b.zh), en = Placeholders(b.en);
        // Word order differs between the languages, so the lists are compared sorted: "{0} of {1}"
        // matches "{1}: {0}". Repeats still count: two "{}" against one is a mismatch.
        std::sort(zh.begin(), zh.end());
        std::sort(en.begin(), en.end());
        if (zh != en) entry.Fail("the same placeholders in \"zh\" and \"en\"");
        texts->table.emplace(key, std::move(b));
    }
    return texts;
}

std::shared_ptr<const Texts> Texts::Parse(std::string_view json, std::string displayName) {
    return Read(engine::DataFile::Parse(json, std::move(displayName)));
}

std::shared_ptr<const Texts> Texts::Load(const std::string& path) {
    return Read(engine::DataFile::Load(path, "data/strings.json"));
}

const Texts& Texts::Get() {
    static std::shared_ptr<const Texts> cached;
    if (cached) return *cached;
    try {
        cached = Load(DefaultPath());
    } catch (const std::exception& e) {
        engine::Log::Error("strings table: {}", e.what());
        // The empty table is cached too, so a bad file is read and logged once, not at each text
        // drawn.
        cached = std::make_shared<Texts>();
    }
    return *cached;
}

const Bilingual* Texts::Find(std::string_view key) const {
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

const Bilingual& Texts::Of(TextKey key) const {
    if (const Bilingual* b = Find(key.key)) return *b;
    // Kept for the run, so the reference stays good; each missing key is logged once.
    static std::mutex lock;
    // A std::map does not move its nodes on insertion, so references handed out earlier survive
    // later missing keys.
    static std::map<std::string, Bilingual, std::less<>> missing;
    std::lock_guard<std::mutex> guard(lock);
    auto it = missing.find(key.key);
    if (it == missing.end()) {
        engine::Log::Error("strings table: no text \"{}\"", key.key);
        it = missing.emplace(std::string(key.key), Bilingual(std::string(key.key), std::string(key.key))).first;
    }
    return it->second;
}

}  // namespace nf
