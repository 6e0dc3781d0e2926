#pragma once
// SaveDatabase and SaveCell: the save file in memory.
//
// A cell is one record: its key hash, its JSON text (as loaded or as of the last flush) and, once
// someone asked for it, the live record. Cells never asked for keep their loaded text untouched, so a
// record this build does not know is written back byte for byte. Flush() (main thread) asks every live
// record to flush, rewrites the JSON of reassembled cells and publishes an immutable SaveSnapshot - the
// only thing the background writer ever reads.
//
// Flushing allocates nothing once its buffers have reached their size: a record's JSON is written into
// one reused buffer and copied into the cell's own text only when it changed; snapshots are reused once
// nobody else holds them (the writer thread lets go of its snapshot when its write is done; the last
// flush's snapshot is reused too when nobody took it), their texts overwritten in place. A snapshot
// still held - by the writer, a follow-up, or any other holder - is never touched; the flush then makes
// a new one.
//
// A cell whose text cannot be read as its record type gives a record with default values (error
// logged); its stored text is kept in the file until that record is changed from its defaults, so an
// unreadable record is never silently replaced by an empty one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/ISave.h"
#include "platform/serialization/nrbf/SaveFileFormat.h"

namespace nf {

// The cells as one write sees them: immutable, shareable with the writer thread.
struct SaveSnapshot {
    struct Cell {
        int32_t hash = 0;
        std::string json;
        bool isReassembled = false;
    };
    std::vector<Cell> cells;
    int32_t listCapacity = 0;
    int32_t listVersion = 0;

    // The save file's bytes (MS-NRBF). Safe on any thread.
    void Encode(std::string& out) const;
};

class SaveCell {
public:
    SaveCell(int32_t hash, std::shared_ptr<ISave> save, const SaveRecordType* type);  // a new record
    SaveCell(int32_t hash, std::string json, bool isReassembled);                      // as loaded

    int32_t Hash() const { return hash; }
    const std::shared_ptr<ISave>& Save() const { return save; }
    const SaveRecordType* Type() const { return type; }
    void SetSave(std::shared_ptr<ISave> record, const SaveRecordType* recordType);
    bool IsReassembled() const { return reassembled; }
    void SetReassembled(bool value) { reassembled = value; }
    const std::string& Json() const { return json; }
    // Replaces the stored text (support tool); the cell then holds only that text.
    void SetJson(std::string text);

    // Flushes the live record and, when reassembled, takes its JSON as the cell's text (unchanged text
    // is left as it is). `scratch` is the caller's reusable buffer for writing the record.
    void Flush(std::string& scratch);
    // Reads the record of the given type from the text (defaults for what the text does not hold).
    void Reconstruct(const SaveRecordType& recordType);

private:
    int32_t hash = 0;
    std::string json;
    std::shared_ptr<ISave> save;
    const SaveRecordType* type = nullptr;
    bool reassembled = false;
    // Set when the stored text could not be read: the text stays while the record flushes to one of
    // these (a default record as created, as flushed, and as initialised and flushed).
    std::unique_ptr<std::vector<std::string>> keptWhileJsonIs;
};

class SaveDatabase {
public:
    SaveDatabase() = default;
    // Builds a database from a decoded file (call Init() afterwards).
    explicit SaveDatabase(const engine::nrbf::SaveFileContents& contents);

    // Every cell holds only its text again; the working list is rebuilt from the cells.
    void Init();
    // Flushes every cell in list order and publishes the snapshot of this flush.
    void Flush();

    template <class T>
    std::shared_ptr<T> GetSave(int32_t hash) {
        return std::static_pointer_cast<T>(GetSave(hash, SaveRecordTypeOf<T>()));
    }
    template <class T>
    std::shared_ptr<T> GetSave(std::string_view uniqueName);
    // nullptr (error logged) when the cell's live record is of another type.
    std::shared_ptr<ISave> GetSave(int32_t hash, const SaveRecordType& type);

    // The working list, in order (new cells are appended here).
    const std::vector<std::shared_ptr<SaveCell>>& Cells() const { return saveCellsList; }
    SaveCell* FindCell(int32_t hash);
    // Stores text under hash: replaces the first such cell's text or appends a new cell (support tool).
    void SetCellJson(int32_t hash, std::string text);

    // What the last Flush() published (nullptr before the first flush).
    const std::shared_ptr<const SaveSnapshot>& LastFlushed() const { return lastFlushed; }

private:
    void Append(std::shared_ptr<SaveCell> cell);
    // A snapshot nobody but this database holds (after the holders' last reads), or a new one.
    std::shared_ptr<SaveSnapshot> FreeSnapshot();

    std::vector<std::shared_ptr<SaveCell>> saveCells;      // as of the last flush
    std::vector<std::shared_ptr<SaveCell>> saveCellsList;  // the working list
    // The list's capacity and modification count as the .NET list would have them, for the file.
    int32_t listCapacity = 0;
    int32_t listVersion = 0;
    std::shared_ptr<const SaveSnapshot> lastFlushed;
    std::vector<std::shared_ptr<SaveSnapshot>> snapshots;  // every snapshot kept for reuse
    std::string scratch;                                   // a record's JSON as written by this flush
};

}  // namespace nf

#include "platform/core/TextHash.h"

template <class T>
std::shared_ptr<T> nf::SaveDatabase::GetSave(std::string_view uniqueName) {
    return GetSave<T>(engine::TextHash(uniqueName));
}
