# Art pipeline: SVG sources -> rasters -> atlas pages. Target `nightfield_art`.
#
# Sources: assets/art/<family>/<name>.svg, shapes only (no <text>: its look would depend on the fonts
# installed). 100 source pixels are one world unit; the SVG's width/height attributes are the sprite's
# pixel size. Files directly in assets/art/ (palette.svg) are reference sheets and are not packed.
#
# Naming rule:
#   - sprite key = "<family>/<name>", e.g. "pumpkin/walk_0", "drops/gem_small", "icons/coin".
#   - animation frames are "<anim>_<n>" with n counting from 0 ("idle_0", "idle_1", "walk_0".."walk_3");
#     an animation plays its frames in n order and loops.
#   - characters and enemies face right; the engine mirrors them with a negative x scale.
#
# Sidecar rule: an optional assets/art/<family>/meta.json gives page, pivot, border and tiling:
#   { "page": "world" | "ui",            family-wide, default "world"
#     "pivot": [x, y],                   family default, fractions from the bottom-left, default [0.5, 0.5]
#     "border": [l, b, r, t],            9-slice insets in source pixels (sliced sprites only)
#     "tile": true,                      the sprite repeats seamlessly (ground): extruded with wrap-around
#     "sprites": { "walk_*": {...}, "hp_fill": {...} } }
#   Per-sprite entries may set pivot, border and tile. The longest matching "prefix*" pattern applies
#   first, then an entry with the exact name. Unknown keys and entries that match no SVG fail the build.
#
# Output (${CMAKE_BINARY_DIR}/assets/atlas/): world.png/.json, ui.png/.json in the atlas format (see
# tools/atlas/main.cpp), each sprite extruded by 2 px against bleeding; noise.png, a 256x256 tiling grey
# noise for the dissolve effect (sample it with repeat wrapping, it is not on a page).
# Each SVG is rasterised by rsvg-convert only when it changed; the pack step re-runs when any raster or
# sidecar changes, or when the set of sources changes. Everything is deterministic.

find_program(NIGHTFIELD_RSVG_CONVERT rsvg-convert)
if(NOT NIGHTFIELD_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: the art build needs librsvg2-bin (scripts/install-deps.sh)")
endif()

# The packer is a host tool: it runs during the build, on the build machine.
add_executable(nightfield_atlas
  ${CMAKE_SOURCE_DIR}/tools/atlas/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/atlas/MaxRects.cpp)
target_compile_options(nightfield_atlas PRIVATE ${NIGHTFIELD_WARNINGS})
# The engine's built-in shapes (a header without engine types) go on the world page too.
target_include_directories(nightfield_atlas PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(nightfield_atlas PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE fmt::fmt nlohmann_json::nlohmann_json)

set(NIGHTFIELD_ART_SRC ${CMAKE_SOURCE_DIR}/assets/art)
set(NIGHTFIELD_ART_RASTER ${CMAKE_BINARY_DIR}/art/raster)
set(NIGHTFIELD_ATLAS_DIR ${CMAKE_BINARY_DIR}/assets/atlas)

file(GLOB NIGHTFIELD_ART_SVGS CONFIGURE_DEPENDS ${NIGHTFIELD_ART_SRC}/*/*.svg)
file(GLOB NIGHTFIELD_ART_METAS CONFIGURE_DEPENDS ${NIGHTFIELD_ART_SRC}/*/meta.json)
list(SORT NIGHTFIELD_ART_SVGS)

set(_art_rasters "")
set(_art_list "")
foreach(svg ${NIGHTFIELD_ART_SVGS})
  file(RELATIVE_PATH rel ${NIGHTFIELD_ART_SRC} ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(png ${NIGHTFIELD_ART_RASTER}/${rel_png})
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${NIGHTFIELD_RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterising ${rel}"
    VERBATIM)
  list(APPEND _art_rasters ${png})
  string(APPEND _art_list "${rel}\n")
endforeach()

# A removed SVG leaves no trace in the rasters' timestamps; this list changes (and re-packs) when it does.
set(_art_sources_file ${CMAKE_BINARY_DIR}/art/sources.txt)
file(CONFIGURE OUTPUT ${_art_sources_file} CONTENT "${_art_list}")

set(_atlas_outputs
  ${NIGHTFIELD_ATLAS_DIR}/world.png ${NIGHTFIELD_ATLAS_DIR}/world.json
  ${NIGHTFIELD_ATLAS_DIR}/ui.png ${NIGHTFIELD_ATLAS_DIR}/ui.json)
add_custom_command(
  OUTPUT ${_atlas_outputs}
  COMMAND nightfield_atlas pack --src ${NIGHTFIELD_ART_SRC} --raster ${NIGHTFIELD_ART_RASTER}
          --out ${NIGHTFIELD_ATLAS_DIR}
  DEPENDS nightfield_atlas ${_art_rasters} ${NIGHTFIELD_ART_METAS} ${_art_sources_file}
  COMMENT "Packing atlas pages"
  VERBATIM)

add_custom_command(
  OUTPUT ${NIGHTFIELD_ATLAS_DIR}/noise.png
  COMMAND nightfield_atlas noise --size 256 --seed 1 --out ${NIGHTFIELD_ATLAS_DIR}/noise.png
  DEPENDS nightfield_atlas
  COMMENT "Generating dissolve noise"
  VERBATIM)

add_custom_target(nightfield_art ALL DEPENDS ${_atlas_outputs} ${NIGHTFIELD_ATLAS_DIR}/noise.png)
