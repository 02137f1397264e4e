#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite.
# With VANTOR_SANITIZE=ON the suite is built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/; with VANTOR_SANITIZE=thread with
# ThreadSanitizer in build-tsan/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
sanitize="${VANTOR_SANITIZE:-OFF}"
dir=build
case "$sanitize" in
  ON) dir=build-asan ;;
  thread) dir=build-tsan ;;
esac
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_SANITIZE="$sanitize"
cmake --build "$dir" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Qt's libraries are not instrumented: their inner synchronisation is
# invisible to TSan, so reports from inside them are noise. Any other report
# fails the test.
export TSAN_OPTIONS="${TSAN_OPTIONS:-ignore_noninstrumented_modules=1:halt_on_error=1:second_deadlock_stack=1}"
cd "$dir"
# The protocol's watchdogs run on real time in some tests; a sanitized build
# is several times slower, so it runs half as many tests at once.
jobs=$(nproc)
[ "$sanitize" = OFF ] || jobs=$(( (jobs + 1) / 2 ))
ctest --output-on-failure -j"$jobs" --timeout 300
