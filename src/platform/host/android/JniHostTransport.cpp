/*
 * Carries game commands to a Java object and Java messages back to the bridge. Loading the library
 * creates the transport, attach stores the Java object as a global reference, and Send and Vibrate
 * then look up a method on that object's class at each call and invoke it through a local
 * reference. Text changes between UTF-8 and UTF-16 on the way, in both directions. hostMutex
 * guards the global reference and the once-per-host warning flag. It is released before Java code
 * runs, so a Java method may call attach again without deadlock.
 */
#include "platform/host/android/JniHostTransport.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Set by the constructor and cleared by the destructor; the exported JNI functions have no object
// of their own and find the transport through it.
JniHostTransport* instance = nullptr;

// UTF-8 -> UTF-16 for NewString; invalid bytes become U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    // One unit per input byte is the upper bound (four bytes give at most two units), so the
    // string does not grow again.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Stays U+FFFD for a byte that starts no sequence, or whose sequence would run past the
        // end; len is then 1 and decoding resumes at the next byte. Example: C3 A9 gives (0x03 <<
        // 6) | 0x29 = 0xE9.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F), len = 2;
        else if ((c & 0xF0) == 0xE0 && i + 2 < s.size())
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F), len = 3;
        else if ((c & 0xF8) == 0xF0 && i + 3 < s.size())
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F),
            len = 4;
        i += len;
        // Code points above 16 bits need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // splits into 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// UTF-16 -> UTF-8; unpaired surrogates become U+FFFD.
std::string ToUtf8(JNIEnv* env, jstring js) {
    std::string out;
    if (!js) return out;
    const jsize n = env->GetStringLength(js);
    const jchar* u = env->GetStringChars(js, nullptr);
    if (!u) return out;
    for (jsize i = 0; i < n; ++i) {
        uint32_t cp = u[i];
        // A high half followed by a low half is joined, and the extra ++i skips the low one: D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The i + 1 < n test keeps the
        // look-ahead inside the string.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) out += {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
        else if (cp < 0x10000)
            out += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (cp & 0x3F))};
        else
            out += {static_cast<char>(0xF0 | (cp >> 18)), static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                    static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    env->ReleaseStringChars(js, u);
    return out;
}

}  // namespace

std::string ToUtf8ForJni(JNIEnv* env, jstring text) { return ToUtf8(env, text); }

JniHostTransport::JniHostTransport(JavaVM* v) : vm(v) {
    instance = this;
    HostBridge::SetTransport(this);
}

JniHostTransport::~JniHostTransport() {
    // Steps down only if it is still the bridge's transport, so one installed later stays in
    // place.
    if (HostBridge::GetTransport() == this) HostBridge::SetTransport(nullptr);
    std::lock_guard<std::mutex> lock(hostMutex);
    if (JNIEnv* env = Env(); env && host) env->DeleteGlobalRef(host);
    if (instance == this) instance = nullptr;
}

JniHostTransport* JniHostTransport::Instance() { return instance; }

JNIEnv* JniHostTransport::Env() {
    JNIEnv* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for at each call instead of being stored.
    // Once a thread is attached, GetEnv succeeds and the attach step is skipped.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    }
    return env;
}

void JniHostTransport::Attach(JNIEnv* env, jobject h) {
    {
        std::lock_guard<std::mutex> lock(hostMutex);
        if (host) env->DeleteGlobalRef(host);
        // The reference Java passes in ends with the native call; only a global one keeps the
        // object usable afterwards.
        host = h ? env->NewGlobalRef(h) : nullptr;
        toldNoVibrate = false;
    }
    if (h) {
        HostBridge::SetTransport(this);
        Log::Info("host: native host attached");
    } else {
        Log::Info("host: native host detached");
    }
}

bool JniHostTransport::ReachesNativeHost() const {
    std::lock_guard<std::mutex> lock(hostMutex);
    return host != nullptr;
}

jobject JniHostTransport::LocalHost(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(hostMutex);
    // Taken under the lock: another thread may replace the host and delete the global reference,
    // but the local one keeps the object alive for the rest of the call.
    return host ? env->NewLocalRef(host) : nullptr;
}

