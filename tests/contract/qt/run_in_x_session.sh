#!/usr/bin/env bash
# Runs the contract suite on the Qt backend in a private X session (Xvfb
# and openbox, tests/e2e/lib/session.sh), and exits with the suite's code.
#
#   run_in_x_session.sh contract_test [gtest args...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../e2e/lib/session.sh"
session_start
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
