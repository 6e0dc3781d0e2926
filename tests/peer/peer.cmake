# The save-file peer: a small C# program on the Mono runtime whose binary formatter reads and writes the
# save file independently of our codec. Built once here with mcs; the tests find it through
# NIGHTFIELD_SAVE_PEER / NIGHTFIELD_MONO and skip (fail under CI=true) when it could not be built.
find_program(NIGHTFIELD_MCS mcs)
find_program(NIGHTFIELD_MONO mono)
set(NIGHTFIELD_SAVE_PEER_EXE ${CMAKE_BINARY_DIR}/tests/peer/SavePeer.exe)
if(NIGHTFIELD_MCS AND NIGHTFIELD_MONO)
  add_custom_command(
    OUTPUT ${NIGHTFIELD_SAVE_PEER_EXE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests/peer
    COMMAND ${NIGHTFIELD_MCS} -nologo -warnaserror+ -out:${NIGHTFIELD_SAVE_PEER_EXE} ${CMAKE_CURRENT_LIST_DIR}/SavePeer.cs
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/SavePeer.cs
    COMMENT "Building the save-file peer (mcs)"
    VERBATIM)
  add_custom_target(nightfield_save_peer ALL DEPENDS ${NIGHTFIELD_SAVE_PEER_EXE})
  add_dependencies(nightfield_tests nightfield_save_peer)
  target_compile_definitions(nightfield_tests PRIVATE
    NIGHTFIELD_SAVE_PEER="${NIGHTFIELD_SAVE_PEER_EXE}" NIGHTFIELD_MONO="${NIGHTFIELD_MONO}")
else()
  message(STATUS "mcs/mono not found: the save-file peer tests will be skipped (and fail under CI=true)")
  target_compile_definitions(nightfield_tests PRIVATE NIGHTFIELD_SAVE_PEER="" NIGHTFIELD_MONO="")
endif()
