#pragma once
// SaveFileFormat: the save file's object graph in MS-NRBF, as the .NET binary formatter writes it.
//
// The graph: root `Tessaly.Save.SaveDatabase` { versionId: string (always null), saveCells:
// Tessaly.Save.SaveCell[], saveCellsList: System.Collections.Generic.List`1[[Tessaly.Save.SaveCell, ..]] }
// where each `Tessaly.Save.SaveCell` is { hash: Int32, json: string, IsReassembled: Boolean } and the
// list (members _items: SaveCell[] of the list's capacity with unused slots null, _size, _version)
// holds the same cell objects as saveCells, by reference. Ids and record order are the formatter's:
// root 1, library 2, saveCells 3, list 4, cells 5.., the list's array, then the JSON strings as they
// are met. Our library name is kSaveLibraryName; the reader accepts any library name.
//
// Decoding is strict (see NrbfReader) and also checks the graph: the root's class, each reference's
// target type (which rules out cycles), non-null cells and texts, and the list's size against its array.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialization/nrbf/Nrbf.h"

namespace engine::nrbf {

inline constexpr std::string_view kSaveLibraryName =
    "Nightfield.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kSaveDatabaseClass = "Tessaly.Save.SaveDatabase";
inline constexpr std::string_view kSaveCellClass = "Tessaly.Save.SaveCell";

struct SaveFileCellView {
    int32_t hash = 0;
    std::string_view json;
    bool isReassembled = false;
};

// Writes the whole stream into out (replacing its contents). listCapacity is clamped up to the cell
// count; listVersion is the list's modification counter. The library name is ours unless given (tests
// compare byte for byte with a stream the formatter wrote under its own assembly name).
void EncodeSaveFile(std::span<const SaveFileCellView> cells, int32_t listCapacity, int32_t listVersion,
                    std::string& out, std::string_view libraryName = kSaveLibraryName);

struct SaveFileCell {
    int32_t hash = 0;
    std::string json;
    bool isReassembled = false;
};

struct SaveFileContents {
    std::vector<SaveFileCell> cells;  // saveCells in order (empty when the file holds null)
    bool hasList = false;             // saveCellsList was not null
    int32_t listCount = 0;
    int32_t listCapacity = 0;
    int32_t listVersion = 0;
};

bool DecodeSaveFile(std::string_view bytes, SaveFileContents& out, Error& error, const Limits& limits = Limits{});

}  // namespace engine::nrbf
