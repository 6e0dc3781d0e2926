/*
 * Reads the sound table from JSON into plain records. LoadFile walks the root and passes the
 * entries to ReadContainer, which hands the nested clip node to ReadClipData. A failed check
 * leaves by exception, so a half-filled table is never returned; LoadDefault turns that exception
 * into a null result.
 */
#include "game/services/AudioDatabase.h"

#include "platform/core/DataFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"

namespace nf {

namespace {

glm::vec2 ReadRange(const engine::DataNode& n) {
    if (n.Size() != 2) n.Fail("a [minimum, maximum] pair");
    glm::vec2 r{n[0].Float(0, 10), n[1].Float(0, 10)};  // volume and pitch factors
    // The comparisons are negated so that a NaN fails too. [0.9, 1] passes, while [1, 0.9] fails
    // because its maximum is below its minimum.
    if (!(r.x >= 0) || !(r.y >= r.x)) n.Fail("0 <= minimum <= maximum");
    return r;
}

}  // namespace

AudioClipData AudioDatabase::ReadClipData(const engine::DataNode& node) {
    node.AllowOnly({"clip", "volume", "pitch"});
    AudioClipData d;
    d.audioClip = engine::Resources::Load<engine::AudioClip>(node["clip"].String());
    // A missing range keeps the record's default of 1 to 1, which leaves the factor at 1.
    if (auto v = node.Optional("volume")) d.volume = ReadRange(*v);
    if (auto p = node.Optional("pitch")) d.pitch = ReadRange(*p);
    return d;
}

SoundContainer AudioDatabase::ReadContainer(const engine::DataNode& node) {
    node.AllowOnly({"name", "cooldown", "audioClip"});
    SoundContainer c;
    c.name = node["name"].String();
    c.cooldown = node.Get("cooldown", 0.0f, 0, engine::datalimits::kSeconds);  // 0: no cooldown
    c.audioClip = ReadClipData(node["audioClip"]);
    return c;
}

std::shared_ptr<AudioDatabase> AudioDatabase::LoadFile(const std::string& path) {
    engine::DataFile file = engine::DataFile::Load(path);
    engine::DataNode root = file.Root();
    root.AllowOnly({"sounds", "music"});
    auto db = std::make_shared<AudioDatabase>();
    engine::DataNode list = root["sounds"];
    for (size_t i = 0; i < list.Size(); ++i) db->sounds.push_back(ReadContainer(list[i]));
    db->music = ReadContainer(root["music"]);
    return db;
}

std::shared_ptr<AudioDatabase> AudioDatabase::LoadDefault() {
    try {
        return LoadFile(engine::Paths::Asset("sounds/database/AudioDatabase.json"));
    } catch (const engine::DataError& e) {
        // Callers must expect null; AudioManager's constructor puts an empty database in its
        // place.
        engine::Log::Error("{}", e.what());
        return nullptr;
    }
}

}  // namespace nf
