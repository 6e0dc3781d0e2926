# The balance simulator and the bot policies end to end (label e2e). Included by tests/CMakeLists.txt to
# register the tests; run as `cmake -DEXE=path -DOUT=dir -P balance.cmake` it is the checker one of them
# uses.

if(CMAKE_SCRIPT_MODE_FILE)
  # Bad flags are named.
  execute_process(COMMAND ${EXE} balance --stages 0 --out ${OUT}/bad RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code STREQUAL "2" OR NOT err MATCHES "--stages takes stages like 1-4")
    message(FATAL_ERROR "balance --stages 0: exit ${code}\n${err}")
  endif()
  execute_process(COMMAND ${EXE} balance --policies kite,chaos --out ${OUT}/bad RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code STREQUAL "2" OR NOT err MATCHES "not 'chaos'")
    message(FATAL_ERROR "balance --policies kite,chaos: exit ${code}\n${err}")
  endif()

  # The same small set twice: the same table and the same files.
  foreach(run a b)
    file(REMOVE_RECURSE ${OUT}/${run})
    execute_process(COMMAND ${EXE} balance --stages 1-4 --seeds 2 --policies kite,idle --jobs 2 --out ${OUT}/${run}
                    RESULT_VARIABLE code OUTPUT_VARIABLE table_${run} ERROR_VARIABLE err)
    if(NOT code STREQUAL "0")
      message(FATAL_ERROR "balance run ${run}: exit ${code}\n${table_${run}}${err}")
    endif()
    if(NOT err MATCHES "16/16 runs done")
      message(FATAL_ERROR "balance run ${run}: no progress line\n${err}")
    endif()
  endforeach()
  if(NOT table_a STREQUAL table_b)
    message(FATAL_ERROR "two balance runs of the same set differ:\n${table_a}\n${table_b}")
  endif()
  foreach(csv summary runs minutes damage series)
    file(READ ${OUT}/a/${csv}.csv ca)
    file(READ ${OUT}/b/${csv}.csv cb)
    if(NOT ca STREQUAL cb)
      message(FATAL_ERROR "${csv}.csv differs between two balance runs of the same set")
    endif()
  endforeach()
  # The idle bot loses every stage.
  foreach(stage 1 2 3 4)
    if(NOT table_a MATCHES "\n +${stage} idle +2 +0 ")
      message(FATAL_ERROR "the idle bot survived stage ${stage}:\n${table_a}")
    endif()
  endforeach()
  message(STATUS "${table_a}")
  return()
endif()

add_test(NAME balance.report_repeats
         COMMAND ${CMAKE_COMMAND} -DEXE=${NIGHTFIELD_EXE_RUN} -DOUT=${CMAKE_BINARY_DIR}/test-tmp/balance
                 -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(balance.report_repeats PROPERTIES LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 900)
# The balance tool starts its runs as child processes of its own program. A cross build's program runs
# under the emulator, whose children can start only when the kernel hands foreign programs to the
# emulator by itself (binfmt_misc); without that the test cannot run there, and says so.
if(CMAKE_CROSSCOMPILING AND NOT EXISTS /proc/sys/fs/binfmt_misc/qemu-${CMAKE_SYSTEM_PROCESSOR})
  message(STATUS "balance.report_repeats is not run: no binfmt_misc entry for ${CMAKE_SYSTEM_PROCESSOR} programs")
  set_tests_properties(balance.report_repeats PROPERTIES DISABLED TRUE)
endif()

# A single idle run of stage 1: the stage is lost, with a run record written.
add_test(NAME balance.idle_bot_loses_stage_1
         COMMAND nightfield --headless --level 1 --bot idle --seed 5
                 --data-dir ${CMAKE_BINARY_DIR}/test-tmp/idle-bot --run-record ${CMAKE_BINARY_DIR}/test-tmp/idle-bot.json)
set_tests_properties(balance.idle_bot_loses_stage_1 PROPERTIES
  LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 300
  PASS_REGULAR_EXPRESSION "result=lost .*run_record=written errors=0")