bool JniHostTransport::TakeException(JNIEnv* env, std::string_view method) {
    jthrowable ex = env->ExceptionOccurred();
    if (!ex) return false;
    // Must come before the calls below, since JNI forbids most calls while an exception is
    // pending. The local reference ex still holds the exception.
    env->ExceptionClear();
    std::string text = "(no description)";
    if (jclass cls = env->GetObjectClass(ex)) {
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto js = static_cast<jstring>(env->CallObjectMethod(ex, toString));
            if (env->ExceptionCheck()) env->ExceptionClear();  // toString itself threw: keep the placeholder
            else if (js) text = ToUtf8(env, js);
            if (js) env->DeleteLocalRef(js);
        } else {
            env->ExceptionClear();
        }
        env->DeleteLocalRef(cls);
    }
    env->DeleteLocalRef(ex);
    Log::Warning("host: '{}' threw {}", method, Outside(text));
    return true;
}

void JniHostTransport::Send(std::string_view method, std::string_view parameter) {
    if (!HostBridge::IsValidMethodName(method)) {
        Log::Warning("host: command with an unusable name not sent ({} bytes)", method.size());
        return;
    }
    JNIEnv* env = Env();
    jobject h = env ? LocalHost(env) : nullptr;
    if (!h) {
        Log::Warning("host: no host attached for '{}'", method);
        return;
    }
    // GetMethodID needs a terminating zero, which a string_view does not promise.
    const std::string name(method);
    jclass cls = env->GetObjectClass(h);
    jmethodID id = env->GetMethodID(cls, name.c_str(), "(Ljava/lang/String;)V");
    if (!id) {
        env->ExceptionClear();  // NoSuchMethodError
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(h);
        Log::Warning("host: the host has no method '{}'", method);
        return;
    }
    const std::u16string u = ToUtf16(parameter);
    // The length is passed explicitly, so a zero character inside the parameter does not cut the
    // text short.
    jstring arg = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    if (!arg) {
        TakeException(env, method);  // OutOfMemoryError
    } else {
        env->CallVoidMethod(h, id, arg);
        TakeException(env, method);
        env->DeleteLocalRef(arg);
    }
    // Deleted by hand because a thread attached from native code has no return to Java that would
    // free its local references.
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(h);
}

bool JniHostTransport::Vibrate(int64_t milliseconds, int amplitude) {
    JNIEnv* env = Env();
    jobject h = env ? LocalHost(env) : nullptr;
    if (!h) return false;
    bool started = false;
    jclass cls = env->GetObjectClass(h);
    jmethodID id = env->GetMethodID(cls, "vibrate", "(JI)Z");
    if (!id) {
        env->ExceptionClear();
        // The flag is tested and set under the lock, so only one thread logs for a given host; the
        // lock is dropped before logging.
        std::unique_lock<std::mutex> lock(hostMutex);
        if (!toldNoVibrate) {
            toldNoVibrate = true;
            lock.unlock();
            Log::Warning("host: the host has no method 'vibrate'; no vibration");
        }
    } else {
        const jboolean r = env->CallBooleanMethod(h, id, static_cast<jlong>(milliseconds), static_cast<jint>(amplitude));
        // TakeException is evaluated first: after a Java exception the returned value has no
        // meaning.
        started = !TakeException(env, "vibrate") && r == JNI_TRUE;
    }
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(h);
    return started;
}

}  // namespace engine

extern "C" {

// Loading the library (System.loadLibrary) installs the transport; NightfieldHost.attach names the host.
// The transport lives as long as the process (the JVM never unloads a library it loaded this way).
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The check keeps a transport that the program has already created.
    if (!engine::JniHostTransport::Instance()) new engine::JniHostTransport(vm);
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_nightfield_host_NightfieldHost_attach(JNIEnv* env, jclass, jobject host) {
    if (engine::JniHostTransport* t = engine::JniHostTransport::Instance()) t->Attach(env, host);
}

JNIEXPORT jboolean JNICALL Java_com_nightfield_host_NightfieldHost_deliver(JNIEnv* env, jclass, jstring method,
                                                                            jstring payload) {
    // A null string from Java arrives as empty text, and the bridge's verdict goes back to the
    // Java caller.
    return engine::HostBridge::Deliver(engine::ToUtf8ForJni(env, method), engine::ToUtf8ForJni(env, payload))
               ? JNI_TRUE
               : JNI_FALSE;
}

}  // extern "C"
