# Shell helpers shared by the window tests that drive the real program;
# sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls `$@` every 0.1 s until it succeeds; fails after $limit seconds.
wait_for() {
  local limit=$1 what=$2; shift 2
  local tries=$((limit * 10))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}
