#pragma once
// A desktop JVM in the test process, created once (a process can hold only one), with the host's Java
// classes and the test's scripted host on its class path and the JNI transport's folder on its library
// path. Static methods of com.nightfield.hosttest.ScriptedHost are called by name.
#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

// The JVM's environment for the calling thread; nullptr (with `why`) when no JVM could be started.
JNIEnv* Jvm(std::string* why = nullptr);

// ScriptedHost.<name>() with a signature; Java exceptions fail the test and are cleared.
void CallVoid(const char* name, const char* signature = "()V", ...);
std::string CallString(const char* name);
int CallInt(const char* name, const char* signature, ...);
// ScriptedHost.deliverAll(methods, payloads); "1"/"0" per message for accepted/rejected. An entry
// whose text is the single character "\x01" is passed as Java null.
std::string DeliverAll(const std::vector<std::pair<std::string, std::string>>& messages);
// UTF-8 -> a Java string through NewStringUTF is not enough for CJK and emoji: this goes through UTF-16,
// and `raw` UTF-16 units may be given for broken text.
jstring JavaString(JNIEnv* env, const std::u16string& units);

}  // namespace jvmtest
