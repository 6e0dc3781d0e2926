#pragma once
// VibrationSave: the player's vibration setting, the saved record under the key "Vibration".
//
// Saved field: isVibrationEnabled (bool, default true). The field is the saved state, so Flush has
// nothing to copy.
#include "game/save/ISave.h"

namespace nf {

class VibrationSave : public SaveRecord<VibrationSave> {
public:
    static constexpr const char* kKey = "Vibration";

    template <class V>
    void Describe(V& v) {  // the saved field
        v("isVibrationEnabled", isVibrationEnabled);
    }

    bool isVibrationEnabled = true;

    bool IsVibrationEnabled() const { return isVibrationEnabled; }
    void SetIsVibrationEnabled(bool v) { isVibrationEnabled = v; }
};

}  // namespace nf
