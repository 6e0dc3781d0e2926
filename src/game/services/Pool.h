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
// - GetEntity() scans from the front, so the oldest free entity is reused first; when none is free it
//   creates one more; it never returns nothing (unless the template cannot make an E, which is logged);
// - entries whose objects were destroyed from outside are dropped silently when a scan meets them, the
//   others keep their order;
// - Destroy() destroys every entity's object and empties the list; the pool can still be used and then
//   refills one entity at a time.
// Entities are held through checked references, so a pool never touches a destroyed object.
// Main thread only.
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
class Pool : public AbstractPool {
public:
    Pool(std::string_view name, int startingSize) : AbstractPool(name) {
        entities.reserve(static_cast<size_t>(startingSize > 1 ? startingSize : 1));
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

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
        if (copies > Count()) entities.reserve(static_cast<size_t>(copies));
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
            if (E* e = ref.Get()) DestroyEntity(e);
        }
        entities.clear();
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
        InitEntity(entity);
        entities.emplace_back(entity);
        return entity;
    }

    // Drops the entry at index when its object is gone (later entries move up); true when it did.
    bool CheckForNull(int index) {
        if (entities[static_cast<size_t>(index)].Get()) return false;
        entities.erase(entities.begin() + index);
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

private:
    // One look-up per entry: with thousands of copies out (gems on the field) this scan runs for every
    // drop.
    E* FindOrAddEntity() {
        E* e = FindFree();
        return e ? e : AddNewEntity();
    }

    E* FindFree() {
        for (size_t index = 0; index < entities.size();) {
            E* e = entities[index].Get();
            if (!e) {
                entities.erase(entities.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            if (ValidateEntity(e)) return e;
            ++index;
        }
        return nullptr;
    }
};

}  // namespace nf
