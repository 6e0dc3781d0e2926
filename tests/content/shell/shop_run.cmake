# A stage played with what the shop sold (label e2e): the preferences of a player who bought the witch,
# put her in use and bought two health levels and one damage level (fixtures/witch-run). The run plays
# the witch with her 80 HP raised by the health upgrade, reports both in the summary, and starts armed
# even while her own starting weapon cannot be made (the weapon choice is offered instead).
set(_shop_run_dir ${CMAKE_BINARY_DIR}/test-tmp/shop-run-e2e)
add_test(NAME shop.run_with_bought_character_setup
         COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_LIST_DIR}/fixtures/witch-run ${_shop_run_dir})
add_test(NAME shop.run_with_bought_character
         COMMAND nightfield --headless --level 1 --seconds 3 --autoplay --seed 3 --data-dir ${_shop_run_dir})
set_tests_properties(shop.run_with_bought_character_setup PROPERTIES FIXTURES_SETUP shop_run_data LABELS e2e)
set_tests_properties(shop.run_with_bought_character PROPERTIES
  FIXTURES_REQUIRED shop_run_data
  LABELS e2e ENVIRONMENT "${NIGHTFIELD_HEADLESS_ENV}" TIMEOUT 120
  PASS_REGULAR_EXPRESSION "hp=100\\.0 abilities=[A-Za-z]+:0 .*character=Witch upgrades=Health:2,Damage:1 .*errors=0")
