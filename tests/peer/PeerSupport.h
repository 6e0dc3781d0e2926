#pragma once
// Helpers for tests that run another program: the save-file peer (SavePeer.exe on Mono) or the game's
// own executable. A test that needs a tool which is not there is skipped with a message on a developer
// machine and fails when the environment says CI=true.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace nf::testing {

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Runs argv[0] with the arguments (no shell); collects stdout and stderr. Returns the exit code, or -1
// when the program could not be started or did not exit normally.
inline int RunProcess(const std::vector<std::string>& argv, std::string* out = nullptr, std::string* err = nullptr) {
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0) return -1;
    if (pipe(errPipe) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    std::string o, e;
    if (rc == 0) {
        // Drain both pipes; stderr is small, so read stdout fully first, then stderr.
        char buf[65536];
        for (ssize_t n; (n = read(outPipe[0], buf, sizeof buf)) > 0;) o.append(buf, static_cast<size_t>(n));
        for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) e.append(buf, static_cast<size_t>(n));
    }
    close(outPipe[0]);
    close(errPipe[0]);
    if (out) *out = o;
    if (err) *err = e;
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A fresh, empty folder for one test under the build's test-tmp folder.
inline std::string FreshDir(const std::string& name) {
    const std::string dir = std::string(NIGHTFIELD_TEST_TMP) + "/" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string SavePeerPath() { return NIGHTFIELD_SAVE_PEER; }
inline std::string MonoPath() { return NIGHTFIELD_MONO; }

}  // namespace nf::testing

// Skips (or, under CI=true, fails) the current test when the save-file peer is not available.
#define NF_REQUIRE_SAVE_PEER()                                                                              \
    do {                                                                                                     \
        const std::string peer_ = ::nf::testing::SavePeerPath();                                            \
        const std::string mono_ = ::nf::testing::MonoPath();                                                \
        if (peer_.empty() || mono_.empty() || !std::filesystem::exists(peer_) || !std::filesystem::exists(mono_)) { \
            if (::nf::testing::InCi()) FAIL() << "the save-file peer needs mono and mcs (CI=true)";         \
            GTEST_SKIP() << "mono/mcs not available: save-file peer test skipped";                           \
        }                                                                                                    \
    } while (0)
