// Our MS-NRBF save codec against an independent implementation: the runtime's binary formatter in the
// C# peer (tests/peer/SavePeer.cs on Mono). Ours -> peer, peer -> ours, and our re-encoding of a peer
// file must equal it byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "peer/PeerSupport.h"
#include "platform/serialization/nrbf/SaveFileFormat.h"

namespace {

using namespace engine::nrbf;
using nf::testing::RunProcess;

// Indexed by a 6-bit value from 0 to 63, so the order of the characters is the encoding itself.
const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes cell text for the line-based exchange with the peer, where a raw tab or newline in the
// text would break the columns. Three bytes become four characters; a shorter tail is padded with
// '='. For "{}" (0x7B 0x7D) the tail branch forms 0x7B7D00, whose leading 6-bit groups 30, 55 and
// 52 give "e30=".
std::string Base64(std::string_view in) {
    std::string out;
    size_t i = 0;
    // Adding to i, not subtracting from size(), keeps the unsigned comparison right for inputs
    // shorter than two bytes.
    for (; i + 2 < in.size(); i += 3) {
        // The uint8_t casts stop UTF-8 bytes of 0x80 and above from being sign-extended over the
        // neighbouring bits where char is signed.
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        for (int k = 3; k >= 0; --k) out.push_back(kB64[(v >> (6 * k)) & 63]);
    }
    if (i < in.size()) {
        uint32_t v = uint8_t(in[i]) << 16;
        if (i + 1 < in.size()) v |= uint8_t(in[i + 1]) << 8;
        out.push_back(kB64[(v >> 18) & 63]);
        out.push_back(kB64[(v >> 12) & 63]);
        out.push_back(i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// A trailing separator adds no empty part, so "a\nb\n" gives two parts, while two separators in a
// row do give an empty one. The line count checked in PeerReadsOurFiles relies on this.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) parts.push_back(cur);
    return parts;
}

// Binary mode keeps the bytes as they are on disk, which the byte-for-byte comparison needs. A
// file that can't be opened yields an empty string rather than an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Case {
    // Shown by SCOPED_TRACE, so a failure inside the shared loops names its case.
    const char* name;
    std::vector<SaveFileCell> cells;
    // A capacity below the cell count means "as many as there are cells": both tests expect the
    // larger of the two, so 0 with three cells reads back as 3.
    int32_t capacity;
};

std::vector<Case> Cases() {
    std::vector<SaveFileCell> large;
    // The hashes run from -7 to 104624264, so they fit int32_t and do not repeat. With the extra
    // cell below there are 1001 cells, which leaves 23 unused slots at capacity 1024.
    for (int i = 0; i < 1000; ++i)
        large.push_back({i * 104729 - 7, "{\"id\":" + std::to_string(i) + ",\"name\":\"角色" + std::to_string(i) + "\"}", i % 3 == 0});
    // This text is 100011 bytes long, so its length prefix takes three bytes, unlike the short
    // texts around it.
    large.push_back({99, "{\"blob\":\"" + std::string(100000, 'z') + "\"}", true});
    return {
        {"empty", {}, 0},
        {"typical", {{-1745385472, "{\"maxReachedStageId\":1,\"selectedStageId\":0,\"isPlaying\":true,\"time\":12.5}", true},
                     {751597202, "{\"boughtCharacterIds\":[0,3],\"selectedCharacterId\":3}", false},
                     {-151839020, "{\"amount\":250}", true}}, 0},
        {"chinese text", {{1, "{\"title\":\"护甲\",\"desc\":\"减少受到的伤害。𠀋\"}", true}, {2, "{\"t\":\"生命\"}", false}}, 0},
        {"capacity exceeds count", {{7, "{}", false}, {8, "{\"a\":[1,2]}", true}, {9, "{}", false}}, 16},
        {"null run over 255", {{7, "{}", false}}, 300},
        {"large", large, 1024},
    };
}

// Encodes each case, lets the peer print what it decoded as tab-separated lines, and compares
// those with lines built from the same input. The expected output is a version line, a cell count,
// one line per cell and a closing list line.
TEST(NrbfPeer, PeerReadsOurFiles) {
    NF_REQUIRE_SAVE_PEER();
    const std::string dir = nf::testing::FreshDir("nrbf-peer-read");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<SaveFileCellView> views;
        for (const auto& cell : c.cells) views.push_back({cell.hash, cell.json, cell.isReassembled});
        std::string bytes;
        // Kept different from the cell count (three cells give 8), so a count and a version
        // written in each other's place would show up in the list line.
        const int32_t version = static_cast<int32_t>(c.cells.size()) + 5;
        EncodeSaveFile(views, c.capacity, version, bytes);
        const std::string file = dir + "/game_save";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the peer process opens it.
        std::ofstream(file, std::ios::binary) << bytes;

        std::string out, err;
        ASSERT_EQ(0, RunProcess({nf::testing::MonoPath(), nf::testing::SavePeerPath(), "read", file}, &out, &err)) << err;
        const std::vector<std::string> lines = Split(out, '\n');
        // Has to be an ASSERT: the code below indexes lines up to this count. The printed output
        // is cut to 2000 characters because the large case would flood the log.
        ASSERT_EQ(c.cells.size() + 3, lines.size()) << out.substr(0, 2000);
        EXPECT_EQ("version\tnull", lines[0]);
        EXPECT_EQ("cells\t" + std::to_string(c.cells.size()), lines[1]);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const std::string want = "cell\t" + std::to_string(i) + "\t" + std::to_string(c.cells[i].hash) + "\t" +
                                     (c.cells[i].isReassembled ? "1" : "0") + "\t" + Base64(c.cells[i].json);
            ASSERT_EQ(want, lines[2 + i]);
        }
        const int32_t capacity = std::max<int32_t>(c.capacity, static_cast<int32_t>(c.cells.size()));
        EXPECT_EQ("list\t" + std::to_string(c.cells.size()) + "\t" + std::to_string(capacity) + "\t" +
                      std::to_string(version) + "\tsame",
                  lines.back());
    }
}

