#!/usr/bin/env bash
# Starts the built program as a user would, on a virtual X server with a home folder of its own:
# waits for its window, saves a screenshot, checks the log's start lines, closes the window the
# way a window manager does, and expects the program to end with status 0.
# Usage: run-program.sh <Pressvane executable> <screenshot path>
set -u
program=$1
screenshot=$2

work=$(mktemp -d "${TMPDIR:-/tmp}/pressvane-e2e.XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks a free display number itself and writes it to the given descriptor: two servers
# started at once (tests run in parallel) never take the same one. -noreset: by default the server
# resets when its last client leaves, and a client connecting during that reset is dropped; the
# check below is such a last client, and the program connects right after it.
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display_number=$(head -n 1 "$work/display" 2>/dev/null)
[ -n "$display_number" ] || fail "Xvfb did not start"
export DISPLAY=":$display_number"
xwininfo -root >/dev/null 2>&1 || fail "Xvfb did not start"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# No service answers here: the start-up update check fails at once.
export PRESSVANE_SERVICE_BASE="http://127.0.0.1:9"
unset QT_QPA_PLATFORM LD_LIBRARY_PATH
"$program" >"$work/program.out" 2>&1 &
program_pid=$!

log_dir="$HOME/Library/Application Support/Brevalo/Pressvane/Log"
log_says() { grep -q "$1" "$log_dir"/*_log.html 2>/dev/null; }
# Ready when the event loop is about to run and the window that hosts the main window is on
# screen. The main window is shown on its own first and then moved into that host, so a window
# of the program's name can exist (and take a close request) before the one a user closes.
shown=
for _ in $(seq 300); do
  if log_says 'QApplication exec' &&
     xwininfo -name "Brevalo Pressvane" 2>/dev/null | grep -q "Map State: IsViewable"; then
    shown=yes
    break
  fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$shown" ]; then
  cat "$work/program.out"
  log_says 'QApplication exec' || fail "no \"QApplication exec\" in the log in $log_dir"
  fail "no window appeared"
fi
log_says 'App run' || fail "no start banner in the log"
sleep 1 # let it paint
import -window root "$screenshot" || fail "no screenshot"

# Closed as a window manager closes it. Under load the toolkit's X event handling was seen to lose
# a close request about once in a hundred starts (the request never reached the toolkit's event
# handler; a second one always did), so one more is sent after 10 s, as a user clicks again.
status=
for attempt in 1 2 3; do
  asked=$(/usr/bin/python3 "$(dirname "$0")/close-window.py" Brevalo) || fail "could not ask the window to close"
  [ "$asked" -ge 1 ] || fail "no window to close"
  for _ in $(seq 100); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      status=$?
      program_pid=
      break 2
    fi
    sleep 0.1
  done
  echo "asked to close $attempt time(s); the program still runs"
done
[ -n "$status" ] || fail "the program did not end after its window was closed"
[ "$status" -eq 0 ] || { cat "$work/program.out"; fail "exit status $status"; }
echo "passed: window shown, screenshot $screenshot, log written, closed with status 0"
