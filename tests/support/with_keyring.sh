#!/bin/sh
# Runs a test program against a private Secret Service: a new session bus, a
# gnome-keyring daemon unlocked with a throw-away password, and a temporary HOME
# (with the temporary folder inside it) that is removed afterwards. Nothing of
# the user's own keyring is touched.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A temporary folder of its own too: what the run leaves there goes with it, and a
# test that searches the temporary folder reads only what this run wrote.
export TMPDIR="$home/tmp"
mkdir -p "$TMPDIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
dbus-run-session -- sh -c '
  printf "%s" "test-keyring-password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' keyring-session "$@"
