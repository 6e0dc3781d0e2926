#pragma once
// ISaveManager: the save service as the rest of the game sees it (held by GameController).
//
// GetSave<T>(key) returns the live record stored under the key's text hash, creating it with defaults
// when the file has none; every later call with the same key returns the same object, so all holders
// share it (hold the shared_ptr; the record outlives the service's own teardown). Before the file has
// been loaded it logs "Save file has not been loaded yet" and returns nullptr; asking for a stored key
// with another record type logs an error and returns nullptr. Save(multithreading) requests a write and
// returns at once. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "game/save/ISave.h"
#include "platform/core/TextHash.h"

namespace nf {

class ISaveManager {
public:
    virtual ~ISaveManager() = default;

    template <class T>
    std::shared_ptr<T> GetSave(int32_t hash) {
        return std::static_pointer_cast<T>(GetSaveRecord(hash, SaveRecordTypeOf<T>()));
    }
    template <class T>
    std::shared_ptr<T> GetSave(std::string_view uniqueName) {
        return GetSave<T>(engine::TextHash(uniqueName));
    }

    // Writes all records to the save file; with multithreading the file output happens off the main
    // thread. Callers do not wait for it.
    virtual void Save(bool multithreading = false) = 0;

    // The type-erased core of GetSave: the record under hash if it is of the given type.
    virtual std::shared_ptr<ISave> GetSaveRecord(int32_t hash, const SaveRecordType& type) = 0;
};

}  // namespace nf
