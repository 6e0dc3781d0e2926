# End-to-end run of the whole application by the headless bot (label e2e): from the privacy screen
# through start, home and the level choice into stage 1, paying one stamina, with nothing logged as an
# error. The data folder is fresh each time, so this is a first run.
add_test(NAME shell.autoplay_whole_application
         COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/test-tmp/shell-autoplay-e2e)
add_test(NAME shell.autoplay_whole_application_run
         COMMAND nightfield --headless --autoplay --seconds 40 --seed 5
                 --data-dir ${CMAKE_BINARY_DIR}/test-tmp/shell-autoplay-e2e)
set_tests_properties(shell.autoplay_whole_application PROPERTIES FIXTURES_SETUP shell_autoplay_data LABELS e2e)
set_tests_properties(shell.autoplay_whole_application_run PROPERTIES
  FIXTURES_REQUIRED shell_autoplay_data
  LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 180
  PASS_REGULAR_EXPRESSION "scene=GameScene stamina=9 coins=[0-9]+ levels=1 errors=0")
