#pragma once
// ISave: a saved record - a plain object with default values that the game keeps and changes directly,
// and that the save service turns into one JSON object when it writes the file.
//
// Adding a record type takes a few lines:
//     class AudioSave : public nf::SaveRecord<AudioSave> {
//     public:
//         template <class V> void Describe(V& v) { v("soundVolume", soundVolume); v("musicVolume", musicVolume); }
//         float soundVolume = 1, musicVolume = 1;
//     };
// Describe lists the saved fields in order (see engine::json::RecordWriter for the field types);
// override Flush() when live state must be copied into the saved fields before a write.
// Records are created and used on the main thread only; the save writer sees their JSON text, never them.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/serialization/JsonRecord.h"

namespace nf {

class ISave {
public:
    virtual ~ISave() = default;
    // Copies live state into the saved fields (called before every write).
    virtual void Flush() = 0;
    // The saved fields as one compact JSON object.
    virtual void WriteJson(std::string& out) const = 0;
    // Reads saved fields from text; false (error filled) leaves the record unusable for this text.
    virtual bool ReadJson(std::string_view text, std::string& error) = 0;
};

template <class T>
class SaveRecord : public ISave {
public:
    void Flush() override {}
    void WriteJson(std::string& out) const override { engine::json::WriteRecord(static_cast<const T&>(*this), out); }
    bool ReadJson(std::string_view text, std::string& error) override {
        return engine::json::ReadRecord(text, static_cast<T&>(*this), error);
    }
};

// Identity and factory of a record type, so that the save service can create records it does not know.
struct SaveRecordType {
    const char* name;
    std::shared_ptr<ISave> (*create)();
    // Brings a record to the state its users leave an untouched one in: Init() when the type has one
    // (the managers call it on every record they take), then Flush(). A record read from nothing and
    // settled writes the text of "still the defaults".
    void (*settle)(ISave&) = nullptr;
};

template <class T>
const SaveRecordType& SaveRecordTypeOf() {
    static const SaveRecordType type{
        typeid(T).name(), [] { return std::static_pointer_cast<ISave>(std::make_shared<T>()); },
        [](ISave& s) {
            T& record = static_cast<T&>(s);
            if constexpr (requires { record.Init(); }) record.Init();
            record.Flush();
        }};
    return type;
}

}  // namespace nf
