// A process writing ever-growing saves through the game's save service (background writer and all) is
// killed at random points; after every kill the surviving file must pass `nightfield save check`, hold
// every value the writer had confirmed (or the one write in flight), and load into a fresh service with
// the leftover temporary file gone. The next writer starts from the survivor, so the saves keep growing.
// `make test` kills 20 times; NIGHTFIELD_KILLS=N (`make kill-test KILLS=N`) kills N times.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "game/save/CurrencySave.h"
#include "game/save/SaveService.h"
#include "game/save/SaveTestSupport.h"
#include "game/flow/StageSave.h"

namespace {

using namespace nf;

int KillCount() {
    const char* v = std::getenv("NIGHTFIELD_KILLS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 20;
}

// The writer: step i sets "gold" to i and adds a cell "k<i>" holding i (a growing file), saves in the
// background as the game does, waits for the write and reports i on the pipe. Never returns.
[[noreturn]] void Writer(int report) {
    SaveService s({false, false, 1});
    s.Start();
    auto gold = s.GetSave<CurrencySave>("gold");
    int32_t i = gold->Amount();
    for (;;) {
        ++i;
        gold->Deposit(1);
        s.GetSave<CurrencySave>("k" + std::to_string(i))->Deposit(i);
        s.GetSave<StageSave>("Stage")->SetTime(static_cast<float>(i) * 0.25f);
        s.Save(true);
        s.WaitForWriter();
        if (write(report, &i, sizeof i) != sizeof i) _exit(4);
    }
}

class KillMidSave : public nf::testing::SaveFolderTest {};

TEST_F(KillMidSave, EveryKilledWriteLeavesALoadableSaveWithEveryConfirmedValue) {
    const int kills = KillCount();
    std::mt19937 rng(20270101);
    int32_t confirmed = 0;  // the last value a finished write reported
    int midWrite = 0;       // kills that left a temporary file: the writer was inside a write
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        int pipefd[2];
        ASSERT_EQ(0, pipe(pipefd));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipefd[0]);
            Writer(pipefd[1]);
        }
        close(pipefd[1]);
        // Let it write for a random while: from before its first write to a few dozen writes.
        usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        int32_t v;
        while (read(pipefd[0], &v, sizeof v) == sizeof v) confirmed = v;
        close(pipefd[0]);
        midWrite += std::filesystem::exists(File("game_save.tmp")) ? 1 : 0;
        if (!std::filesystem::exists(File())) {
            ASSERT_EQ(0, confirmed) << "a confirmed save is gone";
            continue;
        }

        // The support tool's check, as a player's support would run it.
        const std::string check = std::string(NIGHTFIELD_EXE) + " save check --data-dir " + dir + " > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(check.c_str())) << "save check failed";

        auto r = SerializationHelper::BinaryDeserializeFromPath(File());
        ASSERT_EQ(SerializationHelper::ReadStatus::Loaded, r.status) << r.error;
        r.database->Init();
        const int32_t g = r.database->GetSave<CurrencySave>("gold")->Amount();
        EXPECT_GE(g, confirmed) << "a confirmed value was lost";
        EXPECT_LE(g, confirmed + 1) << "more than the write in flight";
        // Every step up to g is in the file with its value, and nothing beyond it.
        for (int32_t j = 1; j <= g; ++j)
            ASSERT_EQ(j, r.database->GetSave<CurrencySave>("k" + std::to_string(j))->Amount()) << j;
        EXPECT_EQ(nullptr, r.database->FindCell(engine::TextHash("k" + std::to_string(g + 1))));
        confirmed = g;

        // The next start removes the kill's temporary file and reads the same values.
        SaveService s({false, false, 1});
        s.Start();
        EXPECT_FALSE(std::filesystem::exists(File("game_save.tmp")));
        EXPECT_EQ(g, s.GetSave<CurrencySave>("gold")->Amount());
    }
    EXPECT_EQ(0, Count(engine::LogLevel::Error, ""));
    std::printf("kills survived: %d (%d inside a write), last value %d\n", kills, midWrite, confirmed);
}

}  // namespace
