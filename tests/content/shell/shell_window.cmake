# Window test of the shell's screens (label `window`): screenshots of the home, level and lost panels in
# both languages under Xvfb. Without xvfb-run it is skipped with a message on a developer machine and
# fails when CI=true.
find_program(NIGHTFIELD_XVFB_RUN xvfb-run)
if(NIGHTFIELD_XVFB_RUN)
  add_test(NAME shell_window_screens
    COMMAND ${NIGHTFIELD_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            $<TARGET_FILE:nightfield_tests> --gtest_filter=ShellScreenshot.*)
  set_tests_properties(shell_window_screens PROPERTIES
    LABELS window TIMEOUT 300
    ENVIRONMENT "NIGHTFIELD_WINDOW_TEST=1;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-tmp/xdg-window-shell;LANG=C.UTF-8")
else()
  add_test(NAME shell_window_screens
    COMMAND sh -c "echo 'xvfb-run not found (install xvfb and xauth)'; if [ \"$CI\" = true ]; then exit 1; fi; exit 77")
  set_tests_properties(shell_window_screens PROPERTIES LABELS window SKIP_RETURN_CODE 77)
endif()
