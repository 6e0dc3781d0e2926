# The art pipeline's output against its sources: every sprite SVG is on a page, regions fit and do not
# overlap, sizes agree, no SVG carries <text>. Runs on the pages the build just wrote.
find_program(NIGHTFIELD_PYTHON3 python3)
if(NIGHTFIELD_PYTHON3 AND TARGET nightfield_art)
  add_test(NAME art.atlas
    COMMAND ${NIGHTFIELD_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/check_atlas.py
            --src ${CMAKE_SOURCE_DIR}/assets/art --atlas ${CMAKE_BINARY_DIR}/assets/atlas)
  set_tests_properties(art.atlas PROPERTIES LABELS "tools" TIMEOUT 60)
endif()

# A sidecar with a mistake must stop the build with a message naming it, never pack silent defaults.
if(TARGET nightfield_atlas)
  set(_atlas_fixtures ${CMAKE_CURRENT_LIST_DIR}/fixtures)
  foreach(case_and_message
      "typo_key|unknown key \"pivto\""
      "stray_entry|sprites.b_\\*: matches no SVG"
      "bad_page|expected \"world\" or \"ui\", got \"wrold\""
      "border_too_big|border \\[5, 0, 5, 0\\] leaves no centre in a 10x10 sprite")
    string(REPLACE "|" ";" _parts "${case_and_message}")
    list(GET _parts 0 _case)
    list(GET _parts 1 _message)
    add_test(NAME art.packer_rejects_${_case}
      COMMAND nightfield_atlas pack --src ${_atlas_fixtures}/${_case} --raster ${_atlas_fixtures}/raster
              --out ${CMAKE_BINARY_DIR}/test-tmp/atlas_${_case})
    set_tests_properties(art.packer_rejects_${_case} PROPERTIES
      LABELS "tools" TIMEOUT 30 PASS_REGULAR_EXPRESSION "${_message}")
  endforeach()
endif()
