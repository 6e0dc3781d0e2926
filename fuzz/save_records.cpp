// Fuzz target: every saved record type through the save database's load and flush path. The input's
// first byte picks the record type, the rest is the cell's stored text. Whatever the text, taking the
// record, initialising it as its manager does and flushing must not crash; an untouched record keeps a
// text it could not read; a text it did read flushes to JSON that reads back and flushes the same.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "game/abilities/AbilitiesSave.h"
#include "game/input/InputSave.h"
#include "game/player/CharactersSave.h"
#include "game/save/CurrencySave.h"
#include "game/save/SaveDatabase.h"
#include "game/flow/StageSave.h"
#include "game/save/UpgradesSave.h"
#include "game/services/AudioSave.h"
#include "game/services/VibrationSave.h"
#include "platform/core/Log.h"

namespace {

template <class T>
void Exercise(const std::string& text) {
    const int32_t hash = 12345;
    engine::nrbf::SaveFileContents contents;
    contents.cells.push_back({hash, text, false});
    nf::SaveDatabase db(contents);
    db.Init();
    std::string error;
    const bool readable = std::make_shared<T>()->ReadJson(text, error);
    auto record = db.GetSave<T>(hash);
    if (!record) std::abort();
    if constexpr (requires { record->Init(); }) record->Init();
    db.Flush();
    const std::string flushed = db.LastFlushed()->cells[0].json;
    if (!readable && flushed != text) std::abort();  // an unreadable text survives an untouched record
    db.Flush();
    if (db.LastFlushed()->cells[0].json != flushed) std::abort();  // flushing is stable
    if (readable) {
        T back;
        if (!back.ReadJson(flushed, error)) std::abort();  // what we write, we read
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::Log::AddSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    using Fn = void (*)(const std::string&);
    static const Fn kinds[] = {
        Exercise<nf::StageSave>,     Exercise<nf::CharactersSave>, Exercise<nf::CurrencySave>,
        Exercise<nf::UpgradesSave>,  Exercise<nf::AbilitiesSave>,  Exercise<nf::AudioSave>,
        Exercise<nf::VibrationSave>, Exercise<nf::InputSave>,
    };
    kinds[data[0] % (sizeof(kinds) / sizeof(kinds[0]))](text);
    return 0;
}
