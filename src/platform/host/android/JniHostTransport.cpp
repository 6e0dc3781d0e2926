/*
 * Connects the host bridge to a Java object through JNI. Loading the library builds one transport,
 * which registers itself with the bridge; the Java side then names its object through attach. Game
 * commands go out through Send, which finds a Java method of the same name and calls it. Messages
 * from Java come in through deliver, are converted to UTF-8 and go to HostBridge::Deliver.
 */
#include "platform/host/android/JniHostTransport.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The exported C functions receive no C++ object, so attach finds the transport through this
// pointer.
JniHostTransport* instance = nullptr;

// UTF-8 -> UTF-16 for NewString; invalid bytes become U+FFFD.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The defaults cover a byte that starts no sequence and a sequence cut off by the end of
        // the text: one U+FFFD is written and decoding goes on at the next byte.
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
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600; its top
            // ten bits give 0xD83D and its low ten bits 0xDE00.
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
    // The length counts UTF-16 units, so a surrogate pair counts as two.
    const jsize n = env->GetStringLength(js);
    const jchar* u = env->GetStringChars(js, nullptr);
    if (!u) return out;
    for (jsize i = 0; i < n; ++i) {
        uint32_t cp = u[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            // Joins a pair again: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
            // extra increment skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // The size of the code point picks one to four bytes; U+00E9 takes two, 0xC3 0xA9.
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
    if (HostBridge::GetTransport() == this) HostBridge::SetTransport(nullptr);
    // A global reference keeps the Java object alive until it is deleted, and deleting it needs an
    // environment for the current thread.
    if (JNIEnv* env = Env(); env && host) env->DeleteGlobalRef(host);
    if (instance == this) instance = nullptr;
}

JniHostTransport* JniHostTransport::Instance() { return instance; }

// A JNIEnv belongs to one thread, so it is asked for on each use and not stored. A thread the JVM
// does not know yet is attached first; null means that failed.
JNIEnv* JniHostTransport::Env() {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    }
    return env;
}

void JniHostTransport::Attach(JNIEnv* env, jobject h) {
    if (host) env->DeleteGlobalRef(host);
    // The argument is a local reference that ends with the native call, so a global one is kept. A
    // null object just clears the host.
    host = h ? env->NewGlobalRef(h) : nullptr;
}

void JniHostTransport::Send(std::string_view method, std::string_view parameter) {
    JNIEnv* env = Env();
    if (!env || !host) {
        Log::Warning("host: no host attached for '{}'", method);
        return;
    }
    if (!HostBridge::IsValidMethodName(method)) return;
    const std::string name(method);
    jclass cls = env->GetObjectClass(host);
    jmethodID id = env->GetMethodID(cls, name.c_str(), "(Ljava/lang/String;)V");
    if (!id) {
        // The failed lookup leaves a Java exception pending, and it must be cleared before further
        // JNI calls are made.
        env->ExceptionClear();  // NoSuchMethodError
        env->DeleteLocalRef(cls);
        Log::Warning("host: the host has no method '{}'", method);
        return;
    }
    const std::u16string u = ToUtf16(parameter);
    jstring arg = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    env->CallVoidMethod(host, id, arg);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        Log::Warning("host: '{}' threw", method);
    }
    // Local references otherwise last until native code returns to Java, so a long-running game
    // loop would pile them up.
    env->DeleteLocalRef(arg);
    env->DeleteLocalRef(cls);
}

}  // namespace engine

extern "C" {

// Loading the library (System.loadLibrary) installs the transport; NightfieldHost.attach names the host.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Built on the first load and kept until the process ends. The version returned is the same
    // one Env asks for.
    static engine::JniHostTransport transport(vm);
    return JNI_VERSION_1_6;
}

// The JVM finds this function by its name, which spells out package, class and method; renaming
// any of them on one side breaks the link.
JNIEXPORT void JNICALL Java_com_nightfield_host_NightfieldHost_attach(JNIEnv* env, jclass, jobject host) {
    if (engine::JniHostTransport* t = engine::JniHostTransport::Instance()) t->Attach(env, host);
}

JNIEXPORT void JNICALL Java_com_nightfield_host_NightfieldHost_deliver(JNIEnv* env, jclass, jstring method,
                                                                        jstring payload) {
    // Both strings are copied into C++ text before the call, so nothing delivered depends on Java
    // references. A null string arrives as empty text.
    engine::HostBridge::Deliver(engine::ToUtf8ForJni(env, method), engine::ToUtf8ForJni(env, payload));
}

}  // extern "C"
