# Window tests of the renderer: the gallery screenshot on an OpenGL 3.3 core and an OpenGL ES 3.0 context,
# each in its own Xvfb server (label `window`). Without xvfb-run they are skipped with a message on a
# developer machine and fail when CI=true.
find_program(NIGHTFIELD_XVFB_RUN xvfb-run)
foreach(flavor gl es)
  set(_name render_window_gallery_${flavor})
  if(NIGHTFIELD_XVFB_RUN)
    add_test(NAME ${_name}
      COMMAND ${NIGHTFIELD_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
              $<TARGET_FILE:nightfield_tests> --gtest_filter=GalleryScreenshot.*)
    set_tests_properties(${_name} PROPERTIES
      LABELS window TIMEOUT 300
      ENVIRONMENT "NIGHTFIELD_WINDOW_TEST=1;NIGHTFIELD_GL=${flavor};SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-tmp/xdg-window-${flavor};LANG=C.UTF-8")
  else()
    add_test(NAME ${_name}
      COMMAND sh -c "echo 'xvfb-run not found (install xvfb and xauth)'; if [ \"$CI\" = true ]; then exit 1; fi; exit 77")
    set_tests_properties(${_name} PROPERTIES LABELS window SKIP_RETURN_CODE 77)
  endif()
endforeach()
