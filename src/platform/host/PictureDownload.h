#pragma once
// PictureDownload: fetching a picture by address for the host's advertisements.
//
// Addresses come from the host and are untrusted: only "http://" and "https://" addresses are fetched
// (checked here and again by libcurl for every redirect, at most 3); the body is capped at
// kMaxPictureBytes (a larger stated length or a body that grows past it aborts the transfer); a transfer
// takes at most 20 s. The bytes are decoded with DecodePicture (PNG/JPEG only).
// Transfers run without a thread: libcurl's multi interface is advanced once per frame on the main
// thread (FramePhase::HostMessages, installed by Install), so callbacks come on the main thread.
// A callback is bound to its owner (checked reference): when the owner is gone by the time the transfer
// ends, the callback is dropped. The callback receives nullptr on any failure (bad address, network
// error, HTTP status other than 2xx, too big, not a picture).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/WeakRef.h"
#include "platform/render/Texture.h"

namespace engine {

using PictureCallback = std::function<void(std::shared_ptr<const Sprite>)>;
using BytesCallback = std::function<void(bool ok, std::vector<uint8_t> bytes)>;

class PictureDownload {
public:
    // True for http/https addresses with a host part and no control characters or spaces.
    static bool IsAllowedUrl(std::string_view url);

    // Starts a download; false (callback not called) when the address is not allowed.
    // owner nullptr: the callback is not bound to anything and always runs.
    static bool Fetch(std::string_view url, Object* owner, PictureCallback callback);
    // The raw form (tests, other kinds of files): bytes as received, same limits.
    static bool FetchBytes(std::string_view url, Object* owner, BytesCallback callback);

    // Advances the transfers and runs the callbacks of those that ended (the installed system calls it).
    static void Pump();
    static int ActiveCount();
    static void Install();
    static void Uninstall();
    // Aborts every transfer without calling back (shutdown, tests).
    static void CancelAll();
};

}  // namespace engine
