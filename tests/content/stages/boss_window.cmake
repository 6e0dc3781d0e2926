# Window test of a boss fight (label `window`): the real game in a window under Xvfb starts stage 1 at its
# boss clip with a strong hand (assets/data/presets/boss_fight.json) and the bot plays it by injected touch
# on the on-screen joystick until the boss is dead and the timeline runs on, with nothing logged as an
# error. Without xvfb-run it is skipped with a message on a developer machine and fails when CI=true.
find_program(NIGHTFIELD_XVFB_RUN xvfb-run)
if(NIGHTFIELD_XVFB_RUN)
  add_test(NAME stages_window_boss_fight
    COMMAND ${NIGHTFIELD_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            $<TARGET_FILE:nightfield> --level 1 --preset ${CMAKE_SOURCE_DIR}/assets/data/presets/boss_fight.json
            --autoplay --frames 4200 --seed 3 --data-dir ${CMAKE_BINARY_DIR}/test-tmp/window-boss-fight)
  set_tests_properties(stages_window_boss_fight PROPERTIES
    LABELS window TIMEOUT 300
    PASS_REGULAR_EXPRESSION "autoplay_touch_frames=[1-9][0-9]* .*bosses_killed=1 boss=none .*errors=0"
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-tmp/xdg-window-boss;LANG=C.UTF-8")
else()
  add_test(NAME stages_window_boss_fight
    COMMAND sh -c "echo 'xvfb-run not found (install xvfb and xauth)'; if [ \"$CI\" = true ]; then exit 1; fi; exit 77")
  set_tests_properties(stages_window_boss_fight PROPERTIES LABELS window SKIP_RETURN_CODE 77)
endif()
