// The save service against the real file system: first start, writes during writes, unreadable files
// kept aside, failed writes reported as failures, and a writer killed mid-write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>

#include "game/save/CurrencySave.h"
#include "game/save/SaveService.h"
#include "game/flow/StageSave.h"
#include "game/save/SaveTestSupport.h"
#include "platform/core/DataNotices.h"
#include "platform/core/Prefs.h"

namespace {

using namespace nf;
using engine::LogLevel;

// Adds a way to freeze a write halfway, so that tests can act while the file is known to be
// locked. The writer counts itself in `held` and sleeps until `released`; the test waits for the
// count, does its work and then calls Release.
class SaveServiceTest : public nf::testing::SaveFolderTest {
protected:
    // Holds the next write after `bytes` bytes until Release().
    void HoldWrites(size_t bytes = 10) {
        // The callback runs inside the write and uses this fixture's members, so a frozen write
        // must be released and finished before the fixture goes away. `released` is never set back
        // to false, so a test gets one hold: a HoldWrites after Release would not block.
        SerializationHelper::SetWriteInterruptForTesting(bytes, [this] {
            std::unique_lock lock(holdMutex);
            ++held;
            // The writer and the test wait on the same condition variable for different
            // conditions, so both sides wake everyone and check their own.
            holdCv.notify_all();
            holdCv.wait(lock, [this] { return released; });
        });
    }
    void WaitUntilHeld(int count) {
        std::unique_lock lock(holdMutex);
        holdCv.wait(lock, [&] { return held >= count; });
    }
    void Release() {
        // The interrupt is cleared before the frozen writer is woken, so a write that follows at
        // once is not caught by it.
        SerializationHelper::ClearWriteInterruptForTesting();
        std::lock_guard lock(holdMutex);
        released = true;
        holdCv.notify_all();
    }
    // Reads the amount back from disk through a separate database, so it shows what was written
    // and not what the service holds in memory. An unreadable file gives -1, which no test
    // expects; a file without a gold cell gives 0.
    int32_t GoldInFile() {
        auto r = SerializationHelper::BinaryDeserializeFromPath(File());
        EXPECT_EQ(SerializationHelper::ReadStatus::Loaded, r.status) << r.error;
        if (!r.database) return -1;
        r.database->Init();
        return r.database->GetSave<CurrencySave>("gold")->Amount();
    }

