#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
# With VANTOR_SANITIZE=ON the suite is built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
sanitize="${VANTOR_SANITIZE:-OFF}"
dir=build
[ "$sanitize" = "ON" ] && dir=build-asan
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE="$sanitize"
cmake --build "$dir" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$dir"
ctest --output-on-failure -j"$(nproc)" --timeout 300
