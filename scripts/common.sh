# Shared by the build scripts: set-up, ccache and the configure step.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"

# With these, a clean clone in another folder still hits the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=time_macros
jobs=${TONVIA_JOBS:-$(nproc)}

# configure <build folder> <build type> [cmake options...]
configure() {
    local folder=$1 type=$2
    shift 2
    cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DTONVIA_WARNINGS_AS_ERRORS=ON "$@"
}
