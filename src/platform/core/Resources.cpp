/*
 * Resolves a path to a shared value through two tables, one of exact paths and one of prefix
 * loaders. LoadRaw looks at the exact entries first and falls back to the prefixes, storing what a
 * prefix loader made as an ordinary entry, so later loads of that path hit the first table. The
 * unload calls then read an entry's loader and fromPrefix to tell whether its value can be made
 * again.
 */
#include "platform/core/Resources.h"

#include "platform/core/Application.h"

namespace engine {

std::unordered_map<std::string, Resources::Entry, Resources::Hash, std::equal_to<>>& Resources::Entries() {
    static std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries;
    return entries;
}

std::unordered_map<std::string, Resources::PrefixEntry, Resources::Hash, std::equal_to<>>& Resources::Prefixes() {
    static std::unordered_map<std::string, PrefixEntry, Hash, std::equal_to<>> prefixes;
    return prefixes;
}

std::shared_ptr<void> Resources::LoadRaw(std::string_view path, std::type_index type) {
    auto& entries = Entries();
    auto it = entries.find(path);
    if (it == entries.end()) {
        // The longest registered prefix that matches serves the path; its result is cached as an entry.
        const PrefixEntry* best = nullptr;
        size_t bestLen = 0;
        for (auto& [prefix, pe] : Prefixes()) {
            // With prefixes "UI/" and "UI/Icons/", the path "UI/Icons/Coin" matches at lengths 3
            // and 9, and the second wins in either visiting order. The >= lets an empty prefix, of
            // length 0, serve as a catch-all.
            if (path.substr(0, prefix.size()) == prefix && prefix.size() >= bestLen) {
                best = &pe;
                bestLen = prefix.size();
            }
        }
        if (!best) {
            Log::Warning("resource not found: {}", path);
            return nullptr;
        }
        if (best->type != type) {
            Log::Warning("resource {} is not of the requested type", path);
            return nullptr;
        }
        // A loader that yields nothing leaves no entry behind, so the next request runs it again.
        std::shared_ptr<void> v = best->loader(path);
        if (!v) {
            Log::Warning("resource not found: {}", path);
            return nullptr;
        }
        Entry& e = entries[std::string(path)];
        e.type = type;
        e.cached = v;
        e.fromPrefix = true;
        return v;
    }
    Entry& e = it->second;
    if (e.type != type) {
        Log::Warning("resource {} is not of the requested type", path);
        return nullptr;
    }
    if (!e.cached && e.loader) e.cached = e.loader();
    if (!e.cached) Log::Warning("resource {} could not be loaded", path);
    return e.cached;
}

bool Resources::Exists(std::string_view path) {
    if (Entries().count(path)) return true;
    for (auto& [prefix, pe] : Prefixes())
        if (path.substr(0, prefix.size()) == prefix) return true;
    return false;
}

void Resources::Unregister(std::string_view path) {
    auto it = Entries().find(path);
    if (it != Entries().end()) Entries().erase(it);
}

void Resources::UnloadCached() {
    for (auto& [path, e] : Entries())
        if (e.loader) e.cached.reset();
}

size_t Resources::UnloadUnused() {
    size_t dropped = 0;
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end();) {
        Entry& e = it->second;
        // A count of 1 means the entry itself is the last holder.
        const bool unused = e.cached && e.cached.use_count() == 1;
        if (unused && e.loader) {
            e.cached.reset();
            ++dropped;
        } else if (unused && e.fromPrefix) {
            // The entry has no loader of its own, so it goes entirely and the next load falls
            // through to the prefix again. erase returns the following element, hence the continue
            // past ++it.
            it = entries.erase(it);
            ++dropped;
            continue;
        }
        ++it;
    }
    return dropped;
}

void Resources::FollowLowMemory() {
    // A second subscription would run the sweep twice per warning.
    static bool following = false;
    if (following) return;
    following = true;
    Application::OnLowMemory().Subscribe([] {
        const size_t dropped = UnloadUnused();
        Log::Warning("low memory: {} cached resources let go (loaded again when asked for)", dropped);
    });
}

void Resources::Clear() {
    Entries().clear();
    Prefixes().clear();
}

}  // namespace engine
