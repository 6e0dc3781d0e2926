/*
 * Starts one JVM inside the test process on first use and calls static methods of a Java class
 * through JNI. The call helpers get the calling thread's environment from Jvm(), look the class up
 * afresh, resolve a method by name and signature, and turn a Java exception into a test failure.
 * Text is converted by hand between UTF-8 and Java's UTF-16 in both directions. The helpers use
 * the environment without a null check, so a test must first see Jvm() return non-null.
 */
#include "jvm/JvmHost.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <mutex>

namespace jvmtest {

namespace {

// Exactly one outcome of the start: `vm` is set, or it is null and `error` says why.
struct VmState {
    JavaVM* vm = nullptr;
    std::string error;
};

// The early returns count as a completed call_once, so a failed start is remembered and later
// calls get the same error without a retry.
VmState& State() {
    static VmState s;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen(NIGHTFIELD_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            s.error = std::string("cannot load ") + NIGHTFIELD_LIBJVM + ": " + dlerror();
            return;
        }
        using Create = jint (*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM"));
        if (!create) {
            s.error = "libjvm has no JNI_CreateJavaVM";
            return;
        }
        // The options hold pointers into these two strings, so both must stay alive and unchanged
        // until the create call returns.
        std::string classPath = std::string("-Djava.class.path=") + NIGHTFIELD_JAVA_CLASSES;
        std::string libraryPath = std::string("-Djava.library.path=") + NIGHTFIELD_JNI_DIR;
        // -Xcheck:jni: the JVM checks every JNI call of the transport (a missed exception check or a
        // wrong reference is reported); -Xrs: the JVM leaves the process's signals to the test.
        JavaVMOption options[] = {{classPath.data(), nullptr}, {libraryPath.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}, {const_cast<char*>("-Xrs"), nullptr},
                                  {const_cast<char*>("-Djava.awt.headless=true"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof(options) / sizeof(options[0]);
        args.options = options;
        // An option the JVM does not know makes the start fail instead of being dropped silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (create(&s.vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            s.error = "JNI_CreateJavaVM failed";
            s.vm = nullptr;
        }
    });
    return s;
}

// Returns a local reference that the caller deletes, or null after a recorded failure. The pending
// exception is cleared because most JNI calls are not allowed while one is pending.
jclass Host(JNIEnv* env) {
    jclass cls = env->FindClass("com/nightfield/hosttest/ScriptedHost");
    if (!cls) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "ScriptedHost is not on the class path " << NIGHTFIELD_JAVA_CLASSES;
    }
    return cls;
}

// Must directly follow the Java call. ADD_FAILURE does not return, so the caller still reaches its
// cleanup.
void Check(JNIEnv* env, const char* what) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "ScriptedHost." << what << " threw";
    }
}

}  // namespace

JNIEnv* Jvm(std::string* why) {
    VmState& s = State();
    if (!s.vm) {
        if (why) *why = s.error;
        return nullptr;
    }
    JNIEnv* env = nullptr;
    // The thread that created the JVM is already attached; another thread is attached on its first
    // call here.
    if (s.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_EDETACHED)
        s.vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
    return env;
}

void CallVoid(const char* name, const char* signature, ...) {
    JNIEnv* env = Jvm();
    jclass cls = Host(env);
    if (!cls) return;
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    // ASSERT_NE returns from the function, which compiles only with a void return type; the
    // helpers that return a value use ADD_FAILURE and an explicit return.
    ASSERT_NE(id, nullptr) << name;
    va_list args;
    va_start(args, signature);
    // Nothing checks the arguments against the signature, so they must match it after C promotion:
    // "(IZZ)V" takes an int and two bools passed as int, while a J needs a 64-bit value.
    env->CallStaticVoidMethodV(cls, id, args);
    va_end(args);
    Check(env, name);
    env->DeleteLocalRef(cls);
}

int CallInt(const char* name, const char* signature, ...) {
    JNIEnv* env = Jvm();
    jclass cls = Host(env);
    if (!cls) return -1;
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    if (!id) {
        ADD_FAILURE() << name;
        return -1;
    }
    va_list args;
    va_start(args, signature);
    const jint r = env->CallStaticIntMethodV(cls, id, args);
    va_end(args);
    Check(env, name);
    env->DeleteLocalRef(cls);
    return r;
}

