/*
 * Encodes a save snapshot into bytes and swaps them into place on disk, and turns the file back
 * into a database when loading. Writing goes from SerializePersistent through the snapshot's
 * Encode to one replacing write; reading goes from DeserializePersistent through size, read and
 * decode checks, each ending in a status instead of an exception. A separate table of held names,
 * guarded by its own mutex, tells callers whether a file is being written. The read and write
 * functions do not consult that table, so the caller takes LockFile before a write and calls
 * UnlockFile after it.
 */
#include "game/save/SerializationHelper.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <map>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/DataNotices.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace nf {

using engine::Log;

namespace {

std::mutex& LockMutex() {
    static std::mutex m;
    return m;
}
// Name -> held. A name stays listed once it has been locked, so locking it again allocates nothing.
std::map<std::string, bool, std::less<>>& LockedFiles() {
    // The transparent comparator std::less<> lets find take a string_view directly, without
    // building a std::string for each lookup.
    static std::map<std::string, bool, std::less<>> files;
    return files;
}

// Test hook state shared by the thread that sets it and the thread that writes; the other fields
// are touched only with mutex held.
struct WriteInterrupt {
    std::mutex mutex;
    bool armed = false;
    size_t afterBytes = 0;
    std::function<void()> interrupt;
};
WriteInterrupt& Interrupt() {
    static WriteInterrupt w;
    return w;
}

// Loops because write may accept fewer bytes than asked: if 4 of 10 are taken, the next call
// offers the remaining 6 from offset 4. A size of 0 succeeds without a system call.
bool WriteAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            // A signal arrived before anything was written, so the same range is simply offered
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Until the rename succeeds only the temporary file is touched, so a failure before it leaves the
// file at path as it was. The temporary sits beside the target because rename cannot cross file
// systems.
bool WriteFileReplacing(const std::string& path, std::string_view bytes, std::string* error) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* what) {
        // The message is built before unlink, which could overwrite errno.
        if (error) *error = fmt::format("{} {}: {}", what, tmp, std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create");
    size_t first = bytes.size();
    // The hook is copied under its lock and called after the lock is released, so the callback can
    // itself set or clear the hook without deadlocking.
    std::function<void()> interrupt;
    {
        WriteInterrupt& w = Interrupt();
        std::lock_guard lock(w.mutex);
        if (w.armed) {
            // Splits the write in two: with 1000 bytes and afterBytes 100, 100 are written, the
            // hook runs, then 900 follow. If afterBytes exceeds the size, everything goes first
            // and the second part is empty.
            first = std::min(first, w.afterBytes);
            interrupt = w.interrupt;
        }
    }
    if (!WriteAll(fd, bytes.data(), first)) {
        ::close(fd);
        return fail("cannot write");
    }
    if (interrupt) interrupt();
    if (!WriteAll(fd, bytes.data() + first, bytes.size() - first)) {
        ::close(fd);
        return fail("cannot write");
    }
    // Must come before the rename; otherwise a power loss could leave the final name pointing at
    // data that never reached the disk.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot sync");
    }
    // close can still report a delayed write error, so its result counts before the old file is
    // replaced.
    if (::close(fd) != 0) return fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot rename");
    // Make the rename itself durable.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A path without a folder part means the current directory. Failing to open or sync the folder
    // does not fail the write, since the new file is already in place.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

std::string SerializationHelper::PersistentDataPath() { return engine::Paths::PersistentDataPath(); }

bool SerializationHelper::SerializePersistent(const SaveSnapshot& snapshot, std::string_view fileName, std::string* error) {
    return BinarySerializeToPath(snapshot, PersistentDataPath() + std::string(fileName), error);
}

// The whole snapshot is encoded in memory before any file is opened.
bool SerializationHelper::BinarySerializeToPath(const SaveSnapshot& snapshot, const std::string& absolutePath,
                                                std::string* error) {
    std::string bytes;
    snapshot.Encode(bytes);
    return WriteFileReplacing(absolutePath, bytes, error);
}

SerializationHelper::ReadResult SerializationHelper::BinaryDeserializeFromPath(const std::string& absolutePath) {
    ReadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(absolutePath, ec)) {
        result.status = ReadStatus::Missing;
        return result;
    }
    std::string bytes, readError;
    // Checked before reading, so an oversized file is never pulled into memory. If the size cannot
    // be determined, the check is skipped and ReadFile decides.
    const auto size = std::filesystem::file_size(absolutePath, ec);
    const engine::nrbf::Limits limits;
    if (!ec && size > limits.maxBytes) {
        result.status = ReadStatus::Unreadable;
        result.error = fmt::format("'{}' is {} bytes, more than a save file may be ({})", absolutePath, size, limits.maxBytes);
        return result;
    }
    if (!engine::ReadFile(absolutePath, bytes, &readError)) {
        result.status = ReadStatus::Unreadable;
        result.error = fmt::format("'{}' cannot be read: {}", absolutePath, readError);
        return result;
    }
    engine::nrbf::SaveFileContents contents;
    engine::nrbf::Error nrbfError;
    if (!engine::nrbf::DecodeSaveFile(bytes, contents, nrbfError, limits)) {
        result.status = ReadStatus::Unreadable;
        result.error = fmt::format("'{}' is not a readable save file: {}", absolutePath, nrbfError.ToString());
        return result;
    }
    result.status = ReadStatus::Loaded;
    result.database = std::make_unique<SaveDatabase>(contents);
    return result;
}

