#pragma once
// SaveService: the save file's service logic - load, hand out live records, write on request, in the
// background and periodically. SaveManager (the run-wide component) owns one and drives it each frame;
// tests and the support tool use it directly.
//
// Writing:
// - Save(multithreading) flushes on the calling (main) thread, which publishes an immutable snapshot,
//   then starts the save routine unless one is already waiting: while a write of the file is in
//   progress it checks again every 0.2 s of real time (so a save requested while the game is paused
//   still completes), then writes the last flushed snapshot - on a background thread when
//   multithreading. Requests made while the routine waits add no further write.
// - ForceSave() (focus loss, shutdown) flushes and writes at once on the calling thread; if a
//   background write is running, the snapshot is written by that thread as soon as it has finished.
// - One writer at a time, at most one follow-up. "Save file is updated" is logged when a write has
//   succeeded; a failed write logs an error and leaves the previous file in place.
// - Background writes run on one writer thread, started by the first of them and kept until the
//   service is destroyed (it then finishes what was handed to it). The writer lets go of each snapshot
//   as soon as it is written, so the next flush can reuse its buffers: a periodic save allocates
//   nothing on the main thread once the buffers have reached their size.
// - Every save (Save, ForceSave, and so the periodic save, focus loss and shutdown) is also a save point
//   of the preference store: its unsaved changes (coins) are taken on the calling thread and, with
//   multithreading, written by the writer thread (the main thread never waits on the disk for them);
//   otherwise on the calling thread (an older text still with the writer is then dropped). A failed
//   background write marks the store unsaved again and raises the data folder notice on the next Tick.
// Loading: a missing file gives an empty database; an unreadable one is kept aside as
// "game_save.unreadable" - or, when that name is taken by an earlier damaged file, "game_save.unreadable.1"
// and so on up to ".9" (ten kept at most; the newest then replaces ".9", engine::KeepAside) - with an
// error logged and a notice for the player (engine::DataNotices), and the game starts empty.
// A failed write raises the data folder notice (the player learns that progress is not being saved).
// Threads: everything here is main-thread only except the writer, which sees only snapshots.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "game/save/ISaveManager.h"
#include "game/save/SaveDatabase.h"
#include "platform/core/Event.h"

namespace nf {

struct SaveSettings {
    bool clearSave = false;       // start with an empty database instead of reading the file
    bool autoSaveEnabled = true;  // run the periodic background save
    float autoSaveDelay = 30.0f;  // seconds of real time between periodic saves
};

class SaveService : public ISaveManager {
public:
    static constexpr const char* SAVE_FILE_NAME = "game_save";
    static constexpr float kLockRetrySeconds = 0.2f;

    explicit SaveService(SaveSettings settings = {});
    ~SaveService() override;  // waits for the writes handed to the writer, then ends its thread
    SaveService(const SaveService&) = delete;
    SaveService& operator=(const SaveService&) = delete;

    // Creation step of the service: InitClear() or Load() as the settings say.
    void Start();
    void Load();
    void InitClear();
    std::unique_ptr<SaveDatabase> LoadSave();

    bool IsSaveLoaded() const { return database != nullptr; }
    SaveDatabase* GetSaveDatabase() { return database.get(); }
    engine::Event<> OnSaveLoaded;

    std::shared_ptr<ISave> GetSaveRecord(int32_t hash, const SaveRecordType& type) override;
    void Save(bool multithreading = false) override;
    void ForceSave();

    // Advances the save routine and the periodic save by real (unscaled) seconds.
    void Tick(float realDeltaSeconds);
    // Focus loss and destruction of the service write now.
    void OnApplicationFocus(bool hasFocus);
    void Shutdown();

    bool IsSaveRoutineRunning() const { return routineRunning; }
    bool IsWriting() const;
    // Returns once no write is running or waiting (the writer thread stays for the next one).
    void WaitForWriter();
    // Writes that finished successfully / failed since the service was created.
    int CompletedWrites() const { return completed.load(); }
    int FailedWrites() const { return failed.load(); }

    static bool DeleteSaveFile();

private:
    void RoutineStep();
    // Hands a snapshot to the writer: background thread, or this thread; if a write is running, the
    // snapshot becomes its follow-up. Returns at once in the background cases.
    void Submit(std::shared_ptr<const SaveSnapshot> snapshot, bool background);
    bool WriteSnapshot(const SaveSnapshot& snapshot);
    // Writes the snapshot and its follow-ups, then marks the writer idle.
    void WriterLoop(std::shared_ptr<const SaveSnapshot> first);
    void WriterThread();
    // Takes the preference store's unsaved text for the writer thread (main thread).
    void QueuePrefs();
    // The writer's step for a taken preference text (lock held on entry and exit).
    void WritePrefs(std::unique_lock<std::mutex>& lock);

    SaveSettings settings;
    std::unique_ptr<SaveDatabase> database;

    bool routineRunning = false;
    bool routineMultithreading = false;
    float routineWait = 0;
    float autoSaveTimer = 0;
    bool shutDown = false;

    mutable std::mutex writerMutex;
    std::condition_variable writerIdle;
    std::condition_variable writerWake;
    bool writing = false;
    bool stopWriter = false;
    std::shared_ptr<const SaveSnapshot> pending;   // handed to the writer thread, not yet taken
    std::shared_ptr<const SaveSnapshot> followUp;
    // The preference store's text: taken by the main thread into prefsNext, swapped into prefsWriting by
    // the writer (the strings keep their memory, so a save point allocates nothing once they are sized).
    std::string prefsNext, prefsWriting, prefsPath;
    uint64_t prefsGeneration = 0;
    bool prefsPending = false;
    bool prefsBusy = false;
    std::atomic<bool> prefsFailed{false};
    std::thread writer;
    std::atomic<int> completed{0};
    std::atomic<int> failed{0};
};

}  // namespace nf
