# A private X session for one script: an Xvfb on a display number that the
# server picks itself (so scripts can run side by side), optionally openbox
# on it, both torn down when the script ends however it ends.
# Sourced, not run; the caller has set -euo pipefail.
#
#   session_start [--no-wm | --wm-leaves-client-clicks | --wm NAME]
#                             start Xvfb (1024x768x24, or SESSION_SCREEN=WxHxD) and,
#                             unless --no-wm, a window manager: openbox, or
#                             NAME (openbox, fluxbox, xfwm4, icewm, metacity),
#                             each with its own default settings in a home
#                             of its own;
#                             exports DISPLAY; sets an EXIT trap that stops both.
#                             --wm-leaves-client-clicks: openbox binds no click
#                             in a window's client area (see below)
#   session_dir               a scratch folder that lives as long as the session
#
# Nothing here looks at the caller's own DISPLAY or XAUTHORITY.

_session_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$_session_lib_dir/session_common.sh"
_session_xvfb_pid=""
_session_bus_pid=""
_session_wm_pid=""
_session_servers=(_session_xvfb_pid _session_bus_pid _session_wm_pid)

# Use only as `session_spawn cmd args... &`: the background subshell turns
# into cmd (same pid, so $! is cmd's pid and signals reach cmd itself), and
# cmd gets SIGTERM when this shell dies, even by SIGKILL (a CTest timeout),
# so that nothing outlives its test.
session_spawn() {
  exec setpriv --pdeathsig TERM -- "$@"
}

session_start() {
  local want_wm=1 wm=openbox rc=$_session_lib_dir/openbox-rc.xml client_clicks=1
  while [ $# -gt 0 ]; do
    case $1 in
      --no-wm) want_wm=0 ;;
      --wm-leaves-client-clicks) client_clicks=0 ;;
      --wm) wm=${2:-}; shift ;;
      *) session_die "session_start: unknown option $1" ;;
    esac
    shift
  done
  case $wm in
    openbox | fluxbox | xfwm4 | icewm | metacity) ;;
    *) session_die "session_start: no window manager \"$wm\" known here" ;;
  esac
  [ "$client_clicks" = 1 ] || [ "$wm" = openbox ] || session_die "--wm-leaves-client-clicks is for openbox only"
  local tool
  for tool in Xvfb xdpyinfo xprop setpriv; do
    command -v "$tool" >/dev/null || session_die "$tool is not installed (Debian: xvfb, x11-utils, util-linux)"
  done
  if [ "$want_wm" = 1 ]; then
    command -v "$wm" >/dev/null || session_die "$wm is not installed (Debian: $wm)"
    if [ "$wm" = xfwm4 ]; then
      command -v dbus-daemon >/dev/null || session_die "dbus-daemon is not installed (Debian: dbus)"
    fi
  fi

  # Only this session's X server, and Qt on it as in a person's desktop.
  unset DISPLAY XAUTHORITY WAYLAND_DISPLAY QT_QPA_PLATFORM
  _session_begin x

  # -displayfd: the server takes the first free number (honouring other
  # servers' lock files) and writes it to the descriptor once it accepts
  # connections. -noreset keeps it up when the last client leaves.
  local dfile=$_session_tmp/display
  : >"$dfile"
  session_spawn Xvfb -displayfd 3 -screen 0 "${SESSION_SCREEN:-1024x768x24}" -nolisten tcp -noreset \
    3>"$dfile" </dev/null >"$_session_tmp/xvfb.log" 2>&1 &
  _session_xvfb_pid=$!
  local i number=""
  for ((i = 0; i < 200; i++)); do
    if [ "$(wc -l <"$dfile")" -gt 0 ]; then
      number=$(head -n1 "$dfile" | tr -dc '0-9')
      [ -n "$number" ] && break
    fi
    kill -0 "$_session_xvfb_pid" 2>/dev/null || { cat "$_session_tmp/xvfb.log" >&2; session_die "Xvfb did not start"; }
    sleep 0.05
  done
  [ -n "$number" ] || session_die "Xvfb gave no display number in 10 s"
  export DISPLAY=":$number"
  xdpyinfo >/dev/null 2>&1 || session_die "cannot talk to Xvfb on $DISPLAY"

  if [ "$want_wm" = 1 ]; then
    # Its own home and config home, so nothing of the user's settings for
    # the window manager applies (fluxbox and icewm write their defaults
    # there on the first start).
    local home=$_session_tmp/home cmd
    mkdir -p "$home" "$_session_tmp/config" "$_session_tmp/cache"
    case $wm in
      openbox)
        if [ "$client_clicks" = 0 ]; then
          # A click in a client area that openbox binds (to focus and raise the
          # window) freezes the pointer until openbox has seen it and lets it
          # through: keys sent in the same instant as the click reach the
          # program before it, whatever the program does. Without the binding
          # the X server hands the program everything in the order it came.
          rc=$_session_tmp/openbox-rc.xml
          sed 's/ Client">/">/' "$_session_lib_dir/openbox-rc.xml" >"$rc"
          if cmp -s "$rc" "$_session_lib_dir/openbox-rc.xml" || grep -q ' Client">' "$rc"; then
            session_die "could not take the client area's click binding out of openbox-rc.xml"
          fi
        fi
        cmd=(openbox --config-file "$rc") ;;
      # fluxbox's style sets a wallpaper through fbsetbg, and where that
      # fails (ImageMagick's display aborts on Debian 13) an xmessage box
      # comes up and takes the keyboard at a time of its own: the style
      # overlay tells fluxbox to leave the background alone.
      fluxbox)
        mkdir -p "$home/.fluxbox"
        printf 'background: none\n' >"$home/.fluxbox/overlay"
        cmd=(fluxbox) ;;
      icewm) cmd=(icewm) ;;
      # xfwm4 reads its settings through xfconfd, which it reaches on a
      # session bus only: it gets a bus of its own, stopped with the session
      # (xfconfd, started by the bus, goes with it).
      xfwm4)
        local bus_file=$_session_tmp/bus
        : >"$bus_file"
        session_spawn dbus-daemon --session --nofork --nopidfile --print-address=3 \
          3>"$bus_file" </dev/null >"$_session_tmp/dbus.log" 2>&1 &
        _session_bus_pid=$!
        for ((i = 0; i < 200; i++)); do
          [ "$(wc -l <"$bus_file")" -gt 0 ] && break
          kill -0 "$_session_bus_pid" 2>/dev/null || { cat "$_session_tmp/dbus.log" >&2; session_die "dbus-daemon did not start"; }
          sleep 0.05
        done
        ((i < 200)) || session_die "dbus-daemon gave no address in 10 s"
        cmd=(env DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$bus_file")" xfwm4 --compositor=off --sm-client-disable) ;;
      # metacity's settings come from GSettings, here from memory only.
      metacity) cmd=(env GSETTINGS_BACKEND=memory metacity --sm-disable --compositor=none) ;;
    esac
    HOME=$home XDG_CONFIG_HOME=$_session_tmp/config XDG_CACHE_HOME=$_session_tmp/cache NO_AT_BRIDGE=1 \
      session_spawn "${cmd[@]}" </dev/null >"$_session_tmp/$wm.log" 2>&1 &
    _session_wm_pid=$!
    # The window manager is managing the screen once it has published its
    # check window.
    for ((i = 0; i < 400; i++)); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        break
      fi
      kill -0 "$_session_wm_pid" 2>/dev/null || { cat "$_session_tmp/$wm.log" >&2; session_die "$wm did not start"; }
      sleep 0.05
    done
    ((i < 400)) || session_die "$wm did not take the screen in 20 s"
  fi
}
