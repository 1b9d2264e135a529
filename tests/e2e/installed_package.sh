#!/usr/bin/env bash
# The Debian package built on another release (tools/test builds it on the
# machine's own Debian and runs this in its Debian 13 root): apt installs it
# from the file alone, with no package removed and no network to download
# from (tools/test runs it in a namespace without one), so every
# dependency it names must be met by this release as it is; then the
# installed program runs from where it installs, an entry and "Oblicz"
# give their boxes, and every end gives its exit code, on X11 and on
# native Wayland. The package is removed again however the test ends.
# Usage: installed_package.sh <package.deb> <artifacts folder>
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 <package.deb> <artifacts folder>" >&2; exit 2; }
package=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || { echo "installing a package takes root" >&2; exit 2; }
installed=/usr/bin/min_max
[ ! -e "$installed" ] || { echo "$installed is there already: not a system to test the package on" >&2; exit 1; }

E2E_NAME=installed_package
set -- "$installed" "$2"
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11_script.sh"

remove_package() {
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq min-max >/dev/null 2>&1 || true
}
session_on_stop remove_package

step "apt installs $(basename "$package") with what this release has"
apt_log=$(session_dir)/apt.log
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y --no-remove "$package" >"$apt_log" 2>&1; then
  die "apt did not install the package: $(tail -n 20 "$apt_log")"
fi
expect_eq "the package is installed" "install ok installed" "$(dpkg-query -W -f='${Status}' min-max)"
expect_true "the program is where the package puts it" test -x "$installed"

one_entry_and_oblicz
koniec_with_numbers_entered

# Built against the other release's Qt, the program must still end as it
# promises on this one's, the compositor's going included.
step "the installed program's ends on native Wayland"
expect_true "every end on Wayland (tests/wayland/program_ends.sh)" \
  bash "$here/../wayland/program_ends.sh" "$installed" "$E2E_ARTIFACTS/installed_package.wayland"

step "apt removes it again"
remove_package
expect_true "the program is gone with it" test ! -e "$installed"
finish
