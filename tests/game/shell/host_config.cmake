# The --host-config and --lang flags of the executable: a malformed or unreadable config is an error
# naming the file, with exit code 2 (run as `cmake -DEXE=... -DDIR=... -P host_config.cmake`).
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
  file(MAKE_DIRECTORY ${DIR})
  file(WRITE ${DIR}/broken.json "{\"channelName\": \"vivo\",")
  file(WRITE ${DIR}/typo.json "{\"videoOutcom\": \"fail\"}")
  file(WRITE ${DIR}/good.json "{\"channelName\": \"vivo\", \"videoOutcome\": \"fail\", \"answerDelay\": 0.1}")
  expect_run(2 "broken.json' is not valid JSON" --headless --frames 1 --host-config ${DIR}/broken.json)
  expect_run(2 "typo.json': unknown key \"videoOutcom\"" --headless --frames 1 --host-config ${DIR}/typo.json)
  expect_run(2 "nothere.json' cannot be read" --headless --frames 1 --host-config ${DIR}/nothere.json)
  expect_run(2 "--lang takes zh or en" --headless --frames 1 --lang fr)
  expect_run(0 "^frames=2 " --headless --frames 2 --data-dir ${DIR}/data --host-config ${DIR}/good.json --lang zh)
  return()
endif()

add_test(NAME shell.host_config_flags
         COMMAND ${CMAKE_COMMAND} -DEXE=${NIGHTFIELD_EXE_RUN} -DDIR=${CMAKE_BINARY_DIR}/test-tmp/host-config
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(shell.host_config_flags PROPERTIES LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 60)
