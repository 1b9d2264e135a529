# Expectations that record a failure and carry on, so that one run shows
# every fault; $_e2e_failures counts them. Sourced by the test scripts.

_e2e_failures=0

expect_eq() { # what expected actual
  if [ "$2" == "$3" ]; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    echo "       expected: $(printf '%q' "$2")"
    echo "       actual:   $(printf '%q' "$3")"
    _e2e_failures=$((_e2e_failures + 1))
  fi
}

expect_true() { # what command...
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    _e2e_failures=$((_e2e_failures + 1))
  fi
}
