#pragma once
// ClientIdeSystem: the game's commands to the host - a named command with one text parameter.
//
// Every form ends in ClientCell(name, parameter), which logs the command and hands it to HostBridge.
// The forms with a callback first register it with ClientIdeMessage::Instance() (looked up at each call),
// bound to `owner` (nullptr = bound to nothing): when the answer comes after the owner was destroyed the
// callback is dropped. Without a receiver the callback is dropped with a warning (no answer could reach
// it) and the command is still sent. Which waiting place a callback takes:
//   bool callback: "ADShowVideo"/"TestADShowVideo" -> the video slot (replacing an unanswered request);
//                  "onHasShortcutInstalled"/"onInstallShortcut"/"isStartupByShortcut" -> the yes/no queue;
//                  any other name -> dropped (nothing would answer it);
//   ChannelObj -> channel queue; picture -> picture queue; string -> privacy-text slot; list -> path slot.
// Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/ChannelObj.h"
#include "game/shell/ClientIdeMessage.h"

namespace nf {

class ClientIdeSystem {
public:
    using BoolCallback = std::function<void(bool)>;
    using ChannelCallback = std::function<void(const ChannelObj&)>;
    using PictureCallback = std::function<void(Picture)>;
    using StringCallback = std::function<void(const std::string&)>;
    using PathsCallback = std::function<void(const std::vector<std::string>&)>;

    static void Control(std::string_view name);
    static void Control(std::string_view name, int index);
    static void Control(std::string_view name, std::string_view parameter);
    static void Control(std::string_view name, const char* parameter) { Control(name, std::string_view(parameter)); }
    static void Control(std::string_view name, bool test);
    static void Control(std::string_view name, std::string_view parameter, bool test);
    static void Control(std::string_view name, std::string_view parameter, bool test, engine::Object* owner,
                        BoolCallback cb);
    static void Control(std::string_view name, engine::Object* owner, BoolCallback cb);
    static void Control(std::string_view name, std::string_view parameter, engine::Object* owner, BoolCallback cb);
    static void Control(std::string_view name, engine::Object* owner, ChannelCallback cb);
    static void Control(std::string_view name, std::string_view parameter, engine::Object* owner, ChannelCallback cb);
    static void Control(std::string_view name, int index, engine::Object* owner, PictureCallback cb);
    static void Control(std::string_view name, std::string_view parameter, engine::Object* owner, PictureCallback cb);
    static void Control(std::string_view name, engine::Object* owner, StringCallback cb);
    static void Control(std::string_view name, engine::Object* owner, PathsCallback cb);

    // The host's own audio commands (kept for the host; the game does not use them).
    static void IS_AUDIO_CLIENT(int code, std::string_view str, bool open, float openTime, float duration);
    static void Control(int code, std::string_view str, bool open, float openTime, float duration) {
        IS_AUDIO_CLIENT(code, str, open, openTime, duration);
    }
    static void Control(int code, std::string_view str, bool open) { IS_AUDIO_CLIENT(code, str, open, 0, 0); }
    static void Control(int code, std::string_view str) { IS_AUDIO_CLIENT(code, str, true, 0, 0); }
    static void Control(int code, bool open) { IS_AUDIO_CLIENT(code, "", open, 0, 0); }
    static void Control(int code) { IS_AUDIO_CLIENT(code, "", true, 0, 0); }

    // The send step.
    static void ClientCell(std::string_view name, std::string_view parameter);
};

}  // namespace nf
