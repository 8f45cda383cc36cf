#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks what a Linux desktop needs to
# find it: the binary, a valid desktop entry whose icon and window class are the program's id,
# and the icon in every hicolor size, each image of the size its folder names.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
[ -x "$prefix/bin/quorvane" ] || fail "bin/quorvane missing"
entry="$prefix/share/applications/com.quorvane.app.desktop"
[ -f "$entry" ] || fail "desktop entry missing"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx "Icon=com.quorvane.app" "$entry" || fail "entry names another icon"
grep -qx "StartupWMClass=com.quorvane.app" "$entry" || fail "entry names another window class"
for size in 16 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/com.quorvane.app.png"
  [ -f "$png" ] || fail "icon ${size}x${size} missing"
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "icon ${size}x${size} is ${width}x${height}"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/com.quorvane.app.svg" ] || fail "scalable icon missing"
# The set the build draws for packaging, beside the installed one.
for name in 32x32.png 128x128.png 128x128@2x.png icon.icns icon.ico; do
  [ -s "$build/icons/$name" ] || fail "icons/$name missing"
done
[ "$(head -c 4 "$build/icons/icon.icns")" = "icns" ] || fail "icon.icns is not an icns file"
[ "$(od -An -tx1 -N4 "$build/icons/icon.ico" | tr -d ' ')" = "00000100" ] || fail "icon.ico is not an icon file"
echo "install test: passed"
