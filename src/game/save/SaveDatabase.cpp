#include "game/save/SaveDatabase.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"

namespace nf {

using engine::Log;

void SaveSnapshot::Encode(std::string& out) const {
    std::vector<engine::nrbf::SaveFileCellView> views;
    views.reserve(cells.size());
    for (const Cell& c : cells) views.push_back({c.hash, c.json, c.isReassembled});
    engine::nrbf::EncodeSaveFile(views, listCapacity, listVersion, out);
}

namespace {

// Copies text into a kept buffer. When the buffer must grow it takes some room to spare: records grow
// by a digit or two as a run goes on (kills, times), and each of those would otherwise cost a new buffer.
void AssignKeepingRoom(std::string& to, const std::string& from) {
    if (to.capacity() < from.size()) to.reserve(from.size() + from.size() / 4 + 16);
    to.assign(from);
}

}  // namespace

// ---- SaveCell

SaveCell::SaveCell(int32_t hash, std::shared_ptr<ISave> save, const SaveRecordType* type)
    : hash(hash), save(std::move(save)), type(type), reassembled(true) {}

SaveCell::SaveCell(int32_t hash, std::string text, bool isReassembled)
    : hash(hash), json(std::move(text)), reassembled(isReassembled) {}

void SaveCell::SetSave(std::shared_ptr<ISave> record, const SaveRecordType* recordType) {
    save = std::move(record);
    type = recordType;
}

void SaveCell::SetJson(std::string text) {
    json = std::move(text);
    save.reset();
    type = nullptr;
    reassembled = false;
    keptWhileJsonIs.reset();
}

void SaveCell::Flush(std::string& scratch) {
    if (save) save->Flush();
    if (!reassembled || !save) return;
    scratch.clear();
    save->WriteJson(scratch);
    if (keptWhileJsonIs) {
        for (const std::string& defaults : *keptWhileJsonIs)
            if (scratch == defaults) return;  // still the defaults: keep the unreadable text
        Log::Warning("Save record {} changed: its unreadable stored text is replaced; it was: {}", hash, json);
        keptWhileJsonIs.reset();
    }
    if (scratch != json) AssignKeepingRoom(json, scratch);  // the cell's own buffer, reused
}

void SaveCell::Reconstruct(const SaveRecordType& recordType) {
    std::shared_ptr<ISave> record = recordType.create();
    std::string error;
    if (!record->ReadJson(json, error)) {
        Log::Error("Save record {} could not be read ({}); it starts from its defaults", hash, error);
        record = recordType.create();
        // Every text an untouched default record can flush to: the record may be flushed as it is, or
        // initialised by its manager first, and some records fill their saved fields only then.
        keptWhileJsonIs = std::make_unique<std::vector<std::string>>();
        auto remember = [&](const ISave& r) {
            std::string text;
            r.WriteJson(text);
            if (std::find(keptWhileJsonIs->begin(), keptWhileJsonIs->end(), text) == keptWhileJsonIs->end())
                keptWhileJsonIs->push_back(std::move(text));
        };
        remember(*record);
        std::shared_ptr<ISave> flushed = recordType.create();
        flushed->Flush();
        remember(*flushed);
        if (recordType.settle) {
            std::shared_ptr<ISave> settled = recordType.create();
            recordType.settle(*settled);
            remember(*settled);
        }
    }
    save = std::move(record);
    type = &recordType;
    reassembled = true;
}

// ---- SaveDatabase

SaveDatabase::SaveDatabase(const engine::nrbf::SaveFileContents& contents) {
    saveCells.reserve(contents.cells.size());
    for (const auto& c : contents.cells) saveCells.push_back(std::make_shared<SaveCell>(c.hash, c.json, c.isReassembled));
}

void SaveDatabase::Init() {
    for (auto& cell : saveCells) cell->SetReassembled(false);
    saveCellsList = saveCells;
    // A list built from an array has exactly its length as capacity and has not been modified.
    listCapacity = static_cast<int32_t>(saveCellsList.size());
    listVersion = 0;
}

void SaveDatabase::Append(std::shared_ptr<SaveCell> cell) {
    if (static_cast<int32_t>(saveCellsList.size()) == listCapacity) listCapacity = listCapacity == 0 ? 4 : listCapacity * 2;
    saveCellsList.push_back(std::move(cell));
    ++listVersion;
}

std::shared_ptr<SaveSnapshot> SaveDatabase::FreeSnapshot() {
    for (const auto& s : snapshots) {
        // Held here only (the last flush included: this flush replaces it, and nobody took it).
        if (s.use_count() != (s == lastFlushed ? 2 : 1)) continue;
        // The other holders' releases (the writer thread's among them) happen before this reuse: their
        // last reads of the texts are done before the buffers are overwritten.
        std::atomic_thread_fence(std::memory_order_acquire);
        return s;
    }
    // More snapshots held at once than ever before: keep one more. Those freed again are kept too (a
    // writer and its follow-up make two in the game).
    snapshots.push_back(std::make_shared<SaveSnapshot>());
    return snapshots.back();
}

void SaveDatabase::Flush() {
    saveCells = saveCellsList;
    std::shared_ptr<SaveSnapshot> snapshot = FreeSnapshot();
    snapshot->cells.resize(saveCells.size());
    for (size_t i = 0; i < saveCells.size(); ++i) {
        SaveCell& cell = *saveCells[i];
        cell.Flush(scratch);
        SaveSnapshot::Cell& out = snapshot->cells[i];
        out.hash = cell.Hash();
        AssignKeepingRoom(out.json, cell.Json());  // the cells keep their order: each buffer keeps its size
        out.isReassembled = cell.IsReassembled();
    }
    snapshot->listCapacity = listCapacity;
    snapshot->listVersion = listVersion;
    lastFlushed = std::move(snapshot);
}

SaveCell* SaveDatabase::FindCell(int32_t hash) {
    for (auto& cell : saveCellsList)
        if (cell->Hash() == hash) return cell.get();
    return nullptr;
}

std::shared_ptr<ISave> SaveDatabase::GetSave(int32_t hash, const SaveRecordType& type) {
    if (SaveCell* cell = FindCell(hash)) {
        if (!cell->IsReassembled() || !cell->Save()) cell->Reconstruct(type);
        if (cell->Type() != &type) {
            Log::Error("Save record {} is a {}, not a {}", hash, cell->Type() ? cell->Type()->name : "?", type.name);
            return nullptr;
        }
        return cell->Save();
    }
    auto record = type.create();
    Append(std::make_shared<SaveCell>(hash, record, &type));
    return record;
}

void SaveDatabase::SetCellJson(int32_t hash, std::string text) {
    if (SaveCell* cell = FindCell(hash)) {
        cell->SetJson(std::move(text));
        return;
    }
    Append(std::make_shared<SaveCell>(hash, std::move(text), false));
}

}  // namespace nf
