# Shared set-up for tools/run, tools/test and tools/windows: installs the
# Debian packages the build and the tests need when they are missing, then
# configures and builds.
# Sourced, not run: the caller sets -euo pipefail.

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MIN_MAX_BUILD_DIR:-$repo_root/build}

# What the program needs to build and run.
run_packages=(g++ cmake ninja-build pkg-config qt6-base-dev libwayland-dev libxkbcommon-dev libgl-dev libxcb1-dev fonts-liberation)
# What the test suites and benchmarks need on top.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  xvfb xauth openbox fluxbox xfwm4 icewm metacity xdotool xclip x11-utils x11-xkb-utils libxtst-dev imagemagick dpkg-dev file lintian
  appstream appstream-compose librsvg2-common python3
  dbus at-spi2-core python3-pyatspi locales qt6-translations-l10n
  sway qt6-wayland wtype wl-clipboard grim jq)

# What the Windows cross build (tools/windows) needs: the compiler, Wine to
# run the built programs during the build and the tests, the installer tool,
# GoogleTest's sources, and the fonts Wine stands in for Windows' with.
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wine64 nsis imagemagick libgtest-dev libgmock-dev
  fonts-wine fonts-liberation)
# What its suites under Wine need on top: an X server and a window manager
# for the windows, and the X extensions Wine's display driver uses.
windows_test_packages=(xvfb xauth openbox xdotool xclip x11-utils imagemagick osslsigncode openssl
  libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1)
windows_build_dir=${MIN_MAX_WINDOWS_BUILD_DIR:-$repo_root/build-windows}

missing_packages() {
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$repo_root" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  else
    cmake -S "$repo_root" -B "$build_dir" "$@" >/dev/null
  fi
  cmake --build "$build_dir" --parallel "$(nproc)"
}

# The Windows cross build in $windows_build_dir, everything in it (program,
# installer, test suites, benchmarks). Extra arguments go to CMake.
configure_and_build_windows() {
  local options=(-DMIN_MAX_GUI=ON -DMIN_MAX_TESTS=ON -DMIN_MAX_BENCH=ON -DMIN_MAX_FUZZ=OFF)
  if [ ! -f "$windows_build_dir/CMakeCache.txt" ]; then
    cmake -S "$repo_root" -B "$windows_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/toolchains/mingw-w64-x86_64.cmake" "${options[@]}" "$@"
  else
    cmake -S "$repo_root" -B "$windows_build_dir" "${options[@]}" "$@" >/dev/null
  fi
  cmake --build "$windows_build_dir" --parallel "$(nproc)"
}
