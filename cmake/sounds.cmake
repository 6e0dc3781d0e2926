# Sound clips: every recipe assets/sounds/<Name>.json is rendered by our synthesiser into
# ${CMAKE_BINARY_DIR}/assets/sounds/<Name>.wav (44.1 kHz, mono, 16-bit), which the game loads as the
# resource "Sounds/<Name>". The synthesiser is built first; a changed recipe re-renders only its clip.
add_executable(nightfield_synth
  ${CMAKE_SOURCE_DIR}/tools/synth/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/synth/Synth.cpp)
target_compile_options(nightfield_synth PRIVATE ${NIGHTFIELD_WARNINGS})
target_link_libraries(nightfield_synth PRIVATE nlohmann_json::nlohmann_json fmt::fmt)

set(NIGHTFIELD_SOUNDS_DIR ${CMAKE_BINARY_DIR}/assets/sounds)
file(MAKE_DIRECTORY ${NIGHTFIELD_SOUNDS_DIR})
file(GLOB NIGHTFIELD_SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.json)
set(NIGHTFIELD_SOUND_CLIPS)
foreach(recipe ${NIGHTFIELD_SOUND_RECIPES})
  get_filename_component(clip_name ${recipe} NAME_WE)
  set(clip ${NIGHTFIELD_SOUNDS_DIR}/${clip_name}.wav)
  add_custom_command(OUTPUT ${clip}
    COMMAND nightfield_synth ${recipe} ${clip}
    DEPENDS nightfield_synth ${recipe}
    COMMENT "Synthesising sound ${clip_name}"
    VERBATIM)
  list(APPEND NIGHTFIELD_SOUND_CLIPS ${clip})
endforeach()
add_custom_target(nightfield_sounds ALL DEPENDS ${NIGHTFIELD_SOUND_CLIPS})
