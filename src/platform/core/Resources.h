#pragma once
// Resources: things the game asks for by path ("Sounds/Hit", "UI/LevelPanel", "UI/Canvas").
//
// Modules register a loader per path (or a prefix loader for a whole folder); Load<T>(path) runs the
// loader once and caches the result. A missing path, a loader that yields nothing or a type mismatch
// logs a warning and gives nullptr - never a crash. Templates are registered the same way
// (Load<Template>). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Log.h"

namespace engine {

class Resources {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>()>;
    template <class T>
    using PrefixLoader = std::function<std::shared_ptr<T>(std::string_view path)>;

    template <class T>
    static void Register(std::string path, Loader<T> loader) {
        Entry& e = Entries()[std::move(path)];
        e.type = std::type_index(typeid(T));
        e.loader = [loader = std::move(loader)]() -> std::shared_ptr<void> { return loader(); };
        e.cached.reset();
        e.fromPrefix = false;
    }

    // Registers an already made value.
    template <class T>
    static void Put(std::string path, std::shared_ptr<T> value) {
        Entry& e = Entries()[std::move(path)];
        e.type = std::type_index(typeid(T));
        e.loader = nullptr;
        e.cached = std::move(value);
        e.fromPrefix = false;
    }

    // A loader for every path that starts with prefix and has no entry of its own.
    template <class T>
    static void RegisterPrefix(std::string prefix, PrefixLoader<T> loader) {
        Prefixes()[std::move(prefix)] = PrefixEntry{
            std::type_index(typeid(T)),
            [loader = std::move(loader)](std::string_view p) -> std::shared_ptr<void> { return loader(p); }};
    }

    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        std::shared_ptr<void> v = LoadRaw(path, std::type_index(typeid(T)));
        return std::static_pointer_cast<T>(v);
    }

    static bool Exists(std::string_view path);
    static void Unregister(std::string_view path);
    static void UnloadCached();  // drops cached values; loaders stay
    // Low memory: drops every cached value nobody else holds and that its loader (or prefix loader)
    // can make again; values registered with Put stay. Returns how many were dropped.
    static size_t UnloadUnused();
    // From now on a low-memory warning of the application (Application::OnLowMemory) calls
    // UnloadUnused and logs what went. Idempotent.
    static void FollowLowMemory();
    static void Clear();         // forgets everything (tests)

private:
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        std::function<std::shared_ptr<void>()> loader;
        std::shared_ptr<void> cached;
        bool fromPrefix = false;  // made by a prefix loader: forgetting the entry makes it again
    };
    struct PrefixEntry {
        std::type_index type = std::type_index(typeid(void));
        std::function<std::shared_ptr<void>(std::string_view)> loader;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    static std::unordered_map<std::string, Entry, Hash, std::equal_to<>>& Entries();
    static std::unordered_map<std::string, PrefixEntry, Hash, std::equal_to<>>& Prefixes();
    static std::shared_ptr<void> LoadRaw(std::string_view path, std::type_index type);
};

}  // namespace engine
