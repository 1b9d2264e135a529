# What every private session of the test scripts has, whatever its window
# system: a scratch folder, commands to run before its servers go, and an
# end that stops what it started however the script ends. Sourced by the
# session of each window system (session.sh here for X11,
# tests/wayland/lib/session.sh), which names its servers in
# _session_servers.

_session_tmp=""
_session_cleanups=()
# The names of the variables that hold the pids of the session's servers,
# in the order they were started; they are stopped the other way round.
_session_servers=()

session_die() {
  echo "session: $*" >&2
  exit 1
}

session_dir() {
  printf '%s\n' "$_session_tmp"
}

# Registers a command for session_stop to run before the servers go.
session_on_stop() {
  _session_cleanups+=("$1")
}

_session_wait_pid_gone() { # pid timeout_tenths
  local i
  for ((i = 0; i < $2; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

_session_kill() { # pid
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  _session_wait_pid_gone "$pid" 30 || kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

session_stop() {
  local rc=$?
  trap - EXIT
  local c i
  for c in "${_session_cleanups[@]}"; do
    eval "$c" || true
  done
  for ((i = ${#_session_servers[@]} - 1; i >= 0; i--)); do
    _session_kill "${!_session_servers[i]}"
  done
  [ -n "$_session_tmp" ] && rm -rf "$_session_tmp"
  exit "$rc"
}

# Makes the scratch folder and sets the traps that end the session.
_session_begin() { # name (in the scratch folder's name)
  _session_tmp=$(mktemp -d "${TMPDIR:-/tmp}/min_max-$1.XXXXXX")
  trap session_stop EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}
