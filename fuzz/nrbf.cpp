// Fuzz target: the save file reader (MS-NRBF). Any input either fails with an error or decodes; what
// decodes is written again and must decode to the same cells (hash, text, flag) and list numbers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/serialization/nrbf/SaveFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::nrbf;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SaveFileContents first;
    Error error;
    if (!DecodeSaveFile(bytes, first, error)) return 0;

    std::vector<SaveFileCellView> views;
    for (const SaveFileCell& c : first.cells) views.push_back({c.hash, c.json, c.isReassembled});
    std::string encoded;
    EncodeSaveFile(views, first.listCapacity, first.listVersion, encoded);
    SaveFileContents second;
    if (!DecodeSaveFile(encoded, second, error)) std::abort();  // what we write, we must read
    if (second.cells.size() != first.cells.size()) std::abort();
    for (size_t i = 0; i < first.cells.size(); ++i) {
        const SaveFileCell& a = first.cells[i];
        const SaveFileCell& b = second.cells[i];
        if (a.hash != b.hash || a.json != b.json || a.isReassembled != b.isReassembled) std::abort();
    }
    if (second.listVersion != first.listVersion) std::abort();
    // The re-encoding is stable: encoding what we read back gives the same bytes.
    std::vector<SaveFileCellView> again;
    for (const SaveFileCell& c : second.cells) again.push_back({c.hash, c.json, c.isReassembled});
    std::string encodedAgain;
    EncodeSaveFile(again, second.listCapacity, second.listVersion, encodedAgain);
    if (encodedAgain != encoded) std::abort();
    return 0;
}
