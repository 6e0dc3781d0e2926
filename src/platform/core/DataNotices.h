#pragma once
// DataNotices: what went wrong with the player's data that the player must be told on screen, not only
// in the log - a damaged save or preferences file that was kept aside (and so progress reset), and a
// data folder that cannot be written (so progress is being lost).
//
// The engine raises them where it finds them (preferences, the data folder check); the game raises its
// own (the save file). The shell shows what is pending and dismisses it. A kind is raised once per run:
// a folder that refuses every periodic save does not pile up notices. Any thread may raise (the save
// writer does); the shell reads on the main thread and notices a change through Generation().
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DataNotice {
    SaveKeptAside,   // the save file could not be read; kept under another name, the game starts afresh
    PrefsKeptAside,  // the preferences could not be read; kept under another name, coins and levels reset
    CannotWrite,     // the data folder refuses writes: progress is not being saved
};

struct DataNoticeEntry {
    DataNotice kind = DataNotice::CannotWrite;
    std::string where;  // the kept file's name (kept aside) or the folder (cannot write)
};

class DataNotices {
public:
    // Adds the notice unless one of its kind was raised before in this run.
    static void Raise(DataNotice kind, std::string_view where);
    // Not yet dismissed, in the order raised.
    static std::vector<DataNoticeEntry> Pending();
    // Forgets what is pending (the player has read it); the kinds stay raised for the run.
    static void DismissAll();
    // Changes whenever a notice is raised or dismissed.
    static uint64_t Generation();
    // Tries to create and remove a file in the folder; raises CannotWrite (and logs an error naming the
    // folder and the reason) when it cannot. True when the folder takes writes.
    static bool CheckFolderWritable(const std::string& folder);
    static void ResetForTests();
};

}  // namespace engine
