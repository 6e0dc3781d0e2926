// The save file's MS-NRBF codec on its own: round trips, and a table of malformed streams that must each
// be rejected with an error naming the offset and the record (never a crash, never a huge allocation).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/serialization/nrbf/NrbfReader.h"
#include "platform/serialization/nrbf/NrbfWriter.h"
#include "platform/serialization/nrbf/SaveFileFormat.h"

namespace {

using namespace engine::nrbf;

// Built with the codec's own writer, so search patterns have the same four-byte, low-byte-first
// form as the stream: 2 becomes 02 00 00 00.
std::string I32(int32_t v) {
    std::string s;
    NrbfWriter(s).Int32(v);
    return s;
}
// Takes ints so that values such as 0xFF can stand in a braced list without a narrowing error.
// Zero bytes are kept, which a string literal converted to std::string would cut off.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

// Goes straight from owned cells to bytes, with the default library name, so that tests can encode
// decoded cells again in one call.
std::string Encode(const std::vector<SaveFileCell>& cells, int32_t capacity, int32_t version) {
    std::vector<SaveFileCellView> views;
    for (const auto& c : cells) views.push_back({c.hash, c.json, c.isReassembled});
    std::string out;
    EncodeSaveFile(views, capacity, version, out);
    return out;
}

// The ASSERT on the sizes leaves this helper but not the calling test; it is there to keep the
// loop from indexing past the shorter list.
void ExpectSameCells(const std::vector<SaveFileCell>& want, const SaveFileContents& got) {
    ASSERT_EQ(want.size(), got.cells.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(want[i].hash, got.cells[i].hash) << i;
        EXPECT_EQ(want[i].json, got.cells[i].json) << i;
        EXPECT_EQ(want[i].isReassembled, got.cells[i].isReassembled) << i;
    }
}

// Checks both directions: decoding returns the cells and the list's count, capacity and version,
// and encoding that result gives the first bytes again. The second check also catches differences
// that a lenient decoder would hide.
TEST(NrbfSaveFile, RoundTripsCellsAndListShape) {
    struct Case {
        const char* name;
        std::vector<SaveFileCell> cells;
        int32_t capacity;
        int32_t version;
    };
    std::vector<SaveFileCell> large;
    // The padding grows from 0 to 299 characters and starts over, so text lengths pass 127 again
    // and again, where the length prefix grows from one byte to two. The first hash is -5000,
    // which covers negative values.
    for (int i = 0; i < 1500; ++i)
        large.push_back({i * 7919 - 5000, "{\"i\":" + std::to_string(i) + ",\"pad\":\"" + std::string(i % 300, 'x') + "\"}", i % 2 == 0});
    large.push_back({42, std::string(200000, 'y'), true});  // one long text: multi-byte length prefix
    // Unused capacity is stored as a run of nulls, so these rows vary its length: 2 for the second
    // case, 599 for the third, which no longer fits a one-byte count, and 547 for the large one.
    const std::vector<Case> cases = {
        {"empty", {}, 0, 0},
        {"capacity exceeds count", {{-1745385472, "{\"maxReachedStageId\":2}", true}, {-151839020, "{\"amount\":5}", false}}, 4, 2},
        {"null run over 255", {{1, "{}", false}}, 600, 1},
        {"chinese text", {{751597202, "{\"title\":\"护甲 升级\",\"desc\":\"中文说明\"}", true}}, 1, 0},
        {"large", large, 2048, 1501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Encode(c.cells, c.capacity, c.version);
        SaveFileContents got;
        Error err;
        ASSERT_TRUE(DecodeSaveFile(bytes, got, err)) << err.ToString();
        ExpectSameCells(c.cells, got);
        EXPECT_TRUE(got.hasList);
        EXPECT_EQ(static_cast<int32_t>(c.cells.size()), got.listCount);
        EXPECT_EQ(std::max<int32_t>(c.capacity, static_cast<int32_t>(c.cells.size())), got.listCapacity);
        EXPECT_EQ(c.version, got.listVersion);
        // Writing what was read gives the same bytes.
        EXPECT_EQ(bytes, Encode(got.cells, got.listCapacity, got.listVersion));
    }
}

// The reference stream: three cells, list capacity 4 (one unused slot), all flags false.
// Ids: root 1, library 2, saveCells 3, list 4, cells 5 6 7, _items 8, strings 9 10 11.
std::string Reference() {
    // The patches below depend on these exact values: the false flags supply the zero byte after
    // the first text, and the single unused slot supplies the lone 0x0A before the closing 0x0B.
    // Changing a cell here means checking the patterns again.
    return Encode({{-1745385472, "{\"a\":1}", false}, {2, "{}", false}, {3, "{\"t\":\"中\"}", false}}, 4, 3);
}

using Patch = std::function<bool(std::string&)>;

// Changes the first match alone, so a pattern must be long enough to hit the intended record
// first. It returns false when nothing matches, which fails the case instead of letting it decode
// an unpatched stream. The strings are captured by value because the patch runs after the
// arguments are gone.
Patch Replace(std::string from, std::string to) {
    return [from, to](std::string& s) {
        const size_t at = s.find(from);
        if (at == std::string::npos) return false;
        s.replace(at, from.size(), to);
        return true;
    };
}
// Ignores the reference stream and puts other bytes in its place, for cases that no small edit can
// produce.
Patch Set(std::string bytes) {
    return [bytes](std::string& s) {
        s = bytes;
        return true;
    };
}

// Writes arrays of one element, where the element of each is the next array, with ids 1 to depth
// and a null in the innermost. The stream is complete and well formed, so depth is the one thing
// left for the decoder to object to.
std::string NestedObjectArrays(int depth) {
    std::string s;
    NrbfWriter w(s);
    w.Header(1);
    for (int i = 0; i < depth; ++i) w.ArraySingleObject(i + 1, 1);
    w.Nulls(1);
    w.MessageEnd();
    return s;
}

// Each case makes one change to the valid reference stream and expects an error whose message
// contains a given fragment. Matching the fragment shows that the intended check fired, not an
// earlier one that happened to reject the stream too.
TEST(NrbfSaveFile, RejectsMalformedStreamsCleanly) {
    // The record type, id 3, the array kind, rank 1 and length 3. The first four fields take 1 + 4
    // + 1 + 4 = 10 bytes, so the cases keep substr(0, 10) and put another length behind it.
    const std::string cellArrayHeader = B({0x07}) + I32(3) + B({0x00}) + I32(1) + I32(3);
    // 0x15 is the name's length, 21. The class name occurs twice in the stream and the number
    // after it tells the two apart: 3 is the member count in the class record, while the array
    // header has library id 2 there.
    const std::string cellRecord = B({0x15}) + "Tessaly.Save.SaveCell" + I32(3);
    // Runs from the array header to the reference to cell 5. The last four bytes are that id, so
    // cutting them off and adding 3 makes the array refer to itself.
    const std::string firstElement = cellArrayHeader + B({0x04, 0x15}) + "Tessaly.Save.SaveCell" + I32(2) + B({0x09}) + I32(5);
    // A string record with id 9 and length 7, the size of {"a":1}. The cases replace the whole
    // record, which keeps the pattern unique.
    const std::string firstText = B({0x06}) + I32(9) + B({7}) + "{\"a\":1}";
    struct Case {
        const char* name;
        Patch patch;
        const char* expect;  // part of the error message
    };
    // Sizes are chosen to reach different checks. A length of 0x7fffffff breaks the limit, while
    // 100000 passes it and fails once the elements run out. For strings, FF FF 03 means 65535,
    // allowed but longer than the data; a fifth byte of 0x1F needs 33 bits and is no valid length.
    // The null run of 5 meets an array with one free slot.
    const std::vector<Case> cases = {
        {"empty file", Set(""), "empty stream"},
        {"not a stream", Set("{\"json\":1}"), "serialization header"},
        {"other format version", Replace(I32(-1) + I32(1), I32(-1) + I32(2)), "format version"},
        {"root id zero", Replace(B({0x00}) + I32(1), B({0x00}) + I32(0)), "root id"},
        {"root is a cell", Replace(B({0x00}) + I32(1), B({0x00}) + I32(5)), "is not a Tessaly.Save.SaveDatabase"},
        {"array length huge", Replace(cellArrayHeader, cellArrayHeader.substr(0, 10) + I32(0x7fffffff)), "exceeds the limit"},
        {"array length negative", Replace(cellArrayHeader, cellArrayHeader.substr(0, 10) + I32(-1)), "is negative"},
        {"array longer than the data", Replace(cellArrayHeader, cellArrayHeader.substr(0, 10) + I32(100000)), "not allowed here"},
        {"multi-dimension array", Replace(cellArrayHeader, B({0x07}) + I32(3) + B({0x02}) + I32(1) + I32(3)), "not accepted"},
        {"member count huge", Replace("SaveDatabase" + I32(3), "SaveDatabase" + I32(0x10000000)), "exceeds the limit"},
        {"member count negative", Replace("SaveDatabase" + I32(3), "SaveDatabase" + I32(-5)), "is negative"},
        {"string length huge", Replace(firstText, B({0x06}) + I32(9) + B({0xFF, 0xFF, 0xFF, 0xFF, 0x07})), "exceeds the limit"},
        {"string length invalid", Replace(firstText, B({0x06}) + I32(9) + B({0xFF, 0xFF, 0xFF, 0xFF, 0x1F})), "7-bit"},
        {"string longer than the data", Replace(firstText, B({0x06}) + I32(9) + B({0xFF, 0xFF, 0x03})), "bytes left"},
        {"null run overflows the array", Replace(B({0x0A, 0x0B}), B({0x0D, 0x05, 0x0B})), "overflows the array"},
        {"null run outside an array", Replace(B({0x0A}) + B({0x09}) + I32(3), B({0x0D, 0x01, 0x09}) + I32(3)), "outside an array"},
        {"list size beyond its array", Replace(B({0x09}) + I32(8) + I32(3), B({0x09}) + I32(8) + I32(9)), "list size"},
        {"list size negative", Replace(B({0x09}) + I32(8) + I32(3), B({0x09}) + I32(8) + I32(-1)), "list size"},
        {"unknown record type", [](std::string& s) { s.back() = 0x30; return true; }, "unknown record type"},
        {"method call record", [](std::string& s) { s.back() = 0x15; return true; }, "not allowed"},
        {"missing message end", [](std::string& s) { s.pop_back(); return true; }, "without MessageEnd"},
        {"bytes after message end", [](std::string& s) { s.push_back('\0'); return true; }, "follow MessageEnd"},
        {"wrong root class", Replace("Tessaly.Save.SaveDatabase", "Tessaly.Save.SaveDatabasf"), "not accepted"},
        {"wrong cell class", Replace(cellRecord, B({0x15}) + "Tessaly.Save.SaveCelx" + I32(3)), "not accepted"},
        {"foreign array element class", Replace(B({0x15}) + "Tessaly.Save.SaveCell" + I32(2), B({0x15}) + "Tessaly.Save.Savecell" + I32(2)), "array of class"},
        {"wrong member name", Replace(B({4}) + "hash", B({4}) + "hasp"), "unexpected member"},
        {"wrong member type", Replace(B({0x00, 0x01, 0x00, 0x08, 0x01}), B({0x00, 0x01, 0x00, 0x09, 0x01})), "unexpected type"},
        {"class record without types", Replace(B({0x05}) + I32(1), B({0x03}) + I32(1)), "without member types"},
        {"undefined library", Replace(I32(2) + B({0x0A, 0x09}), I32(7) + B({0x0A, 0x09})), "library id 7"},
        {"boolean out of range", Replace("{\"a\":1}" + B({0x00}), "{\"a\":1}" + B({0x02})), "not a Boolean"},
        {"dangling reference", Replace(B({0x09}) + I32(4) + B({0x07}), B({0x09}) + I32(99) + B({0x07})), "never defined"},
        {"duplicate object id", Replace(B({0x01}) + I32(6) + I32(5), B({0x01}) + I32(5) + I32(5)), "defined twice"},
        {"metadata id of no class", Replace(B({0x01}) + I32(6) + I32(5), B({0x01}) + I32(6) + I32(3)), "metadata id"},
        {"cycle: saveCells is the root", Replace(B({0x0A, 0x09}) + I32(3), B({0x0A, 0x09}) + I32(1)), "not a Tessaly.Save.SaveCell[]"},
        {"cycle: array holds itself", Replace(firstElement, firstElement.substr(0, firstElement.size() - 4) + I32(3)), "not a Tessaly.Save.SaveCell"},
        {"cycle: json is its own cell", Replace(firstText, B({0x09}) + I32(5)), "not a string"},
        {"null cell", Replace(B({0x02, 0x00, 0x00, 0x00, 0x09}) + I32(5) + B({0x09}) + I32(6), B({0x02, 0x00, 0x00, 0x00, 0x0A, 0x09}) + I32(6)), "is null"},
        {"nesting too deep", Set(NestedObjectArrays(100)), "nested deeper"},
    };
    // Decoding the unpatched stream first shows that a later rejection is due to the patch.
    const std::string good = Reference();
    {
        SaveFileContents ok;
        Error err;
        ASSERT_TRUE(DecodeSaveFile(good, ok, err)) << err.ToString();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        // Stops the test if the encoder's layout has changed so that a pattern no longer occurs.
        ASSERT_TRUE(c.patch(bytes)) << "pattern not found";
        SaveFileContents out;
        Error err;
        EXPECT_FALSE(DecodeSaveFile(bytes, out, err));
        EXPECT_FALSE(err.message.empty());
        EXPECT_NE(err.message.find(c.expect), std::string::npos) << err.ToString();
        // The offset may equal the size, since that is where reading stops when data runs out.
        EXPECT_LE(err.offset, bytes.size()) << err.ToString();
        // A failed decode must not hand back the cells it had read so far.
        EXPECT_TRUE(out.cells.empty());
    }
}

// Tries each proper prefix, from the empty one to the stream without its last byte. The full
// length is left out because that stream is valid.
TEST(NrbfSaveFile, RejectsEveryTruncation) {
    const std::string good = Reference();
    for (size_t n = 0; n < good.size(); ++n) {
        SaveFileContents out;
        Error err;
        ASSERT_FALSE(DecodeSaveFile(std::string_view(good).substr(0, n), out, err)) << "prefix " << n;
        EXPECT_LE(err.offset, n) << err.ToString();
        EXPECT_FALSE(err.message.empty());
    }
}

// Random byte changes, insertions and deletions: each stream is either read or rejected with an error
// inside the stream - never a crash or a read outside it (run under the sanitizer build as well).
TEST(NrbfSaveFile, RandomCorruptionsAreReadOrRejected) {
    const std::string good = Reference();
    // The fixed seed makes the run repeatable: std::mt19937 yields the same sequence on each
    // platform, so a failing iteration can be reproduced.
    std::mt19937 rng(20240611);
    int rejected = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string bytes = good;
        const int edits = 1 + int(rng() % 4);
        // One to four edits are made. The check for empty matters because the position is taken
        // modulo the size, which must not be zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const size_t at = rng() % bytes.size();
            switch (rng() % 3) {
                // The cast keeps the low byte of the random number. It can equal the old byte, and
                // a change inside a text can leave a readable stream, so success is an allowed
                // result here.
                case 0: bytes[at] = static_cast<char>(rng()); break;
                case 1: bytes.insert(bytes.begin() + long(at), static_cast<char>(rng())); break;
                default: bytes.erase(at, 1); break;
            }
        }
        SaveFileContents out;
        Error err;
        if (!DecodeSaveFile(bytes, out, err)) {
            ++rejected;
            ASSERT_LE(err.offset, bytes.size()) << err.ToString();
            ASSERT_FALSE(err.message.empty());
        }
    }
    // More than three quarters of the streams must be refused; a decoder that had stopped checking
    // would pass the loop but fail here.
    EXPECT_GT(rejected, 15000);
}

