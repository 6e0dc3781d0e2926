# The art pipeline's output against its sources: every sprite SVG is on a page, regions fit and do not
# overlap, sizes agree, no SVG carries <text>. Runs on the pages the build just wrote.
find_program(NIGHTFIELD_PYTHON3 python3)
if(NIGHTFIELD_PYTHON3 AND TARGET nightfield_art)
  add_test(NAME art.atlas
    COMMAND ${NIGHTFIELD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_atlas.py
            --src ${CMAKE_SOURCE_DIR}/assets/art --atlas ${CMAKE_BINARY_DIR}/assets/atlas)
  set_tests_properties(art.atlas PROPERTIES LABELS "tools" TIMEOUT 60)
endif()
