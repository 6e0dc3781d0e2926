#pragma once
// Prefs: the preference store (small named values that the shell and settings keep).
//
// Get* return the default for a missing key or a key stored with another type. Set* change the value in
// memory and, when it differs from the stored one, mark the store changed; Save() writes "prefs.json" in
// the persistent folder atomically (temporary file + rename), so a crash mid-write keeps the previous
// file, and clears the mark when the write succeeded. SaveIfChanged() writes only when something changed
// since the last successful write (a failed write leaves the mark, so the next one tries again): callers
// that change a value often leave the write to the game's save points, which call it. The file is read
// on first use; an unreadable file is kept aside as "prefs.json.unreadable" (numbered when one is already
// there, see KeepAside; error logged), the store starts empty and the player is told (DataNotices). A
// failed write raises the data folder notice too. Main thread only, but for WriteTaken.
//
// A save writer on another thread: TakeUnsaved() (main thread) gives the text Save() would write, the
// file's path and a generation, and counts the store as saved from then on; WriteTaken() (any thread)
// writes it atomically, unless a later generation is on disk already (a write taken earlier never
// replaces a newer one, whichever finishes first); when it fails the main thread calls MarkUnsaved().
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool Save();
    // Save() when a value changed since the last successful write; true when nothing had to be written.
    static bool SaveIfChanged();
    static bool HasUnsavedChanges();
    // False when nothing changed since the last write (text and path are left alone).
    static bool TakeUnsaved(std::string& text, std::string& path, uint64_t& generation);
    static bool WriteTaken(const std::string& text, const std::string& path, uint64_t generation,
                           std::string* error = nullptr);
    static void MarkUnsaved();
    // Forgets the in-memory values (unsaved changes included) so that the next access reads the file
    // again (after the data folder changed, and in tests).
    static void Reload();
};

}  // namespace engine
