# The start of an end-to-end script of min_max.exe under Wine, sourced
# first (once E2E_NAME is set) with the script's arguments: <build dir>
# <min_max.exe> <probe.exe> <artifacts folder>, then the script's own.
# Starts the Windows stand-in (wine_session_start, with the options in the
# array E2E_SESSION_OPTIONS), sources the person and the scenarios; `here`
# is the script's folder.
[ $# -ge 4 ] || { echo "usage: $0 <build dir> <min_max.exe> <probe.exe> <artifacts folder> ..." >&2; exit 2; }
E2E_BUILD=$1 E2E_PROGRAM=$(realpath "$2") E2E_PROBE=$(realpath "$3") E2E_ARTIFACTS=$(realpath -m "$4")
here=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)
_e2e_windows_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$_e2e_windows_lib/../../lib/session.sh"
wine_session_start ${E2E_SESSION_OPTIONS[@]+"${E2E_SESSION_OPTIONS[@]}"} "$E2E_BUILD"
source "$_e2e_windows_lib/../../../e2e/lib/x11_person.sh"
source "$_e2e_windows_lib/windows_person.sh"
source "$_e2e_windows_lib/../../../e2e/lib/scenarios.sh"