    std::mutex holdMutex;
    std::condition_variable holdCv;
    int held = 0;
    bool released = false;
};

TEST_F(SaveServiceTest, FirstStartWithoutAFile) {
    // The settings are, in order: start with an empty save, save periodically, and the period in
    // seconds.
    SaveService s({false, false, 1});
    EXPECT_EQ(nullptr, s.GetSave<StageSave>("Stage"));
    EXPECT_EQ(1, Count(LogLevel::Error, "Save file has not been loaded yet"));
    int loaded = 0;
    // Subscribed before Start, because the event is raised during that call.
    s.OnSaveLoaded.Subscribe([&] { ++loaded; });
    s.Start();
    EXPECT_EQ(1, loaded);
    EXPECT_EQ(0, Count(LogLevel::Warning, "does not exist"));
    auto stage = s.GetSave<StageSave>("Stage");
    ASSERT_TRUE(stage);
    EXPECT_EQ(0, stage->MaxReachedStageId());
    // Neither starting nor asking for a record touches the disk; the file appears with the first
    // save.
    EXPECT_FALSE(std::filesystem::exists(File()));
    s.Save(false);
    EXPECT_TRUE(std::filesystem::exists(File()));
    EXPECT_EQ(1, Count(LogLevel::Info, "Save file is updated"));
    EXPECT_FALSE(std::filesystem::exists(File("game_save.tmp")));

    SaveService next({false, false, 1});
    next.Start();
    // The one cell is the Stage record, which GetSave created although nothing in it was changed.
    EXPECT_EQ(1u, next.GetSaveDatabase()->Cells().size());
}

// Three saves end in two writes. The first is frozen with 1 gold, the second starts a waiting
// routine, and the third only refreshes what that routine will write, so the file goes from 1 gold
// straight to 3.
TEST_F(SaveServiceTest, SaveDuringABackgroundWriteWritesOnceMoreAfterIt) {
    SaveService s({false, false, 1});
    s.Start();
    auto gold = s.GetSave<CurrencySave>("gold");
    gold->Deposit(1);
    HoldWrites();
    s.Save(true);
    // Without this wait the writer might not have locked the file yet, and the second save would
    // take another path.
    WaitUntilHeld(1);
    EXPECT_TRUE(SerializationHelper::IsFileLocked(SaveService::SAVE_FILE_NAME));
    gold->Deposit(1);
    s.Save(true);  // starts the routine, which waits for the file
    EXPECT_TRUE(s.IsSaveRoutineRunning());
    gold->Deposit(1);
    s.Save(true);  // the waiting routine will write this flush; no further write
    for (int i = 0; i < 5; ++i) s.Tick(SaveService::kLockRetrySeconds);  // still locked: keeps waiting
    EXPECT_TRUE(s.IsSaveRoutineRunning());
    Release();
    while (s.IsWriting()) std::this_thread::yield();
    EXPECT_EQ(1, s.CompletedWrites());
    EXPECT_EQ(1, GoldInFile());
    // The five ticks above each used up a whole retry interval, so the count starts from zero
    // here: 0.1 s is too early, and the second 0.1 s reaches the 0.2 s check.
    s.Tick(0.1f);  // not yet 0.2 s since the last check
    EXPECT_TRUE(s.IsSaveRoutineRunning());
    s.Tick(0.1f);
    EXPECT_FALSE(s.IsSaveRoutineRunning());
    s.WaitForWriter();
    EXPECT_EQ(2, s.CompletedWrites());
    EXPECT_EQ(3, GoldInFile());
    // Further ticks must not write again: the routine ended with its one write.
    for (int i = 0; i < 10; ++i) s.Tick(SaveService::kLockRetrySeconds);
    EXPECT_EQ(2, s.CompletedWrites());
}

TEST_F(SaveServiceTest, FocusLossDuringABackgroundWriteIsWrittenRightAfterIt) {
    SaveService s({false, false, 1});
    s.Start();
    auto gold = s.GetSave<CurrencySave>("gold");
    gold->Deposit(1);
    HoldWrites();
    s.Save(true);
    WaitUntilHeld(1);
    gold->Deposit(10);
    s.OnApplicationFocus(false);  // returns at once: the writer takes it as its follow-up
    // Nothing has been completed when the call returns, so it did not wait for the frozen write.
    EXPECT_EQ(0, s.CompletedWrites());
    Release();
    // No Tick is called in this test: unlike the routine of a normal save, the follow-up needs no
    // frames. Waiting for the writer covers both writes, 1 gold and then 11.
    s.WaitForWriter();
    EXPECT_EQ(2, s.CompletedWrites());
    EXPECT_EQ(11, GoldInFile());
}

// Background saves reuse the snapshot the writer let go of; a write held long enough to get a
// follow-up makes the flush take another. Every file must be what a first save of the same records
// writes.
TEST_F(SaveServiceTest, SavesAfterARecycledSnapshotWriteTheLatestRecords) {
    SaveService s({false, false, 1});
    s.Start();
    auto gold = s.GetSave<CurrencySave>("gold");
    auto stage = s.GetSave<StageSave>("Stage");
    // Gives the bytes a brand-new service would write for the current records. It borrows the real
    // path: the file is read into memory, removed, written by the other service and then put back.
    // Call it only when `s` has no write running. Gold is asked for before Stage, as above, so
    // that the cells come in the same order.
    auto fileOfAFirstSave = [&] {
        const std::string path = File();
        const std::string saved = ReadAll(path);
        std::filesystem::remove(path);
        SaveService first({true, false, 1});
        first.Start();
        first.GetSave<CurrencySave>("gold")->Deposit(gold->Amount());
        first.GetSave<StageSave>("Stage")->SetEnemiesKilled(stage->EnemiesKilled());
        first.Save(false);
        const std::string expected = ReadAll(path);
        WriteAll(path, saved);
        return expected;
    };
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        gold->Deposit(round);
        stage->SetEnemiesKilled(round * 1000);
        s.Save(true);
        s.WaitForWriter();
        // The two arguments may be evaluated in either order, since the helper restores the file
        // before it returns.
        EXPECT_EQ(fileOfAFirstSave(), ReadAll(File()));
    }
    // A focus loss while the writer still holds its snapshot: the follow-up has a snapshot of its own.
    HoldWrites();
    gold->Deposit(10);
    s.Save(true);
    WaitUntilHeld(1);
    gold->Deposit(20);
    stage->SetEnemiesKilled(123456);
    s.OnApplicationFocus(false);
    Release();
    s.WaitForWriter();
    // Three rounds, the frozen write and its follow-up make 5 writes; the gold is 1 + 2 + 3 + 10 +
    // 20 = 36.
    EXPECT_EQ(5, s.CompletedWrites());
    EXPECT_EQ(36, GoldInFile());
    EXPECT_EQ(fileOfAFirstSave(), ReadAll(File()));
    // And both are reused afterwards.
    gold->Deposit(1);
    s.Save(true);
    s.WaitForWriter();
    EXPECT_EQ(37, GoldInFile());
    EXPECT_EQ(fileOfAFirstSave(), ReadAll(File()));
}

