# End-to-end stage runs of the built executable (label e2e). Included by tests/CMakeLists.txt to register
# the tests; run as `cmake -DEXE=path -DDATA=dir -DPRESET=file -P stage.cmake` it is the checker one of
# them uses.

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

  expect_run(2 "--level expects a whole number from 1" --headless --level 0)
  expect_run(2 "--preset needs --level" --headless --frames 1 --preset ${PRESET})
  expect_run(2 "no-such-preset.json" --headless --level 1 --preset ${DATA}/no-such-preset.json)
  # A preset start: the stage runs from 4:30 and is still running two seconds later, with exactly the
  # preset's abilities (none).
  expect_run(0 "result=running time=27[12]\\.[0-9]+ kills=[0-9]+ level=1 hp=[0-9.]+ abilities=none .*errors=0"
             --headless --level 1 --seconds 2 --preset ${PRESET} --data-dir ${DATA})
  return()
endif()

# An idle player on stage 1 kills a few enemies with the wand, levels up, and then the level-up offer
# waits for a choice nobody makes: the game stays paused (the stage time stops) with the player alive,
# still holding only the starting wand.
add_test(NAME stage.idle_player_waits_at_the_first_offer
         COMMAND nightfield --headless --level 1 --seconds 120 --seed 3
                 --data-dir ${CMAKE_BINARY_DIR}/test-tmp/stage-e2e)
set_tests_properties(stage.idle_player_waits_at_the_first_offer PROPERTIES
  LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 120
  PASS_REGULAR_EXPRESSION
  "frame_ms_mean=[0-9.]+ frame_ms_p99=[0-9.]+ .* game_time=[1-5]?[0-9]\\.[0-9]+ seed=3 result=running time=[0-9.]+ kills=[1-9][0-9]* level=1 hp=[1-9][0-9.]* abilities=WoodenWand:0 .*errors=0")

add_test(NAME stage.flags
         COMMAND ${CMAKE_COMMAND} -DEXE=${NIGHTFIELD_EXE_RUN} -DDATA=${CMAKE_BINARY_DIR}/test-tmp/stage-flags
                 -DPRESET=${CMAKE_SOURCE_DIR}/assets/data/presets/stage1_finale.json -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(stage.flags PROPERTIES LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 60)
