#!/usr/bin/env bash
# Makes the AppStream screenshots of the window, in English and in French, under Xvfb:
#   bash scripts/make-screenshots.sh QUILLMARK OUTPUT_FOLDER
# writes OUTPUT_FOLDER/window-en.png and window-fr.png, which the web site serves at the
# addresses the AppStream data names (they are not kept in the repository).
set -euo pipefail
program=$(realpath "$1")
out=$(mkdir -p "$2" && realpath "$2")
work=$(mktemp -d)
server_pid=""
cleanup() { [ -z "$server_pid" ] || kill "$server_pid" 2> /dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

export DISPLAY=:97 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime QUILLMARK_DATA_DIR=$work/keys
mkdir -m 700 "$work/runtime"
Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do xwininfo -root > /dev/null 2>&1 && break; sleep 0.1; done

for language in en:1 fr:2; do
  code=${language%%:*}
  export XDG_CONFIG_HOME=$work/config-$code XDG_DATA_HOME=$work/data-$code
  mkdir -p "$XDG_CONFIG_HOME"
  printf '[General]\nTongue=%s\n' "${language##*:}" > "$XDG_CONFIG_HOME/Quillmark_ORVELANE.ini"
  "$program" > "$work/window-$code.log" 2>&1 &
  window_pid=$!
  for _ in $(seq 100); do xwininfo -name Quillmark > /dev/null 2>&1 && break; sleep 0.1; done
  sleep 2 # the first paint, the icon and the key window
  import -window Quillmark "$out/window-$code.png"
  kill "$window_pid"
  wait "$window_pid" 2> /dev/null || true
done
echo "written: $out/window-en.png $out/window-fr.png"
