/*
 * Turns save requests into file writes, made on the calling thread or on one writer thread started
 * at first need. A request flushes the database on the caller's thread, then Submit passes the
 * snapshot on. One snapshot is written at a time; one submitted meanwhile waits in followUp, where
 * a newer one replaces it. Preferences use the same thread with flags of their own, and
 * writerMutex guards this handover. Start must run before records can be requested.
 */
#include "game/save/SaveService.h"

#include "game/save/SerializationHelper.h"
#include "platform/core/BackgroundThread.h"
#include "platform/core/DataNotices.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"

namespace nf {

using engine::Log;

SaveService::SaveService(SaveSettings settings) : settings(settings) {}

SaveService::~SaveService() {
    // Queued writes finish first. The stop flag is then set under the mutex, so the thread cannot
    // miss the wake-up between testing its condition and going to sleep.
    WaitForWriter();
    {
        std::lock_guard lock(writerMutex);
        stopWriter = true;
    }
    writerWake.notify_all();
    if (writer.joinable()) writer.join();
}

void SaveService::Start() {
    if (settings.clearSave)
        InitClear();
    else
        Load();
}

std::unique_ptr<SaveDatabase> SaveService::LoadSave() {
    auto result = SerializationHelper::DeserializePersistent(SAVE_FILE_NAME, /*useLogs=*/false);
    // Without a database from the file the game starts with an empty one, and its records are
    // created with defaults on request.
    if (result.database) return std::move(result.database);
    return std::make_unique<SaveDatabase>();
}

void SaveService::Load() {
    if (IsSaveLoaded()) return;
    auto db = LoadSave();
    db->Init();
    // The database is in place before OnSaveLoaded is raised, so listeners can already ask for
    // records.
    database = std::move(db);
    Log::Info("Save file is loaded");
    OnSaveLoaded.Invoke();
}

void SaveService::InitClear() {
    auto db = std::make_unique<SaveDatabase>();
    db->Init();
    database = std::move(db);
    Log::Info("New save file is created");
}

std::shared_ptr<ISave> SaveService::GetSaveRecord(int32_t hash, const SaveRecordType& type) {
    if (!database) {
        Log::Error("Save file has not been loaded yet");
        return nullptr;
    }
    return database->GetSave(hash, type);
}

void SaveService::Save(bool multithreading) {
    // A save point for the preference store too.
    // A write taken earlier never replaces a newer one (Prefs::WriteTaken), so neither waits for the other.
    if (multithreading) QueuePrefs();
    else engine::Prefs::SaveIfChanged();
    if (!database) return;
    // Flushed even while a routine is waiting: RoutineStep takes LastFlushed, so the delayed write
    // contains the newest state. The thread choice stays that of the request that started the
    // routine.
    database->Flush();
    if (routineRunning) return;  // the waiting routine writes what was flushed last
    routineRunning = true;
    routineMultithreading = multithreading;
    RoutineStep();
}

void SaveService::RoutineStep() {
    // Submit takes this lock and WriterLoop releases it, so a running write also delays the
    // routine. routineRunning stays true, which makes Tick call again after the wait.
    if (SerializationHelper::IsFileLocked(SAVE_FILE_NAME)) {
        routineWait = kLockRetrySeconds;
        return;
    }
    routineRunning = false;
    Submit(database->LastFlushed(), routineMultithreading);
}

void SaveService::ForceSave() {
    engine::Prefs::SaveIfChanged();
    if (!database) return;
    database->Flush();
    // Skips the lock test of RoutineStep. If a write is already running, Submit leaves this
    // snapshot as its follow-up instead of writing it here.
    Submit(database->LastFlushed(), /*background=*/false);
}

void SaveService::Tick(float realDeltaSeconds) {
    // The writer thread sets this flag; exchange reads and clears it in one step. Marking the
    // preferences unsaved lets the next save point try again.
    if (prefsFailed.exchange(false)) {
        engine::Prefs::MarkUnsaved();
        engine::DataNotices::Raise(engine::DataNotice::CannotWrite, engine::Paths::PersistentDataPath());
    }
    if (!database || shutDown) return;
    if (routineRunning) {
        routineWait -= realDeltaSeconds;
        if (routineWait <= 0) RoutineStep();
    }
    if (settings.autoSaveEnabled && settings.autoSaveDelay > 0) {
        autoSaveTimer += realDeltaSeconds;
        // The timer restarts from zero and drops the overshoot: with a delay of 10, 9.9 plus 0.2
        // gives 10.1, saves, and counts again from 0.
        if (autoSaveTimer >= settings.autoSaveDelay) {
            autoSaveTimer = 0;
            Save(true);
        }
    }
}

void SaveService::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) ForceSave();
}

void SaveService::Shutdown() {
    if (shutDown) return;
    ForceSave();
    // ForceSave may only have left a follow-up for a running writer, so the wait is what ensures
    // the last write has been attempted.
    WaitForWriter();
    shutDown = true;
}

