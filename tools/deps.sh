#!/usr/bin/env bash
# Installs from Debian's packages, if missing, what tools/run.sh and
# tools/test.sh need: the compiler and CMake (pkg-config too: Qt's CMake
# package looks some of its dependencies up through it), Qt 6 Widgets with
# moc and rcc, GoogleTest and GoogleMock, a CJK font for the Chinese texts,
# Qt's Chinese translation for its own dialogs, iproute2 for the network namespaces of the UDP tests,
# and Qt's private headers, through which the tests queue input as the window system does.
set -euo pipefail
packages=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libgtest-dev libgmock-dev
          fonts-noto-cjk qt6-translations-l10n iproute2 qt6-base-private-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
