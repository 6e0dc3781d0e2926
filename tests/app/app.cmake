# End-to-end runs of the built executable (label e2e). Included by tests/CMakeLists.txt to register the
# tests; run as `cmake -DEXE=path -P app.cmake` it is the flag checker that one of them uses.

if(CMAKE_SCRIPT_MODE_FILE)
  function(expect_run expected_code expected_regex)
    execute_process(COMMAND ${EXE} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL "${expected_code}")
      message(FATAL_ERROR "nightfield ${ARGN}: exit ${code}, expected ${expected_code}\n${out}${err}")
    endif()
    if(NOT "${out}${err}" MATCHES "${expected_regex}")
      message(FATAL_ERROR "nightfield ${ARGN}: output does not match '${expected_regex}':\n${out}${err}")
    endif()
  endfunction()

  expect_run(2 "unknown flag '--no-such-flag'.*usage: nightfield" --no-such-flag)
  expect_run(2 "--frames expects a whole number.*usage:" --headless --frames abc)
  expect_run(2 "--frames expects a whole number.*usage:" --headless --frames -5)
  expect_run(2 "--seed needs a value" --headless --seed)
  expect_run(2 "no scene named 'Nowhere'" --headless --frames 1 --scene Nowhere)
  expect_run(0 "usage: nightfield.*--frames N" --help)
  expect_run(0 "^frames=3 .*seed=7" --headless --frames 3 --seed 7)
  return()
endif()

add_test(NAME app.headless_frames
         COMMAND nightfield --headless --frames 600 --data-dir ${CMAKE_BINARY_DIR}/test-tmp/app-e2e)
set_tests_properties(app.headless_frames PROPERTIES
  LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 120
  PASS_REGULAR_EXPRESSION "(^|\n)frames=600 frame_ms_mean=[0-9]+\\.[0-9]+ .*errors=0")

add_test(NAME app.flags
         COMMAND ${CMAKE_COMMAND} -DEXE=${NIGHTFIELD_EXE_RUN} -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(app.flags PROPERTIES LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 60)
