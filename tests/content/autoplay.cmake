# End-to-end run of the headless bot (label e2e): a minute of stage 1 played through injected input must
# kill enemies and gain experience levels, with nothing logged as an error.
add_test(NAME autoplay.bot_kills_and_levels_up
         COMMAND nightfield --headless --level 1 --seconds 60 --autoplay --seed 3
                 --data-dir ${CMAKE_BINARY_DIR}/test-tmp/autoplay-e2e)
set_tests_properties(autoplay.bot_kills_and_levels_up PROPERTIES
  LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 180
  PASS_REGULAR_EXPRESSION "autoplay_taps=[0-9]+ autoplay_touch_frames=[1-9][0-9]* xp_level=([2-9]|[1-9][0-9]+) .* kills=[1-9][0-9]* .*errors=0")
