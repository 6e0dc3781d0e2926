/*
 * Keeps one process-wide list of problems for the player, with a flag per kind and a change
 * counter, all behind one mutex so threads can raise while another reads. Raise adds to the list
 * and Pending hands out a copy; dismissing empties the list but leaves the flags set. The folder
 * check raises its own notice on failure.
 */
#include "platform/core/DataNotices.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

struct NoticeState {
    std::mutex mutex;
    std::vector<DataNoticeEntry> pending;
    // Indexed by the DataNotice value, so a new kind needs a larger array.
    bool raised[3] = {false, false, false};
    uint64_t generation = 0;
};

NoticeState& State() {
    static NoticeState s;
    return s;
}

}  // namespace

void DataNotices::Raise(DataNotice kind, std::string_view where) {
    NoticeState& s = State();
    std::lock_guard lock(s.mutex);
    bool& once = s.raised[static_cast<int>(kind)];
    if (once) return;
    once = true;
    s.pending.push_back({kind, std::string(where)});
    ++s.generation;
}

std::vector<DataNoticeEntry> DataNotices::Pending() {
    NoticeState& s = State();
    std::lock_guard lock(s.mutex);
    return s.pending;
}

void DataNotices::DismissAll() {
    NoticeState& s = State();
    std::lock_guard lock(s.mutex);
    // With nothing pending the counter stays put, so readers see no false change.
    if (s.pending.empty()) return;
    s.pending.clear();
    ++s.generation;
}

uint64_t DataNotices::Generation() {
    NoticeState& s = State();
    std::lock_guard lock(s.mutex);
    return s.generation;
}

bool DataNotices::CheckFolderWritable(const std::string& folder) {
    std::string probe = folder;
    if (!probe.empty() && probe.back() != '/') probe.push_back('/');
    probe.append(".write-check");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("the data folder {} cannot be written ({}): progress will not be saved", folder,
                   std::strerror(errno));
        Raise(DataNotice::CannotWrite, folder);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

void DataNotices::ResetForTests() {
    NoticeState& s = State();
    std::lock_guard lock(s.mutex);
    s.pending.clear();
    for (bool& r : s.raised) r = false;
    // Counts on rather than back to 0, so a reader's remembered number still differs.
    ++s.generation;
}

}  // namespace engine
