// `nightfield save dump|set|check`: in process for the cases, and once through the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/SaveTool.h"
#include "game/save/CurrencySave.h"
#include "game/save/SaveTestSupport.h"
#include "platform/core/TextHash.h"

namespace {

using namespace nf;

// Drives the save tool against a save folder and checks its exit codes, its output and the file it
// leaves behind. Most cases call the tool in process through Run, which adds the folder argument
// and keeps both output streams; the last one starts the executable instead. Exit code 0 means
// success, 1 a refused or failed operation, and 2 a malformed command.
class SaveToolTest : public nf::testing::SaveFolderTest {
protected:
    // Takes the arguments by value because it appends to them. Both out and err are replaced on
    // each call, so read them before the next Run.
    int Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir);
        std::ostringstream o, e;
        const int rc = RunSaveTool(args, o, e);
        out = o.str();
        err = e.str();
        return rc;
    }
    std::string out, err;
};

TEST_F(SaveToolTest, SetDumpAndCheck) {
    EXPECT_EQ(1, Run({"dump"}));
    EXPECT_NE(std::string::npos, err.find("no save file"));
    ASSERT_EQ(0, Run({"set", "gold", R"({ "amount": 120 })"})) << err;
    ASSERT_EQ(0, Run({"set", "Stage", R"({"maxReachedStageId":2,"time":12.5})"})) << err;
    ASSERT_EQ(0, Run({"set", "说明", R"({"t":"中文"})"})) << err;
    ASSERT_EQ(0, Run({"set", "gold", R"({"amount":7})"})) << err;  // replaces that cell's text
    ASSERT_EQ(0, Run({"dump"})) << err;
    // Cells are listed by the hash of their name, in the order they were first set: replacing gold
    // keeps it in first place.
    EXPECT_EQ(std::to_string(engine::TextHash("gold")) + "\t{\"amount\":7}\n" + std::to_string(engine::TextHash("Stage")) +
                  "\t{\"maxReachedStageId\":2,\"time\":12.5}\n" + std::to_string(engine::TextHash("说明")) +
                  "\t{\"t\":\"中文\"}\n",
              out);
    EXPECT_EQ(0, Run({"check"})) << err;
    // Four sets make three cells, since gold was set twice.
    EXPECT_EQ("ok: 3 cells\n", out);

    // The game reads what the tool wrote.
    auto r = SerializationHelper::BinaryDeserializeFromPath(File());
    ASSERT_TRUE(r.database);
    r.database->Init();
    EXPECT_EQ(7, r.database->GetSave<CurrencySave>("gold")->Amount());
}

TEST_F(SaveToolTest, BadInputAndUnreadableFilesAreRefusedAndLeftAlone) {
    EXPECT_EQ(1, Run({"set", "gold", "{amount:1}"}));
    EXPECT_NE(std::string::npos, err.find("not a valid JSON object"));
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(2, Run({"frobnicate"}));
    EXPECT_EQ(2, Run({"set", "gold"}));

    // The explicit length is needed because the text starts with a zero byte, where a plain C
    // string would end: 5 escaped bytes plus 7 letters make 12.
    const std::string garbage("\0\1\0\0\0garbage", 12);
    WriteAll(File(), garbage);
    // Even set must refuse here, since writing a new cell would replace the unreadable contents.
    for (const std::vector<std::string>& cmd : std::vector<std::vector<std::string>>{{"dump"}, {"check"}, {"set", "gold", "{}"}}) {
        EXPECT_EQ(1, Run(cmd)) << cmd[0];
        EXPECT_NE(std::string::npos, err.find("not a readable save file")) << err;
        EXPECT_NE(std::string::npos, err.find("offset")) << err;
        EXPECT_EQ(garbage, ReadAll(File()));
        EXPECT_FALSE(std::filesystem::exists(File("game_save.unreadable")));
    }
}

TEST_F(SaveToolTest, CheckNamesACellWhoseJsonIsBroken) {
    ASSERT_EQ(0, Run({"set", "gold", "{}"}));
    auto r = SerializationHelper::BinaryDeserializeFromPath(File());
    r.database->Init();
    // The tool's own set refuses invalid JSON, so the broken text is put in through the database,
    // under the hash 5. Gold is cell 0, which makes this one cell 1.
    r.database->SetCellJson(5, "{broken");
    r.database->Flush();
    ASSERT_TRUE(SerializationHelper::BinarySerializeToPath(*r.database->LastFlushed(), File()));
    EXPECT_EQ(1, Run({"check"}));
    EXPECT_NE(std::string::npos, err.find("cell 1 (hash 5)")) << err;
}

TEST_F(SaveToolTest, RunsThroughTheExecutable) {
    const std::string exe = NIGHTFIELD_EXE;
    std::string o, e;
    ASSERT_EQ(0, nf::testing::RunProcess({exe, "save", "set", "gold", R"({"amount":3})", "--data-dir", dir}, &o, &e)) << e;
    ASSERT_EQ(0, nf::testing::RunProcess({exe, "save", "dump", "--data-dir", dir}, &o, &e)) << e;
    EXPECT_EQ(std::to_string(engine::TextHash("gold")) + "\t{\"amount\":3}\n", o);
    EXPECT_EQ(0, nf::testing::RunProcess({exe, "save", "check", "--data-dir", dir}, &o, &e)) << e;
    WriteAll(File(), "junk");
    EXPECT_EQ(1, nf::testing::RunProcess({exe, "save", "check", "--data-dir", dir}, &o, &e));
    EXPECT_NE(std::string::npos, e.find("not a readable save file")) << e;
}

}  // namespace
