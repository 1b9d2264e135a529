# A private X session (Xvfb and openbox, as for the Linux tests) with a
# private Wine prefix of its own: a copy of the build's template prefix that
# lives as long as the session, its server kept warm between the programs
# a script starts, and stopped with the session.
# Sourced, not run; the caller has set -euo pipefail.
#
#   wine_session_start BUILD_DIR   session_start, then the prefix; exports
#                                  WINEPREFIX, WINE64 and WINESERVER
_wine_session_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$_wine_session_lib_dir/../../../e2e/lib/session.sh"
source "$_wine_session_lib_dir/../../../../tools/wine/wine.sh"

_wine_session_stop() {
  wine_server_stop "$WINEPREFIX"
}

wine_session_start() { # build_dir
  local build_dir=$1
  session_start
  wine_find
  wine_template_ensure "$build_dir/wine/template"
  export WINEPREFIX
  WINEPREFIX=$(session_dir)/prefix
  wine_prefix_copy "$build_dir/wine/template" "$WINEPREFIX"
  session_on_stop _wine_session_stop
  wine_server_warm "$WINEPREFIX" 600
  # The first program of a prefix starts its services, which keep the
  # standard handles they inherit: let that be a program with none.
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
}
