# The stages run by the built executable (label e2e). Included by tests/CMakeLists.txt to register
# the tests; run as `cmake -DEXE=path -DDATA=dir -DMODE=repeat|play -DRUN_ARGS=... -P stages.cmake` it is
# the checker they use.
#   repeat: the same seed and flags twice, each from an empty data folder, give the same summary line
#           apart from the frame timings (frame_ms_*).
#   play:   one run; the summary line must match EXPECT.

if(CMAKE_SCRIPT_MODE_FILE)
  separate_arguments(run_args UNIX_COMMAND "${RUN_ARGS}")
  function(run_once out_var)
    file(REMOVE_RECURSE ${DATA})
    execute_process(COMMAND ${EXE} ${run_args} --data-dir ${DATA}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL "0")
      message(FATAL_ERROR "nightfield ${RUN_ARGS}: exit ${code}\n${out}${err}")
    endif()
    string(REGEX MATCH "frames=[^\n]*" line "${out}")
    if(line STREQUAL "")
      message(FATAL_ERROR "nightfield ${RUN_ARGS}: no summary line\n${out}${err}")
    endif()
    set(${out_var} "${line}" PARENT_SCOPE)
  endfunction()

  run_once(first)
  if(MODE STREQUAL "repeat")
    run_once(second)
    string(REGEX REPLACE "frame_ms_[a-z0-9]+=[0-9.]+" "frame_ms" a "${first}")
    string(REGEX REPLACE "frame_ms_[a-z0-9]+=[0-9.]+" "frame_ms" b "${second}")
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "two runs of nightfield ${RUN_ARGS} differ:\n${first}\n${second}")
    endif()
  elseif(NOT first MATCHES "${EXPECT}")
    message(FATAL_ERROR "nightfield ${RUN_ARGS}: summary does not match '${EXPECT}':\n${first}")
  endif()
  message(STATUS "${first}")
  return()
endif()

# The bot (--autoplay) and the first weapon come with the HUD and ability modules; until both are in
# the tree the bot runs are registered but disabled.
set(stages_bot_ready FALSE)
if(EXISTS ${CMAKE_SOURCE_DIR}/src/game/bot/AutoPlay.h AND EXISTS ${CMAKE_SOURCE_DIR}/src/game/abilities/WoodenWand.h)
  set(stages_bot_ready TRUE)
endif()

foreach(level 1 2 3 4 5 6 7 8)
  # Repeatable runs: a minute of the stage with the bot when it exists (kills, drops, level-ups and
  # cards all draw from the seeded random source), else with an idle player.
  set(repeat_args "--headless --level ${level} --seconds 60 --seed 1${level}")
  if(stages_bot_ready)
    string(APPEND repeat_args " --autoplay")
  endif()
  add_test(NAME stages.repeatable_${level}
           COMMAND ${CMAKE_COMMAND} -DEXE=${NIGHTFIELD_EXE_RUN} -DDATA=${CMAKE_BINARY_DIR}/test-tmp/stages-repeat-${level}
                   -DMODE=repeat "-DRUN_ARGS=${repeat_args}" -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(stages.repeatable_${level} PROPERTIES LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}"
                       TIMEOUT 300)

  # A minute of play by the bot: it kills, collects experience and nothing logs an error.
  add_test(NAME stages.autoplay_minute_${level}
           COMMAND ${CMAKE_COMMAND} -DEXE=${NIGHTFIELD_EXE_RUN} -DDATA=${CMAKE_BINARY_DIR}/test-tmp/stages-play-${level}
                   -DMODE=play "-DRUN_ARGS=--headless --level ${level} --seconds 60 --seed 2${level} --autoplay"
                   "-DEXPECT= kills=[1-9][0-9]* level=${level} .* experience=[1-9][0-9]* .*errors=0$"
                   -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(stages.autoplay_minute_${level} PROPERTIES LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}"
                       TIMEOUT 300)
  if(NOT stages_bot_ready)
    set_tests_properties(stages.autoplay_minute_${level} PROPERTIES DISABLED TRUE)
  endif()
endforeach()
