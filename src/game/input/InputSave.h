#pragma once
// InputSave: the saved record of the input service, key "Input".
//
// Saved field: activeInput (InputType as a 32-bit number; 0 = never chosen). The field is the live state,
// so Flush has nothing to copy. The input service writes every switch into it and honours the stored
// choice at the next start (see InputService.h for the rule).
#include <cstdint>

#include "game/input/InputType.h"
#include "game/save/ISave.h"

namespace nf {

class InputSave : public SaveRecord<InputSave> {
public:
    static constexpr const char* kKey = "Input";

    int32_t activeInput = 0;

    InputType ActiveInput() const { return static_cast<InputType>(activeInput); }
    void SetActiveInput(InputType t) { activeInput = static_cast<int32_t>(t); }

    template <class V>
    void Describe(V& v) {
        v("activeInput", activeInput);
    }
};

}  // namespace nf
