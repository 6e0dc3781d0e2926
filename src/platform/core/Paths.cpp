/*
 * Decides where the game keeps its data and finds its assets, and supplies the file operations for
 * working there. The persistent folder is worked out on first use, from the override if one is
 * set, otherwise from the environment, and cached until the override changes. Asset folders are
 * fixed at first use. Folder paths end in '/', so file names are simply appended. The file helpers
 * report failure through their return value, and some add a message when the caller passes a
 * string for it.
 */
#include "platform/core/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/DataNotices.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// An empty string stays empty; adding a slash would turn it into the root folder.
std::string WithSlash(std::string s) {
    if (!s.empty() && s.back() != '/') s.push_back('/');
    return s;
}

// Set but empty variables count as missing. With XDG_DATA_HOME=/data the result is
// /data/nightfield/; the last fallback is relative to the working directory.
std::string DefaultPersistentPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return WithSlash(xdg) + "nightfield/";
    const char* home = std::getenv("HOME");
    if (home && *home) return WithSlash(home) + ".local/share/nightfield/";
    return "./nightfield-data/";
}

std::string& Override() {
    static std::string dir;
    return dir;
}

std::string& Cached() {
    static std::string path;
    return path;
}

std::string FromEnvOr(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    return WithSlash((v && *v) ? v : fallback);
}

}  // namespace

const std::string& Paths::PersistentDataPath() {
    std::string& cached = Cached();
    if (cached.empty()) {
        // The cache is filled before the calls below, so a nested request for this path returns at
        // once and does not start over.
        cached = Override().empty() ? DefaultPersistentPath() : WithSlash(Override());
        std::error_code ec;
        std::filesystem::create_directories(cached, ec);
        // Failure is only logged; the path is still returned, and later writes to it report their
        // own errors.
        if (ec) Log::Warning("cannot create data folder {}: {}", cached, ec.message());
        // Checked once per folder: a folder that takes no writes loses every save, and the player is told.
        DataNotices::CheckFolderWritable(cached);
    }
    return cached;
}

void Paths::SetPersistentDataPath(std::string_view dir) {
    Override() = std::string(dir);
    // Clearing the cache makes the next PersistentDataPath call create and check the new folder.
    // An empty dir goes back to the default.
    Cached().clear();
}

std::string Paths::PersistentFile(std::string_view name) { return PersistentDataPath() + std::string(name); }

const std::string& Paths::AssetsPath() {
    static const std::string path = FromEnvOr("NIGHTFIELD_ASSETS", NIGHTFIELD_SOURCE_ASSETS);
    return path;
}

std::string Paths::Asset(std::string_view relative) { return AssetsPath() + std::string(relative); }

const std::string& Paths::BuildAssetsPath() {
    static const std::string path = FromEnvOr("NIGHTFIELD_BUILD_ASSETS", NIGHTFIELD_BUILD_ASSETS);
    return path;
}

std::string Paths::BuildAsset(std::string_view relative) { return BuildAssetsPath() + std::string(relative); }

// Writes a temporary file beside the target and renames it over the target, so a reader sees the
// old content or the new, not a half-written file. Being in the same folder keeps both on one
// filesystem, which rename requires.
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error) {
    // Kept per thread between writes (the save writer and the main thread both write).
    thread_local std::string tmp;
    tmp.assign(path);
    tmp.append(".tmp");
    auto fail = [&](const char* what) {
        // The message is built before unlink, which may change errno.
        if (error) *error = std::string(what) + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    size_t done = 0;
    while (done < data.size()) {
        // write may take fewer bytes than offered: if 6 of 10 are taken, the next pass offers the
        // remaining 4 from offset 6. EINTR means none were taken, so the same call is repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("write");
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on incomplete content.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("fsync");
    }
    // Some filesystems report a write error only at close, so the target is not replaced until it
    // succeeds.
    if (::close(fd) != 0) return fail("close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename");
    return true;
}

bool RemoveLeftoverTemporary(const std::string& path) {
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    // Does not follow links, so a link or folder with this name is left alone.
    const auto status = std::filesystem::symlink_status(tmp, ec);
    if (ec || !std::filesystem::is_regular_file(status)) return false;
    return std::filesystem::remove(tmp, ec) && !ec;
}

std::string KeepAside(const std::string& path, std::string* error) {
    std::string target;
    // Tries "x.unreadable", then "x.unreadable.1" and so on, stopping at the first free name. If
    // all are taken, target holds the last one tried and the rename replaces that file, which
    // bounds how many are kept.
    for (int i = 0; i < kKeptAsideLimit; ++i) {
        target = path + ".unreadable";
        if (i > 0) target += "." + std::to_string(i);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) break;
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (error) *error = std::strerror(errno);
        return {};
    }
    // Returns the bare file name without its folder; an empty result means the rename failed.
    const size_t slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

bool ReadFile(const std::string& path, std::string& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "read failed";
        return false;
    }
    // out is assigned only on success, so a failed read leaves the caller's content in place. An
    // empty file succeeds with empty text.
    out = std::move(ss).str();
    return true;
}

}  // namespace engine
