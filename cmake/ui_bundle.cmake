# Builds the page with Vite and turns ui/dist into a generated C++ table of
# Brotli-compressed files with a perfect-hash lookup.
file(GLOB_RECURSE QUORVANE_UI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/ui/*.ts ${CMAKE_SOURCE_DIR}/ui/*.tsx ${CMAKE_SOURCE_DIR}/ui/*.css
  ${CMAKE_SOURCE_DIR}/ui/*.json ${CMAKE_SOURCE_DIR}/ui/*.html)
list(FILTER QUORVANE_UI_SOURCES EXCLUDE REGEX "/ui/dist/|\\.test\\.tsx?$")

set(QUORVANE_UI_STAMP ${CMAKE_CURRENT_BINARY_DIR}/ui_bundle.stamp)
add_custom_command(
  OUTPUT ${QUORVANE_UI_STAMP}
  COMMAND npx --no-install vite build --logLevel warn
  COMMAND ${CMAKE_COMMAND} -E touch ${QUORVANE_UI_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${QUORVANE_UI_SOURCES} ${CMAKE_SOURCE_DIR}/vite.config.ts ${CMAKE_SOURCE_DIR}/package.json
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
