# The synthesiser's renderer is tested directly (recipe errors, the seamless music loop), and the
# clips it built are checked by SoundsTest; the test binary must therefore wait for the sounds.
target_sources(nightfield_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/synth/Synth.cpp)
target_include_directories(nightfield_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools)
if(TARGET nightfield_sounds)
  add_dependencies(nightfield_tests nightfield_sounds)
endif()
