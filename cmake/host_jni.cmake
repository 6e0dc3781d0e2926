# The JNI host transport as a shared library of its own (libnightfield_host_jni.so), so a desktop JVM
# can load it as a phone's JVM loads the game's library. It leaves the engine's symbols (HostBridge, Log)
# undefined: they resolve against the program that starts the JVM, which exports them (the JVM test
# below; on a phone the transport is linked into the game's native library instead).
# Built when a JDK is found (Debian's default-jdk-headless, installed by scripts/install-deps.sh).
find_package(JNI QUIET COMPONENTS JVM)
find_package(Java QUIET COMPONENTS Development)
if(NOT JNI_FOUND OR NOT Java_JAVAC_EXECUTABLE OR CMAKE_CROSSCOMPILING OR NIGHTFIELD_FUZZ)
  message(STATUS "No JDK for this target: the JNI host transport and its JVM test are not built")
  set(NIGHTFIELD_JNI_BUILT OFF)
  return()
endif()
set(NIGHTFIELD_JNI_BUILT ON)

set(NIGHTFIELD_HOST_JAVA_DIR ${CMAKE_SOURCE_DIR}/src/platform/host/android/java)
add_library(nightfield_host_jni SHARED ${CMAKE_SOURCE_DIR}/src/platform/host/android/JniHostTransport.cpp)
target_include_directories(nightfield_host_jni PRIVATE
  $<TARGET_PROPERTY:nightfield_platform,INTERFACE_INCLUDE_DIRECTORIES> ${JNI_INCLUDE_DIRS})
target_compile_options(nightfield_host_jni PRIVATE ${NIGHTFIELD_WARNINGS})
target_link_libraries(nightfield_host_jni PRIVATE fmt::fmt)
set_target_properties(nightfield_host_jni PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/jni)
