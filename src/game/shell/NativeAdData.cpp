/*
 * Converts the host's advertisement JSON into plain records, accepting or rejecting the payload as
 * a whole. Parsing fills a local record through a Reader, which checks each value's type and
 * remembers the first failure. The caller's record is replaced only when no check has failed.
 */
#include "game/shell/NativeAdData.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace nf {

namespace {

using nlohmann::json;

// Carries the outcome across all field reads, so the parser can read straight through and test ok
// once at the end. The error text belongs to the caller and is written only on failure.
struct Reader {
    std::string& error;
    bool ok = true;

    bool Fail(std::string_view where, std::string_view what) {
        // Only the first failure sets the text; later ones would hide the original cause.
        if (ok) error = fmt::format("\"{}\" must be {}", where, what);
        ok = false;
        return false;
    }
    void Str(const json& o, const char* key, std::string& field) {
        auto it = o.find(key);
        // A missing key and an explicit null are treated alike: the field keeps its default and
        // this is no error.
        if (it == o.end() || it->is_null()) return;
        if (!it->is_string()) return (void)Fail(key, "a string");
        field = it->get<std::string>();
    }
    void Bool(const json& o, const char* key, bool& field) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return;
        if (!it->is_boolean()) return (void)Fail(key, "true or false");
        field = it->get<bool>();
    }
    void Int(const json& o, const char* key, int& field) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return;
        // Unsigned values are tested first because the library also reports them as integers. Read
        // as signed 64-bit, 18446744073709551615 would turn into -1 and pass the range check; here
        // it is rejected, as is 2147483648.
        if (it->is_number_unsigned()) {
            if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))
                return (void)Fail(key, "a 32-bit whole number");
            field = static_cast<int>(it->get<uint64_t>());
        } else if (it->is_number_integer()) {
            const int64_t v = it->get<int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return (void)Fail(key, "a 32-bit whole number");
            field = static_cast<int>(v);
        } else {
            // Numbers written with a fraction or exponent land here, so 1.0 is refused as well as
            // "1".
            Fail(key, "a whole number");
        }
    }
    void Strings(const json& o, const char* key, std::vector<std::string>& field) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return;
        if (!it->is_array()) return (void)Fail(key, "a list of strings");
        for (const json& s : *it) {
            if (!s.is_string()) return (void)Fail(key, "a list of strings");
            // Entries beyond the cap are dropped silently but still type-checked, so a number in
            // twentieth place rejects the payload.
            if (field.size() < kMaxUrls) field.push_back(s.get<std::string>());
        }
    }
    // Null covers both an absent object and one of the wrong type; only the latter marks the read
    // as failed. The pointer refers into the parsed document and is valid only while that lives.
    const json* Object(const json& o, const char* key) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return nullptr;
        if (!it->is_object()) {
            Fail(key, "an object");
            return nullptr;
        }
        return &*it;
    }
};

}  // namespace

bool ParseNativeAdData(std::string_view payload, JCLNaviteAdData& out, std::string& error) {
    // The false argument turns exceptions off, so malformed text yields a discarded value, tested
    // next.
    const json j = json::parse(payload, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    JCLNaviteAdData d;
    Reader r{error};
    r.Int(j, "code", d.code);
    if (auto it = j.find("adList"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) {
            r.Fail("adList", "a list of objects");
        } else {
            for (const json& e : *it) {
                if (!e.is_object()) {
                    r.Fail("adList", "a list of objects");
                    // The payload is already rejected at this point, so reading further entries
                    // would be wasted work.
                    break;
                }
                // Reading stops at the seventeenth object, and whatever follows it is neither
                // stored nor checked.
                if (d.adList.size() >= kMaxAdItems) break;
                JCLNaviteAdItem item;
                r.Str(e, "adId", item.adId);
                r.Str(e, "title", item.title);
                r.Str(e, "desc", item.desc);
                r.Str(e, "source", item.source);
                r.Str(e, "icon", item.icon);
                r.Strings(e, "imgUrlList", item.imgUrlList);
                r.Strings(e, "videoUrlList", item.videoUrlList);
                r.Strings(e, "videoRatio", item.videoRatio);
                r.Str(e, "logoUrl", item.logoUrl);
                r.Str(e, "clickBtnTxt", item.clickBtnTxt);
                r.Int(e, "creativeType", item.creativeType);
                r.Int(e, "interactionType", item.interactionType);
                d.adList.push_back(std::move(item));
            }
        }
    }
    if (const json* c = r.Object(j, "config")) {
        r.Bool(*c, "closeBgBtn", d.config.closeBgBtn);
        r.Bool(*c, "isTest", d.config.isTest);
        r.Bool(*c, "isTextBtn", d.config.isTextBtn);
        r.Int(*c, "closeBtnWidth", d.config.closeBtnWidth);
        r.Int(*c, "closeBtnHeight", d.config.closeBtnHeight);
        r.Int(*c, "closePosX", d.config.closePosX);
        r.Int(*c, "closePosY", d.config.closePosY);
    }
    if (const json* ic = r.Object(j, "icon")) {
        r.Int(*ic, "type", d.icon.type);
        r.Str(*ic, "horizontal", d.icon.horizontal);
        r.Str(*ic, "vertical", d.icon.vertical);
        r.Int(*ic, "horizontal_num", d.icon.horizontal_num);
        r.Int(*ic, "vertical_num", d.icon.vertical_num);
    }
    // Returning before the move leaves the caller's previous record untouched after a rejected
    // payload.
    if (!r.ok) return false;
    out = std::move(d);
    return true;
}

}  // namespace nf
