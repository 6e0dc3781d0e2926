# Every fight of the last stage is seconds away from its preset: ten seconds after the start the boss of
# that clip is fighting (the summary's `boss`), and no error was logged (label e2e).
foreach(fight "first;QueenWasp" "second;Bell" "third;Void")
  list(GET fight 0 clip)
  list(GET fight 1 boss)
  add_test(NAME bosses.stage4_${clip}_fight_from_its_preset
           COMMAND nightfield --headless --level 4 --bot kite --seed 3 --seconds 10
                   --preset ${CMAKE_SOURCE_DIR}/assets/data/presets/${clip}_boss.json
                   --data-dir ${CMAKE_BINARY_DIR}/test-tmp/boss-${clip})
  set_tests_properties(bosses.stage4_${clip}_fight_from_its_preset PROPERTIES
    LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "result=running .*boss=${boss} .*errors=0")
endforeach()
