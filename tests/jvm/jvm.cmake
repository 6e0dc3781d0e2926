# The host bridge against a host played in a real JVM (label jvm): a test program that starts Debian's
# JDK in-process, whose Java side loads libnightfield_host_jni.so as a phone loads the game's library.
# The program exports its symbols, so the library's undefined engine symbols bind to this program's
# HostBridge and Log (one bridge, as on a phone). Built only when cmake/host_jni.cmake found a JDK.
if(NOT NIGHTFIELD_JNI_BUILT)
  return()
endif()

set(NIGHTFIELD_JAVA_CLASSES ${CMAKE_BINARY_DIR}/java-classes)
file(GLOB_RECURSE NIGHTFIELD_HOST_JAVA CONFIGURE_DEPENDS ${NIGHTFIELD_HOST_JAVA_DIR}/*.java)
file(GLOB_RECURSE NIGHTFIELD_TEST_JAVA CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/*.java)
add_custom_command(
  OUTPUT ${NIGHTFIELD_JAVA_CLASSES}/.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${NIGHTFIELD_JAVA_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} -Xlint:all -Werror --release 11 -encoding UTF-8 -d ${NIGHTFIELD_JAVA_CLASSES}
          ${NIGHTFIELD_HOST_JAVA} ${NIGHTFIELD_TEST_JAVA}
  COMMAND ${CMAKE_COMMAND} -E touch ${NIGHTFIELD_JAVA_CLASSES}/.stamp
  DEPENDS ${NIGHTFIELD_HOST_JAVA} ${NIGHTFIELD_TEST_JAVA}
  COMMENT "Compiling the host's Java classes and the scripted host (javac)"
  VERBATIM)
add_custom_target(nightfield_java_classes ALL DEPENDS ${NIGHTFIELD_JAVA_CLASSES}/.stamp)

file(GLOB NIGHTFIELD_JVM_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(nightfield_jvm_tests ${NIGHTFIELD_JVM_TEST_SOURCES})
target_include_directories(nightfield_jvm_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_compile_options(nightfield_jvm_tests PRIVATE ${NIGHTFIELD_WARNINGS})
# Every engine symbol linked in, exported: the JNI library binds to them at load time.
target_link_libraries(nightfield_jvm_tests PRIVATE -Wl,--whole-archive nightfield_platform -Wl,--no-whole-archive
                      nightfield_app GTest::gtest_main ${CMAKE_DL_LIBS})
set_target_properties(nightfield_jvm_tests PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(nightfield_jvm_tests PRIVATE
  NIGHTFIELD_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp"
  NIGHTFIELD_LIBJVM="${JAVA_JVM_LIBRARY}"
  NIGHTFIELD_JAVA_CLASSES="${NIGHTFIELD_JAVA_CLASSES}"
  NIGHTFIELD_JNI_DIR="$<TARGET_FILE_DIR:nightfield_host_jni>")
add_dependencies(nightfield_jvm_tests nightfield_host_jni nightfield_java_classes)
set_target_properties(nightfield_jvm_tests PROPERTIES CROSSCOMPILING_EMULATOR "${NIGHTFIELD_TEST_EMULATOR}")
gtest_discover_tests(nightfield_jvm_tests
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 LABELS jvm)
