# The program's icon set, drawn from one vector source at build time:
# icons/32x32.png, icons/128x128.png, icons/128x128@2x.png, icons/icon.icns,
# icons/icon.ico, the hicolor sizes a Linux desktop looks for, and the window
# icon (the 32 x 32 image as RGBA pixels) compiled into the program.
find_program(QUORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(QUORVANE_PNG2ICNS png2icns REQUIRED)
pkg_check_modules(PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)

set(QUORVANE_ICON_SOURCE ${CMAKE_SOURCE_DIR}/icons/quorvane.svg)
set(QUORVANE_ICONS ${CMAKE_BINARY_DIR}/icons)
set(QUORVANE_ICON_SIZES 16 32 48 64 128 256 512)
file(MAKE_DIRECTORY ${QUORVANE_ICONS}/sizes)

add_executable(icon_set ${CMAKE_SOURCE_DIR}/tools/icon_set.cpp)
target_link_libraries(icon_set PRIVATE PkgConfig::PIXBUF)

set(_sized)
foreach(size ${QUORVANE_ICON_SIZES})
  set(_png ${QUORVANE_ICONS}/sizes/${size}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${QUORVANE_RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${QUORVANE_ICON_SOURCE}
    DEPENDS ${QUORVANE_ICON_SOURCE} VERBATIM)
  list(APPEND _sized ${_png})
endforeach()

set(QUORVANE_WINDOW_ICON ${QUORVANE_GENERATED}/window_icon_rgba.inc)
add_custom_command(
  OUTPUT ${QUORVANE_ICONS}/32x32.png ${QUORVANE_ICONS}/128x128.png ${QUORVANE_ICONS}/128x128@2x.png
         ${QUORVANE_ICONS}/icon.icns ${QUORVANE_ICONS}/icon.ico ${QUORVANE_WINDOW_ICON}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_ICONS}/sizes/32.png ${QUORVANE_ICONS}/32x32.png
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_ICONS}/sizes/128.png ${QUORVANE_ICONS}/128x128.png
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVANE_ICONS}/sizes/256.png ${QUORVANE_ICONS}/128x128@2x.png
  COMMAND ${QUORVANE_PNG2ICNS} ${QUORVANE_ICONS}/icon.icns ${QUORVANE_ICONS}/sizes/16.png
          ${QUORVANE_ICONS}/sizes/32.png ${QUORVANE_ICONS}/sizes/128.png ${QUORVANE_ICONS}/sizes/256.png
          ${QUORVANE_ICONS}/sizes/512.png
  COMMAND icon_set ico ${QUORVANE_ICONS}/icon.ico ${QUORVANE_ICONS}/sizes/16.png
          ${QUORVANE_ICONS}/sizes/32.png ${QUORVANE_ICONS}/sizes/48.png ${QUORVANE_ICONS}/sizes/256.png
  COMMAND icon_set rgba ${QUORVANE_WINDOW_ICON} ${QUORVANE_ICONS}/sizes/32.png
  DEPENDS icon_set ${_sized}
  COMMENT "Drawing the icon set"
  VERBATIM)
add_custom_target(quorvane_icons DEPENDS ${QUORVANE_WINDOW_ICON} ${QUORVANE_ICONS}/icon.ico)
