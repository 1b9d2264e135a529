# A Windows stand-in for one test script: the private X session of the
# Linux end-to-end tests (tests/e2e/lib/session.sh: Xvfb on a display of its
# own choosing, openbox unless told otherwise) with a private Wine prefix on
# it, a copy of the cross build's template prefix (tools/wine/stand-in.reg
# says what that sets up), whose server stays up between the programs the
# script runs. Everything goes when the script ends, however it ends.
# Sourced, not run; the caller has set -euo pipefail.
#
#   wine_session_start [--no-wm | --wm-leaves-client-clicks] BUILD_DIR
#                        BUILD_DIR is the cross build (build-windows/); exports
#                        DISPLAY, WINEPREFIX, WINE64 and WINESERVER; the
#                        options go to session_start (tests/e2e/lib/session.sh)
#   wine_run EXE [ARGS...]      runs a program to its end; returns its exit code
#   wine_spawn EXE [ARGS...] &  starts a program in the background ($! is its
#                               process, and it dies with the script)
#   wine_wait PID [SECONDS]     waits for a spawned program (default 30 s);
#                               returns its exit code, or 124 after killing it
#   wine_without_font_stand_ins the prefix loses its Liberation faces named as
#                               Windows' (as a fresh prefix: no "Times New
#                               Roman"), for programs started after it
#   wine_exe_path UNIX_PATH     the path as the prefix's programs see it
#
# Exit codes are the low 8 bits of the Windows exit code, as for any Unix
# process. The session's own folder is session_dir; the prefix is in the
# cross build's tree, beside the template, and goes with the session too.

_wine_tests_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$_wine_tests_lib_dir/../../e2e/lib/session.sh"
source "$_wine_tests_lib_dir/../../../tools/wine/wine.sh"

_wine_session_watcher=""
_wine_session_private=""

_wine_session_stop() {
  [ -n "${WINEPREFIX:-}" ] && wine_server_stop "$WINEPREFIX"
  [ -n "$_wine_session_private" ] && rm -rf "$_wine_session_private"
  # The watcher's own end does the rest (and stops its sleep).
  if [ -n "$_wine_session_watcher" ]; then
    kill -TERM "$_wine_session_watcher" 2>/dev/null || true
    wait "$_wine_session_watcher" 2>/dev/null || true
  fi
}

wine_session_start() { # [--no-wm | --wm-leaves-client-clicks] build_dir
  local session_options=()
  if [ "${1:-}" = "--no-wm" ] || [ "${1:-}" = "--wm-leaves-client-clicks" ]; then
    session_options=("$1")
    shift
  fi
  [ $# -eq 1 ] || session_die "usage: wine_session_start [--no-wm | --wm-leaves-client-clicks] BUILD_DIR"
  local build_dir
  build_dir=$(readlink -f "$1")
  wine_find
  # Made once per build, by whichever test or build step comes first.
  wine_template_ensure "$build_dir/wine/template"
  session_start "${session_options[@]}"
  # Before the X server goes: the programs first, then the server.
  session_on_stop _wine_session_stop
  # The prefix lies in the build tree, not in the session's folder under
  # TMPDIR, so that its copy can link the template's libraries.
  _wine_session_private=$(wine_private_folder "$build_dir/wine/template")
  export WINEPREFIX=$_wine_session_private/prefix
  wine_prefix_copy "$build_dir/wine/template" "$WINEPREFIX"
  # The prefix's server runs on its own, not as a child of this script:
  # should the script be killed (a CTest timeout), this watcher, which dies
  # with it, ends the server and its programs and removes the session's folder.
  session_spawn bash -c 'trap '\''WINEPREFIX=$1 "$2" -k; rm -rf "$3" "$4"; kill $! 2>/dev/null; exit 0'\'' TERM
    sleep infinity &
    wait' wine-session-watcher "$WINEPREFIX" "$WINESERVER" "$(session_dir)" "$_wine_session_private" \
    </dev/null >/dev/null 2>&1 &
  _wine_session_watcher=$!
  # Up for as long as the script could run; the prefix's desktop and
  # services start now, on this session's display.
  wine_server_warm "$WINEPREFIX" 3600
}

wine_exe_path() { winepath_of "$1"; }

wine_run() { # exe args...
  local status=0
  "$WINE64" "$@" </dev/null || status=$?
  return "$status"
}

# Use only as `wine_spawn exe args... &`, like session_spawn.
wine_spawn() { # exe args...
  exec setpriv --pdeathsig TERM -- "$WINE64" "$@" </dev/null
}

wine_wait() { # pid [seconds]
  local pid=$1 seconds=${2:-30} i status=0
  for ((i = 0; i < seconds * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "wine: program $pid still ran after $seconds s; killed" >&2
    return 124
  fi
  wait "$pid" || status=$?
  return "$status"
}

wine_without_font_stand_ins() {
  "$WINE64" reg delete 'HKCU\Software\Wine\Fonts\Replacements' /f </dev/null >/dev/null 2>&1 ||
    session_die "could not remove the font stand-ins from $WINEPREFIX"
}