TEST_F(SaveServiceTest, PeriodicSaveRunsOnRealTime) {
    SaveService s({false, true, 2.0f});
    s.Start();
    s.GetSave<CurrencySave>("gold")->Deposit(4);
    s.Tick(1.0f);
    // Waiting first makes the zero below meaningful: a background write started too early would
    // have been counted by then.
    s.WaitForWriter();
    EXPECT_EQ(0, s.CompletedWrites());
    s.Tick(1.0f);
    s.WaitForWriter();
    EXPECT_EQ(1, s.CompletedWrites());
    EXPECT_EQ(4, GoldInFile());
}

TEST_F(SaveServiceTest, UnreadableFilesAreKeptAsideAndTheGameStartsEmpty) {
    std::string good;
    {
        // The inner scope ends this service before the cases below put their own bytes in its
        // file.
        SaveService s({false, false, 1});
        s.Start();
        s.GetSave<CurrencySave>("gold")->Deposit(7);
        s.Save(false);
        good = ReadAll(File());
    }
    // Most cases are cut from a valid file, so they fail at different depths of the reader. One
    // byte too many counts as unreadable just like one too few.
    std::vector<std::pair<const char*, std::string>> bad = {
        {"garbage", "not a save file"},
        {"empty", ""},
        {"truncated header", good.substr(0, 10)},
        {"truncated in a cell", good.substr(0, good.size() - 40)},
        {"missing message end", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
    };
    for (const auto& [name, bytes] : bad) {
        SCOPED_TRACE(name);
        // Removed each time, so that a copy left by the previous case cannot pass for this one's.
        std::filesystem::remove(File("game_save.unreadable"));
        WriteAll(File(), bytes);
        // Log lines add up over the whole test, so each case checks for one more than before.
        const int errors = Count(LogLevel::Error, "kept as");
        SaveService s({false, false, 1});
        s.Start();
        EXPECT_TRUE(s.IsSaveLoaded());
        EXPECT_TRUE(s.GetSaveDatabase()->Cells().empty());
        EXPECT_EQ(errors + 1, Count(LogLevel::Error, "kept as"));
        EXPECT_EQ(bytes, ReadAll(File("game_save.unreadable")));
        s.GetSave<CurrencySave>("gold")->Deposit(1);
        s.Save(false);
        // The new save replaces the main file but must leave the player's unreadable data where it
        // was put.
        EXPECT_EQ(bytes, ReadAll(File("game_save.unreadable")));
        EXPECT_EQ(1, GoldInFile());
    }
}

// Each damaged file may hold progress worth recovering: a second one does not replace the first.
TEST_F(SaveServiceTest, TwoDamagedSavesInARowAreBothKeptAndThePlayerIsTold) {
    engine::DataNotices::ResetForTests();
    WriteAll(File(), "first damaged save");
    {
        SaveService s({false, false, 1});
        s.Start();
        s.GetSave<CurrencySave>("gold")->Deposit(5);
        s.Save(false);
    }
    ASSERT_EQ(engine::DataNotices::Pending().size(), 1u);
    EXPECT_EQ(engine::DataNotices::Pending()[0].kind, engine::DataNotice::SaveKeptAside);
    EXPECT_EQ(engine::DataNotices::Pending()[0].where, "game_save.unreadable");
    WriteAll(File(), "second damaged save");
    {
        SaveService s({false, false, 1});
        s.Start();
        EXPECT_TRUE(s.GetSaveDatabase()->Cells().empty());
    }
    EXPECT_EQ("first damaged save", ReadAll(File("game_save.unreadable")));
    EXPECT_EQ("second damaged save", ReadAll(File("game_save.unreadable.1")));
    EXPECT_EQ(1, Count(LogLevel::Error, "kept as '" + File("game_save.unreadable.1") + "'"));
    engine::DataNotices::ResetForTests();
}

TEST_F(SaveServiceTest, ClearSaveStartsEmptyAndTheNextWriteReplacesTheFile) {
    {
        SaveService s({false, false, 1});
        s.Start();
        s.GetSave<CurrencySave>("gold")->Deposit(9);
        s.Save(false);
    }
    SaveService s({true, false, 1});
    s.Start();
    EXPECT_EQ(1, Count(LogLevel::Info, "New save file is created"));
    // Starting empty does not delete anything: the old 9 gold stays on disk until the next save
    // overwrites it.
    EXPECT_EQ(9, GoldInFile());
    EXPECT_EQ(0, s.GetSave<CurrencySave>("gold")->Amount());
    s.Save(false);
    EXPECT_EQ(0, GoldInFile());
}

TEST_F(SaveServiceTest, AFailedWriteIsReportedAndKeepsThePreviousFile) {
    engine::DataNotices::ResetForTests();
    SaveService s({false, false, 1});
    s.Start();
    s.GetSave<CurrencySave>("gold")->Deposit(2);
    s.Save(false);
    std::filesystem::create_directory(File("game_save.tmp"));  // the temporary file cannot be created
    s.GetSave<CurrencySave>("gold")->Deposit(3);
    s.Save(true);
    s.WaitForWriter();
    EXPECT_EQ(1, s.CompletedWrites());
    EXPECT_EQ(1, s.FailedWrites());
    EXPECT_EQ(1, Count(LogLevel::Info, "Save file is updated"));
    EXPECT_EQ(1, Count(LogLevel::Error, "Save file could not be written"));
    EXPECT_EQ(2, GoldInFile());
    ASSERT_EQ(engine::DataNotices::Pending().size(), 1u);
    EXPECT_EQ(engine::DataNotices::Pending()[0].kind, engine::DataNotice::CannotWrite);
    engine::DataNotices::ResetForTests();
}

// A writer process stopped after N bytes of its write and then killed leaves the previous save.
TEST_F(SaveServiceTest, AWriterKilledMidWriteLeavesThePreviousSaveLoadable) {
    {
        SaveService s({false, false, 1});
        s.Start();
        s.GetSave<CurrencySave>("gold")->Deposit(5);
        s.Save(false);
    }
    const std::string previous = ReadAll(File());
    const size_t size = previous.size() + 200;  // the new file is a little longer (a long record below)
    // The stops lie before the first byte, near the start, halfway, near the end and beyond the
    // whole file. In the last case the hook must still run before the new file takes the old one's
    // place, or the previous bytes would be gone.
    for (size_t stopAt : {size_t(0), size_t(1), size_t(17), size / 2, size - 1, size + 1000}) {
        SCOPED_TRACE(stopAt);
        // The child sends one byte through this pipe once it is frozen, so the parent kills it at
        // a known point and not after a guessed delay.
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            // Set after the fork, so it affects the child's writes only.
            SerializationHelper::SetWriteInterruptForTesting(stopAt, [&] {
                const char c = 'x';
                (void)!write(ready[1], &c, 1);
                // A loop, because pause returns after a handled signal and the write would then go
                // on.
                for (;;) pause();
            });
            SaveService s({false, false, 1});
            s.Start();
            s.GetSave<CurrencySave>("gold")->Deposit(1000);
            s.GetSave<StageSave>(std::string(200, 'k'));
            s.ForceSave();
            // Leaves without running the test program's own clean-up in the child. The parent
            // would see a normal exit and fail its WIFSIGNALED check.
            _exit(3);  // not reached: the write never finishes
        }
        // The parent must close its own write end: if the child dies early, read then returns 0
        // and the check fails instead of hanging.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(1, read(ready[0], &c, 1));  // the writer is frozen inside its write
        close(ready[0]);
        // SIGKILL cannot be handled, so no destructor gets a chance to finish the save.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(previous, ReadAll(File()));
        EXPECT_EQ(5, GoldInFile());
        // A fresh start must also cope with whatever the killed writer left in the folder.
        SaveService s({false, false, 1});
        s.Start();
        EXPECT_EQ(5, s.GetSave<CurrencySave>("gold")->Amount());
    }
}

}  // namespace

