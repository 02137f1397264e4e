#!/usr/bin/env bash
# Builds the screenshot tool and takes a picture of the main window on each
# tab and of every modal dialog, under a virtual X server.
# Usage: bash tools/screenshots.sh OUTPUT_DIR
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUTPUT_DIR" >&2
  exit 2
fi
out="$(mkdir -p "$1" && cd "$1" && pwd)"
if ! command -v xvfb-run >/dev/null; then
  echo "$0 needs xvfb-run: apt-get install xvfb xauth" >&2
  exit 1
fi
cd "$(dirname "$0")/.."
cmake -S . -B build -G "Unix Makefiles" >/dev/null
cmake --build build -j"$(nproc)" --target screenshots
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24" build/tests/screenshots "$out"
