# The data tree the programs read (texts, window layouts, icons, art, effect
# presets, help), staged below ${QUILLET_DATA_DIR} by the one target
# quillet_data: a copy of resources/ plus what generators make. Nothing is
# ever written into the source tree. Every program and test depends on it,
# and `install` installs the same tree as share/quillet.
#
# A generator adds its files with quillet_stage_generated(<target>): its own
# target writes them below ${QUILLET_DATA_DIR}, and staging waits for it.

file(GLOB_RECURSE quillet_resource_files CONFIGURE_DEPENDS LIST_DIRECTORIES false
     RELATIVE "${PROJECT_SOURCE_DIR}/resources" "${PROJECT_SOURCE_DIR}/resources/*")
# The preview's player comes from its npm package (scripts/install-deps),
# not from the tree as it stands: its files are staged below.
list(FILTER quillet_resource_files EXCLUDE REGEX "^player/")
set(quillet_staged_files)
foreach(file ${quillet_resource_files})
  set(staged "${QUILLET_DATA_DIR}/${file}")
  add_custom_command(OUTPUT "${staged}"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/resources/${file}" "${staged}"
    DEPENDS "${PROJECT_SOURCE_DIR}/resources/${file}"
    COMMENT "Staging ${file}" VERBATIM)
  list(APPEND quillet_staged_files "${staged}")
endforeach()
# Ruffle, the preview's player, with its licence texts, as
# share/quillet/player/ruffle/. Without it the preview says what is missing.
set(quillet_ruffle_dir "${PROJECT_SOURCE_DIR}/resources/player/node_modules/@ruffle-rs/ruffle")
file(GLOB quillet_ruffle_files CONFIGURE_DEPENDS LIST_DIRECTORIES false
     "${quillet_ruffle_dir}/*.js" "${quillet_ruffle_dir}/*.wasm" "${quillet_ruffle_dir}/LICENSE*")
foreach(source ${quillet_ruffle_files})
  get_filename_component(name "${source}" NAME)
  set(staged "${QUILLET_DATA_DIR}/player/ruffle/${name}")
  add_custom_command(OUTPUT "${staged}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${staged}"
    DEPENDS "${source}"
    COMMENT "Staging player/ruffle/${name}" VERBATIM)
  list(APPEND quillet_staged_files "${staged}")
endforeach()
if(NOT quillet_ruffle_files)
  message(STATUS "Ruffle not found in resources/player: run scripts/install-deps for the preview's player")
endif()

add_custom_target(quillet_data ALL DEPENDS ${quillet_staged_files})

function(quillet_stage_generated target)
  add_dependencies(quillet_data ${target})
endfunction()

install(DIRECTORY "${QUILLET_DATA_DIR}/" DESTINATION share/quillet)