// Real UTF-8 (GetStringUTFChars would give "modified UTF-8", which splits emoji into two surrogates).
static std::string ToUtf8(JNIEnv* env, jstring js) {
    std::string out;
    if (!js) return out;
    const jsize n = env->GetStringLength(js);
    const jchar* u = env->GetStringChars(js, nullptr);
    for (jsize i = 0; i < n; ++i) {
        uint32_t cp = u[i];
        // Joins a surrogate pair and steps over its second unit: D83C DFAE gives 0x10000 + 0xF000
        // + 0x3AE = 0x1F3AE.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n) cp = 0x10000 + ((cp - 0xD800) << 10) + (u[++i] - 0xDC00);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+5BA2 becomes E5 AE A2.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    env->ReleaseStringChars(js, u);
    return out;
}

std::string CallString(const char* name) {
    JNIEnv* env = Jvm();
    jclass cls = Host(env);
    if (!cls) return {};
    jmethodID id = env->GetStaticMethodID(cls, name, "()Ljava/lang/String;");
    if (!id) {
        ADD_FAILURE() << name;
        return {};
    }
    auto js = static_cast<jstring>(env->CallStaticObjectMethod(cls, id));
    // Runs before ToUtf8, whose JNI calls need the exception cleared.
    Check(env, name);
    std::string out = ToUtf8(env, js);
    if (js) env->DeleteLocalRef(js);
    env->DeleteLocalRef(cls);
    return out;
}

// The length is passed explicitly and the units go in unchanged, so unpaired surrogates and zero
// units survive. The caller owns the local reference.
jstring JavaString(JNIEnv* env, const std::u16string& units) {
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

namespace {
// Expects well-formed UTF-8: the lead byte alone decides the length, and continuation bytes are
// not verified.
std::u16string Utf16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) cp = c, len = 1;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, len = 2;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, len = 3;
        else cp = c & 0x07, len = 4;
        for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        if (cp >= 0x10000) {
            // The reverse of the join in ToUtf8: 0x1F3AE leaves 0xF3AE, whose top bits give D83C
            // and low ten bits DFAE.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}
}  // namespace

// Splits the pairs into two parallel Java arrays, so index i in both is one message, and hands
// them over in a single Java call.
std::string DeliverAll(const std::vector<std::pair<std::string, std::string>>& messages) {
    JNIEnv* env = Jvm();
    jclass cls = Host(env);
    if (!cls) return {};
    jclass stringClass = env->FindClass("java/lang/String");
    const auto n = static_cast<jsize>(messages.size());
    jobjectArray methods = env->NewObjectArray(n, stringClass, nullptr);
    jobjectArray payloads = env->NewObjectArray(n, stringClass, nullptr);
    auto text = [&](const std::string& s) -> jstring {
        // Markers match only when they are the whole text.
        if (s == "\x01") return nullptr;
        if (s == "\x02") return JavaString(env, u"lone \xD800 surrogate");  // broken UTF-16
        return JavaString(env, Utf16(s));
    };
    for (jsize i = 0; i < n; ++i) {
        jstring m = text(messages[static_cast<size_t>(i)].first);
        jstring p = text(messages[static_cast<size_t>(i)].second);
        env->SetObjectArrayElement(methods, i, m);
        env->SetObjectArrayElement(payloads, i, p);
        // The arrays keep the strings reachable, so dropping the local references each round stops
        // them piling up with long lists.
        if (m) env->DeleteLocalRef(m);
        if (p) env->DeleteLocalRef(p);
    }
    jmethodID id = env->GetStaticMethodID(cls, "deliverAll", "([Ljava/lang/String;[Ljava/lang/String;)Ljava/lang/String;");
    auto js = static_cast<jstring>(env->CallStaticObjectMethod(cls, id, methods, payloads));
    Check(env, "deliverAll");
    std::string out = ToUtf8(env, js);
    if (js) env->DeleteLocalRef(js);
    env->DeleteLocalRef(methods);
    env->DeleteLocalRef(payloads);
    env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(cls);
    return out;
}

}  // namespace jvmtest
