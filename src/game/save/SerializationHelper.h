#pragma once
// SerializationHelper: reading and writing the save file in the persistent data folder (binary form).
//
// Guarantees:
// - Writes replace the file atomically: the bytes go to "<name>.tmp" in the same folder, which is
//   flushed and fsynced, then renamed over the file (and the folder synced). A crash or kill at any
//   point leaves either the previous file or the new one, never a mixture.
// - Reads are strict (engine::nrbf): an unreadable file yields an error naming the offset and record.
// - IsFileLocked is an in-process test: true from the moment a write of that file is handed to the
//   writer until it has finished (POSIX has no exclusive share modes to test instead).
// Thread-safe: the background writer calls SerializePersistent while the main thread checks locks.
// The encrypted JSON form of this helper is deliberately not built (nothing uses it, and it would need
// a key built into the program).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/save/SaveDatabase.h"

namespace nf {

class SerializationHelper {
public:
    // Persistent data folder, ending with '/'.
    static std::string PersistentDataPath();

    static bool SerializePersistent(const SaveSnapshot& snapshot, std::string_view fileName, std::string* error = nullptr);
    static bool BinarySerializeToPath(const SaveSnapshot& snapshot, const std::string& absolutePath,
                                      std::string* error = nullptr);

    enum class ReadStatus { Loaded, Missing, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::unique_ptr<SaveDatabase> database;  // Loaded only (not yet Init)
        std::string error;                       // Unreadable: what is wrong, with offset and record
    };
    // Reads without changing anything on disk.
    static ReadResult BinaryDeserializeFromPath(const std::string& absolutePath);
    // The game's read: like BinaryDeserializeFromPath, but an unreadable file is renamed to
    // "<name>.unreadable" (".unreadable.1" ... ".9" when taken, engine::KeepAside; error logged, notice
    // raised) so that the next write cannot destroy it; a missing file logs a warning only when useLogs.
    // A "<name>.tmp" left by a write killed before its rename is removed first.
    static ReadResult DeserializePersistent(std::string_view fileName, bool useLogs = true);

    static bool IsFileLocked(std::string_view fileName);
    static bool DeletePersistent(std::string_view fileName);

    // In-process lock of a file being written (see IsFileLocked). Lock returns false when already held.
    static bool LockFile(std::string_view fileName);
    static void UnlockFile(std::string_view fileName);

    // Test hook: when set, a write stops after this many bytes of the temporary file have been written
    // and calls the function (which a test uses to freeze the writer process before killing it).
    static void SetWriteInterruptForTesting(size_t afterBytes, std::function<void()> interrupt);
    static void ClearWriteInterruptForTesting();
};

}  // namespace nf