bool SaveService::IsWriting() const {
    std::lock_guard lock(writerMutex);
    return writing;
}

void SaveService::WaitForWriter() {
    std::unique_lock lock(writerMutex);
    // prefsBusy covers the time when WritePrefs has released the mutex but is still writing.
    writerIdle.wait(lock, [this] { return !writing && !prefsPending && !prefsBusy; });
}

void SaveService::QueuePrefs() {
    if (!engine::Prefs::HasUnsavedChanges()) return;
    {
        std::lock_guard lock(writerMutex);
        engine::Prefs::TakeUnsaved(prefsNext, prefsPath, prefsGeneration);
        prefsPending = true;
    }
    if (!writer.joinable()) writer = std::thread(&SaveService::WriterThread, this);
    writerWake.notify_one();
}

void SaveService::WritePrefs(std::unique_lock<std::mutex>& lock) {
    // Buffer, path and generation are taken under the mutex, so the file output can run without it
    // while the main thread queues newer preferences. Pending turns into busy under the same lock,
    // leaving no gap in which WaitForWriter could see the writer idle.
    prefsWriting.swap(prefsNext);
    const std::string path = prefsPath;
    const uint64_t generation = prefsGeneration;
    prefsPending = false;
    prefsBusy = true;
    lock.unlock();
    std::string error;
    if (!engine::Prefs::WriteTaken(prefsWriting, path, generation, &error)) {
        Log::Error("cannot write preferences {}: {}", path, error);
        prefsFailed = true;
    }
    lock.lock();
    prefsBusy = false;
    writerIdle.notify_all();
}

void SaveService::Submit(std::shared_ptr<const SaveSnapshot> snapshot, bool background) {
    if (!snapshot) return;
    {
        std::lock_guard lock(writerMutex);
        // With A being written, B goes into followUp and a later C replaces it: A and C reach the
        // file, B is skipped.
        if (writing) {
            followUp = std::move(snapshot);  // the running writer takes it as soon as it is done
            return;
        }
        writing = true;
        SerializationHelper::LockFile(SAVE_FILE_NAME);
        if (background) pending = std::move(snapshot);
    }
    if (background) {
        if (!writer.joinable()) writer = std::thread(&SaveService::WriterThread, this);
        writerWake.notify_one();
    } else {
        // The caller's thread does the writing here, including follow-ups that arrive before it
        // finishes.
        WriterLoop(std::move(snapshot));
    }
}

void SaveService::WriterThread() {
    // The writer never takes the core from the frame that woke it: it writes in the time the frame leaves.
    engine::YieldToFrame();
    std::unique_lock lock(writerMutex);
    for (;;) {
        writerWake.wait(lock, [this] { return pending || prefsPending || stopWriter; });
        if (prefsPending) WritePrefs(lock);
        // Tested after the preferences, since WritePrefs releases the mutex and a snapshot may
        // have arrived meanwhile. A stop request ends the thread only when no snapshot is pending.
        if (!pending) {
            if (stopWriter) return;  // stopped with nothing left to write
            continue;
        }
        std::shared_ptr<const SaveSnapshot> next = std::move(pending);
        pending.reset();
        lock.unlock();
        WriterLoop(std::move(next));
        lock.lock();
    }
}

void SaveService::WriterLoop(std::shared_ptr<const SaveSnapshot> next) {
    for (;;) {
        WriteSnapshot(*next);
        std::lock_guard lock(writerMutex);
        // Let go of the written snapshot before anyone can see the writer idle: the next flush may
        // then reuse its buffers.
        next.reset();
        // Looking for a follow-up and clearing writing happen under one lock, so a snapshot
        // submitted at this moment is either taken here or starts a write of its own.
        if (followUp) {
            next = std::move(followUp);
            followUp.reset();
            continue;
        }
        writing = false;
        SerializationHelper::UnlockFile(SAVE_FILE_NAME);
        writerIdle.notify_all();
        return;
    }
}

bool SaveService::WriteSnapshot(const SaveSnapshot& snapshot) {
    std::string error;
    if (SerializationHelper::SerializePersistent(snapshot, SAVE_FILE_NAME, &error)) {
        ++completed;
        Log::Info("Save file is updated");
        return true;
    }
    // A failed snapshot is not retried; WriterLoop carries on, and the next save writes a newer
    // one.
    ++failed;
    Log::Error("Save file could not be written: {}", error);
    engine::DataNotices::Raise(engine::DataNotice::CannotWrite, SerializationHelper::PersistentDataPath());
    return false;
}

// Removes only the file: a loaded database keeps its records, and a later save writes them out
// again.
bool SaveService::DeleteSaveFile() {
    const bool ok = SerializationHelper::DeletePersistent(SAVE_FILE_NAME);
    Log::Info("Save file is deleted!");
    return ok;
}

}  // namespace nf