// The leftover temporary is removed before the read, and a damaged file is moved away after it.
// For Unreadable the returned database stays null, so callers must look at the status or the
// pointer.
SerializationHelper::ReadResult SerializationHelper::DeserializePersistent(std::string_view fileName, bool useLogs) {
    const std::string path = PersistentDataPath() + std::string(fileName);
    if (engine::RemoveLeftoverTemporary(path))
        Log::Info("'{}.tmp', left by an interrupted write, was removed", path);
    ReadResult result = BinaryDeserializeFromPath(path);
    if (result.status == ReadStatus::Missing && useLogs) Log::Warning("File '{}' does not exist.", path);
    if (result.status == ReadStatus::Unreadable) {
        // Never over a file kept before: each damaged save may still hold progress worth recovering.
        std::string why;
        const std::string kept = engine::KeepAside(path, &why);
        if (!kept.empty())
            Log::Error("{}; it is kept as '{}'", result.error, PersistentDataPath() + kept);
        else
            Log::Error("{}; it could not be kept aside: {}", result.error, why);
        // An empty name from KeepAside means the rename did not happen; the player then gets the
        // data folder notice instead of the name of the kept copy.
        if (!kept.empty()) engine::DataNotices::Raise(engine::DataNotice::SaveKeptAside, kept);
        else engine::DataNotices::Raise(engine::DataNotice::CannotWrite, PersistentDataPath());
    }
    return result;
}

// Never waits: test and set happen under one mutex hold, so of two simultaneous callers exactly
// one gets true.
bool SerializationHelper::LockFile(std::string_view fileName) {
    std::lock_guard lock(LockMutex());
    auto& files = LockedFiles();
    auto it = files.find(fileName);
    if (it == files.end()) it = files.emplace(std::string(fileName), false).first;
    if (it->second) return false;
    it->second = true;
    return true;
}

// Sets the flag to false but keeps the entry; a name that was never locked is ignored.
void SerializationHelper::UnlockFile(std::string_view fileName) {
    std::lock_guard lock(LockMutex());
    auto& files = LockedFiles();
    if (auto it = files.find(fileName); it != files.end()) it->second = false;
}

bool SerializationHelper::IsFileLocked(std::string_view fileName) {
    std::lock_guard lock(LockMutex());
    const auto& files = LockedFiles();
    auto it = files.find(fileName);
    return it != files.end() && it->second;
}

// A file that does not exist counts as success, because remove reports an error only when deletion
// fails.
bool SerializationHelper::DeletePersistent(std::string_view fileName) {
    std::error_code ec;
    std::filesystem::remove(PersistentDataPath() + std::string(fileName), ec);
    return !ec;
}

void SerializationHelper::SetWriteInterruptForTesting(size_t afterBytes, std::function<void()> interrupt) {
    WriteInterrupt& w = Interrupt();
    std::lock_guard lock(w.mutex);
    w.armed = true;
    w.afterBytes = afterBytes;
    w.interrupt = std::move(interrupt);
}

// Releases the stored callback too, along with whatever it captured.
void SerializationHelper::ClearWriteInterruptForTesting() {
    WriteInterrupt& w = Interrupt();
    std::lock_guard lock(w.mutex);
    w.armed = false;
    w.interrupt = nullptr;
}

}  // namespace nf
