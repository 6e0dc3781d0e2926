# The layering check (scripts/check-layers.py): its own cases on a small planted tree, and the real
# source tree, which must have no upward include between the engine, game, content and app layers and
# no cycle among the game's folders.
find_program(NIGHTFIELD_PYTHON3 python3)
if(NIGHTFIELD_PYTHON3)
  add_test(NAME layers.check_catches_planted_faults
    COMMAND ${NIGHTFIELD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_layers_test.py)
  set_tests_properties(layers.check_catches_planted_faults PROPERTIES LABELS "tools" TIMEOUT 60)
endif()

if(NIGHTFIELD_PYTHON3)
  add_test(NAME layers.source_tree
    COMMAND ${NIGHTFIELD_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/check-layers.py --root ${CMAKE_SOURCE_DIR})
  set_tests_properties(layers.source_tree PROPERTIES LABELS "tools" TIMEOUT 60)
endif()
