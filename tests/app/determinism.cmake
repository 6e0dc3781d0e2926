# Same flags, same run: two headless runs with one seed print the same summary line once the timing
# fields (frame_ms_*) are taken out - a stage with the bot playing, and the whole application from the
# menu. Included by tests/CMakeLists.txt to register the tests; run as
# `cmake -DEXE=path -DDATA=dir -DFLAGS="..." -P determinism.cmake` it is the comparison.

if(CMAKE_SCRIPT_MODE_FILE)
  separate_arguments(_flags UNIX_COMMAND "${FLAGS}")
  set(_lines "")
  foreach(run 1 2)
    file(REMOVE_RECURSE ${DATA}/run${run})
    execute_process(COMMAND ${EXE} --headless ${_flags} --data-dir ${DATA}/run${run}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL "0")
      message(FATAL_ERROR "nightfield ${FLAGS}: exit ${code}\n${out}${err}")
    endif()
    string(REGEX MATCH "frames=[^\n]*seed=[^\n]*" line "${out}")
    if(line STREQUAL "")
      message(FATAL_ERROR "nightfield ${FLAGS}: no summary line in:\n${out}${err}")
    endif()
    string(REGEX REPLACE " frame_ms_[a-z0-9]+=[0-9.]+" "" line "${line}")
    list(APPEND _lines "${line}")
  endforeach()
  list(GET _lines 0 first)
  list(GET _lines 1 second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "two runs of nightfield ${FLAGS} differ:\n  ${first}\n  ${second}")
  endif()
  message(STATUS "same line twice: ${first}")
  return()
endif()

foreach(case_and_flags
    "stage_with_bot|--level 2 --seconds 40 --seed 5 --autoplay"
    "app_with_bot|--seconds 40 --seed 5 --autoplay")
  string(REPLACE "|" ";" _parts "${case_and_flags}")
  list(GET _parts 0 _case)
  list(GET _parts 1 _flags)
  add_test(NAME determinism.${_case}
           COMMAND ${CMAKE_COMMAND} -DEXE=${NIGHTFIELD_EXE_RUN} -DDATA=${CMAKE_BINARY_DIR}/test-tmp/determinism-${_case}
                   "-DFLAGS=${_flags}" -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(determinism.${_case} PROPERTIES LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 120)
endforeach()
