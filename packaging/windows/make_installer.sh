#!/bin/sh
# Makes the Windows installer: min_max.exe without its debugging
# information, the uninstaller (uninstall.nsi) and the installer
# (min_max.nsi), each signed with Authenticode when a certificate and its
# key are given, in that order, so that the installer carries the signed
# programs. The build (CMakeLists.txt) runs it for the release; the
# installer's test runs it too, for an installer of a later version.
#
#   make_installer.sh MAKENSIS STRIP PROGRAM ICON SIDEBAR VERSION PUBLISHER
#                     COPYRIGHT WORK INSTALLER [CERTIFICATE KEY]
#
# PROGRAM is the built min_max.exe; SIDEBAR the Welcome and Finish pages'
# picture (a 164 x 314 BMP); WORK/program gets the copies that go
# into INSTALLER. CERTIFICATE and KEY are PEM files (the key unencrypted),
# for Debian's osslsigncode. Without them it says that it made unsigned
# programs.
set -eu
[ $# -eq 10 ] || [ $# -eq 12 ] || {
  echo "usage: $0 MAKENSIS STRIP PROGRAM ICON SIDEBAR VERSION PUBLISHER COPYRIGHT WORK INSTALLER [CERTIFICATE KEY]" >&2
  exit 2
}
makensis=$1 strip=$2 program=$3 icon=$4 sidebar=$5 version=$6 publisher=$7 copyright=$8 work=$9
installer=${10} certificate=${11:-} key=${12:-}
here=$(cd "$(dirname "$0")" && pwd)

sign() { # file
  [ -n "$certificate" ] || return 0
  osslsigncode sign -certs "$certificate" -key "$key" -h sha256 -n "min_max" \
    -in "$1" -out "$1.signed" >/dev/null
  mv "$1.signed" "$1"
}
nsis() { # script defines...
  script=$1
  shift
  "$makensis" -V2 -WX -DVERSION="$version" -DPUBLISHER="$publisher" -DCOPYRIGHT="$copyright" \
    -DICON="$icon" -DSIDEBAR="$sidebar" "$@" "$here/$script"
}

mkdir -p "$work/program"
"$strip" -o "$work/program/min_max.exe" "$program"
sign "$work/program/min_max.exe"
nsis uninstall.nsi -DOUTFILE="$work/program/uninstall.exe"
sign "$work/program/uninstall.exe"
nsis min_max.nsi -DPROGRAM="$work/program/min_max.exe" -DUNINSTALLER="$work/program/uninstall.exe" \
  -DOUTFILE="$installer"
sign "$installer"
if [ -z "$certificate" ]; then
  echo "$(basename "$installer"), uninstall.exe and min_max.exe are unsigned:" \
    "no certificate and key were given (MIN_MAX_SIGNING_CERTIFICATE, MIN_MAX_SIGNING_KEY)"
fi
