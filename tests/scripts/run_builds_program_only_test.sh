#!/usr/bin/env bash
# scripts/run, on a fresh clone, builds what the program needs and starts it; the tests,
# fuzzers and benchmarks are left to scripts/test. Runs the real run and build scripts in a
# copy of the checkout whose cmake, setup and program only record what they were asked.
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/clone/scripts" "$work/bin"
cp "$source_dir/scripts/run" "$source_dir/scripts/build" "$source_dir/scripts/compiler_cache.sh" "$work/clone/scripts/"
log="$work/calls.log"
cat >"$work/clone/scripts/setup" <<STUB
#!/usr/bin/env bash
echo "setup" >>"$log"
STUB
cat >"$work/bin/cmake" <<STUB
#!/usr/bin/env bash
echo "cmake \$*" >>"$log"
if [ "\$1" = "--build" ]; then
  mkdir -p build
  printf '#!/usr/bin/env bash\necho "program \$*" >>"%s"\n' "$log" >build/quorvane
  chmod +x build/quorvane
fi
STUB
chmod +x "$work/clone/scripts/setup" "$work/bin/cmake"

PATH="$work/bin:$PATH" bash "$work/clone/scripts/run" --an-argument

fail() { echo "run script test: $*" >&2; cat "$log" >&2; exit 1; }
[ "$(head -n 1 "$log")" = "setup" ] || fail "setup did not run first"
build_line="$(grep -- '^cmake --build' "$log")" || fail "nothing was built"
[[ "$build_line" == *"--target quorvane"* ]] || fail "it built more than the program: $build_line"
grep -qx "program --an-argument" "$log" || fail "the program was not started with its arguments"
echo "run script test: passed"
