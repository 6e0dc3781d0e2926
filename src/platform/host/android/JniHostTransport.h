#pragma once
// JniHostTransport: the host bridge over the Java Native Interface (phone build only; the desktop build
// leaves this folder out).
//
// The Java side is one small class with two native methods, so any JVM can play the host - the phone's
// activity in the shipped game, or a plain desktop JVM in a test:
//
//   package com.nightfield.host;
//   public final class NightfieldHost {
//       // The object whose public methods `void <command>(String parameter)` receive the game's commands
//       // (the current activity on a phone). Held as a global reference until replaced or cleared.
//       public static native void attach(Object host);
//       // A message for the game: method name and one text payload. Any thread; queued for the game's
//       // main thread.
//       public static native void deliver(String method, String payload);
//   }
//
// Commands: Send looks up `void <method>(String)` on the attached object's class and calls it on the
// calling (game) thread, which is attached to the JVM once. A missing method is logged and dropped (no
// answer will come, as with a host that does not implement a command); a Java exception is described in
// the log and cleared. Local references are released after each call.
// Text crosses as UTF-16 (GetStringChars / NewString), not as "modified UTF-8", so every character
// round-trips and HostBridge's UTF-8 check sees real UTF-8.
#include <jni.h>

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

    // Called from the native methods above.
    void Attach(JNIEnv* env, jobject host);
    static JniHostTransport* Instance();

private:
    JNIEnv* Env();
    JavaVM* vm = nullptr;
    jobject host = nullptr;  // global reference
};

// UTF-16 Java text to UTF-8 (unpaired surrogates become U+FFFD).
std::string ToUtf8ForJni(JNIEnv* env, jstring text);

}  // namespace engine
