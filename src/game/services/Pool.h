#pragma once
// Pool<E>: a growable pool of template copies, handing out entities of type E (a component type, or the
// scene object itself). Base of PoolComponent<T> and PoolObject.
//
// Rules the game relies on:
// - a pool starts with startingSize + 1 inactive copies (a negative size gives none) and only grows;
//   Reserve(n) adds inactive copies up front until it holds n (an owner that learns how many it will
//   need, so that no copy has to be made while the game runs);
// - an entity is free when its own active flag is off (parents are not considered); giving it back means
//   deactivating its object - there is no release call;
// - GetEntity() hands out the oldest free entity (the first in creation order); when none is free it
//   creates one more; it never returns nothing (unless the template cannot make an E, which is logged).
//   It does not scan: every copy's object tells the pool when it lets go (its own flag off, destroyed -
//   engine::IReleaseWatch), so the pool looks only at the copies that may have become free since;
// - entries whose objects were destroyed from outside are dropped silently when GetEntity passes them on
//   its way to the free one it hands out, the others keep their order;
// - Destroy() destroys every entity's object and empties the list; the pool can still be used and then
//   refills one entity at a time.
// Entities are held through checked references, so a pool never touches a destroyed object.
// Main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/TextHash.h"
#include "platform/core/WeakRef.h"

namespace nf {

class AbstractPool {
public:
    explicit AbstractPool(std::string_view name) : hash(engine::TextHash(name)) {}
    virtual ~AbstractPool() = default;

