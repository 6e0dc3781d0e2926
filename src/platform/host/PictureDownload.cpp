/*
 * Runs HTTP downloads on the main thread without blocking it. FetchBytes checks the address,
 * configures a libcurl easy handle and adds it to the shared multi handle, keeping a Transfer in
 * the state's list. Each Pump lets libcurl move data, which arrives through OnBody, then takes
 * finished transfers off the list and passes them to Finish for the callback. Fetch is the same
 * path with picture decoding wrapped around the callback. Nothing progresses unless Pump is
 * called, which the installed system does.
 */
#include "platform/host/PictureDownload.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/Picture.h"

namespace engine {

namespace {

// One download in flight. libcurl holds raw pointers to it, so it lives behind a unique_ptr:
// growth of the list moves the pointers and not the Transfer. It has no destructor for easy, so
// whoever drops a Transfer must clean up the handle first.
struct Transfer {
    CURL* easy = nullptr;
    std::string url;
    std::vector<uint8_t> body;
    bool tooBig = false;
    // Tells "no owner was given" from "the owner is gone", since owner.Get() is nullptr in both
    // cases.
    bool bound = false;
    WeakRef<Object> owner;
    BytesCallback callback;
};

struct DownloadState {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

DownloadState& State() {
    static DownloadState s;
    return s;
}

class DownloadSystem final : public ISystem {
public:
    void Tick(FramePhase) override { PictureDownload::Pump(); }
};
DownloadSystem& System() {
    static DownloadSystem s;
    return s;
}
bool installed = false;

// Called by libcurl from inside curl_multi_perform. Returning anything other than the number of
// bytes offered makes libcurl fail the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Needed besides the CURLOPT_MAXFILESIZE_LARGE option because a server may not state a length.
    // tooBig records the cause, as libcurl itself would only report a write error.
    if (t.body.size() + n > kMaxPictureBytes) {
        t.tooBig = true;
        return 0;  // aborts the transfer
    }
    t.body.insert(t.body.end(), data, data + n);
    return n;
}

// Starts libcurl on first use. globalDone is kept apart from multi so that a retry after a failed
// curl_multi_init does not repeat the global initialisation.
bool EnsureMulti() {
    DownloadState& s = State();
    if (s.multi) return true;
    static bool globalDone = false;
    if (!globalDone) {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
        globalDone = true;
    }
    s.multi = curl_multi_init();
    return s.multi != nullptr;
}

// Takes ownership, so the Transfer is freed on return whether or not the callback ran. A failed
// transfer passes an empty vector, never a partial body.
void Finish(std::unique_ptr<Transfer> t, bool ok) {
    if (t->bound && !t->owner.Get()) return;  // the one who asked is gone
    if (t->callback) t->callback(ok, ok ? std::move(t->body) : std::vector<uint8_t>{});
}

}  // namespace

bool PictureDownload::IsAllowedUrl(std::string_view url) {
    auto startsWithNoCase = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    size_t rest;
    if (startsWithNoCase("https://")) rest = 8;
    else if (startsWithNoCase("http://")) rest = 7;
    else return false;
    if (url.size() <= rest || url.size() > 4096) return false;
    // The cast keeps bytes above 0x7F from turning negative where char is signed, which would
    // count them as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    const char first = url[rest];
    return first != '/' && first != '?' && first != '#' && first != '@';
}

// On false the callback is dropped without being called. On true it is never run from inside this
// call, only from a later Pump.
bool PictureDownload::FetchBytes(std::string_view url, Object* owner, BytesCallback callback) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("picture download refused: not an http or https address ({} chars)", url.size());
        return false;
    }
    if (!EnsureMulti()) {
        Log::Error("picture download: libcurl did not start");
        return false;
    }
    auto t = std::make_unique<Transfer>();
    t->url = std::string(url);
    t->bound = owner != nullptr;
    t->owner = WeakRef<Object>(owner);
    t->callback = std::move(callback);
    t->easy = curl_easy_init();
    if (!t->easy) return false;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxPictureBytes));
    curl_easy_setopt(e, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Makes a status of 400 or above fail the transfer instead of delivering the error page as the
    // body.
    curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "nightfield");
    // The transfer joins the list only once the multi handle has accepted it; until then the easy
    // handle has to be cleaned up here.
    if (curl_multi_add_handle(State().multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        return false;
    }
    State().transfers.push_back(std::move(t));
    return true;
}

// The first 80 characters of the address serve as the sprite's name and in the log. Bytes that
// arrive but do not decode reach the callback as nullptr, just like a failed transfer.
bool PictureDownload::Fetch(std::string_view url, Object* owner, PictureCallback callback) {
    std::string name(url.substr(0, 80));
    return FetchBytes(url, owner, [callback = std::move(callback), name](bool ok, std::vector<uint8_t> bytes) {
        std::shared_ptr<const Sprite> sprite;
        if (ok) sprite = DecodePicture(bytes, name);
        if (ok && !sprite) Log::Warning("downloaded file is not a usable picture: {}", Outside(name));
        if (callback) callback(std::move(sprite));
    });
}

void PictureDownload::Pump() {
    DownloadState& s = State();
    if (!s.multi || s.transfers.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out first, because curl_multi_remove_handle invalidates
        // msg.
        CURL* e = msg->easy_handle;
        const CURLcode result = msg->data.result;
        auto it = std::find_if(s.transfers.begin(), s.transfers.end(),
                               [e](const std::unique_ptr<Transfer>& t) { return t->easy == e; });
        curl_multi_remove_handle(s.multi, e);
        curl_easy_cleanup(e);
        if (it == s.transfers.end()) continue;
        // Taken off the list before the callback runs, so a callback that calls CancelAll or
        // ActiveCount no longer finds this transfer.
        std::unique_ptr<Transfer> t = std::move(*it);
        s.transfers.erase(it);
        t->easy = nullptr;
        const bool ok = result == CURLE_OK && !t->tooBig;
        if (!ok)
            Log::Warning("picture download failed: {}", t->tooBig ? "over the size limit" : curl_easy_strerror(result));
        Finish(std::move(t), ok);  // may start new transfers: s.transfers is not iterated here
    }
}

int PictureDownload::ActiveCount() { return static_cast<int>(State().transfers.size()); }

void PictureDownload::Install() {
    if (installed) return;
    // Order 10 places this after the message dispatch at 0, so a download requested by a message
    // is first advanced in the same frame.
    Engine::Get().AddSystem(FramePhase::HostMessages, &System(), 10);
    installed = true;
}

// Only stops the pumping: transfers stay listed and go on when Pump is called again.
void PictureDownload::Uninstall() {
    if (!installed) return;
    Engine::Get().RemoveSystem(&System());
    installed = false;
}

// Handles are removed from the multi handle before their cleanup, as libcurl requires. The multi
// handle itself is kept for later downloads.
void PictureDownload::CancelAll() {
    DownloadState& s = State();
    for (auto& t : s.transfers) {
        if (t->easy) {
            curl_multi_remove_handle(s.multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
    }
    s.transfers.clear();
}

}  // namespace engine