// Runs the other way round: the peer builds the file from a text layout, our decoder reads it, and
// our encoder must then reproduce it from nothing but the decoded values and the library name.
TEST(NrbfPeer, WeReadPeerFilesAndWriteThemTheSameWay) {
    NF_REQUIRE_SAVE_PEER();
    const std::string dir = nf::testing::FreshDir("nrbf-peer-write");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string layout = dir + "/layout.txt";
        {
            // The inner block closes this stream, so the whole layout is on disk before the peer
            // is started.
            std::ofstream s(layout, std::ios::binary);
            s << "capacity\t" << c.capacity << "\n";
            for (const auto& cell : c.cells)
                s << cell.hash << "\t" << (cell.isReassembled ? 1 : 0) << "\t" << Base64(cell.json) << "\n";
        }
        const std::string file = dir + "/game_save";
        std::string err;
        ASSERT_EQ(0, RunProcess({nf::testing::MonoPath(), nf::testing::SavePeerPath(), "write", file, layout}, nullptr, &err)) << err;
        const std::string bytes = ReadAll(file);

        SaveFileContents got;
        Error error;
        ASSERT_TRUE(DecodeSaveFile(bytes, got, error)) << error.ToString();
        ASSERT_EQ(c.cells.size(), got.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(c.cells[i].hash, got.cells[i].hash);
            ASSERT_EQ(c.cells[i].json, got.cells[i].json);
            EXPECT_EQ(c.cells[i].isReassembled, got.cells[i].isReassembled);
        }
        EXPECT_TRUE(got.hasList);
        EXPECT_EQ(static_cast<int32_t>(c.cells.size()), got.listCount);
        EXPECT_EQ(std::max<int32_t>(c.capacity, static_cast<int32_t>(c.cells.size())), got.listCapacity);

        // The formatter recorded its own assembly; written under that name, our stream is the same bytes.
        // (Not for an empty list: the runtime hands the list and ToArray() one shared empty array, so its
        // _items is a reference to saveCells - a graph we read, but one our database never builds.)
        if (c.cells.empty()) continue;
        // The fixed positions below come from a 17-byte header followed by the library record: its
        // type at 17, a four-byte id at 18 to 21, the name length at 22 and the name from 23.
        ASSERT_GT(bytes.size(), 23u);
        ASSERT_EQ(0x0C, bytes[17]);
        // Taking the length from one byte holds for names of up to 127 bytes; a longer name has a
        // longer prefix.
        const size_t nameLength = static_cast<uint8_t>(bytes[22]);
        const std::string library = bytes.substr(23, nameLength);
        std::vector<SaveFileCellView> views;
        for (const auto& cell : got.cells) views.push_back({cell.hash, cell.json, cell.isReassembled});
        std::string ours;
        // The list version comes from the decoded file, because the peer's own count of list
        // changes is part of the bytes being compared.
        EncodeSaveFile(views, got.listCapacity, got.listVersion, ours, library);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary streams, which
        // exceed 100000 bytes in the large case.
        EXPECT_TRUE(ours == bytes) << "our encoding differs from the formatter's";
    }
}

}  // namespace
