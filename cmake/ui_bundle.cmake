# Builds the page with Vite and turns ui/dist into a generated C++ table of
# Brotli-compressed files with a perfect-hash lookup.
file(GLOB_RECURSE QUORVANE_UI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/ui/*.ts ${CMAKE_SOURCE_DIR}/ui/*.tsx ${CMAKE_SOURCE_DIR}/ui/*.css
  ${CMAKE_SOURCE_DIR}/ui/*.json ${CMAKE_SOURCE_DIR}/ui/*.html)
set(QUORVANE_UI_TEST_SOURCES ${QUORVANE_UI_SOURCES})
list(FILTER QUORVANE_UI_TEST_SOURCES INCLUDE REGEX "\\.test\\.tsx?$")
list(FILTER QUORVANE_UI_SOURCES EXCLUDE REGEX "/ui/dist/|\\.test\\.tsx?$")

# Both sides of every command, from the back-end's command tables (tools/command_module.mjs).
find_program(QUORVANE_NODE node REQUIRED)
file(GLOB QUORVANE_COMMAND_TABLE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/lib/command_table/*.json)
set(QUORVANE_COMMAND_TABLES "")
foreach(table ${QUORVANE_COMMAND_TABLE_FILES})
  get_filename_component(family ${table} NAME_WE)
  list(APPEND QUORVANE_COMMAND_TABLES ${QUORVANE_GENERATED}/command_table/${family}.cpp)
endforeach()
# And both sides of every reply record, from its field list (tools/record_module.mjs):
# the writers (with the header that declares them) and the page's types.
file(GLOB QUORVANE_RECORD_LIST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/lib/record_table/*.json)
set(QUORVANE_RECORD_INCLUDE ${QUORVANE_GENERATED}/records)
set(QUORVANE_RECORD_WRITERS ${QUORVANE_RECORD_INCLUDE}/lib/record_writers.hpp)
foreach(list ${QUORVANE_RECORD_LIST_FILES})
  get_filename_component(family ${list} NAME_WE)
  list(APPEND QUORVANE_RECORD_WRITERS ${QUORVANE_RECORD_INCLUDE}/record_table/${family}.cpp)
endforeach()
set(QUORVANE_COMMAND_MODULE ${CMAKE_SOURCE_DIR}/ui/commandTable.generated.ts ${CMAKE_SOURCE_DIR}/ui/lib/records.generated.ts)
list(FILTER QUORVANE_UI_SOURCES EXCLUDE REGEX "\\.generated\\.ts$")
add_custom_command(
  OUTPUT ${QUORVANE_COMMAND_TABLES} ${QUORVANE_RECORD_WRITERS} ${QUORVANE_COMMAND_MODULE}
  COMMAND ${QUORVANE_NODE} ${CMAKE_SOURCE_DIR}/tools/command_module.mjs --cpp ${QUORVANE_GENERATED}/command_table
          --records ${QUORVANE_RECORD_INCLUDE}
  DEPENDS ${QUORVANE_COMMAND_TABLE_FILES} ${QUORVANE_RECORD_LIST_FILES} ${CMAKE_SOURCE_DIR}/tools/command_module.mjs
          ${CMAKE_SOURCE_DIR}/tools/record_module.mjs ${QUORVANE_UI_SOURCES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Writing both sides of every command and reply record from their tables"
  VERBATIM)

# tsc over the whole page: a call whose command, argument keys or types the tables do not
# have fails the build here.
set(QUORVANE_TYPECHECK_STAMP ${CMAKE_CURRENT_BINARY_DIR}/page_typecheck.stamp)
add_custom_command(
  OUTPUT ${QUORVANE_TYPECHECK_STAMP}
  COMMAND npx --no-install tsc --noEmit -p . --incremental --tsBuildInfoFile ${CMAKE_CURRENT_BINARY_DIR}/page.tsbuildinfo
  COMMAND ${CMAKE_COMMAND} -E touch ${QUORVANE_TYPECHECK_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${QUORVANE_UI_SOURCES} ${QUORVANE_UI_TEST_SOURCES} ${QUORVANE_COMMAND_MODULE} ${CMAKE_SOURCE_DIR}/tsconfig.json
  COMMENT "Checking the page's types"
  VERBATIM)
add_custom_target(quorvane_page_typecheck ALL DEPENDS ${QUORVANE_TYPECHECK_STAMP})

set(QUORVANE_UI_STAMP ${CMAKE_CURRENT_BINARY_DIR}/ui_bundle.stamp)
add_custom_command(
  OUTPUT ${QUORVANE_UI_STAMP}
  COMMAND npx --no-install vite build --logLevel warn
  COMMAND ${CMAKE_COMMAND} -E touch ${QUORVANE_UI_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${QUORVANE_UI_SOURCES} ${QUORVANE_COMMAND_MODULE} ${CMAKE_SOURCE_DIR}/vite.config.ts ${CMAKE_SOURCE_DIR}/package.json
  COMMENT "Building the page with Vite"
  VERBATIM)

add_executable(embed_assets ${CMAKE_SOURCE_DIR}/tools/embed_assets.cpp)
target_link_libraries(embed_assets PRIVATE PkgConfig::BROTLI)
target_include_directories(embed_assets PRIVATE ${CMAKE_SOURCE_DIR}/src)

set(QUORVANE_ASSET_TABLE ${QUORVANE_GENERATED}/embedded_assets.cpp)
add_custom_command(
  OUTPUT ${QUORVANE_ASSET_TABLE}
  COMMAND embed_assets ${CMAKE_SOURCE_DIR}/ui/dist ${QUORVANE_ASSET_TABLE}
  DEPENDS embed_assets ${QUORVANE_UI_STAMP}
  COMMENT "Compressing the page into the asset table"
  VERBATIM)
