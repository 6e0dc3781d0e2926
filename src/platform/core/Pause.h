#pragma once
// PauseService: the one counted pause. A window or the stage requests a pause and releases it; the
// effective time scale (Time::GetTimeScale) is 0 while any request is held.
//
// A request is bound to its owner object: it is released automatically when the owner is destroyed
// (which includes the unload of the owner's scene), so a leaked request cannot freeze the game.
// A request with no owner is bound to nothing and lasts until released. Releasing a token twice, or an
// empty token, is a no-op. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct PauseToken {
    uint32_t id = 0;
    bool IsHeld() const;
    explicit operator bool() const { return IsHeld(); }
};

class PauseService {
public:
    static PauseToken Request(GameObject* owner, std::string_view reason);
    static void Release(PauseToken& token);  // resets the token
    static bool IsPaused();
    static int Count();
    static std::vector<std::string> Reasons();  // of the held requests, oldest first (debugging, logs)
    static void ReleaseAll();  // engine shutdown, tests
};

}  // namespace engine