namespace {

// A kill between a write's first byte and its rename leaves "<name>.tmp" beside the file. The next start
// removes it when it first reads the file (saves and preferences alike), before any write of its own,
// and the file itself is read as it was.
TEST_F(SaveServiceTest, TemporaryFilesLeftByAKilledWriteAreRemovedAtTheNextStart) {
    {
        SaveService s({false, false, 1});
        s.Start();
        s.GetSave<CurrencySave>("gold")->Deposit(5);
        s.Save(false);
    }
    engine::Prefs::Reload();
    engine::Prefs::SetInt("coins", 12);
    ASSERT_TRUE(engine::Prefs::Save());
    WriteAll(File("game_save.tmp"), "half a save");
    WriteAll(File("prefs.json.tmp"), "{\"coi");

    SaveService s({false, false, 1});
    s.Start();
    EXPECT_FALSE(std::filesystem::exists(File("game_save.tmp")));
    EXPECT_EQ(5, s.GetSave<CurrencySave>("gold")->Amount());
    engine::Prefs::Reload();
    EXPECT_EQ(12, engine::Prefs::GetInt("coins"));
    EXPECT_FALSE(std::filesystem::exists(File("prefs.json.tmp")));
    EXPECT_EQ(0, Count(LogLevel::Error, ""));
    engine::Prefs::Reload();
}

}  // namespace
