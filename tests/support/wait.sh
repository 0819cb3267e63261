# shellcheck shell=bash
# Sourced by the shell tests that wait on another process. Every wait polls and has a bound,
# generous for a loaded machine of two cores; none is a fixed sleep.
#   wait_until SECONDS COMMAND [ARG...]  runs COMMAND every 0.1 s until it succeeds (status 0) or
#                                        SECONDS have passed (status 1); COMMAND may end the test
#   running PID / ended PID              whether process PID runs (one that has ended and waits
#                                        to be collected, a zombie, does not)
#   end_process PID [SECONDS]            SIGTERM to PID, then up to SECONDS (60) for it to end:
#                                        status 0 once it has, 1 while it still runs (the test
#                                        says so and kills it)

wait_until() {
  local limit=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    [ "$SECONDS" -lt "$limit" ] || return 1
    sleep 0.1
  done
}

running() {
  local line state
  read -r line 2>/dev/null <"/proc/$1/stat" || return 1
  read -r state _ <<<"${line##*) }"
  [ "$state" != Z ] && [ "$state" != X ]
}

ended() { ! running "$1"; }

end_process() {
  kill -TERM "$1" 2>/dev/null || true
  wait_until "${2:-60}" ended "$1"
}
