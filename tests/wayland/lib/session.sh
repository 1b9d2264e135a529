# A private Wayland session for one script: a headless sway (wlroots) with
# its own runtime folder, torn down when the script ends however it ends.
# sway will not run as root, so as root the compositor, the program and
# every client the script uses (keys, clipboard, screenshots, IPC) run as the
# unprivileged user nobody; as anyone else, as that user.
# Sourced, not run; the caller has set -euo pipefail.
#
#   session_start          start sway on a 1024x768 headless output; exports
#                          nothing, but wl_run runs a client in the session;
#                          sets an EXIT trap that stops everything
#   session_dir            a scratch folder that lives as long as the session
#   wl_run cmd args...     run a client of the session (as the session's user)
#   session_spawn cmd...   as `session_spawn cmd args... &`: a client in the
#                          background that dies with this shell
#   session_on_stop cmd    run cmd before the compositor goes
#   session_end_compositor stop sway now, under its clients
#
# Nothing here looks at the caller's own WAYLAND_DISPLAY, DISPLAY or D-Bus.

_session_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$_session_lib_dir/../../e2e/lib/session_common.sh"
_session_sway_pid=""
_session_servers=(_session_sway_pid)
_session_as_opts=() # setpriv's change of user, when run as root
_session_as=()      # the same as a command prefix
_session_env=()     # the session's environment for its clients

# A client of the session in the foreground, with the session's environment
# only (so nothing of the caller's desktop or D-Bus leaks in).
wl_run() {
  env -i "${_session_env[@]}" "${_session_as[@]}" "$@"
}

# What the compositor said (a client it dropped, a protocol error) goes
# with the script's screenshots and program output.
_session_keep_compositor_log() {
  [ -n "${E2E_ARTIFACTS:-}" ] && [ -d "$E2E_ARTIFACTS" ] || return 0
  cp "$_session_tmp/sway.log" "$E2E_ARTIFACTS/sway.log" 2>/dev/null || true
}

# Use only as `session_spawn cmd args... &`: the background subshell turns
# into cmd (same pid, so $! is cmd's pid and signals reach cmd itself), and
# cmd gets SIGTERM when this shell dies, even by SIGKILL (a CTest timeout),
# so that nothing outlives its test. setpriv sets the death signal after the
# change of user, which would otherwise clear it.
session_spawn() {
  exec env -i "${_session_env[@]}" setpriv --pdeathsig TERM "${_session_as_opts[@]}" -- "$@"
}

session_end_compositor() {
  _session_kill "$_session_sway_pid"
  _session_sway_pid=""
}

# sway is up once both its sockets are there and it reports an active output.
_session_sway_ready() {
  local socket display
  socket=$(find "$_session_tmp/run" -maxdepth 1 -name 'sway-ipc.*.sock' -type s -print -quit 2>/dev/null)
  display=$(find "$_session_tmp/run" -maxdepth 1 -name 'wayland-*' -type s -print -quit 2>/dev/null)
  [ -n "$socket" ] && [ -n "$display" ] || return 1
  env -i "${_session_env[@]}" "SWAYSOCK=$socket" "${_session_as[@]}" swaymsg -t get_outputs -r 2>/dev/null |
    jq -e 'map(select(.active)) | length > 0' >/dev/null 2>&1 || return 1
  _session_env+=("SWAYSOCK=$socket" "WAYLAND_DISPLAY=${display##*/}")
}

session_start() {
  local tool
  for tool in sway swaymsg jq setpriv; do
    command -v "$tool" >/dev/null || session_die "$tool is not installed (Debian: sway, jq, util-linux)"
  done

  _session_begin wl

  local uid gid
  uid=$(id -u)
  gid=$(id -g)
  if [ "$uid" -eq 0 ]; then
    uid=65534 gid=65534
    _session_as_opts=(--reuid=$uid --regid=$gid --clear-groups)
    _session_as=(setpriv "${_session_as_opts[@]}" --)
    # The session's user must reach its files through the scratch folder.
    chmod 711 "$_session_tmp"
  else
    _session_as_opts=()
    _session_as=()
  fi
  # The runtime folder that Wayland and sway put their sockets in, and a
  # home: both the session user's own, private, as a login would give them.
  mkdir -m 700 "$_session_tmp/run" "$_session_tmp/home"
  chown "$uid:$gid" "$_session_tmp/run" "$_session_tmp/home"
  # Files the session's user reads: the compositor's configuration and
  # whatever a script puts here (the program), readable to it wherever the
  # build tree is.
  mkdir -m 755 "$_session_tmp/share"
  cp "$_session_lib_dir/sway.conf" "$_session_tmp/share/sway.conf"
  chmod 644 "$_session_tmp/share/sway.conf"

  _session_env=(
    "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
    "HOME=$_session_tmp/home"
    "XDG_RUNTIME_DIR=$_session_tmp/run"
    "XDG_SESSION_TYPE=wayland"
    "LANG=${LANG:-C.UTF-8}"
  )
  [ -n "${LC_ALL:-}" ] && _session_env+=("LC_ALL=$LC_ALL")

  # Headless output, no input devices of its own (keys come from a virtual
  # keyboard), drawn in software.
  session_spawn env WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$_session_tmp/share/sway.conf" </dev/null >"$_session_tmp/sway.log" 2>&1 &
  _session_sway_pid=$!
  session_on_stop _session_keep_compositor_log
  local end=$((SECONDS + ${E2E_WAIT:-20}))
  until _session_sway_ready; do
    kill -0 "$_session_sway_pid" 2>/dev/null || { tail -n 20 "$_session_tmp/sway.log" >&2; session_die "sway did not start"; }
    [ "$SECONDS" -lt "$end" ] || { tail -n 20 "$_session_tmp/sway.log" >&2; session_die "sway did not come up in ${E2E_WAIT:-20} s"; }
    sleep 0.05
  done
}
