#pragma once
// JniHostTransport: the host bridge over the Java Native Interface.
//
// The phone build links it into the game's native library; the desktop build makes it a shared library
// of its own (libnightfield_host_jni.so) that a desktop JVM loads, so the very same code is exercised by
// a Java host in the tests. Its undefined engine symbols (HostBridge, Log) resolve against the program
// that hosts the JVM, which must export them.
//
// The Java side lives in java/com/nightfield/host beside this file:
//   NightfieldHost - two native methods: attach(host) names the object that receives the game's
//                    commands (the activity on a phone), deliver(method, payload) hands the game a
//                    message from any thread (queued for the game's main thread; false when rejected);
//   GameHost       - the interface that object implements: one `void <command>(String parameter)` per
//                    command of the protocol, and `boolean vibrate(long milliseconds, int amplitude)`;
//   HostVibrator   - the platform's vibrator call chosen by API level (one-shot effect or the old call).
//
// Commands: Send looks up `void <method>(String)` on the attached object's class and calls it on the
// calling (game) thread, attached to the JVM once if it is not already. A missing method is logged and
// dropped (no answer will come, as with a host that does not implement a command); a Java exception is
// logged with its text and cleared, so the game goes on. Vibrate calls `boolean vibrate(long, int)`;
// a missing method (logged once per attached host: the game may vibrate often) or an exception answers
// false (no vibration). Local references are released after
// each call.
// Attaching takes the bridge's transport over (a host attached late still gets the commands); attaching
// null detaches, and from then on commands are logged and dropped. Attach may come from any thread: the
// host reference is guarded, and each call works on a local reference of its own.
// Text crosses as UTF-16 (GetStringChars / NewString), not as "modified UTF-8", so every character
// round-trips and HostBridge's UTF-8 check sees real UTF-8.
#include <jni.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/host/HostBridge.h"

namespace engine {

class JniHostTransport final : public IHostTransport {
public:
    // vm: from JNI_OnLoad. Installs itself as the bridge's transport.
    explicit JniHostTransport(JavaVM* vm);
    ~JniHostTransport() override;

    void Send(std::string_view method, std::string_view parameter) override;
    bool ReachesNativeHost() const override;
    bool Vibrate(int64_t milliseconds, int amplitude) override;

    // Called from the native methods above.
    void Attach(JNIEnv* env, jobject host);
    static JniHostTransport* Instance();

private:
    JNIEnv* Env();
    // A local reference to the host (nullptr when none is attached); the caller deletes it.
    jobject LocalHost(JNIEnv* env);
    // Clears a pending Java exception; true (and the exception's text logged) when there was one.
    static bool TakeException(JNIEnv* env, std::string_view method);

    JavaVM* vm = nullptr;
    mutable std::mutex hostMutex;
    jobject host = nullptr;  // global reference
    bool toldNoVibrate = false;  // an older host without `vibrate`: said once per attached host
};

// UTF-16 Java text to UTF-8 (unpaired surrogates become U+FFFD).
std::string ToUtf8ForJni(JNIEnv* env, jstring text);

}  // namespace engine
