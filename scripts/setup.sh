# Sourced by the scripts: installs, through apt-get, whatever a fresh Debian
# machine lacks for building and testing abaq-derive.

apt_updated=0
apt_install() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if [ $apt_updated -eq 0 ]; then
        $sudo apt-get update -qq
        apt_updated=1
    fi
    local options=()
    [ "${apt_no_recommends:-0}" = 1 ] && options+=(--no-install-recommends)
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}" >/dev/null
}

setup_tools() {
    apt_install g++ cmake ninja-build libgtest-dev clang-format
    # clang-tidy and run-clang-tidy; a clang-tidy already on PATH will do.
    if ! command -v clang-tidy >/dev/null 2>&1 || ! command -v run-clang-tidy >/dev/null 2>&1; then
        apt_install clang-tidy
    fi
    # A Rust toolchain: the newest on PATH if there is one, else Debian's.
    # rustfmt and clippy are used when the toolchain has them.
    if ! command -v cargo >/dev/null 2>&1; then
        apt_install rustc cargo
    fi
}

# For the slow stages of scripts/test.sh: clang with libFuzzer and the
# sanitizer runtimes, and Debian's Rust toolchain (the oldest one the crate
# supports) in /usr/bin beside whatever newer toolchain comes first on PATH.
setup_slow_tools() {
    apt_install clang libclang-rt-dev rustc cargo
}

# For the Windows stage of scripts/test.sh: the mingw-w64 cross compiler (posix
# threads), GoogleTest's sources, and 64-bit Wine without its recommends (fonts,
# sound, 32-bit parts: nothing a console program needs).
setup_windows_tools() {
    apt_no_recommends=1 apt_install g++-mingw-w64-x86-64-posix googletest wine wine64
}
