#!/usr/bin/env bash
# The window on Wayland: starts a headless Weston, the window on it natively (Qt's wayland
# platform, not XWayland), then a second start that hands over to the first and ends without a
# window of its own. Skipped (77) when Qt's Wayland platform is not installed.
# Usage: wayland_smoke_test.sh QUILLMARK
set -euo pipefail
program=$1
work=$(mktemp -d)
weston_pid=""
first_pid=""
cleanup() {
  [ -z "$first_pid" ] || kill "$first_pid" 2> /dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; for log in "$work"/*.log; do echo "== $log" >&2; grep -v '^\[' "$log" | tail -20 >&2; done; exit 1; }

# Waits up to 20 s for a command to succeed.
wait_for() { for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done; return 1; }

for folder in runtime config data cache keys; do mkdir -p "$work/$folder"; done
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache QUILLMARK_DATA_DIR=$work/keys WAYLAND_DISPLAY=quillmark-smoke
export QT_QPA_PLATFORM=wayland
unset DISPLAY XDG_ACTIVATION_TOKEN

weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
  > "$work/weston.log" 2>&1 &
weston_pid=$!
wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

# The protocol log shows what the window asks of the compositor.
WAYLAND_DEBUG=client "$program" > "$work/first.log" 2>&1 &
first_pid=$!
if ! wait_for grep -q 'xdg_surface@[0-9]*\.ack_configure' "$work/first.log"; then
  grep -q 'Could not find the Qt platform plugin "wayland"' "$work/first.log" && exit 77
  fail "the window did not appear"
fi
grep -Eq 'xdg_toplevel@[0-9]+\.set_app_id\("(org\.quillmark\.Quillmark|Quillmark_ORVELANE)"\)' \
  "$work/first.log" || fail "the window names no desktop entry as its app id"

# The second start, given a token as a desktop would, hands over and ends, with no window.
XDG_ACTIVATION_TOKEN=smoke-token WAYLAND_DEBUG=client timeout 30 "$program" > "$work/second.log" 2>&1 ||
  fail "the second start ended with status $?"
grep -q 'xdg_toplevel' "$work/second.log" && fail "the second start opened a window"
kill -0 "$first_pid" 2> /dev/null || fail "the first window ended"

# Neither wrote anything but the protocol log. Weston offers no xdg-activation, about which Qt
# warns once the first window is asked to come forward: the sign that the request arrived.
sleep 1
errors=$(grep -hv '^\[' "$work/first.log" "$work/second.log" |
  grep -v 'does not support QWindow::requestActivate' || true)
[ -z "$errors" ] || fail "unexpected output: $errors"
echo "Wayland smoke test passed"
