/*
 * Turns game calls into named host commands with one text parameter, and parks answerable
 * callbacks in ClientIdeMessage. Registration comes before the send, so the callback is in place
 * when the host hears the command. With no receiver, a warning is logged and the command still
 * goes out. No state is kept here: pending callbacks live in the receiver.
 */
#include "game/shell/ClientIdeSystem.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/host/HostBridge.h"

namespace nf {

using engine::Log;

namespace {

enum class Colour { Plain, Answer, Picture };

void Cell(std::string_view name, std::string_view parameter, Colour colour) {
    const char* c = colour == Colour::Plain ? "#005aff" : colour == Colour::Answer ? "#fbff00" : "#fbff11";
    Log::Info("<color={}> ============== Cell: {} , parame: {} ============ </color>", c, name, engine::Outside(parameter));
    engine::HostBridge::Send(name, parameter);
}

// Callers build the full name before testing it with IsVideo: "ADShowVideo" becomes
// "TestADShowVideo", a separate command to the host.
std::string TestName(std::string_view name, bool test) {
    return test ? fmt::format("Test{}", name) : std::string(name);
}

bool IsVideo(std::string_view n) { return n == ClientIde::Video || n == ClientIde::TestVideo; }
bool IsYesNo(std::string_view n) {
    return n == ClientIde::hasShortcut || n == ClientIde::installShortcut || n == ClientIde::isShortcut;
}

ClientIdeMessage* Receiver(std::string_view name) {
    ClientIdeMessage* m = ClientIdeMessage::Instance();
    if (!m) Log::Warning("no host message receiver: the answer to '{}' cannot reach its caller", name);
    return m;
}

// Picks the waiting place by name, since two kinds of command share the bool callback type. A
// callback queued for a command that gets no callBool answer would shift later answers to the
// wrong callers.
void RegisterBool(std::string_view name, engine::Object* owner, ClientIdeSystem::BoolCallback cb) {
    if (!cb) return;
    if (IsVideo(name)) {
        if (ClientIdeMessage* m = Receiver(name)) m->SetVideoCallback(owner, std::move(cb));
    } else if (IsYesNo(name)) {
        if (ClientIdeMessage* m = Receiver(name)) m->AddBoolCallback(owner, std::move(cb));
    }
    // Any other command gives no yes/no answer: the callback is not kept.
}

}  // namespace

// Sends without the log line that Cell writes; ClientIdeMessage::Awake announces itself through
// it.
void ClientIdeSystem::ClientCell(std::string_view name, std::string_view parameter) {
    engine::HostBridge::Send(name, parameter);
}

void ClientIdeSystem::Control(std::string_view name) { Cell(name, "", Colour::Plain); }
void ClientIdeSystem::Control(std::string_view name, int index) { Cell(name, fmt::format("{}", index), Colour::Plain); }
void ClientIdeSystem::Control(std::string_view name, std::string_view parameter) { Cell(name, parameter, Colour::Plain); }
// A string literal converts to bool more readily than to string_view, so without the const char*
// form in the header a call with a literal parameter would land here.
void ClientIdeSystem::Control(std::string_view name, bool test) { Cell(TestName(name, test), "", Colour::Plain); }
void ClientIdeSystem::Control(std::string_view name, std::string_view parameter, bool test) {
    Cell(TestName(name, test), parameter, Colour::Plain);
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter, bool test, engine::Object* owner,
                              BoolCallback cb) {
    const std::string full = TestName(name, test);
    // With a name that is not a video command, yes/no commands included, the callback is dropped
    // and the command is still sent.
    if (IsVideo(full) && cb)
        if (ClientIdeMessage* m = Receiver(full)) m->SetVideoCallback(owner, std::move(cb));
    Cell(full, parameter, Colour::Plain);
}

void ClientIdeSystem::Control(std::string_view name, engine::Object* owner, BoolCallback cb) {
    Control(name, std::string_view(), owner, std::move(cb));
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter, engine::Object* owner,
                              BoolCallback cb) {
    RegisterBool(name, owner, std::move(cb));
    Cell(name, parameter, Colour::Answer);
}

void ClientIdeSystem::Control(std::string_view name, engine::Object* owner, ChannelCallback cb) {
    Control(name, std::string_view(), owner, std::move(cb));
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter, engine::Object* owner,
                              ChannelCallback cb) {
    // The name is not checked here, unlike in RegisterBool. It must be a command the host answers
    // with callChannel, or the callback stays in the queue and takes a later request's answer.
    if (cb)
        if (ClientIdeMessage* m = Receiver(name)) m->AddChannelCallback(owner, std::move(cb));
    Cell(name, parameter, Colour::Answer);
}

// callImgArr counts default pictures from 1, so index 1 stands for customizeImgArr[0]. The
// formatted temporary lives until the call returns, which keeps the view on it valid.
void ClientIdeSystem::Control(std::string_view name, int index, engine::Object* owner, PictureCallback cb) {
    Control(name, std::string_view(fmt::format("{}", index)), owner, std::move(cb));
}

void ClientIdeSystem::Control(std::string_view name, std::string_view parameter, engine::Object* owner,
                              PictureCallback cb) {
    if (cb)
        if (ClientIdeMessage* m = Receiver(name)) m->AddPictureCallback(owner, std::move(cb));
    Cell(name, parameter, Colour::Picture);
}

void ClientIdeSystem::Control(std::string_view name, engine::Object* owner, StringCallback cb) {
    if (cb)
        if (ClientIdeMessage* m = Receiver(name)) m->SetStringCallback(owner, std::move(cb));
    // Logged here and not through Cell, because the line shows a fixed text while the host gets an
    // empty parameter.
    Log::Info("<color=#fbff00> ============== Cell: {} , parame: 隐私政策内容 ============ </color>", name);
    engine::HostBridge::Send(name, "");
}

void ClientIdeSystem::Control(std::string_view name, engine::Object* owner, PathsCallback cb) {
    if (cb)
        if (ClientIdeMessage* m = Receiver(name)) m->SetAbPathCallback(owner, std::move(cb));
    Cell(name, "", Colour::Answer);
}

// Maps the code to a command name and joins the other arguments with underscores: code 3 with
// "bgm", true, 0.5 and 1.5 sends "OpenMusic" with "bgm_true_0.5_1.5". A code outside the table is
// logged and sends nothing.
void ClientIdeSystem::IS_AUDIO_CLIENT(int code, std::string_view str, bool open, float openTime, float duration) {
    static constexpr const char* kNames[] = {"",         "PlayMusic", "PlaySound",  "OpenMusic", "OpenSound",
                                             "StopMusic", "StopSound", "PauseMusic", "PauseSound"};
    if (code < 0 || code >= static_cast<int>(std::size(kNames))) {
        Log::Warning("host audio command {} does not exist", code);
        return;
    }
    Cell(kNames[code], fmt::format("{}_{}_{}_{}", str, open ? "true" : "false", openTime, duration), Colour::Plain);
}

}  // namespace nf