// The type byte of the last record is changed, so the offset must be that of the record's first
// byte. The message gives the type in hex and in decimal: 0x30 is 48.
TEST(NrbfSaveFile, ErrorNamesOffsetAndRecord) {
    std::string bytes = Reference();
    const size_t at = bytes.size() - 1;
    bytes.back() = 0x30;
    SaveFileContents out;
    Error err;
    ASSERT_FALSE(DecodeSaveFile(bytes, out, err));
    EXPECT_EQ(at, err.offset);
    EXPECT_EQ("offset " + std::to_string(at) + " (record 0x30): unknown record type 48", err.ToString());
}

TEST(NrbfSaveFile, LimitsBoundTheWholeStream) {
    const std::string bytes = Reference();
    Limits small;
    // Below the size of the reference stream, so the size limit itself is hit although the data is
    // valid.
    small.maxBytes = 100;
    SaveFileContents out;
    Error err;
    EXPECT_FALSE(DecodeSaveFile(bytes, out, err, small));
    EXPECT_NE(err.message.find("exceeds the limit"), std::string::npos);
    // The limit applies to the sum over all arrays: saveCells with 3 slots and _items with 4 would
    // each fit into 5, but 7 together do not.
    Limits fewSlots;
    fewSlots.maxTotalSlots = 5;  // 3 + 4 slots are needed
    EXPECT_FALSE(DecodeSaveFile(bytes, out, err, fewSlots));
    EXPECT_NE(err.message.find("elements in all"), std::string::npos) << err.ToString();
}

}  // namespace
