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
#   session_processes SID                the numbers of the processes of session SID still
#                                        running, one a line (a server started with setsid and
#                                        whatever it started)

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

session_processes() {
  local f line sid state
  for f in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$f" || continue
    read -r state _ _ sid _ <<<"${line##*) }"
    [ "$sid" = "$1" ] && [ "$state" != Z ] && [ "$state" != X ] && { f=${f#/proc/}; echo "${f%/stat}"; }
  done
  return 0
}
