/*
 * Command-line access to the save file: dump prints its cells, check parses each one, and set
 * stores one cell and writes the file back. All three share the same path through flag parsing,
 * locating the file and loading the database. Exit code 2 means bad usage, 1 a problem with the
 * file or its data, 0 success.
 */
#include "app/SaveTool.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "game/save/SerializationHelper.h"
#include "game/save/SaveService.h"
#include "platform/core/Paths.h"
#include "platform/core/TextHash.h"
#include "platform/serialization/JsonRecord.h"

namespace nf {
namespace {

const char* kUsage =
    "usage: nightfield save dump [--data-dir DIR]\n"
    "       nightfield save set KEY JSON [--data-dir DIR]\n"
    "       nightfield save check [--data-dir DIR]\n";

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> positional;
    std::string dataDir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) {
                err << "nightfield save: --data-dir needs a folder\n" << kUsage;
                return 2;
            }
            // Takes the next argument whatever it looks like; if the flag is repeated, the last
            // folder wins.
            dataDir = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            err << "nightfield save: unknown flag " << args[i] << "\n" << kUsage;
            return 2;
        } else {
            positional.push_back(args[i]);
        }
    }
    const std::string command = positional.empty() ? "" : positional[0];
    // The count includes the command itself: set, KEY and JSON make 3, so "dump extra" with 2 gets
    // the usage text.
    const size_t wanted = command == "set" ? 3 : 1;
    if ((command != "dump" && command != "set" && command != "check") || positional.size() != wanted) {
        err << kUsage;
        return 2;
    }

    // The file name is appended directly, so a given folder needs its slash: "saves" becomes
    // "saves/".
    const std::string folder = dataDir.empty() ? engine::Paths::PersistentDataPath()
                                               : (dataDir.back() == '/' ? dataDir : dataDir + "/");
    const std::string path = folder + SaveService::SAVE_FILE_NAME;
    auto read = SerializationHelper::BinaryDeserializeFromPath(path);
    // Stops set as well, so a file that cannot be read is not replaced by a nearly empty one.
    if (read.status == SerializationHelper::ReadStatus::Unreadable) {
        err << "nightfield save: " << read.error << "\n";
        return 1;
    }
    if (read.status == SerializationHelper::ReadStatus::Missing && command != "set") {
        err << "nightfield save: no save file at '" << path << "'\n";
        return 1;
    }
    // Only set gets here without a file, and it then starts from an empty database.
    std::unique_ptr<SaveDatabase> db = read.database ? std::move(read.database) : std::make_unique<SaveDatabase>();
    db->Init();

    if (command == "dump") {
        for (const auto& cell : db->Cells()) out << cell->Hash() << '\t' << cell->Json() << '\n';
        return 0;
    }
    if (command == "check") {
        // Goes on after a bad cell so that one run reports them all.
        int bad = 0;
        for (size_t i = 0; i < db->Cells().size(); ++i) {
            const SaveCell& cell = *db->Cells()[i];
            engine::json::RecordJson j;
            std::string problem;
            if (!engine::json::ParseObject(cell.Json(), j, problem)) {
                err << "nightfield save: cell " << i << " (hash " << cell.Hash() << "): " << problem << "\n";
                ++bad;
            }
        }
        if (bad) return 1;
        out << "ok: " << db->Cells().size() << " cells\n";
        return 0;
    }

    // set
    const std::string& key = positional[1];
    // With exceptions off, a syntax error yields a discarded value. Valid JSON that is not an
    // object, such as 5 or [1], is refused too.
    const auto parsed = nlohmann::ordered_json::parse(positional[2], nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        err << "nightfield save: the JSON for '" << key << "' is not a valid JSON object\n";
        return 1;
    }
    const int32_t hash = engine::TextHash(key);
    db->SetCellJson(hash, parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Has to come before the write, which takes its data from LastFlushed().
    db->Flush();
    std::string error;
    if (!SerializationHelper::BinarySerializeToPath(*db->LastFlushed(), path, &error)) {
        err << "nightfield save: the save file could not be written: " << error << "\n";
        return 1;
    }
    out << hash << '\t' << db->FindCell(hash)->Json() << '\n';
    return 0;
}

// Every entry is used, so argv must begin at the command and not at the program name.
int RunSaveTool(int argc, const char* const* argv) {
    std::vector<std::string> args(argv, argv + argc);
    return RunSaveTool(args, std::cout, std::cerr);
}

}  // namespace nf
