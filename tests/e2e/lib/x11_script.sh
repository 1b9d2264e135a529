# The start of an end-to-end script on X11, sourced first (once E2E_NAME is
# set) with the script's arguments: <program> <artifacts folder>, then the
# script's own. Starts the session (session_start, with the options in the
# array E2E_SESSION_OPTIONS), sources the person and the scenarios; `here`
# is the script's folder.
[ $# -ge 2 ] || { echo "usage: $0 <program> <artifacts folder> ..." >&2; exit 2; }
E2E_PROGRAM=$1 E2E_ARTIFACTS=$(realpath -m "$2")
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
_e2e_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$_e2e_lib/session.sh"
session_start ${E2E_SESSION_OPTIONS[@]+"${E2E_SESSION_OPTIONS[@]}"}
source "$_e2e_lib/x11_person.sh"
source "$_e2e_lib/scenarios.sh"
