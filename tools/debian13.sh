# The second run of tools/test: every suite again in a Debian 13 root that
# this script makes and keeps (mmdebstrap), with the clone bind-mounted at
# its own path, so that the same tree is built and tested on today's Qt,
# Wine, sway and AppStream beside the machine's own Debian. The root also has
# the fonts a Debian desktop installs, which the machine's run goes without.
# Sourced by tools/test after setup.sh, which it builds on.
#
# The root, its build trees and the host's package for it live in
# $debian13_dir (build-debian13/ unless MIN_MAX_DEBIAN13_DIR says otherwise).
# Making the root and entering it takes root rights: through sudo when not
# run as root. Its tests run in namespaces of their own: its mounts go with
# them, and its X servers' abstract sockets never meet the machine's.

debian13_dir=${MIN_MAX_DEBIAN13_DIR:-$repo_root/build-debian13}
debian13_root=$debian13_dir/root

# What a Debian desktop installs beside the fonts the build needs (apt with
# Recommends, LibreOffice, ghostscript, GNOME): faces fontconfig prefers to
# the ones the tests were written against.
desktop_font_packages=(fonts-liberation2 fonts-noto-core fonts-noto-mono fonts-droid-fallback
  fonts-urw-base35 fonts-dejavu-extra fonts-cantarell)

_debian13_sudo=()
[ "$(id -u)" -eq 0 ] || _debian13_sudo=(sudo)

# Whether this run wants it: not when asked not to (MIN_MAX_DEBIAN13=0), not
# inside the root itself, and not on a Debian 13 machine, whose own run is it.
debian13_wanted() {
  [ "${MIN_MAX_DEBIAN13:-1}" != 0 ] || return 1
  local codename
  codename=$(. /etc/os-release 2>/dev/null && printf '%s' "${VERSION_CODENAME:-}")
  [ "$codename" != trixie ]
}

# Runs a command in the root: with the package network when asked (the set-up),
# otherwise in a network namespace with loopback alone.
_debian13_enter() { # net|nonet command...
  local net=$1
  shift
  local unshare=(unshare --mount --fork --propagation private)
  [ "$net" = net ] || unshare+=(--net)
  "${_debian13_sudo[@]}" "${unshare[@]}" bash -euc '
    root=$1 clone=$2 net=$3
    shift 3
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount --bind /dev/pts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mkdir -p "$root$clone"
    mount --bind "$clone" "$root$clone"
    if [ "$net" = net ]; then
      cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    else
      ip link set lo up
    fi
    exec chroot "$root" env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY \
      HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c "cd \"\$0\" && exec \"\$@\"" "$clone" "$@"
  ' _ "$debian13_root" "$repo_root" "$net" "$@"
}

# Makes the root once (a minimal Debian 13 with apt), then installs into it
# whatever tools/test and the desktop fonts need that it lacks.
debian13_root_ensure() {
  install_packages mmdebstrap iproute2
  if [ ! -f "$debian13_root/.min_max-ready" ]; then
    echo "Making a Debian 13 root in $debian13_root (mmdebstrap)"
    "${_debian13_sudo[@]}" rm -rf "$debian13_root" "$debian13_root.partial"
    mkdir -p "$debian13_dir"
    "${_debian13_sudo[@]}" mmdebstrap --quiet --variant=apt trixie "$debian13_root.partial" </dev/null
    "${_debian13_sudo[@]}" touch "$debian13_root.partial/.min_max-ready"
    "${_debian13_sudo[@]}" mv "$debian13_root.partial" "$debian13_root"
  fi
  _debian13_enter net env MIN_MAX_INSTALL_ONLY=1 MIN_MAX_WINDOWS="${MIN_MAX_WINDOWS:-1}" \
    MIN_MAX_EXTRA_PACKAGES="${desktop_font_packages[*]}" tools/test
}

# The machine's own Debian package, for the root's test of installing it.
debian13_host_package() {
  local out=$debian13_dir/host-package
  rm -rf "$out"
  cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out/work" -D CPACK_OUTPUT_FILE_PREFIX="$out" >/dev/null
  local debs=("$out"/*.deb)
  [ -f "${debs[0]}" ] || { echo "no Debian package built in $out" >&2; return 1; }
  printf '%s\n' "${debs[0]}"
}

# tools/test inside the root, with build trees of its own; arguments go to CTest.
debian13_test() { # host package, summary file, CTest arguments...
  local package=$1 summary=$2
  shift 2
  _debian13_enter nonet env MIN_MAX_RUN_NAME="Debian 13 root" MIN_MAX_SUMMARY_TO="$summary" \
    MIN_MAX_WINDOWS="${MIN_MAX_WINDOWS:-1}" \
    MIN_MAX_BUILD_DIR="$debian13_dir/build" MIN_MAX_WINDOWS_BUILD_DIR="$debian13_dir/build-windows" \
    MIN_MAX_OTHER_RELEASE_PACKAGE="$package" tools/test "$@"
}
