#pragma once
// CharactersSave (key "Characters"): the characters the player owns, in purchase order, and the one used
// in stages. Character 0 is owned from the start: the list is built lazily by any operation needing it.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/save/ISave.h"
#include "platform/core/Event.h"

namespace nf {

class CharactersSave : public SaveRecord<CharactersSave> {
public:
    template <class V>
    void Describe(V& v) {
        v("boughtCharacterIds", boughtCharacterIds);
        v("selectedCharacterId", selectedCharacterId);
    }

    void Init() {
        if (!boughtCharacterIds) {
            boughtCharacterIds = std::vector<int32_t>{0};
            selectedCharacterId = 0;
        }
        BoughtCharacterIds = *boughtCharacterIds;
        initialised = true;
    }

    int32_t SelectedCharacterId() const { return selectedCharacterId; }

    bool HasCharacterBeenBought(int32_t id) {
        EnsureInit();
        for (int32_t c : BoughtCharacterIds)
            if (c == id) return true;
        return false;
    }
    // No duplicate check: buying twice stores the id twice.
    void AddBoughtCharacter(int32_t id) {
        EnsureInit();
        BoughtCharacterIds.push_back(id);
    }
    void SetSelectedCharacterId(int32_t id) {
        EnsureInit();
        selectedCharacterId = id;
        onSelectedCharacterChanged.Invoke();
    }

    void Flush() override {
        EnsureInit();
        boughtCharacterIds = BoughtCharacterIds;
    }

    std::vector<int32_t> BoughtCharacterIds;  // live form of boughtCharacterIds
    engine::Event<> onSelectedCharacterChanged;

    std::optional<std::vector<int32_t>> boughtCharacterIds;
    int32_t selectedCharacterId = 0;

private:
    void EnsureInit() {
        if (!initialised) Init();
    }
    bool initialised = false;
};

}  // namespace nf