    bool CompareHash(int32_t other) const { return hash == other; }
    int32_t Hash() const { return hash; }

protected:
    int32_t hash;  // text hash of the pool's name; a label only
};

template <class E>
class Pool : public AbstractPool, private engine::IReleaseWatch {
public:
    Pool(std::string_view name, int startingSize) : AbstractPool(name) {
        entities.reserve(static_cast<size_t>(startingSize > 1 ? startingSize : 1));
        ids.reserve(entities.capacity());
        objects.reserve(entities.capacity());
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool() override {
        for (const engine::WeakRef<engine::GameObject>& ref : objects)
            if (engine::GameObject* o = ref.Get()) o->SetReleaseWatch(nullptr, 0);
    }

    // A free entity, already activated (its activation hooks have run).
    virtual E* GetEntity() {
        E* e = FindOrAddEntity();
        if (e) ObjectOf(e)->SetActive(true);
        return e;
    }

    // As GetEntity, but a pool that already holds `most` copies does not grow: nullptr when none is free.
    // For what may be skipped when too many are out at once (an effect among dozens of the same).
    E* GetEntityUpTo(int most) {
        E* e = FindFree();
        if (!e && Count() < most) e = AddNewEntity();
        if (e) ObjectOf(e)->SetActive(true);
        return e;
    }

    // Adds inactive copies until the pool holds `copies` entries (none when it already does, or when
    // the template cannot make an E).
    void Reserve(int copies) {
        if (copies > Count()) {
            entities.reserve(static_cast<size_t>(copies));
            ids.reserve(static_cast<size_t>(copies));
            objects.reserve(static_cast<size_t>(copies));
        }
        while (Count() < copies)
            if (!AddNewEntity()) return;
    }

    // Deactivates every entity, making all free.
    void DisableAllEntities() {
        for (int index = 0; index < Count();) {
            if (CheckForNull(index)) continue;
            DisableEntity(entities[static_cast<size_t>(index)].Get());
            ++index;
        }
    }

    // Destroys every entity's object and empties the list.
    void Destroy() {
        for (const engine::WeakRef<E>& ref : entities) {
            if (E* e = ref.Get()) {
                ObjectOf(e)->SetReleaseWatch(nullptr, 0);
                DestroyEntity(e);
            }
        }
        entities.clear();
        objects.clear();
        ids.clear();
        std::fill(mayBeFree.begin(), mayBeFree.end(), 0);
    }

    // Entries held (destroyed ones not yet dropped included).
    int Count() const { return static_cast<int>(entities.size()); }
    // The entity at index, or nullptr when its object was destroyed.
    E* EntityAt(int index) const { return entities[static_cast<size_t>(index)].Get(); }

protected:
    virtual E* CreateEntity() = 0;
    virtual void InitEntity(E* entity) { ObjectOf(entity)->SetActive(false); }
    virtual bool ValidateEntity(E* entity) { return !ObjectOf(entity)->ActiveSelf(); }
    virtual void DisableEntity(E* entity) { ObjectOf(entity)->SetActive(false); }
    virtual void DestroyEntity(E* entity) { engine::Destroy(ObjectOf(entity)); }

    // Called by the concrete pool's constructor once its own fields are set (startingSize + 1 copies).
    void Populate(int startingSize) {
        for (int i = 0; i <= startingSize; ++i) AddNewEntity();
    }

    E* AddNewEntity() {
        E* entity = CreateEntity();
        if (!entity) return nullptr;
        const uint32_t id = nextId++;
        if (mayBeFree.size() * 64 <= id) mayBeFree.resize(mayBeFree.size() * 2 + 1, 0);
        ObjectOf(entity)->SetReleaseWatch(this, id);
        InitEntity(entity);
        entities.emplace_back(entity);
        objects.emplace_back(ObjectOf(entity));
        ids.push_back(id);
        OnReleased(id);  // whatever InitEntity left it as, the next look finds out
        return entity;
    }

    // Drops the entry at index when its object is gone (later entries move up); true when it did.
    bool CheckForNull(int index) {
        if (entities[static_cast<size_t>(index)].Get()) return false;
        DropEntry(static_cast<size_t>(index));
        return true;
    }

    static engine::GameObject* ObjectOf(E* entity) {
        if constexpr (std::is_same_v<E, engine::GameObject>) {
            return entity;
        } else {
            return &entity->GetGameObject();
        }
    }

    std::vector<engine::WeakRef<E>> entities;  // creation order
    std::vector<engine::WeakRef<engine::GameObject>> objects;  // each entry's object, to stop its reports

private:
    // Every entry that is free or destroyed has its bit in mayBeFree (set when its object lets go, cleared
    // only once the entry is seen in use or handed out), so the lowest set bits, looked at in order, lead
    // to the very entity a scan from the front would find, dropping the same destroyed entries on the way.
    // With thousands of copies out (gems on the field) a scan would run over all of them for every drop.
    E* FindOrAddEntity() {
        E* e = FindFree();
        return e ? e : AddNewEntity();
    }

    E* FindFree() {
        for (size_t word = 0; word < mayBeFree.size();) {
            if (!mayBeFree[word]) {
                ++word;
                continue;
            }
            const uint32_t id = static_cast<uint32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(mayBeFree[word])));
            mayBeFree[word] &= mayBeFree[word] - 1;
            // Ids grow with the entries' order, so the entry is found by halving.
            const auto at = std::lower_bound(ids.begin(), ids.end(), id);
            if (at == ids.end() || *at != id) continue;  // already dropped
            const size_t index = static_cast<size_t>(at - ids.begin());
            E* e = entities[index].Get();
            if (!e) {
                DropEntry(index);
                continue;
            }
            if (ValidateEntity(e)) return e;
        }
        return nullptr;
    }

    // Forgets an entry whose pooled part is gone. An object that lost only that component lives on
    // outside the pool, so it stops reporting to it.
    void DropEntry(size_t index) {
        if (engine::GameObject* o = objects[index].Get()) o->SetReleaseWatch(nullptr, 0);
        entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index));
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void OnReleased(uint32_t id) override { mayBeFree[id / 64] |= uint64_t{1} << (id % 64); }

    std::vector<uint32_t> ids;          // per entry, the tag its object reports with (creation number)
    std::vector<uint64_t> mayBeFree;    // bit per tag
    uint32_t nextId = 0;
};

}  // namespace nf
