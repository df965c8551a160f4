#!/usr/bin/env bash
# Builds Quillmark and runs it.
#   bash scripts/run.sh               start the window (the demo below when there is no display)
#   bash scripts/run.sh demo          hide a message in the sample picture and show it back
#   bash scripts/run.sh cli ARGS...   run quillmark-cli with ARGS (hide, show, info, --help)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"

build="$root/build/run"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_TESTS=OFF \
  -DQUILLMARK_GUI=ON > /dev/null
cmake --build "$build" --target quillmark-cli quillmark -j "$(nproc)" > /dev/null
# Paths given to "cli" stay relative to the caller's folder.
cli="$build/src/cli/quillmark-cli"
window="$build/src/gui/quillmark"

demo() {
  local sample="$root/data/sample.jpg"
  local before
  before=$(sha256sum < "$sample")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  local message="Meet me at the old mill at noon.
Rendez-vous au vieux moulin à midi — bring 5 €."
  export QUILLMARK_DEMO_PASSWORD="correct horse"

  echo "== Hiding a message in $sample under the password \"$QUILLMARK_DEMO_PASSWORD\""
  printf '%s\n' "$message" |
    "$cli" hide "$sample" -o "$work/sample-with-message" --password-env QUILLMARK_DEMO_PASSWORD
  echo
  echo "== What the written picture carries (no password needed)"
  "$cli" info "$work/sample-with-message.jpg"
  echo
  echo "== Showing the message back"
  "$cli" show "$work/sample-with-message.jpg" --password-env QUILLMARK_DEMO_PASSWORD
  echo
  echo "== With a wrong password"
  QUILLMARK_WRONG=wrong-password "$cli" show "$work/sample-with-message.jpg" \
    --password-env QUILLMARK_WRONG || echo "(exit status $?)"
  echo
  if cmp -s <(djpeg "$sample") <(djpeg "$work/sample-with-message.jpg"); then
    echo "== Both pictures decode to identical pixels (djpeg)."
  fi
  if [ "$(sha256sum < "$sample")" = "$before" ]; then
    echo "== $sample itself is unchanged."
  fi
  echo
  echo "To do the same with your own picture (the password is asked twice, without echo):"
  echo "  bash scripts/run.sh cli hide your.jpg -o copy.jpg < message.txt"
  echo "  bash scripts/run.sh cli show copy.jpg"
  echo "  bash scripts/run.sh cli --help"
}

start_window() {
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to show the window on; running the command-line demo instead." >&2
    echo "(On a desktop, 'bash scripts/run.sh' starts the window.)" >&2
    echo
    demo
    return
  fi
  exec "$window" "$@"
}

case "${1:-window}" in
  window) shift || true; start_window "$@" ;;
  demo) demo ;;
  cli) shift; exec "$cli" "$@" ;;
  *) echo "usage: bash scripts/run.sh [window | demo | cli ARGS...]" >&2; exit 2 ;;
esac
