# Sourced by the build scripts: compiles through ccache when it is there, so a
# second checkout of the same sources (a clean clone, another worktree) reuses
# what an earlier build compiled. Paths are taken relative to the checkout, and
# the build folder's own path is left out of the cache key, for the same reason.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CMAKE_C_COMPILER_LAUNCHER="${CMAKE_C_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
fi
