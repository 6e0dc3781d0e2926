# Window test of the player's journey (label `window`): privacy, home, sign-in, a stage through its
# boss fight (the bot steering by touch) to the win, the shop, the lucky wheel and home again by injected
# touch, drawn in a real window under Xvfb. Without xvfb-run it is
# skipped with a message on a developer machine and fails when CI=true.
find_program(NIGHTFIELD_XVFB_RUN xvfb-run)
if(NIGHTFIELD_XVFB_RUN)
  add_test(NAME shell_window_journey
    COMMAND ${NIGHTFIELD_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            $<TARGET_FILE:nightfield_tests> --gtest_filter=ShellWindowJourneyTest.*)
  set_tests_properties(shell_window_journey PROPERTIES
    LABELS window TIMEOUT 300
    ENVIRONMENT "NIGHTFIELD_WINDOW_TEST=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-tmp/xdg-window-journey;LANG=C.UTF-8")
else()
  add_test(NAME shell_window_journey
    COMMAND sh -c "echo 'xvfb-run not found (install xvfb and xauth)'; if [ \"$CI\" = true ]; then exit 1; fi; exit 77")
  set_tests_properties(shell_window_journey PROPERTIES LABELS window SKIP_RETURN_CODE 77)
endif()
